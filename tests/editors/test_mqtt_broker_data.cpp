// The MQTT broker's users and topics without a display: the file, the user
// commands, the checks and the moves between grids and objects.
#include "editors/UMQTT_Broker_Data.h"

#include "EditorTablesFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace mb = mqtt_broker;
using tx::ui::GridTable;

namespace {

mb::TTopic topic(bool enable, std::string name, std::string access, std::string mnemonic = {})
{
    mb::TTopic t;
    t.Enable = enable;
    t.Topic = std::move(name);
    t.AccessType = std::move(access);
    t.Mnemonic = std::move(mnemonic);
    return t;
}

mb::TUser user(bool enable, std::string name, std::string password, std::vector<mb::TTopic> topics = {},
               std::string mnemonic = {})
{
    mb::TUser u;
    u.Enable = enable;
    u.UserName = std::move(name);
    u.Password = std::move(password);
    u.Mnemonic = std::move(mnemonic);
    u.TopicList = std::move(topics);
    return u;
}

// Compares field by field so that a failure names its place, for example 1/0 for the first topic
// of user 1. The size assertions come before the loops, since b is indexed with a's positions; a
// fatal failure leaves this helper but not the calling test.
void expect_same(const mb::User_List& a, const mb::User_List& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Enable, b[i].Enable) << i;
        EXPECT_EQ(a[i].UserName, b[i].UserName) << i;
        EXPECT_EQ(a[i].Password, b[i].Password) << i;
        EXPECT_EQ(a[i].Mnemonic, b[i].Mnemonic) << i;
        ASSERT_EQ(a[i].TopicList.size(), b[i].TopicList.size()) << i;
        for (std::size_t t = 0; t < a[i].TopicList.size(); ++t) {
            const auto& x = a[i].TopicList[t];
            const auto& y = b[i].TopicList[t];
            EXPECT_EQ(x.Enable, y.Enable) << i << "/" << t;
            EXPECT_EQ(x.Topic, y.Topic) << i << "/" << t;
            EXPECT_EQ(x.AccessType, y.AccessType) << i << "/" << t;
            EXPECT_EQ(x.Mnemonic, y.Mnemonic) << i << "/" << t;
        }
    }
}

class MqttBrokerData : public EditorTablesFixture {
protected:
    std::filesystem::path file() const { return dir_ / "MQTTBroker.xml"; }
    txtest::TempDir dir_;
};

} // namespace

TEST_F(MqttBrokerData, FileTextByProductType)
{
    mb::User_List users{mb::Anonymous_User()};
    users[0].TopicList.push_back(topic(true, "plant/#", "Read"));
    // The values probe the escaping: in the mnemonic the less-than sign is written as an entity
    // while the greater-than sign stands as it is, and the blanks around m are kept.
    users.push_back(user(false, "op", "pw", {topic(false, "a/b", "", " m ")}, "Shift <1>"));
    const std::string body =
        "<MQTT_Users_Topics><MQTT_Users>"
        "<MQTT_User Enable=\"TRUE\" UserName=\"\" Password=\"\" Mnemonic=\"\"><MQTT_Topics>"
        "<MQTT_Topic Enable=\"TRUE\" Topic=\"plant/#\" AccessType=\"Read\" Mnemonic=\"\"/></MQTT_Topics></MQTT_User>"
        "<MQTT_User Enable=\"FALSE\" UserName=\"op\" Password=\"pw\" Mnemonic=\"Shift &lt;1>\"><MQTT_Topics>"
        "<MQTT_Topic Enable=\"FALSE\" Topic=\"a/b\" AccessType=\"\" Mnemonic=\" m \"/></MQTT_Topics></MQTT_User>"
        "</MQTT_Users></MQTT_Users_Topics>";
    // The product type changes nothing but the version in the trailing comment: 7 gives 1.001, and
    // the other types tried here, 300, 0, 9, 23 and 103, give 1.000.
    EXPECT_EQ(mb::File_Text(users, 300), body + "<!--SW_VERSION = 1.000-->");
    EXPECT_EQ(mb::File_Text(users, 7), body + "<!--SW_VERSION = 1.001-->");
    for (int type : {0, 9, 23, 103})
        EXPECT_EQ(mb::File_Text(users, type), body + "<!--SW_VERSION = 1.000-->") << type;

    // No file yet: the anonymous user alone, with an empty topic list.
    EXPECT_EQ(mb::File_Text({mb::Anonymous_User()}, 300),
              "<MQTT_Users_Topics><MQTT_Users><MQTT_User Enable=\"TRUE\" UserName=\"\" Password=\"\" Mnemonic=\"\">"
              "<MQTT_Topics/></MQTT_User></MQTT_Users></MQTT_Users_Topics><!--SW_VERSION = 1.000-->");

    // Whatever the anonymous entry holds, it is written enabled and unnamed.
    users[0].Enable = false;
    // The expected text still has the first entry enabled and unnamed, so equality with it shows
    // that the writer ignores these two fields of users[0] and takes its topics as before.
    users[0].UserName = "x";
    EXPECT_EQ(mb::File_Text(users, 300), body + "<!--SW_VERSION = 1.000-->");
}

TEST_F(MqttBrokerData, SaveAndLoadRoundTrip)
{
    const std::string long_password(3000, 'p');
    mb::User_List users{mb::Anonymous_User()};
    users[0].TopicList = {topic(true, "a/<b>&c", "ReadWrite", "  blanks  "), topic(false, "$x$", "", "")};
    // Markup characters, outer blanks, UTF-8 bytes and a tab are easily lost or changed by
    // careless XML handling. The tab is the subtle one: XML turns a raw tab in an attribute value
    // into a blank on reading, so a conforming reader returns it just when it was written as a
    // character reference.
    users.push_back(user(true, "alice", long_password + "&<\"'", {topic(true, "t", "Deny", "\xC3\xA9t\xC3\xA9")}));
    users.push_back(user(false, "bob", "  pw  ", {}, "tab\there"));
    mb::TTopic never_set;  // the defaults of a topic nobody touched
    users.back().TopicList.push_back(never_set);
    ASSERT_TRUE(mb::Save_Configuration(file(), users, 300));
    // The mask leaves the read, write and execute bits of owner, group and others, and the
    // comparison is exact: owner read and write, octal 600, with no bit for group or others.
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "the file holds passwords";

    mb::User_List back;
    const mb::Load_Report report = mb::Load_Configuration(file(), back);
    EXPECT_EQ(report.warning, "");
    EXPECT_FALSE(report.incomplete);
    expect_same(back, users);
}

TEST_F(MqttBrokerData, LoadingFlagsAndTheAnonymousEntry)
{
    // The first element becomes the anonymous entry whatever it says: its flag, name, password and
    // mnemonic are replaced and its topics kept. Entries are taken by position, so the element
    // named Someone counts as a user, and the comment between the two does not.
    dir_.write("MQTTBroker.xml",
               "<?xml version=\"1.0\"?><!--c--><MQTT_Users_Topics><MQTT_Users>"
               "<MQTT_User Enable=\"FALSE\" UserName=\"root\" Password=\"x\" Mnemonic=\"m\"><MQTT_Topics>"
               "<MQTT_Topic Enable=\"true\" Topic=\"a\" AccessType=\"\" Mnemonic=\"\"/></MQTT_Topics></MQTT_User>"
               "<!-- between users -->"
               "<Someone Enable=\" TRUE\" UserName=\" u \" Password=\"p\" Mnemonic=\"\"><MQTT_Topics>"
               "<MQTT_Topic Enable=\"TrUe\" Topic=\"b\" AccessType=\"Write\" Mnemonic=\"\"/>"
               "<MQTT_Topic Enable=\"yes\" Topic=\"c\" AccessType=\"Read\" Mnemonic=\"\"/>"
               "</MQTT_Topics></Someone></MQTT_Users></MQTT_Users_Topics>");
    mb::User_List users;
    const mb::Load_Report report = mb::Load_Configuration(file(), users);
    EXPECT_EQ(report.warning, "");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_TRUE(users[0].Enable);
    EXPECT_EQ(users[0].UserName, "");
    EXPECT_EQ(users[0].Password, "");
    EXPECT_EQ(users[0].Mnemonic, "");
    ASSERT_EQ(users[0].TopicList.size(), 1u);
    EXPECT_TRUE(users[0].TopicList[0].Enable) << "lower-case true reads as True";
    EXPECT_EQ(users[0].TopicList[0].AccessType, "") << "an empty access type replaces the default";
    EXPECT_FALSE(users[1].Enable) << "a leading blank gives False";
    EXPECT_EQ(users[1].UserName, " u ") << "names are taken as they stand";
    ASSERT_EQ(users[1].TopicList.size(), 2u);
    EXPECT_TRUE(users[1].TopicList[0].Enable);
    EXPECT_FALSE(users[1].TopicList[1].Enable);

    std::filesystem::remove(file());
    // users still holds the two entries of the previous load. One entry afterwards shows that
    // loading replaces the list instead of adding to it; a missing file gives no warning and does
    // not count as incomplete.
    const mb::Load_Report none = mb::Load_Configuration(file(), users);
    EXPECT_EQ(none.warning, "");
    EXPECT_FALSE(none.incomplete);
    ASSERT_EQ(users.size(), 1u) << "no file: the anonymous user alone";
    EXPECT_TRUE(users[0].TopicList.empty());
}

TEST_F(MqttBrokerData, FilesThisEditorDoesNotWriteAreReportedAndReadAsFarAsTheyGo)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t users;
        std::size_t anonymous_topics;
        const char* finding;
    };
    // In the first three cases no user is taken from the file, yet the list has one entry, since
    // the anonymous user is supplied. A warning counts named users by list index, so user 1 is the
    // second element. The last case keeps its topic although attributes are missing.
    const Case cases[] = {
        {"not well-formed", "<MQTT_Users_Topics><MQTT_Users><MQTT_User", 1, 0, "could not be read"},
        {"wrong root", "<Other><MQTT_Users><MQTT_User/></MQTT_Users></Other>", 1, 0, "no element MQTT_Users_Topics"},
        {"no users element", "<MQTT_Users_Topics/>", 1, 0, "no element MQTT_Users"},
        {"a user without topics element",
         "<MQTT_Users_Topics><MQTT_Users><MQTT_User/><MQTT_User Enable=\"TRUE\" UserName=\"u\" Password=\"p\" "
         "Mnemonic=\"\"/></MQTT_Users></MQTT_Users_Topics>",
         2, 0, "user 1: element MQTT_Topics"},
        {"a topic without attributes",
         "<MQTT_Users_Topics><MQTT_Users><MQTT_User><MQTT_Topics><MQTT_Topic Topic=\"a\"/></MQTT_Topics></MQTT_User>"
         "</MQTT_Users></MQTT_Users_Topics>",
         1, 1, "anonymous user, topic 1: Enable"},
    };
    for (const auto& c : cases) {
        dir_.write("MQTTBroker.xml", c.bytes);
        mb::User_List users;
        const mb::Load_Report r = mb::Load_Configuration(file(), users);
        EXPECT_TRUE(r.incomplete) << c.what;
        EXPECT_NE(r.warning.find(c.finding), std::string::npos) << c.what << ": " << r.warning;
        EXPECT_EQ(users.size(), c.users) << c.what;
        EXPECT_EQ(users[0].TopicList.size(), c.anonymous_topics) << c.what;
    }
    // A missing Enable reads as False, not as a granted permission.
    mb::User_List users;
    (void)mb::Load_Configuration(file(), users);
    // The last case's file is still on disk and its topic has no Enable and no AccessType, so this
    // load shows what missing attributes turn into.
    EXPECT_FALSE(users[0].TopicList[0].Enable);
    EXPECT_EQ(users[0].TopicList[0].AccessType, "");

    std::string many = "<MQTT_Users_Topics><MQTT_Users><MQTT_User><MQTT_Topics/></MQTT_User>"
                       "<MQTT_User Enable=\"TRUE\" UserName=\"u\" Password=\"p\" Mnemonic=\"\"><MQTT_Topics>";
    // Three topics more than the 512 that are kept: 515 - 512 gives the 3 rows named in the
    // warning, and the last one kept is t512, so the surplus is cut at the end.
    for (int i = 1; i <= 515; ++i)
        many += "<MQTT_Topic Enable=\"TRUE\" Topic=\"t" + std::to_string(i) + "\" AccessType=\"Read\" Mnemonic=\"\"/>";
    many += "</MQTT_Topics></MQTT_User></MQTT_Users></MQTT_Users_Topics>";
    dir_.write("MQTTBroker.xml", many);
    const mb::Load_Report r = mb::Load_Configuration(file(), users);
    EXPECT_TRUE(r.incomplete);
    EXPECT_NE(r.warning.find("user 1: 3 topic row(s)"), std::string::npos) << r.warning;
    ASSERT_EQ(users[1].TopicList.size(), 512u);
    EXPECT_EQ(users[1].TopicList.back().Topic, "t512");
}

TEST_F(MqttBrokerData, UserCommands)
{
    mb::User_List users{mb::Anonymous_User()};
    // One command with its arguments. selected is an index into the user list, with 0 for the
    // anonymous user and -1 for no selection; add does not use it.
    struct Step {
        const char* what;
        char command;  // A add, M modify, D delete
        int selected;
        std::string name, password;
        int text;  // 0: done
    };
    // The steps share one list, so their order matters. The two successful adds put alice at 1 and
    // Alice at 2, which makes 3 the first index past the end. A password of blanks counts as empty
    // for add and modify alike.
    const Step steps[] = {
        {"add trims name and password", 'A', -1, "  alice ", "\tsecret  ", 0},
        {"same name again", 'A', -1, "alice", "x", 1442},
        {"other letter case is another name", 'A', -1, "Alice", "x", 0},
        {"all-blank password", 'A', -1, "bob", "   ", 1443},
        {"empty name", 'A', -1, "", "pw", 1443},
        {"modify on the anonymous row before any other test", 'M', 0, "", "", 1446},
        {"modify with nothing selected", 'M', -1, "x", "y", 1446},
        {"modify to an empty password", 'M', 1, "alice", " ", 1445},
        {"modify to another user's name", 'M', 1, "Alice", "pw", 1444},
        {"modify keeping its own name", 'M', 1, "alice", "new", 0},
        {"delete the anonymous user", 'D', 0, "", "", 1447},
        {"delete with nothing selected", 'D', -1, "", "", 1448},
        {"delete past the list", 'D', 3, "", "", 1448},
    };
    for (const auto& s : steps) {
        const mb::User_List before = users;
        std::optional<mb::Refusal> r;
        if (s.command == 'A')
            r = mb::AddUser(users, s.name, s.password);
        else if (s.command == 'M')
            r = mb::ModifyUser(users, s.selected, s.name, s.password);
        else
            r = mb::DeleteUser(users, s.selected);
        if (s.text == 0) {
            EXPECT_FALSE(r.has_value()) << s.what;
        } else {
            ASSERT_TRUE(r.has_value()) << s.what;
            EXPECT_EQ(r->text, s.text) << s.what;
            // A refusal carries the number of its text and the text itself, here with no values
            // filled in.
            EXPECT_EQ(r->message, Lang(s.text)) << s.what;
            expect_same(users, before);
        }
    }
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[1].UserName, "alice");
    EXPECT_EQ(users[1].Password, "new");
    EXPECT_EQ(users[2].UserName, "Alice");

    users[1].TopicList.push_back(topic(true, "a", "Read"));
    users[1].Mnemonic = "kept";
    ASSERT_FALSE(mb::ModifyUser(users, 1, "carol", "pw2"));
    EXPECT_EQ(users[1].TopicList.size(), 1u) << "modify keeps the topics";
    EXPECT_EQ(users[1].Mnemonic, "kept");
    // Alice moves from index 2 to 1 when the entry before it is erased, so an index kept from
    // before a delete can name another user.
    ASSERT_FALSE(mb::DeleteUser(users, 1));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1].UserName, "Alice");
    // True means that the name is free. The last argument is the index of an entry to leave out of
    // the comparison: Alice is taken for a new user (-1) but free for entry 1, which holds that
    // name itself.
    EXPECT_TRUE(mb::CheckUserPass(users, "carol", -1));
    EXPECT_FALSE(mb::CheckUserPass(users, "Alice", -1));
    EXPECT_TRUE(mb::CheckUserPass(users, "Alice", 1));
}

TEST_F(MqttBrokerData, ChecksNameTheUserAndTheTopic)
{
    struct Case {
        const char* what;
        mb::User_List users;
        int text;  // 0: passes
        std::string message;
        int user, topic;
    };
    auto anon = [](std::vector<mb::TTopic> topics) {
        mb::TUser u = mb::Anonymous_User();
        u.TopicList = std::move(topics);
        return u;
    };
    // The topic name is tested before the access type: x$ with an empty access type gives 1449,
    // not 1450. One dollar sign fails while two pass, blanks alone count as no access type, and
    // the search ends at the first fault, so user b is not reported.
    const Case cases[] = {
        {"nothing", {anon({})}, 0, "", -1, -1},
        {"two dollars pass", {anon({topic(true, "a/$IP$", "Read")})}, 0, "", -1, -1},
        {"anonymous without access type", {anon({topic(true, "a", "  ")})}, 1450,
         "User :  - Row Number : 1 - Select an Access Type", 0, 0},
        {"one dollar under a named user",
         {anon({topic(true, "a", "Read")}), user(true, "op", "p", {topic(true, "ok", "Read"), topic(true, "x$", "")})},
         1449, "User : op - Row Number : 2 - Error in Topic", 1, 1},
        {"disabled topic and disabled user are not tested",
         {anon({topic(false, "$", "")}), user(false, "off", "p", {topic(true, "$", "")})}, 0, "", -1, -1},
        {"first failure only",
         {anon({}), user(true, "a", "p", {topic(true, "t", "")}), user(true, "b", "p", {topic(true, "$", "Read")})},
         1450, "User : a - Row Number : 1 - Select an Access Type", 1, 0},
        {"a name with a placeholder is put in literally", {anon({}), user(true, "%d%s", "p", {topic(true, "$", "")})},
         1449, "User : %d%s - Row Number : 1 - Error in Topic", 1, 0},
    };
    for (const auto& c : cases) {
        const auto r = mb::Check_data(c.users);
        if (c.text == 0) {
            EXPECT_FALSE(r.has_value()) << c.what << ": " << (r ? r->message : "");
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_EQ(r->text, c.text) << c.what;
        EXPECT_EQ(r->message, c.message) << c.what;
        EXPECT_EQ(r->user, c.user) << c.what;
        EXPECT_EQ(r->topic, c.topic) << c.what;
    }
}

TEST_F(MqttBrokerData, GridRowsAndStoredTopicsMatchByData)
{
    GridTable grid(mb::Topics_Description());
    mb::TUser u = user(true, "op", "p", {topic(true, "a", "Read"), topic(false, "b", "Write", "m")});
    grid.set_cell(7, mb::TCol_Topic, "stale");
    mb::ShowUserTopicsTable(u, grid);
    EXPECT_EQ(grid.row_texts(1), (std::vector<std::string>{"Y", "a", "Read", ""}));
    EXPECT_EQ(grid.row_texts(2), (std::vector<std::string>{"N", "b", "Write", "m"}));
    // Row 3 is the first after the topics, 7 is the one filled before drawing, and 512 equals the
    // number of topics a load keeps. An empty row has Enable at Y, so Y alone does not mark a row
    // as used.
    for (int r : {3, 7, 512}) {
        EXPECT_EQ(grid.row_texts(r), (std::vector<std::string>{"Y", "", "", ""})) << r;
        EXPECT_EQ(grid.cell(r, 0), std::to_string(r));
    }

    // Insert an empty row above the topics, fill a row with no topic name,
    // put a faulty topic in row 4: rows without a Topic are not stored.
    grid.set_row_texts(1, {"Y", "", "", ""});
    // Rows 2 and 4 have a topic name and rows 1 and 3 do not, so rows and list positions part: row
    // 2 becomes topic 0 and row 4 topic 1.
    grid.set_row_texts(2, {"Y", "a", "Read", ""});
    grid.set_row_texts(3, {"N", "", "Deny", "no topic"});
    grid.set_row_texts(4, {"Y", "c$", "", ""});
    mb::SaveTopicsforUser(grid, u);
    ASSERT_EQ(u.TopicList.size(), 2u);
    EXPECT_EQ(u.TopicList[1].Topic, "c$");

    EXPECT_FALSE(mb::Topic_Of_Row(grid, 1)) << "an empty row shows no topic";
    EXPECT_FALSE(mb::Topic_Of_Row(grid, 3));
    // A row's topic index is the number of named rows above it. The result is optional because 0
    // is a valid index, so a caller must test for a value, not for zero; row 600 gives no value.
    EXPECT_EQ(mb::Topic_Of_Row(grid, 2), 0);
    EXPECT_EQ(mb::Topic_Of_Row(grid, 4), 1);
    EXPECT_FALSE(mb::Topic_Of_Row(grid, 600));
    EXPECT_EQ(mb::Row_Of_Topic(grid, 1), 4);

    // The message names the row the topic is shown in.
    mb::User_List users{mb::Anonymous_User(), u};
    // The callback turns a user and topic index into the row for the message; the user is ignored
    // since the grid holds the topics of op alone. Topic 1 is in row 4, while without a callback
    // the number is the index plus one, 2.
    const auto r = mb::Check_data(users, [&](int, int t) { return mb::Row_Of_Topic(grid, t); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "User : op - Row Number : 4 - Error in Topic");
    EXPECT_EQ(mb::Check_data(users)->message, "User : op - Row Number : 2 - Error in Topic")
        << "without a grid: the place in the list";

    GridTable list(mb::Users_Description());
    users.push_back(user(false, "x", "secret", {}, "note"));
    mb::ShowUsersTable(users, list);
    ASSERT_EQ(list.data_rows(), 3);
    EXPECT_EQ(list.row_texts(1), (std::vector<std::string>{"Y", "", "", "Anonymous Access"}));
    EXPECT_EQ(list.row_texts(3), (std::vector<std::string>{"N", "x", "secret", "note"}));
    EXPECT_EQ(list.cell(3, 0), "3");
    // Of these edits SaveUsers takes the flag and mnemonic of row 3, blanks included. Row 1 is
    // passed over, and the user name cell is not read back.
    list.set_cell(1, mb::UCol_Enable, "N");
    list.set_cell(1, mb::UCol_Mnemonic, "not taken");
    list.set_cell(3, mb::UCol_Enable, "Y");
    list.set_cell(3, mb::UCol_Mnemonic, " new ");
    list.set_cell(3, mb::UCol_User, "renamed in the grid");
    mb::SaveUsers(list, users);
    EXPECT_TRUE(users[0].Enable);
    EXPECT_EQ(users[0].Mnemonic, "");
    EXPECT_TRUE(users[2].Enable);
    EXPECT_EQ(users[2].Mnemonic, " new ");
    EXPECT_EQ(users[2].UserName, "x") << "names change only through the user panel";
}

// The editor's state without a display: which user the topics grid shows,
// and what every command takes back first.
TEST_F(MqttBrokerData, SessionKeepsEachUsersTopicsAndDeletesTheTopicShown)
{
    mb::User_List users{mb::Anonymous_User()};
    users[0].TopicList = {topic(true, "anon", "Read")};
    users.push_back(user(true, "op", "p", {topic(true, "a", "Read"), topic(true, "b", "Write")}));
    users.push_back(user(true, "eng", "p", {topic(true, "e", "")}));
    ASSERT_TRUE(mb::Save_Configuration(file(), users, 300));

    mb::Broker_Session s;
    EXPECT_EQ(s.Show(file()).warning, "");
    EXPECT_EQ(s.shown_user(), 0) << "row 1 when first shown";
    EXPECT_EQ(s.Topics_Label(), "User Name : Anonymous");
    GridTable& g = s.topics_grid();
    EXPECT_EQ(g.cell(1, mb::TCol_Topic), "anon");

    // Select op; the anonymous topics stay where they were.
    s.users_grid().set_current(2, mb::UCol_Mnemonic);
    // The grid still shows user 0 although row 2 is now selected. Its rows have to be stored with
    // user 0 before Show_Selected_User redraws the grid, or edits made there would be gone.
    s.Take_Back();
    s.Show_Selected_User();
    EXPECT_EQ(s.Topics_Label(), "User Name : op");
    EXPECT_EQ(g.cell(2, mb::TCol_Topic), "b");

    // An empty row inserted above: Delete Row there names no topic; on the
    // row showing "b" it deletes "b" and nothing else.
    g.set_row_texts(3, g.row_texts(2));
    g.set_row_texts(2, g.row_texts(1));
    g.set_row_texts(1, {"Y", "", "", ""});
    s.Take_Back();
    auto choice = s.Topic_For_Delete(1);
    ASSERT_TRUE(choice.refusal);
    EXPECT_EQ(choice.refusal->message, "Select a Valid Topic");
    s.Take_Back();
    // Row 3 shows b, which is topic 1 in the list because row 1 is empty: the index comes from the
    // stored topics, not from the row number.
    choice = s.Topic_For_Delete(3);
    ASSERT_FALSE(choice.refusal);
    s.Delete_Topic(choice.index);
    ASSERT_EQ(s.users()[1].TopicList.size(), 1u);
    EXPECT_EQ(s.users()[1].TopicList[0].Topic, "a");
    EXPECT_EQ(g.cell(1, mb::TCol_Topic), "a") << "redrawn";

    // A faulty topic below an empty row: the message names the row it is in.
    g.set_row_texts(3, {"Y", "x$", "Read", ""});
    // Called without Take_Back, so Check has to collect the grid's edits itself. a is in row 1 and
    // x$ in row 3, hence topic 1 is reported with row number 3, and that row becomes current.
    const auto r = s.Check();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "User : op - Row Number : 3 - Error in Topic");
    EXPECT_EQ(g.current_row(), 3);

    // A failure of another user selects that user and shows its topics.
    g.set_cell(3, mb::TCol_Topic, "x");
    // The search now goes past op and stops at eng, index 2 and grid row 3. The rows of op must be
    // stored before the grid is redrawn for eng, or the new topic x would be lost.
    const auto other = s.Check();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->message, "User : eng - Row Number : 1 - Select an Access Type");
    EXPECT_EQ(s.shown_user(), 2);
    EXPECT_EQ(s.users_grid().current_row(), 3);
    EXPECT_EQ(s.users()[1].TopicList.size(), 2u) << "op kept its topics: a and x";
}

TEST_F(MqttBrokerData, SessionUserCommandsKeepTheTopicsWithTheirUser)
{
    mb::User_List users{mb::Anonymous_User()};
    users.push_back(user(true, "op", "p", {topic(true, "op/1", "Read")}));
    users.push_back(user(true, "eng", "p", {topic(true, "eng/1", "Read")}));
    ASSERT_TRUE(mb::Save_Configuration(file(), users, 300));
    mb::Broker_Session s;
    (void)s.Show(file());
    EXPECT_FALSE(s.Changed());

    s.users_grid().set_current(2, mb::UCol_Mnemonic);
    s.Take_Back();
    s.Show_Selected_User();
    s.topics_grid().set_cell(2, mb::TCol_Topic, "op/2");
    EXPECT_TRUE(s.Changed()) << "an edit in the grid counts before it is taken back";

    // Deleting op: its topics go with it, eng's grid is shown, nothing of op lands in eng.
    ASSERT_FALSE(s.Delete());
    // eng moves from index 2 to 1, the index op had. A grid still holding op's rows would
    // therefore be stored in eng by the next Take_Back, which is why the test calls it and counts
    // the topics again.
    ASSERT_EQ(s.users().size(), 2u);
    EXPECT_EQ(s.shown_user(), 1);
    EXPECT_EQ(s.topics_grid().cell(1, mb::TCol_Topic), "eng/1");
    s.Take_Back();
    ASSERT_EQ(s.users()[1].TopicList.size(), 1u);
    EXPECT_EQ(s.users()[1].TopicList[0].Topic, "eng/1");

    // Add appends at the end, which gives rows for anonymous, eng and new, and leaves row 2
    // selected. Modify then acts on that selection and renames eng, not the user just added.
    ASSERT_FALSE(s.Add(" new ", " pw "));
    EXPECT_EQ(s.users_grid().data_rows(), 3);
    EXPECT_EQ(s.users_grid().current_row(), 2) << "the selected row stays";
    ASSERT_FALSE(s.Modify("eng2", "pw2"));
    EXPECT_EQ(s.Topics_Label(), "User Name : eng2");
    EXPECT_EQ(s.users_grid().cell(2, mb::UCol_User), "eng2");
    // Row 1 is the anonymous user, index 0, which neither command may change: delete answers 1447
    // and modify 1446.
    s.users_grid().set_current(1, 1);
    EXPECT_EQ(s.Delete()->text, 1447);
    EXPECT_EQ(s.Modify("x", "y")->text, 1446);
}
