// The HTTP/REST client connections and rules without a display: the file,
// the rule check, the Add/Modify check, the summaries and the rule commands.
#include "core/UComon.h"
#include "editors/UHTTPREST_Client_Rules.h"

#include "EditorTablesFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace hc = httprest_client;
using hc::TClient;
using hc::THeaderParam;
using hc::TRule;

namespace {

// Gives each test a temp directory of its own. GoogleTest builds a new fixture object per test, so
// a client file written by one test is not seen by the next.
class HttpRestClientRules : public EditorTablesFixture {
protected:
    // The same file name is repeated in the dir_.write and dir_.read calls below. They must stay
    // equal, or a test would write one file and load another.
    std::string path() const { return (dir_.path() / "HTTP_REST_Client.xml").string(); }
    txtest::TempDir dir_;
};

// A rule that passes Check_Data: Read, Method and Template are filled and the timeout lies in 1 to
// 100000. Enable is not set here because a new TRule is already enabled, and Time can stay empty
// because OnTimer is off by default.
TRule good_rule(const std::string& path = "/api/value")
{
    TRule r;
    r.ReadOpt = "Read";
    r.Method = "GET";
    r.Path = path;
    r.TimeOut = "10";
    r.Template = "$VALUE$";
    return r;
}

// Lays the given rules over the first slots of a new client. The other slots stay new rules, which
// are enabled but have no path, and the rule check passes over those. The list must not hold more
// rules than a new client has slots, since the index is not checked.
TClient client_with(std::vector<TRule> rules, bool enable = true)
{
    TClient c;
    c.Enable = enable;
    c.URL = "http://server.example.com";
    for (std::size_t i = 0; i < rules.size(); ++i)
        c.Rules_List[i] = rules[i];
    return c;
}

} // namespace

TEST_F(HttpRestClientRules, RoundTripOfSeveralClientsWithAllRulesHeadersAndParameters)
{
    // Three different shapes: a client with all fields and slots filled, a disabled one with
    // untouched rules, and one where just the last slot is set.
    std::vector<TClient> clients(3);
    clients[0].Enable = true;
    clients[0].URL = "https://a.example.com:8443/base";
    clients[0].EnableTLS = true;
    clients[0].ServerCert = "ca.pem";
    clients[0].ClientCert = "client.pem";
    clients[0].ClientKey = "client.key";
    // Holds <, &, a double and a single quote, so the value comes back unchanged only if writer
    // and reader agree on the escaping.
    clients[0].ClientKeyPass = "p<a&s\"s'";
    clients[0].Mnemonic = "first & <main>";
    for (int i = 0; i < hc::Max_HTTP_Rules; ++i) {
        TRule& r = clients[0].Rules_List[static_cast<std::size_t>(i)];
        // The flags use different divisors (3, 2, 5, 7, 11), so two fields swapped on the way to
        // disk or back would show up. Rule 0 is disabled with all three triggers on; rule 5 is
        // enabled with just OnChange on.
        r.Enable = i % 3 != 0;
        r.ReadOpt = i % 2 ? "Read" : "Write";
        r.Method = i % 2 ? "GET" : "POST";
        r.Path = "/p/" + std::to_string(i) + "?a=1&b=<2>";
        r.TimeOut = std::to_string(i + 1);
        r.OnChange = i % 5 == 0;
        r.OnCommand = i % 7 == 0;
        r.OnTimer = i % 11 == 0;
        r.Time = std::to_string(i * 100);
        r.Template = "{\"v\":\"$VALUE$\",\"i\":" + std::to_string(i) + "}";
        r.Mnemonic = "rule " + std::to_string(i);
        // One enabled and one disabled header, so the flag of a header has to survive as well as
        // its text. The second has an empty mnemonic, which must come back empty.
        r.Headers_List = {{true, "Accept", "text/plain", "h1"}, {false, "X-Token", "a&b<c>", ""}};
        // Every fourth rule gets a parameter and the others keep an empty list, so both the filled
        // and the empty form of the element pass through the file.
        if (i % 4 == 0)
            r.Parameters_List = {{true, "q", "x y&z", "p"}};
    }
    clients[1].URL = "192.168.0.10";
    clients[1].Mnemonic = "disabled, no rules";
    clients[2].Enable = true;
    clients[2].URL = "http://c.example.org";
    // Index 511 is row 512, the last of the table. A loop that stops one short in the writer or
    // the loader would lose this rule.
    clients[2].Rules_List[511] = good_rule("/last");

    // Both passes save to the same path, so the second also shows that an existing file is
    // replaced completely. Of the two outputs, the test tells apart just the version comment:
    // 1.001 for type 222 and 1.000 for 300.
    for (int type : {222, 300}) {
        ASSERT_TRUE(hc::Save_HTTP_REST_Client_Configuration(clients, type, path()).ok);
        struct stat st{};
        ASSERT_EQ(::stat(path().c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. 0600 leaves read and write
        // to the owner and nothing to group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds key passwords";

        std::vector<TClient> back;
        const hc::Load_Report report = hc::Load_HTTP_REST_Client_Configuration(path(), back);
        // The writer's own output must give the loader nothing to report; any entry here means the
        // two disagree about an attribute or element.
        EXPECT_TRUE(report.clean()) << report.describe();
        EXPECT_EQ(back, clients);

        const std::string text = dir_.read("HTTP_REST_Client.xml");
        EXPECT_NE(text.find(type == 222 ? "<!--SW_VERSION = 1.001-->" : "<!--SW_VERSION = 1.000-->"),
                  std::string::npos);
        // Counts occurrences by searching again one character after each hit. The results depend
        // on how the patterns are cut, see the calls below.
        auto count = [&](const std::string& what) {
            std::size_t n = 0;
            for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        };
        // All slots are written, also the untouched ones of the second client: 3 * 512 = 1536. The
        // blank after "<Rule" keeps "<Rules_List>" out of the count, and leaving off the closing
        // bracket in the next two patterns matches both "<Headers_List>" and "<Headers_List />".
        EXPECT_EQ(count("<Rule "), 3u * 512u);
        EXPECT_EQ(count("<Headers_List"), 3u * 512u);
        EXPECT_EQ(count("<Parameters_List"), 3u * 512u);
    }
}

TEST_F(HttpRestClientRules, FileTextOfASmallProject)
{
    TClient c;
    c.Enable = true;
    c.URL = "http://h.example.com";
    c.Mnemonic = "a&b";
    // The writer puts out as many rules as the list holds and does not pad it to 512, which is
    // what keeps the expected text this short.
    c.Rules_List.resize(1);  // shown small; the editor always has 512
    c.Rules_List[0] = good_rule();
    // The value <x> must appear as &lt;x> in the file: the opening bracket is escaped and the
    // closing one is left as it is.
    c.Rules_List[0].Headers_List = {{true, "Accept", "<x>", ""}};
    // Pins the text byte for byte: attribute order, two blanks of indent per level, an empty list
    // as one closed element, and the version comment after the root. ReadOpt is stored under the
    // attribute name Read.
    const std::string expected =
        "<HTTP_REST_Client>\n"
        "  <Clients_List>\n"
        "    <Client Enable=\"Y\" URL=\"http://h.example.com\" EnableTLS=\"N\" ServerCert=\"\" ClientCert=\"\" "
        "ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"a&amp;b\">\n"
        "      <Rules_List>\n"
        "        <Rule Enable=\"Y\" Read=\"Read\" Method=\"GET\" Path=\"/api/value\" TimeOut=\"10\" OnChange=\"N\" "
        "OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"$VALUE$\" Mnemonic=\"\">\n"
        "          <Headers_List>\n"
        "            <Header Enable=\"Y\" Key=\"Accept\" Value=\"&lt;x>\" Mnemonic=\"\" />\n"
        "          </Headers_List>\n"
        "          <Parameters_List />\n"
        "        </Rule>\n"
        "      </Rules_List>\n"
        "    </Client>\n"
        "  </Clients_List>\n"
        "</HTTP_REST_Client>\n"
        "<!--SW_VERSION = 1.001-->\n";
    // Works on the text alone, so a difference here comes from the formatting and not from saving
    // the file.
    EXPECT_EQ(hc::File_Text({c}, 222), expected);
}

TEST_F(HttpRestClientRules, LoadingReadsFlagsExactlyAndReportsWhatTheWriterNeverWrites)
{
    // A hand-made file with a declaration and a comment before the root. The second client sits in
    // an element named Whatever and is still loaded, so the loader does not go by the element name
    // there. Three attributes are left out: EnableTLS of client 2, Path of its rule 1 and Enable
    // of its rule 2.
    dir_.write("HTTP_REST_Client.xml",
               "<?xml version=\"1.0\"?><!-- by hand --><HTTP_REST_Client><Clients_List>"
               "<Client Enable=\"y\" URL=\"u1\" EnableTLS=\"Y\" ServerCert=\"s\" ClientCert=\"\" ClientKey=\"\" "
               "ClientKeyPass=\"\" Mnemonic=\"\"/>"
               "<Whatever Enable=\"Y\" URL=\"u2\" ServerCert=\"\" ClientCert=\"\" ClientKey=\"\" ClientKeyPass=\"\" "
               "Mnemonic=\"\"><Rules_List><Rule Enable=\"Y\" Read=\"Read\" Method=\"GET\" TimeOut=\"1\" "
               "OnChange=\"Y\" OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"t\" Mnemonic=\"\"/>"
               "<Rule Read=\"\" Method=\"\" Path=\"\" TimeOut=\"\" OnChange=\"N\" OnCommand=\"N\" OnTimer=\"N\" "
               "Time=\"\" Template=\"\" Mnemonic=\"\"/></Rules_List></Whatever>"
               "</Clients_List></HTTP_REST_Client>");
    std::vector<TClient> clients;
    const hc::Load_Report report = hc::Load_HTTP_REST_Client_Configuration(path(), clients);
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_FALSE(clients[0].Enable) << "only \"Y\" enables";
    EXPECT_TRUE(clients[0].EnableTLS);
    EXPECT_TRUE(clients[1].Enable);
    EXPECT_FALSE(clients[1].EnableTLS) << "a missing flag is false";
    // The file has two rule elements for this client, yet the list keeps its full size, so code
    // that indexes up to row 512 stays within bounds.
    EXPECT_EQ(clients[1].Rules_List.size(), 512u);
    EXPECT_TRUE(clients[1].Rules_List[0].OnChange);
    EXPECT_FALSE(clients[1].Rules_List[1].Enable);
    EXPECT_TRUE(clients[1].Rules_List[2].Enable) << "slots without an element keep a new rule";

    // Exactly three entries, in file order. The lower-case "y" of the first client is read as
    // false without an entry, and its absent rule list gives none either. The size is asserted
    // because the lines below index into the list.
    ASSERT_EQ(report.missing.size(), 3u) << report.describe();
    EXPECT_EQ(report.missing[0].where, "Client 2: EnableTLS");
    EXPECT_TRUE(report.missing[0].in_use);
    EXPECT_EQ(report.missing[1].where, "Client 2, Rule 1: Path");
    EXPECT_TRUE(report.missing[1].in_use) << "an enabled rule without its path";
    // Without its Enable attribute the rule is read as disabled, so this entry is not marked as in
    // use. The two entries before it belong to an enabled client and an enabled rule.
    EXPECT_EQ(report.missing[2].where, "Client 2, Rule 2: Enable");
    EXPECT_FALSE(report.missing[2].in_use);
    EXPECT_TRUE(report.loses_data());
}

TEST_F(HttpRestClientRules, BrokenFilesAreReportedAndLoadNothing)
{
    struct Case {
        const char* name;
        const char* text;
        hc::Load_Report::Broken broken;
    };
    // Each text gets one step further than the one before: the first breaks off before its closing
    // tags, the second parses but has another root, the third has the right root with nothing in
    // it.
    const Case cases[] = {
        {"not XML", "<HTTP_REST_Client><Clients_List>", hc::Load_Report::Broken::Unreadable},
        {"wrong root", "<HTTP_REST_Server><Clients_List/></HTTP_REST_Server>", hc::Load_Report::Broken::Wrong_Root},
        {"no list", "<HTTP_REST_Client/>", hc::Load_Report::Broken::No_Clients_List},
    };
    for (const Case& c : cases) {
        dir_.write("HTTP_REST_Client.xml", c.text);
        // Starts with one client in the vector, so the check for empty below proves that a failed
        // load clears what the caller passed in.
        std::vector<TClient> clients(1);
        const hc::Load_Report report = hc::Load_HTTP_REST_Client_Configuration(path(), clients);
        EXPECT_EQ(report.broken, c.broken) << c.name;
        EXPECT_TRUE(clients.empty()) << c.name;
        EXPECT_TRUE(report.loses_data()) << c.name;
        EXPECT_FALSE(report.describe().empty()) << c.name;
    }
    // A file that does not exist is not a broken one: the report is clean and the result is simply
    // no clients, again with an old entry cleared.
    std::filesystem::remove(path());
    std::vector<TClient> clients(1);
    EXPECT_TRUE(hc::Load_HTTP_REST_Client_Configuration(path(), clients).clean());
    EXPECT_TRUE(clients.empty());
}

TEST_F(HttpRestClientRules, RulesPastTheLastRowAreKeptWrittenBackAndChecked)
{
    std::string text = "<HTTP_REST_Client><Clients_List><Client Enable=\"Y\" URL=\"u\" EnableTLS=\"N\" ServerCert=\"\" "
                       "ClientCert=\"\" ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"\"><Rules_List>";
    // 514 rules are two more than the table has rows. Each path is the index of its rule, so later
    // checks can tell where a rule has moved. All are disabled, which keeps their empty fields
    // from failing the rule check.
    for (int i = 0; i < 514; ++i)
        text += "<Rule Enable=\"N\" Read=\"\" Method=\"\" Path=\"" + std::to_string(i) +
                "\" TimeOut=\"\" OnChange=\"N\" OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"\" Mnemonic=\"\"/>";
    text += "</Rules_List></Client></Clients_List></HTTP_REST_Client>";
    dir_.write("HTTP_REST_Client.xml", text);
    std::vector<TClient> clients;
    const hc::Load_Report report = hc::Load_HTTP_REST_Client_Configuration(path(), clients);
    EXPECT_EQ(report.rules_beyond, 2);
    // The two extra rules are counted in the report, but they are kept in the list, so this is not
    // a loss of data.
    EXPECT_FALSE(report.loses_data());
    ASSERT_EQ(clients.at(0).Rules_List.size(), 514u);
    EXPECT_EQ(clients[0].Rules_List[513].Path, "513");

    clients[0].Rules_List[513].Enable = true;  // in use, no method: checked like every rule
    // The check runs over the whole list and not just the 512 table rows. Index 513 is reported as
    // rule 514 because messages count from 1.
    auto e = hc::Check_Data(clients);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->rule, 514);

    // Inserting at the top moves indexes 0 to 510 down by one and drops the old 511. Indexes 512
    // and 513 are not moved, so the size stays 514.
    hc::Insert_Rule(clients[0], 0);
    EXPECT_EQ(clients[0].Rules_List.size(), 514u);
    EXPECT_EQ(clients[0].Rules_List[1].Path, "0");
    EXPECT_EQ(clients[0].Rules_List[511].Path, "510") << "the rule pushed past row 512 is dropped";
    EXPECT_EQ(clients[0].Rules_List[512].Path, "512") << "rules past the table stay where they were";
}

TEST_F(HttpRestClientRules, InsertAndDeleteRows)
{
    TClient c;
    // Paths hold the row number counted from 1, so after a move the text shows which row a rule
    // came from.
    for (int i = 0; i < hc::Max_HTTP_Rules; ++i)
        c.Rules_List[static_cast<std::size_t>(i)].Path = std::to_string(i + 1);
    hc::Insert_Rule(c, 0);
    ASSERT_EQ(c.Rules_List.size(), 512u);
    EXPECT_EQ(c.Rules_List[0], TRule{});
    EXPECT_EQ(c.Rules_List[1].Path, "1");
    EXPECT_EQ(c.Rules_List[511].Path, "511") << "rule 512 dropped";

    // The first call removes the blank rule inserted above, which brings "1" back to the top; the
    // second removes "1" itself. Each call adds a new rule at the end, so the last two rows are
    // now new and the old row 512 does not return.
    hc::Delete_Rule(c, 0);
    hc::Delete_Rule(c, 0);
    ASSERT_EQ(c.Rules_List.size(), 512u);
    EXPECT_EQ(c.Rules_List[0].Path, "2");
    EXPECT_EQ(c.Rules_List[511], TRule{}) << "an enabled empty rule fills row 512";
    EXPECT_TRUE(c.Rules_List[511].Enable);

    // A connection with fewer slots than the table (made by code, never by
    // the loader) keeps its size.
    TClient small;
    // Two slots, then an insert at the top gives new, empty, "b". The list may grow to three
    // because it is still below the table size. The delete takes the new rule out and fills the
    // end with another, so the size stays three and "b" lands at index 1.
    small.Rules_List.resize(2);
    small.Rules_List[1].Path = "b";
    hc::Insert_Rule(small, 0);
    EXPECT_EQ(small.Rules_List.size(), 3u);
    hc::Delete_Rule(small, 0);
    ASSERT_EQ(small.Rules_List.size(), 3u);
    EXPECT_EQ(small.Rules_List[1].Path, "b");

    // Valid rows are 0 to 511, so 512 is the first one past the end and -1 lies before the start.
    // Both calls must return without moving a rule.
    hc::Insert_Rule(c, 512);  // outside the table: nothing
    hc::Delete_Rule(c, -1);
    EXPECT_EQ(c.Rules_List[0].Path, "2");
}

TEST_F(HttpRestClientRules, SummaryTexts)
{
    struct Case {
        std::vector<THeaderParam> list;
        const char* text;
    };
    // An empty list gives an empty text and not a pair of braces. Disabled entries are listed with
    // En=0, entries are joined by a comma without a blank, and the mnemonic is left out.
    const Case cases[] = {
        {{}, ""},
        {{{true, "Accept", "text/plain", "m"}}, "{[En=1, Key=Accept, Value=text/plain]}"},
        {{{true, "Accept", "text/plain", ""}, {false, "Connection", "close", "x"}},
         "{[En=1, Key=Accept, Value=text/plain],[En=0, Key=Connection, Value=close]}"},
        {{{false, "", "", ""}}, "{[En=0, Key=, Value=]}"},
    };
    // The same list goes into both fields because headers and parameters must be formatted alike.
    for (const Case& c : cases) {
        TRule r;
        r.Headers_List = c.list;
        r.Parameters_List = c.list;
        EXPECT_EQ(r.GetHeaders(), c.text);
        EXPECT_EQ(r.GetParameters(), c.text);
    }
}

TEST_F(HttpRestClientRules, RuleChecksInOrderWithClientAndRuleNumbers)
{
    // One change to a good set of clients and the message it must lead to. Messages are compared
    // whole, so a changed wording in the checker needs the same change here.
    struct Case {
        const char* name;
        std::function<void(std::vector<TClient>&)> change;
        const char* message;  // nullptr: passes
    };
    // Takes indexes from 0 while the messages count from 1: rule(cs, 1, 2) is reported as client
    // row 2, rule row 3.
    auto rule = [](std::vector<TClient>& cs, int c, int r) -> TRule& {
        return cs[static_cast<std::size_t>(c)].Rules_List[static_cast<std::size_t>(r)];
    };
    const Case cases[] = {
        {"all good", [](auto&) {}, nullptr},
        {"no clients at all", [](auto& cs) { cs.clear(); }, nullptr},
        {"read empty", [&](auto& cs) { rule(cs, 1, 0).ReadOpt = "  "; },
         "Error in Clietn Row 2 and in Rule Row 1! Read cannot be empty"},
        {"method empty", [&](auto& cs) { rule(cs, 1, 2).Method = ""; },
         "Error in Clietn Row 2 and in Rule Row 3! Method cannot be empty"},
        {"timeout 0", [&](auto& cs) { rule(cs, 0, 0).TimeOut = "0"; },
         "Error in Clietn Row 1 and in Rule Row 1! Timeout must between 1 and 100000 seconds"},
        {"timeout no number", [&](auto& cs) { rule(cs, 0, 0).TimeOut = "10s"; },
         "Error in Clietn Row 1 and in Rule Row 1! Timeout must between 1 and 100000 seconds"},
        {"timeout 100000", [&](auto& cs) { rule(cs, 0, 0).TimeOut = "100000"; }, nullptr},
        {"timeout 100001", [&](auto& cs) { rule(cs, 0, 0).TimeOut = "100001"; },
         "Error in Clietn Row 1 and in Rule Row 1! Timeout must between 1 and 100000 seconds"},
        {"timer 10000001",
         [&](auto& cs) {
             // Time is looked at only when OnTimer is on, so both must be set to reach this check.
             // With the timer off, even "soon" passes, as a later case shows.
             rule(cs, 0, 0).OnTimer = true;
             rule(cs, 0, 0).Time = "10000001";
         },
         "Error in Clietn Row 1 and in Rule Row 1! Time must between 1 and 10000000 milliseconds"},
        {"timer 10000000",
         [&](auto& cs) {
             // The upper limit itself is allowed; one more, as in the case above, is refused. The
             // timeout cases test their limit of 100000 in the same way.
             rule(cs, 0, 0).OnTimer = true;
             rule(cs, 0, 0).Time = "10000000";
         },
         nullptr},
        {"timer off, any time", [&](auto& cs) { rule(cs, 0, 0).Time = "soon"; }, nullptr},
        {"no template", [&](auto& cs) { rule(cs, 0, 0).Template = ""; },
         "Error in Clietn Row 1 and in Rule Row 1! Template cannot be empty"},
        {"read empty before method empty",
         [&](auto& cs) {
             // Two faults in one rule, of which just the first is reported. This fixes the order:
             // Read is checked before Method.
             rule(cs, 0, 0).ReadOpt = "";
             rule(cs, 0, 0).Method = "";
         },
         "Error in Clietn Row 1 and in Rule Row 1! Read cannot be empty"},
        {"disabled connection with broken rules passes",
         [&](auto& cs) {
             // The flag of the connection comes before those of its rules: rule 1 here is still
             // enabled and has no method, but is not reached.
             cs[1].Enable = false;
             rule(cs, 1, 0).Method = "";
         },
         nullptr},
        {"disabled rule is not checked",
         [&](auto& cs) {
             rule(cs, 0, 0).Enable = false;
             rule(cs, 0, 0).TimeOut = "";
         },
         nullptr},
        {"an enabled rule with a blank path does not end the check",
         [&](auto& cs) {
             // Row 2 is enabled with a blank path and is passed over without a message. The fault
             // in row 3 must still be found, so the check has to go on to the next rule there and
             // not leave the loop.
             rule(cs, 0, 1) = TRule{};
             rule(cs, 0, 1).Path = "  ";
             rule(cs, 0, 2) = good_rule();
             rule(cs, 0, 2).Template = "";
         },
         "Error in Clietn Row 1 and in Rule Row 3! Template cannot be empty"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so a change made by one case cannot affect the next. The
        // clients have two and three good rules, which gives the cases different rows to break.
        std::vector<TClient> clients{client_with({good_rule(), good_rule()}),
                                     client_with({good_rule(), good_rule(), good_rule()})};
        c.change(clients);
        auto e = hc::Check_Data(clients);
        if (!c.message) {
            // The message is read only when this expectation fails, and then an error is present,
            // so the access is valid.
            EXPECT_FALSE(e) << c.name << ": " << e->message;
            continue;
        }
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->message, c.message) << c.name;
    }
}

TEST_F(HttpRestClientRules, ControlCharactersInPathsHeadersAndParametersAreRefused)
{
    // Row 2 because each case changes the rule at index 1. With the first rule left good, a row
    // number fixed at 1 would not pass.
    const std::string expected = "Error in Client Row 1 and in Rule Row 2! Path, Header and Parameter keys and "
                                 "values cannot hold control characters (line breaks, tabs, ...)";
    struct Case {
        const char* name;
        std::function<void(TRule&)> change;
        bool refused;
    };
    // Built by length, since a string made from a literal would end at the NUL and the character
    // would never reach the check.
    const std::string nul(1, '\0');
    // The refused cases cover both ends of the control characters: NUL at 0 and DEL at 127. DEL
    // lies above the printable range, so a test for codes below 32 alone would let it through. The
    // passing cases mark where the rule stops: disabled headers, mnemonics and templates.
    const Case cases[] = {
        {"CR LF in a header value",
         [](TRule& r) { r.Headers_List = {{true, "X-A", "1\r\nInjected: yes", ""}}; }, true},
        {"LF in a header key", [](TRule& r) { r.Headers_List = {{true, "X\nA", "1", ""}}; }, true},
        {"NUL in a parameter value", [&](TRule& r) { r.Parameters_List = {{true, "q", "a" + nul, ""}}; }, true},
        {"tab in a parameter key", [](TRule& r) { r.Parameters_List = {{true, "q\t", "a", ""}}; }, true},
        {"DEL in a header value", [](TRule& r) { r.Headers_List = {{true, "X", "a\x7f", ""}}; }, true},
        {"line break in the path", [](TRule& r) { r.Path = "/a\r\nHost: evil"; }, true},
        {"disabled header is never sent", [](TRule& r) { r.Headers_List = {{false, "X", "a\r\n", ""}}; }, false},
        {"mnemonic may hold a line break", [](TRule& r) { r.Headers_List = {{true, "X", "a", "1\n2"}}; }, false},
        {"template may hold line breaks", [](TRule& r) { r.Template = "{\n\"v\": 1\n}"; }, false},
        {"< & and quotes are plain text", [](TRule& r) { r.Headers_List = {{true, "X-<&>", "\"<&>\"", ""}}; },
         false},
    };
    for (const Case& c : cases) {
        std::vector<TClient> clients{client_with({good_rule(), good_rule()})};
        c.change(clients[0].Rules_List[1]);
        auto e = hc::Check_Data(clients);
        if (c.refused) {
            ASSERT_TRUE(e) << c.name;
            EXPECT_EQ(e->text, 3174) << c.name;
            EXPECT_EQ(e->message, expected) << c.name;
        } else {
            EXPECT_FALSE(e) << c.name;
        }
    }
}

TEST_F(HttpRestClientRules, AddModifyChecks)
{
    struct Case {
        const char* name;
        std::function<void(TClient&)> change;
        const char* message;  // nullptr: passes
    };
    // Each change starts from an enabled client with a plain URL and TLS off. A URL of blanks
    // counts as empty, while a blank after a good URL makes it incorrect, so the two give
    // different messages.
    const Case cases[] = {
        {"plain URL", [](TClient&) {}, nullptr},
        {"only blanks", [](TClient& c) { c.URL = "   "; }, "Error! URL cannot be empty"},
        {"trailing blank", [](TClient& c) { c.URL = "http://a.example.com "; }, "Error! URL  is not correct"},
        {"host without a dot", [](TClient& c) { c.URL = "http://gateway/"; }, "Error! URL  is not correct"},
        {"dotted IPv4", [](TClient& c) { c.URL = "http://10.0.0.1:8080/x"; }, nullptr},
        {"port 65535", [](TClient& c) { c.URL = "https://a.example.com:65535"; }, nullptr},
        {"port 0", [](TClient& c) { c.URL = "https://a.example.com:0/"; }, "Error! URL  is not correct"},
        {"port 70000", [](TClient& c) { c.URL = "https://a.example.com:70000/"; }, "Error! URL  is not correct"},
        {"TLS off keeps names unchecked",
         [](TClient& c) {
             // These values would be refused with TLS on; with TLS off the certificate and key
             // fields are not looked at.
             c.ClientKey = "../key";
             c.ClientKeyPass = "x";
         },
         nullptr},
        {"TLS on, no server certificate", [](TClient& c) { c.EnableTLS = true; },
         "Error! Server Certificate cannot be empty"},
        {"key without certificate",
         [](TClient& c) {
             // The server certificate is filled so that the check gets past it to the client pair.
             // Certificate and key must be given together or not at all, and this case and the
             // next each leave out one of them.
             c.EnableTLS = true;
             c.ServerCert = "ca.pem";
             c.ClientKey = "k.pem";
         },
         "Error! Client Certificate cannot be empty"},
        {"certificate without key",
         [](TClient& c) {
             c.EnableTLS = true;
             c.ServerCert = "ca.pem";
             c.ClientCert = "c.pem";
         },
         "Error! Client Key cannot be empty"},
        {"password without certificate and key",
         [](TClient& c) {
             // With neither certificate nor key the pair counts as complete, so the check goes on
             // and stops at the password, which needs a key.
             c.EnableTLS = true;
             c.ServerCert = "ca.pem";
             c.ClientKeyPass = "secret";
         },
         "Error! Client Key Password can be assigned only if Client Key is present"},
        {"everything named",
         [](TClient& c) {
             c.EnableTLS = true;
             c.ServerCert = "ca.pem";
             c.ClientCert = "c.pem";
             c.ClientKey = "k.pem";
             c.ClientKeyPass = "secret";
         },
         nullptr},
        {"a path for a name",
         [](TClient& c) {
             // The fields take a file name and not a path, and the message quotes the refused
             // value.
             c.EnableTLS = true;
             c.ServerCert = "/etc/ssl/ca.pem";
         },
         "Error Certificates!! A certificate or key field must hold the bare name of a file in the Certificates "
         "folder: \"/etc/ssl/ca.pem\""},
        {"dot dot for a key",
         [](TClient& c) {
             // The name has no slash in it, so a search for separators alone would accept it; ".."
             // has to be refused as a name of its own.
             c.EnableTLS = true;
             c.ServerCert = "ca.pem";
             c.ClientCert = "c.pem";
             c.ClientKey = "..";
         },
         "Error Certificates!! A certificate or key field must hold the bare name of a file in the Certificates "
         "folder: \"..\""},
    };
    for (const Case& c : cases) {
        TClient client;
        client.Enable = true;
        client.URL = "http://a.example.com";
        c.change(client);
        auto e = hc::Check_Client_Dialog(client);
        if (!c.message) {
            EXPECT_FALSE(e) << c.name << ": " << e->message;
            continue;
        }
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->message, c.message) << c.name;
    }
}

// Needs no files or tables, so it is a plain TEST without the fixture.
TEST(HttpRestClientPorts, PortOfAUrl)
{
    // A missing port is fine, but a colon with nothing or with "80x" after it is not. The limits
    // are 1 and 65535. Digits after the first slash of the path are no port, nor are the colons
    // inside [::1], and a user name before the host does not hide the port 0 behind it.
    const std::pair<const char*, bool> cases[] = {
        {"http://a.example.com", true},        {"http://a.example.com:1/", true},
        {"a.example.com:65535", true},         {"http://a.example.com:65536", false},
        {"http://a.example.com:/x", false},    {"http://a.example.com:80x/", false},
        {"http://a.example.com/p:99999", true}, {"http://[::1]/", true},
        {"http://u@a.example.com:0", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(hc::URL_Port_In_Range(url), ok) << url;
}
