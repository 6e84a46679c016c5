#pragma once
// Public keys of devices, trusted at first contact. Devices carry self-signed
// certificates, so a chain check would always fail; instead the SHA-256 of the
// certificate's public key (SubjectPublicKeyInfo, DER) seen at the first
// contact with an address is kept, and a later contact must show the same key.
//
// The store is one text file, one "address sha256-hex" pair a line, kept per
// user (by default in the user's configuration folder).
#include "platform/Result.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tx::http {

struct KeyChange {
    std::string address;  // "host" or "host:port"
    std::string old_key;  // hex SHA-256 of the stored key
    std::string new_key;  // hex SHA-256 of the key the device showed
};

class PinStore {
public:
    // Loads the file when it exists; lines that do not read are skipped.
    explicit PinStore(std::filesystem::path file);

    // The default file: <user config>/tessrix/device-keys.
    static std::filesystem::path default_file();

    std::optional<std::string> key_of(const std::string& address) const;
    // Stores (or replaces) the key and saves the file. A key that cannot be
    // saved is not trusted, not even for this run: the store stays as it was
    // and the failure says why.
    Status trust(const std::string& address, const std::string& key);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    mutable std::mutex m_;
    std::map<std::string, std::string> keys_;
};

// Hex SHA-256 of a PEM certificate's public key; empty when it does not read
// (or the network module, which reads it, cannot be loaded).
std::string key_fingerprint_of_pem(const std::string& cert_pem);

} // namespace tx::http
