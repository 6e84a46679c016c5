#include "platform/Pinning.h"

#include "platform/AtomicSave.h"
#include "platform/Folders.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sstream>

namespace tx::http {

namespace {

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
    BIO* bio = BIO_new_mem_buf(cert_pem.data(), static_cast<int>(cert_pem.size()));
    if (!bio)
        return {};
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!cert)
        return {};
    std::string out = key_fingerprint_of_x509(cert);
    X509_free(cert);
    return out;
}

std::string key_fingerprint_of_x509(const void* x509)
{
    auto* cert = static_cast<const X509*>(x509);
    if (!cert)
        return {};
    std::string out;
    unsigned char* der = nullptr;
    int len = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &der);
    if (len > 0) {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int mdlen = 0;
        if (EVP_Digest(der, static_cast<size_t>(len), md, &mdlen, EVP_sha256(), nullptr)) {
            static const char* hex = "0123456789abcdef";
            for (unsigned i = 0; i < mdlen; ++i) {
                out += hex[md[i] >> 4];
                out += hex[md[i] & 15];
            }
        }
        OPENSSL_free(der);
    }
    return out;
}

} // namespace tx::http
