/*
 * Keeps the connections with their rules, reads and writes them as XML and checks them before use.
 * Loading is lenient: a missing attribute is noted in the Load_Report and read as empty or off,
 * while a file that cannot be read or lacks its outer elements gives an empty list and a reason. A
 * rule's place in its list is its row in the editor, so loading, saving, inserting and deleting
 * all preserve positions, including those beyond the table's limit. The checks stop at the first
 * error and pass over whatever is disabled or unused.
 */
#include "editors/UHTTPREST_Client_Rules.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "platform/Folders.h"
#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>

namespace httprest_client {

namespace {

constexpr const char* Root = "HTTP_REST_Client";

const char* flag(bool b) { return b ? "Y" : "N"; }

bool blank(std::string_view s) { return tx::trim_controls(s).empty(); }

} // namespace

// ---------------------------------------------------------------- objects

TClient::TClient() : Rules_List(Max_HTTP_Rules) {}

// An enabled entry A with value 1 and a disabled entry B with value 2 give {[En=1, Key=A,
// Value=1],[En=0, Key=B, Value=2]}. An empty list gives an empty text, not a pair of braces, and
// mnemonics are left out.
std::string Summary(const std::vector<THeaderParam>& list)
{
    if (list.empty())
        return {};
    std::string s = "{";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            s += ',';
        s += list[i].Enable ? "[En=1, " : "[En=0, ";
        s += "Key=" + list[i].Key + ", Value=" + list[i].Value + "]";
    }
    s += '}';
    return s;
}

std::string TRule::GetHeaders() const { return Summary(Headers_List); }
std::string TRule::GetParameters() const { return Summary(Parameters_List); }

// Loading and checking share this test, so a missing attribute is marked as in use by the same
// rule that decides whether a rule is checked.
bool Rule_In_Use(const TRule& rule)
{
    return rule.Enable && !blank(rule.Path);
}

void Insert_Rule(TClient& client, int slot)
{
    auto& rules = client.Rules_List;
    if (slot < 0 || slot >= Max_HTTP_Rules || static_cast<std::size_t>(slot) >= rules.size())
        return;
    rules.insert(rules.begin() + slot, TRule{});
    // Drops the rule pushed out of the last row. With a limit of 512 and 515 rules, the insertion
    // makes 516 and moves the old row 512 to index 512, where it is erased; the three rules beyond
    // the table are back at their old places.
    if (rules.size() > static_cast<std::size_t>(Max_HTTP_Rules))
        rules.erase(rules.begin() + Max_HTTP_Rules);
}

void Delete_Rule(TClient& client, int slot)
{
    auto& rules = client.Rules_List;
    if (slot < 0 || slot >= Max_HTTP_Rules || static_cast<std::size_t>(slot) >= rules.size())
        return;
    rules.erase(rules.begin() + slot);
    // The empty rule goes into the last row of the table, not to the end of the list. With a limit
    // of 512 and 515 rules, 514 remain after the erase and the insertion at index 511 moves the
    // rules beyond the table back to their places. A list of 10 rules has 9 left and gets the new
    // one at its end.
    const std::size_t last = std::min(rules.size(), static_cast<std::size_t>(Max_HTTP_Rules - 1));
    rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(last), TRule{});
}

// ---------------------------------------------------------------- loading

std::string Load_Report::describe() const
{
    std::string s;
    if (broken != Broken::No)
        s += broken_message + "\n";
    // Only the first ten are listed: 13 missing attributes give ten lines and then a line that
    // counts 3 more.
    constexpr std::size_t shown = 10;
    for (std::size_t i = 0; i < missing.size() && i < shown; ++i)
        s += "missing attribute: " + missing[i].where + "\n";
    if (missing.size() > shown)
        s += "... and " + std::to_string(missing.size() - shown) + " more missing attributes\n";
    if (rules_beyond > 0)
        s += std::to_string(rules_beyond) + " rules beyond row " + std::to_string(Max_HTTP_Rules) +
             " are kept but not shown\n";
    if (entries_beyond > 0)
        s += std::to_string(entries_beyond) + " headers or parameters beyond row " +
             std::to_string(Max_Header_Params) + " are kept but not shown\n";
    return s;
}

namespace {

// Reads the attributes of one element, noting the missing ones.
class Element_Reader {
public:
    Element_Reader(pugi::xml_node node, std::string where, Load_Report& report)
        : node_(node), where_(std::move(where)), report_(report)
    {
    }

    // True exactly for "Y". A missing Enable is noted but never in use.
    bool flag(const char* name)
    {
        pugi::xml_attribute a = node_.attribute(name);
        if (!a)
            note(name);
        return a && std::string_view(a.value()) == "Y";
    }
    std::string text(const char* name)
    {
        pugi::xml_attribute a = node_.attribute(name);
        if (!a) {
            note(name);
            return {};
        }
        return a.value();
    }
    bool has(const char* name) const { return static_cast<bool>(node_.attribute(name)); }

    // Marks the notes of this element as in use (set once the element's own
    // state is known).
    void set_in_use(bool in_use)
    {
        // The range runs to the end of the shared report, so this must be called before the
        // element's children add their notes; a later call would overwrite their marks.
        for (std::size_t i = first_; i < report_.missing.size(); ++i)
            report_.missing[i].in_use = in_use && !report_.missing[i].where.ends_with(": Enable");
    }

private:
    void note(const char* name) { report_.missing.push_back({where_ + ": " + name, false}); }

    pugi::xml_node node_;
    std::string where_;
    Load_Report& report_;
    // Where this element's notes begin. It must be declared after report_, because members are
    // initialised in the order of their declaration.
    std::size_t first_ = report_.missing.size();
};

void read_entries(pugi::xml_node list, const std::string& where, const char* kind, bool rule_in_use,
                  std::vector<THeaderParam>& out, Load_Report& report)
{
    int n = 0;
    for (pugi::xml_node e : list.children()) {
        if (e.type() != pugi::node_element)
            continue;
        ++n;
        Element_Reader r(e, where + ", " + kind + " " + std::to_string(n), report);
        THeaderParam h;
        h.Enable = r.flag("Enable");
        h.Key = r.text("Key");
        h.Value = r.text("Value");
        h.Mnemonic = r.text("Mnemonic");
        r.set_in_use(rule_in_use && h.Enable);
        // Entries beyond the limit are stored too, so the next save can write them again; below
        // they are only counted for the report.
        out.push_back(std::move(h));
    }
    if (n > Max_Header_Params)
        report.entries_beyond += n - Max_Header_Params;
}

} // namespace

Load_Report Load_HTTP_REST_Client_Configuration(const std::string& path, std::vector<TClient>& clients)
{
    // Cleared first, so each early return leaves an empty list and not the connections of an
    // earlier load.
    clients.clear();
    Load_Report report;
    std::error_code ec;
    // An absent file is no error: the list is empty and the report has nothing to tell. The
    // error_code form keeps a failing query from throwing.
    if (path.empty() || !std::filesystem::exists(path, ec))
        return report;
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, path); !st) {
        report.broken = Load_Report::Broken::Unreadable;
        report.broken_message = st.message;
        return report;
    }
    pugi::xml_node root = doc.child(Root);
    if (!root) {
        report.broken = Load_Report::Broken::Wrong_Root;
        report.broken_message = "The file holds no element " + std::string(Root) + ".";
        return report;
    }
    pugi::xml_node list = root.child("Clients_List");
    if (!list) {
        report.broken = Load_Report::Broken::No_Clients_List;
        report.broken_message = "The file holds no element Clients_List.";
        return report;
    }
    int c = 0;
    for (pugi::xml_node ce : list.children()) {
        if (ce.type() != pugi::node_element)
            continue;
        ++c;
        const std::string cwhere = "Client " + std::to_string(c);
        TClient client;
        Element_Reader cr(ce, cwhere, report);
        client.Enable = cr.flag("Enable");
        client.URL = cr.text("URL");
        client.EnableTLS = cr.flag("EnableTLS");
        client.ServerCert = cr.text("ServerCert");
        client.ClientCert = cr.text("ClientCert");
        client.ClientKey = cr.text("ClientKey");
        client.ClientKeyPass = cr.text("ClientKeyPass");
        client.Mnemonic = cr.text("Mnemonic");
        // Must come before the rules are read, since it marks the notes from this connection's
        // first one to the end of the report.
        cr.set_in_use(client.Enable);

        // A new client already has its full set of empty rules, so the file's rules fill it from
        // the top and the rest stay empty. Without a Rules_List all of them stay empty.
        if (pugi::xml_node rules = ce.child("Rules_List")) {
            std::size_t slot = 0;
            for (pugi::xml_node re : rules.children()) {
                if (re.type() != pugi::node_element)
                    continue;
                if (slot >= client.Rules_List.size())
                    client.Rules_List.emplace_back();
                // The reference is taken only after the list has grown, because growing may move
                // the rules in memory.
                TRule& rule = client.Rules_List[slot];
                ++slot;
                // The slot has already been advanced, so the number in the text counts from 1.
                const std::string rwhere = cwhere + ", Rule " + std::to_string(slot);
                Element_Reader rr(re, rwhere, report);
                rule.Enable = rr.flag("Enable");
                rule.ReadOpt = rr.text("Read");
                rule.Method = rr.text("Method");
                rule.Path = rr.text("Path");
                rule.TimeOut = rr.text("TimeOut");
                rule.OnChange = rr.flag("OnChange");
                rule.OnCommand = rr.flag("OnCommand");
                rule.OnTimer = rr.flag("OnTimer");
                rule.Time = rr.text("Time");
                rule.Template = rr.text("Template");
                rule.Mnemonic = rr.text("Mnemonic");
                // A rule without its Path cannot be told unused: the compile
                // step needs it whole.
                const bool in_use = client.Enable && rule.Enable && (!rr.has("Path") || Rule_In_Use(rule));
                rr.set_in_use(in_use);
                if (pugi::xml_node h = re.child("Headers_List"))
                    read_entries(h, rwhere, "Header", in_use, rule.Headers_List, report);
                if (pugi::xml_node p = re.child("Parameters_List"))
                    read_entries(p, rwhere, "Parameter", in_use, rule.Parameters_List, report);
            }
            // The count adds up over all connections: with a limit of 512, one with 515 rules adds
            // 3.
            if (slot > static_cast<std::size_t>(Max_HTTP_Rules))
                report.rules_beyond += static_cast<int>(slot) - Max_HTTP_Rules;
        }
        clients.push_back(std::move(client));
    }
    return report;
}

// ---------------------------------------------------------------- saving

namespace {

void put_entries(pugi::xml_node list, const char* name, const std::vector<THeaderParam>& entries)
{
    for (const THeaderParam& h : entries) {
        pugi::xml_node e = list.append_child(name);
        e.append_attribute("Enable").set_value(flag(h.Enable));
        e.append_attribute("Key").set_value(h.Key.c_str());
        e.append_attribute("Value").set_value(h.Value.c_str());
        e.append_attribute("Mnemonic").set_value(h.Mnemonic.c_str());
    }
}

void build(const std::vector<TClient>& clients, int product_type, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child(Root);
    // This comment stands beside the root element, not inside it, and loading looks up the root by
    // its name, so it does not affect what is read back.
    doc.append_child(pugi::node_comment)
        .set_value(product_type == 222 ? "SW_VERSION = 1.001" : "SW_VERSION = 1.000");
    pugi::xml_node list = root.append_child("Clients_List");
    for (const TClient& c : clients) {
        pugi::xml_node ce = list.append_child("Client");
        ce.append_attribute("Enable").set_value(flag(c.Enable));
        ce.append_attribute("URL").set_value(c.URL.c_str());
        ce.append_attribute("EnableTLS").set_value(flag(c.EnableTLS));
        ce.append_attribute("ServerCert").set_value(c.ServerCert.c_str());
        ce.append_attribute("ClientCert").set_value(c.ClientCert.c_str());
        ce.append_attribute("ClientKey").set_value(c.ClientKey.c_str());
        ce.append_attribute("ClientKeyPass").set_value(c.ClientKeyPass.c_str());
        ce.append_attribute("Mnemonic").set_value(c.Mnemonic.c_str());
        pugi::xml_node rules = ce.append_child("Rules_List");
        // Empty rules are written as well. The file stores no row numbers, so leaving one out
        // would move the later rules up at the next load.
        for (const TRule& r : c.Rules_List) {
            pugi::xml_node re = rules.append_child("Rule");
            re.append_attribute("Enable").set_value(flag(r.Enable));
            re.append_attribute("Read").set_value(r.ReadOpt.c_str());
            re.append_attribute("Method").set_value(r.Method.c_str());
            re.append_attribute("Path").set_value(r.Path.c_str());
            re.append_attribute("TimeOut").set_value(r.TimeOut.c_str());
            re.append_attribute("OnChange").set_value(flag(r.OnChange));
            re.append_attribute("OnCommand").set_value(flag(r.OnCommand));
            re.append_attribute("OnTimer").set_value(flag(r.OnTimer));
            re.append_attribute("Time").set_value(r.Time.c_str());
            re.append_attribute("Template").set_value(r.Template.c_str());
            re.append_attribute("Mnemonic").set_value(r.Mnemonic.c_str());
            put_entries(re.append_child("Headers_List"), "Header", r.Headers_List);
            put_entries(re.append_child("Parameters_List"), "Parameter", r.Parameters_List);
        }
    }
}

} // namespace

std::string File_Text(const std::vector<TClient>& clients, int product_type)
{
    pugi::xml_document doc;
    // Uses the same build as saving, so the text has the elements and attributes of a saved file.
    build(clients, product_type, doc);
    return tx::xml::to_string(doc);
}

tx::Status Save_HTTP_REST_Client_Configuration(const std::vector<TClient>& clients, int product_type,
                                               const std::string& path)
{
    pugi::xml_document doc;
    build(clients, product_type, doc);
    // The file holds the key passwords as they were entered, hence the access for the owner only.
    return tx::xml::save_file(doc, path, tx::FileAccess::OwnerOnly);
}

// ---------------------------------------------------------------- checks

bool Has_Control_Char(std::string_view text)
{
    for (char ch : text) {
        // Where char is signed, a byte of a UTF-8 letter such as 0xC3 would be negative and pass
        // for a control character without this conversion.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

// Reduces the URL to host and port and tests what follows the last colon. For user@host:8080/api
// the path is cut first, then the part up to the @, and 8080 passes; 70000 would fail. A URL
// without a port passes.
bool URL_Port_In_Range(std::string_view url)
{
    std::string_view rest = url;
    if (const auto scheme = rest.find("://"); scheme != std::string_view::npos)
        rest.remove_prefix(scheme + 3);
    // The path must go before the searches below, since it may itself contain an @ or a colon.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    if (!rest.empty() && rest.back() == ']')
        return true;  // a bracketed address without a port
    // The last colon is the one before the port, even for a bracketed address with colons of its
    // own, such as [a::b]:80.
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos)
        return true;
    return tx::parse_int(rest.substr(colon + 1), 1, 65535).has_value();
}

std::string Fill_Text(int n, const std::vector<long long>& numbers, std::string_view s)
{
    std::string t = Lang(n);
    std::size_t from = 0;
    for (long long v : numbers) {
        const auto at = t.find("%d", from);
        if (at == std::string::npos)
            break;
        const std::string num = std::to_string(v);
        t.replace(at, 2, num);
        // The search goes on after the inserted number, so the numbers fill the places from left
        // to right: 2 and 7 turn "Client %d, rule %d" into "Client 2, rule 7". Numbers without a
        // place are dropped.
        from = at + num.size();
    }
    // Filled in last, so a %d inside the inserted text is not taken for a number's place.
    if (const auto at = t.find("%s"); at != std::string::npos)
        t.replace(at, 2, std::string(s));
    return t;
}

namespace {

int number_or_minus_one(std::string_view text)
{
    // The fallback of -1 lies below the lower limit of each range checked here, so a text that is
    // no number is reported like a number out of range.
    return tx::to_int_def(tx::trim_controls(text), -1);
}

bool entries_hold_controls(const std::vector<THeaderParam>& list)
{
    for (const THeaderParam& h : list)
        if (h.Enable && (Has_Control_Char(h.Key) || Has_Control_Char(h.Value)))
            return true;
    return false;
}

} // namespace

// Returns the first failure, in row order and within a row in the order of the tests. The number
// is the connection's place counted from 1 and serves only for the message.
std::optional<Rule_Error> Check_Client_Rules(const TClient& client, int number)
{
    for (std::size_t i = 0; i < client.Rules_List.size(); ++i) {
        const TRule& r = client.Rules_List[i];
        if (!Rule_In_Use(r))
            continue;
        const int row = static_cast<int>(i) + 1;
        auto error = [&](int text, std::vector<long long> extra = {}) {
            // Each message gets connection and row first and then the limits: a bad timeout in row
            // 7 of connection 2 is filled with 2, 7, 1 and 100000.
            std::vector<long long> nums{number, row};
            nums.insert(nums.end(), extra.begin(), extra.end());
            return Rule_Error{number, row, text, Fill_Text(text, nums)};
        };
        if (blank(r.ReadOpt))
            return error(3168);
        if (blank(r.Method))
            return error(3169);
        const int timeout = number_or_minus_one(r.TimeOut);
        if (timeout < 1 || timeout > 100000)
            return error(3171, {1, 100000});
        // The time matters only to a rule that runs on the timer, so other rules may leave it
        // empty or invalid.
        if (r.OnTimer) {
            const int time = number_or_minus_one(r.Time);
            if (time < 1 || time > 10000000)
                return error(3172, {1, 10000000});
        }
        if (blank(r.Template))
            return error(3173);
        if (Has_Control_Char(r.Path) || entries_hold_controls(r.Headers_List) ||
            entries_hold_controls(r.Parameters_List))
            return error(3174);
    }
    return std::nullopt;
}

std::optional<Rule_Error> Check_Data(const std::vector<TClient>& clients)
{
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (!clients[i].Enable)
            continue;
        // Disabled connections are skipped but still counted, so the number matches the row in the
        // client table: with the first one disabled, the second is still number 2.
        if (auto e = Check_Client_Rules(clients[i], static_cast<int>(i) + 1))
            return e;
    }
    return std::nullopt;
}

std::optional<Client_Error> Check_Client_Dialog(const TClient& c)
{
    auto error = [](int text, std::string_view s = {}) { return Client_Error{text, Fill_Text(text, {}, s)}; };
    if (blank(c.URL))
        return error(2926);
    if (!Check_URL(c.URL) || !URL_Port_In_Range(c.URL))
        return error(2933);
    // With TLS off the certificate fields are not checked, so whatever was entered there cannot
    // block OK.
    if (!c.EnableTLS)
        return std::nullopt;
    // Client certificate and key must be given together or both left blank; the server certificate
    // is needed in either case.
    const bool cert = !blank(c.ClientCert);
    const bool key = !blank(c.ClientKey);
    if (blank(c.ServerCert))
        return error(2927);
    if (!cert && key)
        return error(2928);
    if (!key && cert)
        return error(2929);
    // Certificate and key agree by now, so testing the certificate covers both. The password is
    // tested for being empty, not blank, so one made only of spaces still counts as given.
    if (!c.ClientKeyPass.empty() && !cert)
        return error(2930);
    // Names left empty are allowed here. The others must be bare file names, without a folder, and
    // the message quotes the one that fails.
    for (const std::string* name : {&c.ServerCert, &c.ClientCert, &c.ClientKey})
        if (!name->empty() && !tx::folders::is_bare_file_name(*name))
            return error(904, *name);
    return std::nullopt;
}

} // namespace httprest_client
