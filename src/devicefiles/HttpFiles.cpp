// httpServerConverter.json, webserver.json and httpClientConverter.json.
#include "devicefiles/HttpFiles.h"

#include "devicefiles/ParGenReader.h"
#include "editors/UHTTPREST_Client_Rules.h"

#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

#include <pugixml.hpp>

namespace tx::devicefiles {

namespace {

// Both ends count: 100 and 199 are server types, 99 and 200 are not. Read_HTTP_Server_Par and
// Read_Webserver_Cert share this test, so the server settings and the custom certificate apply to
// the same product types.
bool http_server_type(int product_type) { return product_type >= 100 && product_type <= 199; }

} // namespace

// ---- httpServerConverter.json ---------------------------------------------------

THTTP Default_HTTP_Server_Par()
{
    return {};
}

// Replaces the whole of out before loading, Rules included. It therefore has to run before
// Read_HTTP_Server_Rules, or the endpoints already read would be lost. A failed load or another
// product type leaves the defaults in out, and only the failed load is an error.
Status Read_HTTP_Server_Par(const std::filesystem::path& pargen_file, int product_type, THTTP& out)
{
    out = Default_HTTP_Server_Par();
    ParGenReader r;
    if (Status st = r.load(pargen_file); !st)
        return st;
    if (!http_server_type(product_type))
        return Status::success();
    out.EnUserPass = r.flag("HTTP_REST_En_User_Pass");
    out.User = r.text_or("HTTP_REST_Username", "");
    out.Pass = r.text_or("HTTP_REST_Password", "");
    // The comparison is exact, so a missing protocol, "HTTP" or a lower-case "https" all leave
    // https_only false.
    out.Https_Only = r.text_or("HTTP_REST_Protocol", "") == "HTTPS";
    return Status::success();
}

// Touches only http.Rules and keeps the credentials and protocol read earlier. On a failing row
// the rules of the rows before it are still in http.Rules, so the caller has to drop http when the
// status is a failure.
Status Read_HTTP_Server_Rules(const std::filesystem::path& server_file, THTTP& http)
{
    http.Rules.clear();
    pugi::xml_document doc;
    if (Status st = xml::load_file(doc, server_file); !st)
        return st;
    int row = 0;
    for (pugi::xml_node e : xml::root(doc).children()) {
        if (e.type() != pugi::node_element)
            continue;
        // Disabled rows are counted too, so the number in the message is the row's place in the
        // file. With a disabled first row and an enabled second one that lacks Method, the message
        // says row 2, not row 1.
        ++row;
        if (std::string_view(e.attribute("Enable").value()) != "Y")
            continue;
        THTTP_Rule rule;
        // The table points into rule, so rule must stay in place until the loop below has filled
        // it. It is moved into the list only afterwards.
        const std::pair<const char*, std::string*> fields[] = {
            {"Endpoint", &rule.Endpoint}, {"Method", &rule.Method}, {"Template", &rule.Templeate}};
        for (const auto& [name, field] : fields) {
            pugi::xml_attribute a = e.attribute(name);
            // Only an absent attribute fails. One that is there but empty passes and gives an
            // empty field.
            if (!a)
                return Status::failure(server_file.filename().string() + ": the enabled row " + std::to_string(row) +
                                       " has no " + name + "; open the HTTP/REST server editor and save it again");
            *field = a.value();
        }
        http.Rules.push_back(std::move(rule));
    }
    return Status::success();
}

json::Value HTTP_Server_Json(const THTTP& http)
{
    using json::Value;
    Value root = Value::object();
    // With the login switched off the basic_auth member is left out altogether rather than written
    // with empty texts. The https_only and rules members are there in either case, and rules is an
    // empty array when no endpoint is enabled.
    if (http.EnUserPass) {
        Value& auth = root.add("basic_auth", Value::object());
        auth.add("username", Value::string(http.User));
        auth.add("password", Value::string(http.Pass));
    }
    root.add("https_only", Value::boolean(http.Https_Only));
    Value& rules = root.add("rules", Value::array());
    for (const THTTP_Rule& r : http.Rules) {
        Value o = Value::object();
        o.add("endpoint", Value::string(r.Endpoint));
        o.add("method", Value::string(r.Method));
        o.add("template_string", Value::string(r.Templeate));
        rules.push(std::move(o));
    }
    return root;
}

// Either project file may be missing. Its part then keeps the defaults and the device file is
// still written, whereas a file that exists but cannot be read stops the step before anything is
// saved.
Status Create_HTTP_Server_Json(const ComposeContext& ctx)
{
    THTTP http = Default_HTTP_Server_Par();
    if (project_file_exists(ctx.pargen_file))
        if (Status st = Read_HTTP_Server_Par(ctx.pargen_file, ctx.product_type, http); !st)
            return st;
    if (project_file_exists(ctx.http_rest_server_file))
        if (Status st = Read_HTTP_Server_Rules(ctx.http_rest_server_file, http); !st)
            return st;
    return Save_Device_Json(ctx, "httpServerConverter.json", HTTP_Server_Json(http));
}

// ---- webserver.json -------------------------------------------------------------

Status Read_Webserver_Cert(const ComposeContext& ctx, TWebserver_Cert& out)
{
    out = {};
    ParGenReader r;
    if (Status st = r.load(ctx.pargen_file); !st)
        return st;
    // Success with both texts empty is the normal result for other product types and for gateways
    // without a custom certificate. Create_Webserver_Json then writes empty strings for
    // certificate and key.
    if (!http_server_type(ctx.product_type) || !r.flag("HTTP_REST_Use_Custom_Cert"))
        return Status::success();
    const std::pair<const char*, std::string*> fields[] = {{"HTTP_REST_TLS_Certificate", &out.certificate},
                                                            {"HTTP_REST_TLS_Key", &out.key}};
    for (const auto& [element, text] : fields) {
        const auto name = r.text(element);
        // The two elements are independent: a missing one leaves its own text empty and the other
        // is still loaded.
        if (!name)
            continue;
        CertificateText c = Load_Certificate(ctx, *name);
        if (!c.status)
            return Status::failure("webserver.json: " + c.status.message);
        *text = std::move(c.text);
    }
    return Status::success();
}

Status Create_Webserver_Json(const ComposeContext& ctx)
{
    // Stays empty when the project has no ParGen file, so webserver.json is written in that case
    // too. The ports and bind_local below are constants that no project setting changes.
    TWebserver_Cert cert;
    if (project_file_exists(ctx.pargen_file))
        if (Status st = Read_Webserver_Cert(ctx, cert); !st)
            return st;
    using json::Value;
    Value root = Value::object();
    root.add("certificate", Value::string(cert.certificate));
    root.add("key", Value::string(cert.key));
    root.add("port", Value::integer(443));
    root.add("insecure_port", Value::integer(80));
    root.add("bind_local", Value::boolean(false));
    return Save_Device_Json(ctx, "webserver.json", root);
}

// ---- httpClientConverter.json ---------------------------------------------------

namespace {

constexpr const char* kClientFile = "httpClientConverter.json";

Status client_failure(const std::string& message)
{
    return Status::failure(std::string(kClientFile) + ": " + message);
}

// Keeps the order of the list and drops the Enable mark, which nothing after this point needs.
std::vector<THTTP_Client_Header_Param> enabled_entries(const std::vector<httprest_client::THeaderParam>& list)
{
    std::vector<THTTP_Client_Header_Param> out;
    for (const auto& h : list)
        if (h.Enable)
            out.push_back({h.Key, h.Value});
    return out;
}

// Never fails: text that is no integer, or one outside the 32-bit range, becomes 0. For example
// "250" gives 250, while "3000000000" is above 2147483647 and gives 0. A caller that must tell a
// bad number from a real 0 has to check the text beforehand.
std::int64_t number_or_zero(std::string_view text)
{
    return tx::parse_int(tx::trim_controls(text), INT32_MIN, INT32_MAX).value_or(0);
}

} // namespace

// Works in stages: load the file, reject missing attributes that matter, then check and convert
// one enabled client at a time. The first problem ends the step. By then out may hold the clients
// before the bad one, so it is usable only on success.
Status Read_HTTP_Client(const ComposeContext& ctx, const std::filesystem::path& client_file, THTTP_Client& out)
{
    using namespace httprest_client;
    out = {};
    std::vector<TClient> clients;
    const Load_Report report = Load_HTTP_REST_Client_Configuration(client_file.string(), clients);
    // A file that cannot be read is an error, but a readable one with another root or without a
    // client list counts as having no clients. Clients_List is then empty and HTTP_Client_Json
    // still writes a clients array, unlike the case where the file does not exist.
    switch (report.broken) {
    case Load_Report::Broken::Unreadable:
        return client_failure(report.broken_message);
    case Load_Report::Broken::Wrong_Root:
    case Load_Report::Broken::No_Clients_List:
        return Status::success();  // no client at all
    case Load_Report::Broken::No:
        break;
    }
    // An attribute missing from something not in use is tolerated. This has to come before the
    // conversion below, which works on the loaded values and could not tell a missing attribute
    // from a set one.
    for (const auto& m : report.missing)
        if (m.in_use)
            return client_failure(client_file.filename().string() + " lacks an attribute (" + m.where +
                                  "); open the HTTP/REST client editor and save it again");

    for (std::size_t i = 0; i < clients.size(); ++i) {
        const TClient& c = clients[i];
        if (!c.Enable)
            continue;
        // Counts from 1 over all clients, disabled ones included, so messages give the client's
        // place in the list. If the first is disabled and the second has a bad port, the message
        // names client 2.
        const int number = static_cast<int>(i) + 1;
        if (!URL_Port_In_Range(c.URL))
            return client_failure("the URL \"" + c.URL + "\" of client " + std::to_string(number) +
                                  " names a port outside 1 to 65535");
        // Must precede the conversion of the rules, because number_or_zero would silently turn a
        // bad number into 0.
        if (auto e = Check_Client_Rules(c, number))
            return client_failure(e->message);

        THTTP_Client_Client cc;
        cc.URL = c.URL;
        cc.EnableTLS = c.EnableTLS;
        cc.Client_Key_Password = c.ClientKeyPass;
        // The certificate names are only used, and so only loaded, with TLS on.
        if (c.EnableTLS) {
            // All three names go through Load_Certificate, and one failure fails the whole file.
            // With TLS off the three texts stay empty.
            const std::pair<const std::string*, std::string*> certs[] = {
                {&c.ServerCert, &cc.Server_Cert}, {&c.ClientCert, &cc.Client_Cert}, {&c.ClientKey, &cc.Client_Key}};
            for (const auto& [name, text] : certs) {
                CertificateText t = Load_Certificate(ctx, *name);
                if (!t.status)
                    return client_failure("client " + std::to_string(number) + ": " + t.status.message);
                *text = std::move(t.text);
            }
        }
        for (const TRule& r : c.Rules_List) {
            if (!Rule_In_Use(r))
                continue;
            THTTP_CLient_Rule rule;
            // Case does not matter here, so "Read" and "READ" both give true. Every other text
            // gives false.
            rule.Read = tx::upper_ascii(tx::trim_controls(r.ReadOpt)) == "READ";
            rule.Method = r.Method;
            rule.Path = r.Path;
            rule.Headers_List = enabled_entries(r.Headers_List);
            rule.Parameters_List = enabled_entries(r.Parameters_List);
            rule.TimeOut = number_or_zero(r.TimeOut);  // checked: 1 to 100000
            rule.OnChange = r.OnChange;
            rule.OnCommand = r.OnCommand;
            rule.OnTimer = r.OnTimer;
            rule.Time = number_or_zero(r.Time);
            rule.Template = r.Template;
            cc.Rules_List.push_back(std::move(rule));
        }
        out.Clients_List.push_back(std::move(cc));
    }
    return Status::success();
}

// Sets both outputs before anything can fail, so they read as off and 0 after a failed load as
// well. A missing file is a success with those values.
Status Read_HTTP_Client_Diagnostic(const std::filesystem::path& pargen_file, bool& on, std::int32_t& position)
{
    on = false;
    position = 0;
    if (!project_file_exists(pargen_file))
        return Status::success();
    ParGenReader r;
    if (Status st = r.load(pargen_file); !st)
        return st;
    on = r.flag("HTTP_REST_Client_En_Diagnostic");
    if (on)
        position = r.number_or("HTTP_REST_Client_Diagnostic", 0);
    return Status::success();
}

namespace {

// Turns the list into a single object in which each Key is a member name, not into an array of key
// and value pairs.
json::Value pairs(const std::vector<THTTP_Client_Header_Param>& list)
{
    json::Value o = json::Value::object();
    for (const auto& h : list)
        o.add(h.Key, json::Value::string(h.Value));
    return o;
}

} // namespace

// A null client and an empty one give different files. Null yields a bare empty object, without
// even the diagnostic position, while a client with no connections yields an empty clients array.
json::Value HTTP_Client_Json(const THTTP_Client* client, bool diagnostic, std::int32_t position)
{
    using json::Value;
    Value root = Value::object();
    if (!client)
        return root;
    if (diagnostic)
        root.add("diagnostic_position", Value::integer(position));
    Value& clients = root.add("clients", Value::array());
    for (const THTTP_Client_Client& c : client->Clients_List) {
        Value co = Value::object();
        co.add("url", Value::string(c.URL));
        if (c.EnableTLS) {
            Value& tls = co.add("tls", Value::object());
            // With TLS on the server certificate is written even when empty, whereas the three
            // client members below appear only when they have text. With TLS off the tls object is
            // absent.
            tls.add("server_certificate", Value::string(c.Server_Cert));
            if (!c.Client_Cert.empty())
                tls.add("client_certificate", Value::string(c.Client_Cert));
            if (!c.Client_Key.empty())
                tls.add("client_key", Value::string(c.Client_Key));
            if (!c.Client_Key_Password.empty())
                tls.add("client_key_password", Value::string(c.Client_Key_Password));
        }
        Value& rules = co.add("rules", Value::array());
        for (const THTTP_CLient_Rule& r : c.Rules_List) {
            Value ro = Value::object();
            ro.add("read", Value::boolean(r.Read));
            ro.add("method", Value::string(r.Method));
            ro.add("path", Value::string(r.Path));
            ro.add("headers", pairs(r.Headers_List));
            ro.add("parameters", pairs(r.Parameters_List));
            ro.add("timeout", Value::integer(r.TimeOut));
            ro.add("send_on_change", Value::boolean(r.OnChange));
            ro.add("send_on_command", Value::boolean(r.OnCommand));
            // Switch and period are merged into one number, 0 standing for no timed sending. A
            // rule with Time 500 and OnTimer off writes 0, and with OnTimer on it writes 500.
            ro.add("send_on_timer", Value::integer(r.OnTimer ? r.Time : 0));
            ro.add("template_string", Value::string(r.Template));
            rules.push(std::move(ro));
        }
        clients.push(std::move(co));
    }
    return root;
}

Status Create_HTTP_Client_Json(const ComposeContext& ctx)
{
    THTTP_Client client;
    // Kept apart from the content of client, because a file with no enabled connection must still
    // pass a pointer below, and only a missing file passes null.
    const bool have_client = project_file_exists(ctx.http_rest_client_file);
    if (have_client)
        if (Status st = Read_HTTP_Client(ctx, ctx.http_rest_client_file, client); !st)
            return st;
    bool diagnostic = false;
    std::int32_t position = 0;
    if (Status st = Read_HTTP_Client_Diagnostic(ctx.pargen_file, diagnostic, position); !st)
        return st;
    return Save_Device_Json(ctx, kClientFile, HTTP_Client_Json(have_client ? &client : nullptr, diagnostic, position));
}

} // namespace tx::devicefiles
