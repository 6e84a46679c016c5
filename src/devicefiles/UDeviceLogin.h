#pragma once
// Talking to a device's REST interface from Tessrix: the settings of the
// device side (default login, HTTPS port, the file of trusted device keys) and
// the change of the device's web login. Plain logic; the login form calls it.
#include "platform/HttpClient.h"

#include <functional>
#include <memory>
#include <string>

namespace devicefiles {

// Settings of the device side (Device_User, Device_Password, Device_Port,
// Device_Keys of the implementation settings): the default login, the HTTPS
// port (empty: 443) and the file of the device keys trusted so far (empty: the
// per-user file Netflasher uses as well).
struct Device_Settings {
    std::string User = "dizad";
    std::string Password = "dizad";
    std::string Port;
    std::string Keys_File;
};

Device_Settings Load_Device_Settings();

// "https://<address>[:<port>]<path>".
std::string Device_Url(const std::string& address, const Device_Settings& s, const std::string& path);

// Client options for a device: TLS 1.2, the device's key pinned in the shared
// key file, `ask` deciding whether a changed key is trusted.
tx::http::Options Device_Http_Options(const Device_Settings& s,
                                      std::function<bool(const tx::http::KeyChange&)> ask);

// The question asked before a changed device key is trusted.
std::string Key_Change_Question(const tx::http::KeyChange& change);

struct Login_Change {
    std::string old_user;
    std::string old_password;
    std::string new_user;
    std::string new_password;
};

// The request body: one compact JSON object with "username", "password" and
// "old_password", in this order, the texts as typed.
std::string Login_Change_Body(const Login_Change& c);

struct Login_Outcome {
    enum class Kind {
        Changed,    // the device answered 2xx
        Refused,    // any other answer
        Failed      // no answer (connection, TLS, time-out, key refused)
    } kind = Kind::Failed;
    long status = 0;
    std::string status_line;
    std::string error;
};

// POSTs a compact JSON body to `path` of the device at `address` with the
// login as Basic authentication; only a 2xx answer counts as Changed.
Login_Outcome Post_Device_Json(tx::http::Client& client, const std::string& address, const Device_Settings& s,
                               const std::string& path, const tx::http::Login& login, std::string body);

// POSTs the change to /api/configuration/user of the device at `address` with
// the old login as Basic authentication.
Login_Outcome Send_Login_Change(tx::http::Client& client, const std::string& address,
                                const Device_Settings& s, const Login_Change& c);

} // namespace devicefiles
