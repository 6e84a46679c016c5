#pragma once
// The HTTP device files: httpServerConverter.json and webserver.json for the
// gateways with an HTTP/REST server, httpClientConverter.json for those that
// call servers as an HTTP/REST client.
#include "devicefiles/USaveBincc.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tx::devicefiles {

// ---- httpServerConverter.json

struct THTTP_Rule {
    std::string Endpoint;
    std::string Method;
    std::string Templeate;
};

struct THTTP {
    bool EnUserPass = false;
    std::string User;
    std::string Pass;
    bool Https_Only = false;
    std::vector<THTTP_Rule> Rules;
};

THTTP Default_HTTP_Server_Par();
// The server settings of ParGen.xml (read for product types 100 to 199 only).
Status Read_HTTP_Server_Par(const std::filesystem::path& pargen_file, int product_type, THTTP& out);
// The enabled endpoints of HTTP_REST_Server.xml, in file order. An enabled
// row without Endpoint, Method or Template fails, naming the row.
Status Read_HTTP_Server_Rules(const std::filesystem::path& server_file, THTTP& http);
json::Value HTTP_Server_Json(const THTTP& http);
Status Create_HTTP_Server_Json(const ComposeContext& ctx);

// ---- webserver.json

struct TWebserver_Cert {
    std::string certificate;
    std::string key;
};
Status Read_Webserver_Cert(const ComposeContext& ctx, TWebserver_Cert& out);
Status Create_Webserver_Json(const ComposeContext& ctx);

// ---- httpClientConverter.json

struct THTTP_Client_Header_Param {
    std::string Key;
    std::string Value;
};

struct THTTP_CLient_Rule {
    bool Read = false;
    std::string Method;
    std::string Path;
    std::vector<THTTP_Client_Header_Param> Headers_List;
    std::vector<THTTP_Client_Header_Param> Parameters_List;
    std::int64_t TimeOut = 0;
    bool OnChange = false;
    bool OnCommand = false;
    bool OnTimer = false;
    std::int64_t Time = 0;
    std::string Template;
};

struct THTTP_Client_Client {
    std::string URL;
    bool EnableTLS = false;
    std::string Server_Cert;  // texts as Load_Certificate gives them
    std::string Client_Cert;
    std::string Client_Key;
    std::string Client_Key_Password;
    std::vector<THTTP_CLient_Rule> Rules_List;
};

struct THTTP_Client {
    std::vector<THTTP_Client_Client> Clients_List;
};

// The enabled connections of HTTP_REST_Client.xml with their rules in use.
// Every connection is checked as the editor checks it before OK; a rule that
// would not pass there fails the step with the editor's message.
Status Read_HTTP_Client(const ComposeContext& ctx, const std::filesystem::path& client_file, THTTP_Client& out);
// Diagnostic on, and its position (0 unless on or when it is no integer).
Status Read_HTTP_Client_Diagnostic(const std::filesystem::path& pargen_file, bool& on, std::int32_t& position);
json::Value HTTP_Client_Json(const THTTP_Client* client, bool diagnostic, std::int32_t position);
Status Create_HTTP_Client_Json(const ComposeContext& ctx);

} // namespace tx::devicefiles
