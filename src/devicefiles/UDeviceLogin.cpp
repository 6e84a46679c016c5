/*
 * Loads the device settings, derives URLs and HTTP client options from them, and posts JSON to a
 * device under a Basic login. Post_Device_Json is the common path: it builds the request, performs
 * it on the caller's client and sorts the result into Changed, Refused or Failed. The login change
 * adds only its own body and path to it. The client should be made with Device_Http_Options,
 * because the key pinning and the question about a changed key live in those options and not in
 * the request.
 */
#include "devicefiles/UDeviceLogin.h"

#include "platform/Integers.h"
#include "platform/Json.h"
#include "platform/Settings.h"


namespace devicefiles {

Device_Settings Load_Device_Settings()
{
    Device_Settings s;
    s.User = tx::settings::get(tx::settings::Setting::Device_User);
    s.Password = tx::settings::get(tx::settings::Setting::Device_Password);
    s.Port = tx::settings::get(tx::settings::Setting::Device_Port);
    s.Keys_File = tx::settings::get(tx::settings::Setting::Device_Keys);
    // A port that is not a port number is ignored rather than pasted into a URL.
    if (!s.Port.empty() && !tx::parse_int(s.Port, 1, 65535))
        s.Port.clear();
    return s;
}

std::string Device_Url(const std::string& address, const Device_Settings& s, const std::string& path)
{
    std::string url = "https://" + address;
    if (!s.Port.empty())
        url += ":" + s.Port;
    return url + path;
}

tx::http::Options Device_Http_Options(const Device_Settings& s,
                                      std::function<bool(const tx::http::KeyChange&)> ask)
{
    tx::http::Options o;
    o.trust = tx::http::Options::Trust::PinnedKey;
    o.pins = std::make_shared<tx::http::PinStore>(
        s.Keys_File.empty() ? tx::http::PinStore::default_file() : std::filesystem::path(s.Keys_File));
    o.accept_new_key = std::move(ask);
    return o;
}

std::string Key_Change_Question(const tx::http::KeyChange& change)
{
    return "The certificate key of the device " + change.address + " is not the one seen before.\n\nTrust the new key?";
}

std::string Login_Change_Body(const Login_Change& c)
{
    tx::json::Value body = tx::json::Value::object();
    body.add("username", tx::json::Value::string(c.new_user));
    body.add("password", tx::json::Value::string(c.new_password));
    body.add("old_password", tx::json::Value::string(c.old_password));
    return tx::json::to_compact(body);
}

Login_Outcome Post_Device_Json(tx::http::Client& client, const std::string& address, const Device_Settings& s,
                               const std::string& path, const tx::http::Login& login, std::string body)
{
    tx::http::Request r;
    r.method = "POST";
    r.url = Device_Url(address, s, path);
    r.login = login;
    r.content_type = "application/json";
    r.body = tx::http::Body::Bytes;
    r.bytes = std::move(body);

    const tx::http::Response resp = client.perform(r);
    Login_Outcome out;
    // Copied before the check for an answer, so that a Failed outcome carries them too.
    out.status = resp.status;
    out.status_line = resp.status_line;
    if (!resp.answered()) {
        out.kind = Login_Outcome::Kind::Failed;
        // Without an error text the name of the outcome is used in its place.
        out.error = resp.error.empty() ? tx::http::outcome_name(resp.outcome) : resp.error;
        return out;
    }
    // A redirect such as 302 is an answer outside 200 to 299 and so counts as Refused.
    out.kind = resp.status >= 200 && resp.status <= 299 ? Login_Outcome::Kind::Changed
                                                        : Login_Outcome::Kind::Refused;
    return out;
}

Login_Outcome Send_Login_Change(tx::http::Client& client, const std::string& address,
                                const Device_Settings& s, const Login_Change& c)
{
    // The old password goes out twice: in the Basic login and as "old_password" in the body.
    return Post_Device_Json(client, address, s, "/api/configuration/user",
                            tx::http::Login{c.old_user, c.old_password}, Login_Change_Body(c));
}

} // namespace devicefiles
