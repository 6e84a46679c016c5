// The MQTT bridges without a display: the file, the checks and the moves
// between grids and objects.
#include "editors/UMQTT_Bridges_Data.h"

#include "EditorTablesFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace br = mqtt_bridges;
using tx::ui::GridTable;

namespace {

// The defaults for direction and QoS make a topic with two names pass the checks. Tests pass empty
// texts explicitly where a missing field is wanted.
br::TBridgeTopic topic(bool enable, std::string local, std::string remote, std::string direction = "IN",
                       std::string qos = "QoS0", std::string mnemonic = {})
{
    br::TBridgeTopic t;
    t.Enable = enable;
    t.LocalTopic = std::move(local);
    t.RemoteTopic = std::move(remote);
    t.Direction = std::move(direction);
    t.QoS = std::move(qos);
    t.Mnemonic = std::move(mnemonic);
    return t;
}

// A bridge that passes every check.
br::TBridge good()
{
    // Fields not set here keep the defaults of TBridge: the flags are off, and there is no user,
    // password, certificate or topic. Cases below change one thing at a time and count on the rest
    // passing.
    br::TBridge b;
    b.Address = "broker.example.org";
    b.Port = "1883";
    b.Version = "MQTTV311";
    b.KeepAlive = "60";
    b.RemoteIDClient = "gw1";
    return b;
}

// Compares two lists field by field. The size assertions come before any indexing, since a shorter
// list would otherwise be read past its end. A failed ASSERT leaves this helper but not the
// calling test. A field added to TBridge or TBridgeTopic has to be added to the ties too, or a
// loss in the file goes unnoticed.
void expect_same(const br::Bridge_List& a, const br::Bridge_List& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const br::TBridge& x = a[i];
        const br::TBridge& y = b[i];
        EXPECT_EQ(std::tie(x.Address, x.Port, x.Version, x.CleanSession, x.KeepAlive, x.Retain, x.Unsecure,
                           x.RemoteIDClient, x.User, x.Password, x.EnTLS, x.CACert, x.ClientCert, x.PrivateKey,
                           x.Mnemonic),
                  std::tie(y.Address, y.Port, y.Version, y.CleanSession, y.KeepAlive, y.Retain, y.Unsecure,
                           y.RemoteIDClient, y.User, y.Password, y.EnTLS, y.CACert, y.ClientCert, y.PrivateKey,
                           y.Mnemonic))
            << i;
        ASSERT_EQ(x.Topics_List.size(), y.Topics_List.size()) << i;
        for (std::size_t t = 0; t < x.Topics_List.size(); ++t) {
            const auto& p = x.Topics_List[t];
            const auto& q = y.Topics_List[t];
            EXPECT_EQ(std::tie(p.Enable, p.LocalTopic, p.RemoteTopic, p.Direction, p.QoS, p.Mnemonic),
                      std::tie(q.Enable, q.LocalTopic, q.RemoteTopic, q.Direction, q.QoS, q.Mnemonic))
                << i << "/" << t;
        }
    }
}

// Adds a temporary directory to the shared editor fixture. The name in file() has to match the one
// that tests pass to dir_.write, or Load_Configuration would look at a different file from the one
// just written.
class MqttBridgesData : public EditorTablesFixture {
protected:
    std::filesystem::path file() const { return dir_ / "MQTT_Bridges.xml"; }
    txtest::TempDir dir_;
};

} // namespace

TEST_F(MqttBridgesData, FileTextByProductType)
{
    // The second bridge added below has a topic but no address. The expected text contains
    // neither, so the address alone decides whether a bridge is written.
    br::Bridge_List bridges{good()};
    bridges[0].CleanSession = true;
    bridges[0].Unsecure = true;
    bridges[0].Password = "p&w";
    bridges[0].Topics_List.push_back(topic(true, "local/#", "remote/", "BOTH", "QoS2", "<m>"));
    br::TBridge unnamed;  // no address: left out with its topics
    unnamed.Topics_List.push_back(topic(true, "x", "y"));
    bridges.push_back(unnamed);
    // The text has no line breaks or indentation, and the flags are written as TRUE and FALSE. In
    // a value the ampersand and the less-than sign are escaped, while the greater-than sign stays
    // as it is, so the mnemonic ends in a plain one.
    const std::string body =
        "<MQTT_Bridges_Topics><MQTT_Bridges>"
        "<MQTT_Bridge Address=\"broker.example.org\" Port=\"1883\" Version=\"MQTTV311\" CleanSession=\"TRUE\" "
        "KeepAlive=\"60\" Retain=\"FALSE\" Unsecure=\"TRUE\" RemoteIDClient=\"gw1\" User=\"\" Password=\"p&amp;w\" "
        "EnTLS=\"FALSE\" CACert=\"\" ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"><MQTT_Topics>"
        "<MQTT_Topic Enable=\"TRUE\" LocalTopic=\"local/#\" RemoteTopic=\"remote/\" Direction=\"BOTH\" QoS=\"QoS2\" "
        "Mnemonic=\"&lt;m>\"/></MQTT_Topics></MQTT_Bridge>"
        "</MQTT_Bridges></MQTT_Bridges_Topics>";
    // The product type is an argument here, not a global. 300 and 0 give version 1.000, and 7
    // gives 1.001, with the same body in front.
    EXPECT_EQ(br::File_Text(bridges, 300), body + "<!--SW_VERSION = 1.000-->");
    EXPECT_EQ(br::File_Text(bridges, 7), body + "<!--SW_VERSION = 1.001-->");
    EXPECT_EQ(br::File_Text(bridges, 0), body + "<!--SW_VERSION = 1.000-->");
    // When no bridge has an address the list element is still written, but empty.
    EXPECT_EQ(br::File_Text({br::TBridge{}}, 300),
              "<MQTT_Bridges_Topics><MQTT_Bridges/></MQTT_Bridges_Topics><!--SW_VERSION = 1.000-->");
}

TEST_F(MqttBridgesData, SaveAndLoadRoundTrip)
{
    br::Bridge_List bridges{good(), good()};
    // Blanks around the address must survive: neither saving nor loading trims it.
    bridges[0].Address = "  10.0.0.1 ";
    bridges[0].Port = "abc";  // saved as typed; the check is OK's business
    // A long value followed by the characters that have a meaning in XML shows that the password
    // is neither cut nor damaged by escaping.
    bridges[0].Password = std::string(2000, 'x') + "<&>\"";
    bridges[0].User = "u";
    bridges[0].EnTLS = true;
    bridges[0].CACert = "ca.pem";
    bridges[0].Retain = true;
    // These two bytes are one UTF-8 character outside ASCII, which has to come back byte for byte.
    bridges[0].Mnemonic = "\xC3\xBC";
    // Topics with empty fields are kept by the file. Dropping rows without a local topic happens
    // on the way from the grid to the object, in SaveBridgeTopics, not here.
    bridges[0].Topics_List = {topic(false, "a", "", "", "", ""), br::TBridgeTopic{}};
    bridges[1].Topics_List = {topic(true, " l ", " r ", "OUT", "QoS1", "  ")};
    ASSERT_TRUE(br::Save_Configuration(file(), bridges, 300));
    // The file holds the password in readable form, so group and others must have no access. The
    // mask keeps just the nine ordinary permission bits for the comparison.
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    br::Bridge_List back;
    const br::Load_Report r = br::Load_Configuration(file(), back);
    EXPECT_EQ(r.warning, "");
    expect_same(back, bridges);
}

TEST_F(MqttBridgesData, LoadingFlagsAndDefaults)
{
    struct Case {
        const char* text;
        bool flag;
    };
    // Surrounding blanks and letter case do not matter, but the word must be true. Other usual
    // spellings such as yes and 1 count as false.
    for (Case c : {Case{"TRUE", true}, Case{" true\t", true}, Case{"True", true}, Case{"yes", false},
                   Case{"1", false}, Case{"", false}})
        EXPECT_EQ(br::Bridge_Flag(c.text), c.flag) << c.text;

    br::Bridge_List bridges;
    // Makes sure that the next load meets a missing file. Removing a file that does not exist is
    // not an error for this function.
    std::filesystem::remove(file());
    EXPECT_EQ(br::Load_Configuration(file(), bridges).warning, "");
    // The list must not be empty even without a file, so the editor has a row to show. Loading
    // gives no warning in this case.
    ASSERT_EQ(bridges.size(), 1u) << "no file: one empty bridge";
    expect_same(bridges, {br::TBridge{}});

    // The odd flag values and the empty Version load without a warning: attributes must be
    // present, but their contents are not judged here. The value x reads as false, and the word
    // true with blanks around it as true.
    dir_.write("MQTT_Bridges.xml",
               "<MQTT_Bridges_Topics><MQTT_Bridges>"
               "<MQTT_Bridge Address=\"a\" Port=\"1\" Version=\"MQTTV50\" CleanSession=\"x\" KeepAlive=\"2\" "
               "Retain=\"FALSE\" Unsecure=\"FALSE\" RemoteIDClient=\"c\" User=\"\" Password=\"\" EnTLS=\" true \" "
               "CACert=\"\" ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"><MQTT_Topics/></MQTT_Bridge>"
               "<MQTT_Bridge Address=\"b\" Port=\"1\" Version=\"\" CleanSession=\"TRUE\" KeepAlive=\"2\" "
               "Retain=\"FALSE\" Unsecure=\"FALSE\" RemoteIDClient=\"c\" User=\"\" Password=\"\" EnTLS=\"FALSE\" "
               "CACert=\"\" ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"><MQTT_Topics><MQTT_Topic Enable=\"FALSE\" "
               "LocalTopic=\"l\" RemoteTopic=\"r\" Direction=\"\" QoS=\"\" Mnemonic=\"\"/></MQTT_Topics></MQTT_Bridge>"
               "</MQTT_Bridges></MQTT_Bridges_Topics>");
    EXPECT_EQ(br::Load_Configuration(file(), bridges).warning, "");
    ASSERT_EQ(bridges.size(), 2u);
    EXPECT_TRUE(bridges[0].EnTLS);
    EXPECT_FALSE(bridges[0].CleanSession);
    EXPECT_TRUE(bridges[1].CleanSession);
    ASSERT_EQ(bridges[1].Topics_List.size(), 1u);
    EXPECT_EQ(bridges[1].Topics_List[0].Direction, "") << "the file's values replace the defaults";
}

TEST_F(MqttBridgesData, FilesThisEditorDoesNotWriteAreReportedAndReadAsFarAsTheyGo)
{
    // The bridge has just two of its attributes and the topic one, so the warning has much to
    // list, while the values that are there must still load.
    dir_.write("MQTT_Bridges.xml",
               "<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge Address=\"a\" Port=\"1883\">"
               "<MQTT_Topics><MQTT_Topic LocalTopic=\"l\"/></MQTT_Topics></MQTT_Bridge></MQTT_Bridges>"
               "</MQTT_Bridges_Topics>");
    br::Bridge_List bridges;
    br::Load_Report r = br::Load_Configuration(file(), bridges);
    EXPECT_TRUE(r.incomplete);
    // Version is the first missing attribute after Address and Port. Bridges are counted from 1 in
    // the warning, though they are indexed from 0 in the list.
    EXPECT_NE(r.warning.find("bridge 1: Version"), std::string::npos) << r.warning;
    EXPECT_NE(r.warning.find("and "), std::string::npos) << "a long list is cut: " << r.warning;
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_EQ(bridges[0].Address, "a");
    EXPECT_EQ(bridges[0].Port, "1883");
    ASSERT_EQ(bridges[0].Topics_List.size(), 1u);
    // A missing Enable reads as off. A topic from an unfamiliar file is therefore not switched on
    // by default, unlike an empty row in the topic grid, which shows Y.
    EXPECT_FALSE(bridges[0].Topics_List[0].Enable);

    // Three ways for the list to be missing: XML that breaks off, another root element, and the
    // right root with nothing in it. All are reported, and the list still ends up with one bridge.
    for (const char* bytes : {"<MQTT_Bridges_Topics><MQTT_Bridges>", "<Other/>", "<MQTT_Bridges_Topics/>"}) {
        dir_.write("MQTT_Bridges.xml", bytes);
        r = br::Load_Configuration(file(), bridges);
        EXPECT_TRUE(r.incomplete) << bytes;
        EXPECT_FALSE(r.warning.empty()) << bytes;
        EXPECT_EQ(bridges.size(), 1u) << bytes;
    }

    std::string many = "<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge Address=\"a\" Port=\"1\" Version=\"MQTTV31\" "
                       "CleanSession=\"FALSE\" KeepAlive=\"1\" Retain=\"FALSE\" Unsecure=\"FALSE\" "
                       "RemoteIDClient=\"c\" User=\"\" Password=\"\" EnTLS=\"FALSE\" CACert=\"\" ClientCert=\"\" "
                       "PrivateKey=\"\" Mnemonic=\"\"><MQTT_Topics>";
    // The limit is 512 topics for a bridge, as many as the topic grid has rows. Of these 520 the
    // last 8 are left out, and the warning gives that number.
    for (int i = 1; i <= 520; ++i)
        many += "<MQTT_Topic Enable=\"TRUE\" LocalTopic=\"l" + std::to_string(i) +
                "\" RemoteTopic=\"r\" Direction=\"IN\" QoS=\"QoS0\" Mnemonic=\"\"/>";
    many += "</MQTT_Topics></MQTT_Bridge></MQTT_Bridges></MQTT_Bridges_Topics>";
    dir_.write("MQTT_Bridges.xml", many);
    r = br::Load_Configuration(file(), bridges);
    EXPECT_TRUE(r.incomplete);
    EXPECT_NE(r.warning.find("bridge 1: 8 topic row(s)"), std::string::npos) << r.warning;
    EXPECT_EQ(bridges[0].Topics_List.size(), 512u);
}

TEST_F(MqttBridgesData, ChecksInOrderWithBridgeAndTopicNumbers)
{
    // The function alters a good bridge, and the number is the one Check_Data must return in its
    // text field, with 0 for no error. Comparing numbers keeps these cases independent of the
    // wording, which is tested after the loop.
    struct Case {
        const char* what;
        std::function<void(br::TBridge&)> change;
        int text;  // 0: passes
    };
    auto files = [](const char* ca, const char* cert, const char* key) {
        // Captures the three pointers by value, because the inner function runs after the outer
        // one has returned. They point to string literals, which stay valid until the program
        // ends.
        return [=](br::TBridge& b) {
            b.EnTLS = true;
            b.CACert = ca;
            b.ClientCert = cert;
            b.PrivateKey = key;
        };
    };
    // An empty address skips the bridge, while one made of blanks is an error. With TLS on, three
    // combinations pass: no certificate names at all, the CA alone, or all three. Names made of
    // blanks count as empty. A password needs a user, but a user may stand without a password.
    const Case cases[] = {
        {"a good bridge", [](br::TBridge&) {}, 0},
        {"no address: nothing is checked",
         [](br::TBridge& b) {
             // Replaces the whole bridge, so the address is empty as well. The bad port and the
             // enabled topic without names must then go unnoticed.
             b = br::TBridge{};
             b.Port = "x";
             b.Topics_List.push_back(topic(true, "", ""));
         },
         0},
        {"address of blanks only", [](br::TBridge& b) { b.Address = "   "; }, 1859},
        {"port 65535", [](br::TBridge& b) { b.Port = "65535"; }, 0},
        {"port 0", [](br::TBridge& b) { b.Port = "0"; }, 0},
        {"port 65536", [](br::TBridge& b) { b.Port = "65536"; }, 1860},
        {"port -1", [](br::TBridge& b) { b.Port = "-1"; }, 1860},
        {"port not a number", [](br::TBridge& b) { b.Port = "18a3"; }, 1860},
        {"port empty", [](br::TBridge& b) { b.Port = ""; }, 1860},
        {"version blank", [](br::TBridge& b) { b.Version = " "; }, 1861},
        {"keep-alive 0", [](br::TBridge& b) { b.KeepAlive = "0"; }, 0},
        {"keep-alive 1000000000", [](br::TBridge& b) { b.KeepAlive = "1000000000"; }, 0},
        {"keep-alive 1000000001", [](br::TBridge& b) { b.KeepAlive = "1000000001"; }, 1862},
        {"no remote client id", [](br::TBridge& b) { b.RemoteIDClient = "\t"; }, 1863},
        {"password without user", [](br::TBridge& b) { b.Password = "pw"; }, 1864},
        {"user without password", [](br::TBridge& b) { b.User = "u"; }, 0},
        {"TLS with the CA alone", files("ca.pem", "", ""), 0},
        {"TLS with all three", files("ca.pem", "c.pem", "k.pem"), 0},
        {"TLS with none", files("", " ", ""), 0},
        {"client certificate without CA", files("", "c.pem", ""), 1865},
        {"key without CA", files("", "", "k.pem"), 1865},
        {"CA and certificate without key", files("ca.pem", "c.pem", ""), 1865},
        {"CA and key without certificate", files("ca.pem", "", "k.pem"), 1865},
        {"TLS off: any names pass",
         [](br::TBridge& b) {
             // A folder in the name and a client certificate without a CA would both be refused
             // with TLS on, so passing shows that the certificate fields are skipped as a group.
             b.ClientCert = "../c.pem";
             b.PrivateKey = "k";
         },
         0},
        {"TLS on: a name with a folder is refused", files("../ca.pem", "", ""), 904},
        {"disabled topic with empty fields", [](br::TBridge& b) { b.Topics_List.push_back(topic(false, "", "", "", "")); },
         0},
        {"topic without local topic", [](br::TBridge& b) { b.Topics_List.push_back(topic(true, " ", "r")); }, 1868},
        {"topic without remote topic", [](br::TBridge& b) { b.Topics_List.push_back(topic(true, "l", "")); }, 1869},
        {"topic without direction", [](br::TBridge& b) { b.Topics_List.push_back(topic(true, "l", "r", "")); }, 1870},
        {"topic without QoS", [](br::TBridge& b) { b.Topics_List.push_back(topic(true, "l", "r", "IN", " ")); },
         1871},
        {"bridge fields before its topics",
         [](br::TBridge& b) {
             // The topic is wrong too, and it is added first. The expected number belongs to
             // Version, so the bridge's own fields are checked before its topics.
             b.Topics_List.push_back(topic(true, "", ""));
             b.Version = "";
         },
         1861},
    };
    for (const auto& c : cases) {
        br::TBridge b = good();
        c.change(b);
        const auto r = br::Check_Data({b});
        // Passing cases leave the loop body here, since the assertions that follow need an error
        // to look at.
        if (c.text == 0) {
            EXPECT_FALSE(r.has_value()) << c.what << ": " << (r ? r->message : "");
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_EQ(r->text, c.text) << c.what;
        EXPECT_EQ(r->bridge, 0) << c.what;
    }

    // The numbers in the messages: bridge b, topic t counted over the stored topics.
    br::TBridge first = good();
    // The second topic is disabled and empty, so it is not checked, yet it still counts. The fault
    // in the third is reported as Topic 3 and stored as index 2. The second bridge's bad port is
    // not reported, because the check stops at the first error.
    first.Topics_List = {topic(true, "a", "b"), topic(false, "", ""), topic(true, "c", "d", "IN", "")};
    br::TBridge second = good();
    second.Port = "99999";
    auto r = br::Check_Data({first, second});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "Error Bridge 1, Topic 3!! QoS cannot be Empty");
    EXPECT_EQ(r->topic, 2);
    // Removes the faulty topic, so the first bridge passes and the check can reach the others.
    first.Topics_List.pop_back();
    // The bridge without an address in the middle is skipped but keeps its number, so the bad port
    // belongs to Bridge 3, index 2.
    r = br::Check_Data({first, br::TBridge{}, second});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message,
              "Error Bridge 3!! Port must be between 0 and 65535, default port are 1883 and 8883 (TLS)");
    EXPECT_EQ(r->bridge, 2);
    br::TBridge tls = good();
    tls.EnTLS = true;
    tls.CACert = "dir/ca.pem";
    // This message names the refused file instead of a bridge, and it shows that a forward slash
    // anywhere in the name is enough to refuse it.
    EXPECT_EQ(br::Check_Data({tls})->message,
              "Error Certificates!! A certificate or key field must hold the bare name of a file in the "
              "Certificates folder: \"dir/ca.pem\"");
}

TEST_F(MqttBridgesData, GridsAndObjects)
{
    br::Bridge_List bridges{good(), good()};
    bridges[0].Retain = true;
    bridges[0].EnTLS = true;
    bridges[0].CACert = "ca.pem";
    bridges[1].Address = "second";
    GridTable grid(br::Bridges_Description());
    br::ShowBridgesTable(bridges, grid);
    ASSERT_EQ(grid.data_rows(), 2);
    // The flags appear as Y and N. TLS comes before Insecure in the grid, whereas the file has
    // Unsecure well ahead of EnTLS, so the column order must not be taken from the file.
    EXPECT_EQ(grid.row_texts(1), (std::vector<std::string>{"broker.example.org", "1883", "MQTTV311", "N", "60", "Y",
                                                           "gw1", "", "", "Y", "N", "ca.pem", "", "", ""}));
    EXPECT_EQ(grid.cell(2, 0), "2");
    grid.set_cell(2, br::BCol_Insecure, "Y");
    grid.set_cell(2, br::BCol_CleanSession, "");  // a check cell never touched
    grid.set_cell(2, br::BCol_Port, " 8883 ");
    // Reads the whole grid back into the existing bridges. An untouched check cell counts as off,
    // and the port keeps its blanks because checking is a separate step.
    br::Save_Bridges(grid, bridges);
    EXPECT_TRUE(bridges[1].Unsecure);
    EXPECT_FALSE(bridges[1].CleanSession);
    EXPECT_EQ(bridges[1].Port, " 8883 ") << "taken as it stands";
    EXPECT_TRUE(bridges[0].Retain);

    GridTable topics(br::Topics_Description());
    bridges[0].Topics_List = {topic(true, "a", "b"), topic(false, "c", "d", "OUT", "QoS1", "m")};
    br::ShowBridgeTopicsTable(bridges[0], topics);
    EXPECT_EQ(topics.row_texts(2), (std::vector<std::string>{"N", "c", "d", "OUT", "QoS1", "m"}));
    // Rows past the stored topics are empty but already enabled, so a topic typed there is active
    // without a further click.
    EXPECT_EQ(topics.row_texts(3), (std::vector<std::string>{"Y", "", "", "", "", ""}));
    EXPECT_EQ(topics.cell(512, 0), "512");
    // Blanks the local topic of row 1 and fills row 5 after a gap. Rows 2 and 5 are then the ones
    // with a local topic, and they become the stored topics 0 and 1.
    topics.set_row_texts(1, {"Y", "", "only remote", "IN", "QoS0", ""});
    topics.set_row_texts(5, {"", "e", "f", "BOTH", "QoS2", ""});
    br::SaveBridgeTopics(topics, bridges[0]);
    ASSERT_EQ(bridges[0].Topics_List.size(), 2u) << "a row without local topic is not stored";
    EXPECT_EQ(bridges[0].Topics_List[0].LocalTopic, "c");
    EXPECT_FALSE(bridges[0].Topics_List[1].Enable) << "only \"Y\" enables";
    // The result is an optional index: row 1 has no stored topic and gives nothing. Row 5 gives 1,
    // because rows without a local topic are not counted. Test whether it has a value, since 0 is
    // a valid index.
    EXPECT_FALSE(br::Topic_Of_Row(topics, 1));
    EXPECT_EQ(br::Topic_Of_Row(topics, 5), 1);
}

// Two bridges from a file: the topic grid shows and takes back the topics of
// the selected bridge, so one bridge's topics never overwrite another's.
TEST_F(MqttBridgesData, SessionTopicGridFollowsTheSelectedBridge)
{
    br::Bridge_List bridges{good(), good()};
    bridges[0].Topics_List = {topic(true, "one/a", "r"), topic(true, "one/b", "r")};
    bridges[1].Address = "second";
    bridges[1].Topics_List = {topic(true, "two/a", "r")};
    ASSERT_TRUE(br::Save_Configuration(file(), bridges, 300));

    br::Bridges_Session s;
    // Show loads the file, fills both grids and starts with the first bridge's topics.
    EXPECT_EQ(s.Show(file()).warning, "");
    ASSERT_EQ(s.bridges_grid().data_rows(), 2);
    EXPECT_EQ(s.bridges_grid().cell(2, 0), "2");
    EXPECT_EQ(s.shown_bridge(), 0);
    // One grid serves all bridges and is refilled when the selection changes, so this reference
    // stays usable throughout the test.
    GridTable& g = s.topics_grid();
    EXPECT_EQ(g.cell(2, br::TCol_LocalTopic), "one/b");

    // Edit bridge 1's topics, then select bridge 2.
    g.set_row_texts(3, {"Y", "one/c", "r", "IN", "QoS0", ""});
    // Moving the selection does not yet touch the topic grid, which still holds bridge 1's rows,
    // including the new one.
    s.bridges_grid().set_current(2, 1);
    // Has to come before Show_Selected_Bridge. It stores the topic rows in the bridge that is
    // shown, not in the one just selected. In the other order the refill would wipe out the row
    // typed above.
    s.Take_Back();
    s.Show_Selected_Bridge();
    EXPECT_EQ(s.shown_bridge(), 1);
    EXPECT_EQ(g.cell(1, br::TCol_LocalTopic), "two/a");
    EXPECT_EQ(g.cell(2, br::TCol_LocalTopic), "") << "bridge 1's rows are not shown under bridge 2";
    // A second edit, now under bridge 2, checks the same exchange in the opposite direction.
    g.set_row_texts(2, {"N", "two/b", "r", "OUT", "QoS1", ""});

    // Back to bridge 1: its three topics; bridge 2 kept its two.
    s.bridges_grid().set_current(1, 1);
    s.Take_Back();
    s.Show_Selected_Bridge();
    EXPECT_EQ(g.cell(3, br::TCol_LocalTopic), "one/c");
    // Two topics from the file and the one typed make three. Bridge 2 has its original topic and
    // the added one.
    ASSERT_EQ(s.bridges()[0].Topics_List.size(), 3u);
    ASSERT_EQ(s.bridges()[1].Topics_List.size(), 2u);
    EXPECT_EQ(s.bridges()[1].Topics_List[1].LocalTopic, "two/b");

    // Delete Row after an empty row: the topic shown in the row goes.
    g.set_row_texts(2, {"Y", "", "", "", "", ""});
    s.Take_Back();
    // Finds the topic by what the row shows. Using the row number minus one would give index 2,
    // which is past the end of the two stored topics.
    const auto choice = s.Topic_For_Delete(3);
    ASSERT_TRUE(choice);
    EXPECT_EQ(*choice, 1) << "row 3 shows the second stored topic";
    // Takes the index that Topic_For_Delete returned, not a grid row.
    s.Delete_Topic(*choice);
    ASSERT_EQ(s.bridges()[0].Topics_List.size(), 1u);
    EXPECT_EQ(s.bridges()[0].Topics_List[0].LocalTopic, "one/a");
    // After the deletion one topic is left, so row 2 has none to offer. Row 0 stands for no row
    // and gives nothing either.
    EXPECT_FALSE(s.Topic_For_Delete(2)) << "a row past the topics";
    EXPECT_FALSE(s.Topic_For_Delete(0)) << "no row";

    // OK writes both bridges, each with its own topics.
    ASSERT_FALSE(s.Check());
    ASSERT_TRUE(s.Save(file(), 300));
    br::Bridge_List back;
    (void)br::Load_Configuration(file(), back);
    // Read back from disk, so the result does not depend on what the session still holds in
    // memory.
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(back[0].Topics_List.size(), 1u);
    EXPECT_EQ(back[0].Topics_List[0].LocalTopic, "one/a");
    ASSERT_EQ(back[1].Topics_List.size(), 2u);
    EXPECT_EQ(back[1].Topics_List[0].LocalTopic, "two/a");
}

TEST_F(MqttBridgesData, SessionChecksSelectTheBridgeAndCertificateCellsFollowTls)
{
    br::Bridge_List bridges{good(), good()};
    // The fault is put in the second topic of the second bridge, so Check has to change both the
    // shown bridge and the current topic row to point at it.
    bridges[1].Topics_List = {topic(true, "a", "b"), topic(true, "c", "")};
    bridges[1].EnTLS = true;
    ASSERT_TRUE(br::Save_Configuration(file(), bridges, 300));
    br::Bridges_Session s;
    (void)s.Show(file());
    // TLS is off in row 1 and on in row 2, and the certificate cells are locked or open to match
    // as soon as the file is shown.
    EXPECT_TRUE(s.bridges_grid().cell_read_only(1, br::BCol_CACert));
    EXPECT_FALSE(s.bridges_grid().cell_read_only(2, br::BCol_PrivateKey));
    // Picking a file needs both TLS on in that row and a certificate column. The mnemonic cell is
    // refused although row 2 has TLS.
    EXPECT_FALSE(s.Certificate_Pick_Allowed(1, br::BCol_CACert));
    EXPECT_TRUE(s.Certificate_Pick_Allowed(2, br::BCol_ClientCert));
    EXPECT_FALSE(s.Certificate_Pick_Allowed(2, br::BCol_Mnemonic));
    s.bridges_grid().set_cell(1, br::BCol_TLS, "Y");
    // Unlocks the cells of row 1 after its TLS box has changed. The argument is a grid row counted
    // from 1, not a bridge index.
    s.Update_Certificate_Cells(1);
    EXPECT_FALSE(s.bridges_grid().cell_read_only(1, br::BCol_CACert));

    // Called without a Take_Back before it. The box ticked in the grid must nevertheless reach the
    // stored bridge, so Check takes the grids back itself before checking. Bridge 1 passes with
    // TLS on and no certificate names.
    const auto r = s.Check();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "Error Bridge 2, Topic 2!! Remote Topic cannot be Empty");
    EXPECT_EQ(s.shown_bridge(), 1) << "the failing bridge's topics are shown";
    // The grid counts rows from 1, so Topic 2 is row 2, while the shown bridge is an index from 0
    // and reads 1 for Bridge 2.
    EXPECT_EQ(s.topics_grid().current_row(), 2);
    EXPECT_TRUE(s.bridges()[1].EnTLS);
    EXPECT_TRUE(s.bridges()[0].EnTLS) << "the ticked box was taken back";
}
