#pragma once
// What the gateway does as an HTTP/REST client: its connections (server URL
// and TLS material), each with 512 request rules, each rule with its headers
// and query parameters. Plain data, the file HTTP_REST_Client.xml and the
// checks; the editor and the compile step both work on these objects, so the
// compile step only ever writes rules that passed the editor's check.
#include "platform/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace httprest_client {

constexpr int Max_HTTP_Clients = 100;
constexpr int Max_HTTP_Rules = 512;
// Rows of the header and parameter dialog.
constexpr int Max_Header_Params = 512;

// One HTTP header or one query parameter of a rule.
struct THeaderParam {
    bool Enable = false;
    std::string Key;
    std::string Value;
    std::string Mnemonic;

    bool operator==(const THeaderParam&) const = default;
};

// One rule slot of a connection.
struct TRule {
    bool Enable = true;
    std::string ReadOpt;  // "Read", "Write" or empty
    std::string Method;   // "GET", "POST" or empty
    std::string Path;
    std::string TimeOut;  // seconds, as typed
    bool OnChange = false;
    bool OnCommand = false;
    bool OnTimer = false;
    std::string Time;  // milliseconds, as typed
    std::string Template;
    std::string Mnemonic;
    std::vector<THeaderParam> Headers_List;
    std::vector<THeaderParam> Parameters_List;

    // The summary texts of the two lists: {[En=1, Key=..., Value=...],...},
    // empty for an empty list.
    std::string GetHeaders() const;
    std::string GetParameters() const;

    bool operator==(const TRule&) const = default;
};

// One client connection. Rules_List always holds at least Max_HTTP_Rules
// slots (a file may carry more; they are kept and written back).
struct TClient {
    TClient();

    bool Enable = false;
    std::string URL;
    bool EnableTLS = false;
    std::string ServerCert;  // bare file names of the project's Certificates folder
    std::string ClientCert;
    std::string ClientKey;
    std::string ClientKeyPass;
    std::string Mnemonic;
    std::vector<TRule> Rules_List;

    bool operator==(const TClient&) const = default;
};

std::string Summary(const std::vector<THeaderParam>& list);

// A rule the gateway runs: enabled, with a path that is not blank. Only these
// rules are checked and only these reach the device.
bool Rule_In_Use(const TRule& rule);

// Rule commands on a connection. Insert puts an empty rule at `slot` (0-based)
// and drops the rule pushed past the last shown slot; Delete removes the rule
// at `slot` and puts an empty rule into the last shown slot.
void Insert_Rule(TClient& client, int slot);
void Delete_Rule(TClient& client, int slot);

// ---------------------------------------------------------------- the file

// What a load found that the editor's own writer never produces. Any finding
// means the editor holds less than the file: OK asks before replacing it.
struct Load_Report {
    enum class Broken { No, Unreadable, Wrong_Root, No_Clients_List };
    Broken broken = Broken::No;
    std::string broken_message;
    // "Client 2, Rule 7: Path" for every missing attribute; `in_use` when the
    // element and everything above it is enabled (the compile step needs it).
    struct Missing {
        std::string where;
        bool in_use = false;
    };
    std::vector<Missing> missing;
    int rules_beyond = 0;  // rule elements past slot 512, kept but not shown
    int entries_beyond = 0;  // headers/parameters past the dialog's 512 rows, kept

    bool clean() const { return broken == Broken::No && missing.empty() && rules_beyond == 0 && entries_beyond == 0; }
    // Findings that cost data when the file is saved again.
    bool loses_data() const { return broken != Broken::No || !missing.empty(); }
    std::string describe() const;
};

// Reads `path` into `clients` (emptied first) and loads what it can. A
// missing file loads nothing and reports nothing.
Load_Report Load_HTTP_REST_Client_Configuration(const std::string& path, std::vector<TClient>& clients);

// The file text: the root, the version comment ("SW_VERSION = 1.001" for
// product type 222), every connection with all its rule slots.
std::string File_Text(const std::vector<TClient>& clients, int product_type);
// Saved atomically and readable by the owner only (it holds key passwords).
tx::Status Save_HTTP_REST_Client_Configuration(const std::vector<TClient>& clients, int product_type,
                                               const std::string& path);

// ---------------------------------------------------------------- checks

// A control character (below 32, or 127) anywhere in the text.
bool Has_Control_Char(std::string_view text);

// The port of a URL that names one: true when it is 1 to 65535 or when the
// URL names no port.
bool URL_Port_In_Range(std::string_view url);

// The failing check of a connection's rule: the connection's and the rule's
// numbers (from 1) and the message with both put in.
struct Rule_Error {
    int client = 0;
    int rule = 0;
    int text = 0;
    std::string message;
};

// The rules of one connection (its number from 1 goes into the messages).
std::optional<Rule_Error> Check_Client_Rules(const TClient& client, int number);
// Every rule in use of every enabled connection, in order; the first failure.
std::optional<Rule_Error> Check_Data(const std::vector<TClient>& clients);

// The check of the Add/Modify dialog on the connection it would store.
struct Client_Error {
    int text = 0;
    std::string message;
};
std::optional<Client_Error> Check_Client_Dialog(const TClient& client);

// The language text `n` with each "%d" replaced in turn by the numbers and
// each "%s" by `s` (never used as a format).
std::string Fill_Text(int n, const std::vector<long long>& numbers, std::string_view s = {});

} // namespace httprest_client
