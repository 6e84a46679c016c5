#pragma once
// Key work of the network module over OpenSSL.
#include "platform/NetModule.h"

#include <openssl/x509.h>

#include <string>

namespace tx::netmodule {

// Hex SHA-256 of a certificate's public key (SubjectPublicKeyInfo, DER);
// empty when there is none.
std::string key_fingerprint_of_x509(const X509* cert);
std::string key_fingerprint_of_pem(const std::string& cert_pem);

net::GeneratedKey generate_rsa_public_key(int bits);

} // namespace tx::netmodule
