#pragma once
// A fresh SSH access key for a device: a new RSA key pair whose public half
// goes to the device's user configuration as PEM text. The private half never
// leaves this process: it is dropped with the key pair.
#include "devicefiles/UDeviceLogin.h"

#include <optional>
#include <string>

namespace devicefiles {

struct Public_Key {
    std::string pem;    // SubjectPublicKeyInfo, "-----BEGIN PUBLIC KEY-----" ... line feeds
    std::string error;  // why no key could be made; empty on success
    bool ok() const { return error.empty() && !pem.empty(); }
};

// Generates an RSA key pair of 2048 bits (public exponent 65537) and returns
// its public key as PEM text.
Public_Key Generate_Public_Key();

// The request body: one compact JSON object {"ssh_public_key": <pem>}.
std::string Device_Key_Body(const std::string& pem);

// POSTs the public key to /api/configuration/user of the device at `address`
// with the login as Basic authentication.
Login_Outcome Send_Device_Key(tx::http::Client& client, const std::string& address,
                              const Device_Settings& s, const tx::http::Login& login, const std::string& pem);

} // namespace devicefiles
