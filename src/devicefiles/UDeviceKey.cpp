/*
 * Makes a fresh RSA key pair, wraps its public half in a one-field JSON object and sends that
 * through Post_Device_Json, so URL building, login and the reading of the answer are shared with
 * the login change.
 */
#include "devicefiles/UDeviceKey.h"

#include "platform/Json.h"
#include "platform/NetModule.h"

#include <utility>

namespace devicefiles {

Public_Key Generate_Public_Key()
{
    tx::net::GeneratedKey key = tx::net::generate_rsa_public_key(2048);
    // The error text travels with the PEM, so the caller tests ok() before sending.
    return Public_Key{std::move(key.pem), std::move(key.error)};
}

std::string Device_Key_Body(const std::string& pem)
{
    tx::json::Value body = tx::json::Value::object();
    body.add("ssh_public_key", tx::json::Value::string(pem));
    return tx::json::to_compact(body);
}

Login_Outcome Send_Device_Key(tx::http::Client& client, const std::string& address, const Device_Settings& s,
                              const tx::http::Login& login, const std::string& pem)
{
    return Post_Device_Json(client, address, s, "/api/configuration/user", login, Device_Key_Body(pem));
}

} // namespace devicefiles
