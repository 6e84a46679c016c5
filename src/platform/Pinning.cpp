/*
 * Keeps a map from device address to key fingerprint in memory and mirrors it to a text file. The
 * constructor reads the file once; after that, lookups use the map alone, and each trusted key
 * rewrites the whole file. One mutex guards the map.
 */
#include "platform/Pinning.h"

#include "platform/AtomicSave.h"
#include "platform/Folders.h"
#include "platform/NetModule.h"

#include <sstream>

namespace tx::http {

namespace {

// Accepts 64 lower-case hex digits, the length of a 32-byte SHA-256; upper case is refused.
bool is_hex_key(const std::string& s)
{
    if (s.size() != 64)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

PinStore::PinStore(std::filesystem::path file) : file_(std::move(file))
{
    auto text = read_file(file_);
    if (!text)
        return;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string address, key;
        // When an address occurs twice, the later line wins.
        if (ls >> address >> key && is_hex_key(key))
            keys_[address] = key;
    }
}

std::filesystem::path PinStore::default_file()
{
    return folders::user_config_dir() / "tessrix" / "device-keys";
}

std::optional<std::string> PinStore::key_of(const std::string& address) const
{
    std::lock_guard lock(m_);
    auto it = keys_.find(address);
    if (it == keys_.end())
        return std::nullopt;
    return it->second;
}

Status PinStore::trust(const std::string& address, const std::string& key)
{
    std::lock_guard lock(m_);
    // Changes go into a copy, which replaces the map only after the save succeeded. The lock is
    // held throughout, so two calls cannot overwrite each other's entry.
    auto next = keys_;
    next[address] = key;
    std::string text;
    for (const auto& [a, k] : next)
        text += a + " " + k + "\n";
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);  // a failure shows in the save
    Status saved = atomic_save(file_, text, FileAccess::OwnerOnly);
    if (saved)
        keys_ = std::move(next);
    return saved;
}

std::string key_fingerprint_of_pem(const std::string& cert_pem)
{
    const net::Loaded& module = net::module();
    return module.api ? module.api->key_fingerprint_of_pem(cert_pem) : std::string();
}

} // namespace tx::http
