#pragma once
// Certificates made at test start: a test CA and server certificates signed
// by it (for peers whose chain and host name are checked), or self-signed ones
// (for devices, whose key is pinned). EC P-256 keys, valid for a day.
#include <filesystem>
#include <string>
#include <vector>

namespace txtest {

struct TestCert {
    std::string cert_pem;
    std::string key_pem;
    std::filesystem::path cert_file;  // set by write()
    std::filesystem::path key_file;

    // Writes <dir>/<stem>.crt and <dir>/<stem>.key and remembers their paths.
    void write(const std::filesystem::path& dir, const std::string& stem);
    // Hex SHA-256 of the public key (as the device key store keeps it).
    std::string key_fingerprint() const;
};

// A CA certificate that can sign server certificates.
TestCert make_test_ca(const std::string& common_name = "Tessrix Test CA");

// A server certificate for `names` ("127.0.0.1" becomes an IP entry, anything
// else a DNS entry), signed by `issuer`, or self-signed when issuer is null.
TestCert make_server_cert(const std::string& common_name, const std::vector<std::string>& names,
                          const TestCert* issuer = nullptr);

} // namespace txtest
