// The MQTT publish and subscribe rules without a display: row checks, the
// file MQTT_Set_Topic.xml and the topic lists from MQTTBroker.xml.
#include "editors/UMQTT_Set_Topic_Table.h"

#include "EditorTablesFixture.h"
#include "MqttTestTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace mst = mqtt_set_topic;
using tx::ui::GridTable;

namespace {

// A rule by column number; unnamed columns stay empty.
using Cells = std::map<int, std::string>;

// Gives a publish rule that passes the checks for product type 300, with the given cells replaced.
// A case names only the cells it is about, so a failure points to them. Time may stay empty
// because OnTimer is N.
Cells pub_rule(Cells changes = {})
{
    Cells c = {{mst::Pub_Topic, "plant/t"}, {mst::Pub_Retained, "N"}, {mst::Pub_QoS, "0"},
               {mst::Pub_DataType, "Int"},  {mst::Pub_Dimension, "4"}, {mst::Pub_Position, "0"},
               {mst::Pub_Template, "$VALUE$"}, {mst::Pub_OnChange, "Y"}, {mst::Pub_OnCMD, "N"},
               {mst::Pub_OnTimer, "N"}, {mst::Pub_Time, ""}, {mst::Pub_Mnemonic, ""}};
    // The index operator overwrites a column or adds it, so a case can also set one that the base
    // rule leaves out, such as Pub_Channel.
    for (auto& [k, v] : changes)
        c[k] = v;
    return c;
}

// The subscribe counterpart of pub_rule. Its value takes bytes 10 to 13, and Retained, Port and
// EthType are left unset, so they stay empty in the table.
Cells sub_rule(Cells changes = {})
{
    Cells c = {{mst::Sub_Topic, "plant/cmd"}, {mst::Sub_QoS, "1"}, {mst::Sub_DataType, "Float"},
               {mst::Sub_Dimension, "4"},     {mst::Sub_Position, "10"}, {mst::Sub_TemplateType, "raw"},
               {mst::Sub_Template, "$VALUE$"}};
    for (auto& [k, v] : changes)
        c[k] = v;
    return c;
}

// Writes only the cells in the map. Other cells of the row keep what they hold, so a rule put over
// an existing one replaces just the columns it names.
void put(GridTable& t, int row, const Cells& cells)
{
    for (const auto& [c, v] : cells)
        t.set_cell(row, c, v);
}

class MqttSetTopic : public EditorTablesFixture {
protected:
    void SetUp() override
    {
        EditorTablesFixture::SetUp();
        // Messages are compared word for word, so the texts they are built from must be installed
        // before a check runs.
        txtest::install_mqtt_texts();
    }
    txtest::TempDir dir_;
};

// Common start of the messages. The expected texts in the case table begin with the row number, so
// "1!! ..." becomes "Error row 1!! ...".
const char* const Row = "Error row ";

} // namespace

// Runs each case through Check and compares the first failure. Publish rules come before subscribe
// rules and lower rows before higher ones. Within a row the data type precedes the dimension and
// the dimension the position, so Dimension 3 with Position 5000 reports only the dimension.
TEST_F(MqttSetTopic, RowChecksFirstFailureWithItsText)
{
    struct Case {
        const char* what;
        int type;
        std::vector<Cells> pub;
        std::vector<Cells> sub;
        std::string message;  // empty: passes
        // Left at 0, the column is not compared. Cases that repeat a message already tied to a
        // column can omit it.
        int col = 0;
    };
    using P = mst::Pub_Col;
    using S = mst::Sub_Col;
    // These texts are shared by several cases. The digits in p1556 are the text number that Check
    // reports, as the data area test below confirms.
    const std::string p1553 = "!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8";
    const std::string p1555 = "!! [MQTT Publish] Dimension must be major of 0";
    const std::string p1556 = "!! [MQTT Publish] Position must be beetween 0 and 1439";
    const std::string p1574 = "!! [MQTT Publish] Too many bytes starting from the Position indicate";
    const std::string p1589 = "!! [MQTT Publish] Time(ms) must be between 1 and 1000000000";
    // Position plus Dimension may reach 1440 but not pass it. 1432 + 8 = 1440 fits, 1439 + 8 =
    // 1447 and 1400 + 41 = 1441 do not, and for subscribe 1437 + 4 = 1441 fails. Position 1440 is
    // refused earlier, by the range check. The data type and the OnTimer flag are compared trimmed
    // and without regard to case, but the template type must match exactly, so "RAW" and "json "
    // fail. Checking stops at the first blank topic, so a bad row after it passes.
    const Case cases[] = {
        {"valid rules", 300, {pub_rule()}, {sub_rule()}, ""},
        {"empty tables", 300, {}, {}, ""},
        {"no data type", 300, {pub_rule({{P::Pub_DataType, " "}})}, {}, "1!! [MQTT Publish] Data Type must be selected", P::Pub_DataType},
        {"Int of 3", 300, {pub_rule({{P::Pub_Dimension, "3"}})}, {}, "1" + p1553, P::Pub_Dimension},
        {"int compared upper-cased and trimmed", 300, {pub_rule({{P::Pub_DataType, " int "}, {P::Pub_Dimension, "3"}})}, {}, "1" + p1553},
        {"Int of 8", 300, {pub_rule({{P::Pub_Dimension, "8"}})}, {}, ""},
        {"Int of 1 and 2", 300, {pub_rule({{P::Pub_Dimension, "1"}}), pub_rule({{P::Pub_Dimension, "2"}})}, {}, ""},
        {"Float of 2", 300, {pub_rule({{P::Pub_DataType, "Float"}, {P::Pub_Dimension, "2"}})}, {}, "1!! [MQTT Publish] Dimension must be equal to 4 or 8"},
        {"Float of 8", 300, {pub_rule({{P::Pub_DataType, "Float"}, {P::Pub_Dimension, "8"}})}, {}, ""},
        {"SInt of 3", 300, {pub_rule({{P::Pub_DataType, "SInt"}, {P::Pub_Dimension, "3"}})}, {}, ""},
        {"String of 0", 300, {pub_rule({{P::Pub_DataType, "String"}, {P::Pub_Dimension, "0"}})}, {}, "1" + p1555},
        {"String of no number", 300, {pub_rule({{P::Pub_DataType, "String"}, {P::Pub_Dimension, "x4"}})}, {}, "1" + p1555},
        {"Base64 of 100", 300, {pub_rule({{P::Pub_DataType, "Base64"}, {P::Pub_Dimension, "100"}})}, {}, ""},
        {"unknown type of 1", 300, {pub_rule({{P::Pub_DataType, "Bits"}, {P::Pub_Dimension, "1"}})}, {}, ""},
        {"position 1439", 300, {pub_rule({{P::Pub_Position, "1439"}, {P::Pub_Dimension, "1"}})}, {}, ""},
        {"position 1440", 300, {pub_rule({{P::Pub_Position, "1440"}, {P::Pub_Dimension, "1"}})}, {}, "1" + p1556, P::Pub_Position},
        {"empty position", 300, {pub_rule({{P::Pub_Position, ""}})}, {}, "1" + p1556},
        {"negative position", 300, {pub_rule({{P::Pub_Position, "-1"}})}, {}, "1" + p1556},
        {"value ends on the last byte", 300, {pub_rule({{P::Pub_Position, "1432"}, {P::Pub_Dimension, "8"}})}, {}, ""},
        {"value runs past the area", 300, {pub_rule({{P::Pub_Position, "1439"}, {P::Pub_Dimension, "8"}})}, {}, "1" + p1574, P::Pub_Position},
        {"string runs past the area", 300, {pub_rule({{P::Pub_DataType, "String"}, {P::Pub_Position, "1400"}, {P::Pub_Dimension, "41"}})}, {}, "1" + p1574},
        {"odd dollars", 300, {pub_rule({{P::Pub_Template, "{\"v\":$VALUE$,\"u\":$}"}})}, {}, "1!! [MQTT Publish] Template not Correct, Check the Keywords", P::Pub_Template},
        {"two keywords", 300, {pub_rule({{P::Pub_Template, " $VALUE$ at $TIME$ "}})}, {}, ""},
        {"no keyword", 300, {pub_rule({{P::Pub_Template, ""}})}, {}, ""},
        {"timer 1 ms", 300, {pub_rule({{P::Pub_OnTimer, "Y"}, {P::Pub_Time, "1"}})}, {}, ""},
        {"timer 1000000000 ms", 300, {pub_rule({{P::Pub_OnTimer, "Y"}, {P::Pub_Time, "1000000000"}})}, {}, ""},
        {"timer 0 ms", 300, {pub_rule({{P::Pub_OnTimer, "Y"}, {P::Pub_Time, "0"}})}, {}, "1" + p1589, P::Pub_Time},
        {"timer beyond", 300, {pub_rule({{P::Pub_OnTimer, "Y"}, {P::Pub_Time, "1000000001"}})}, {}, "1" + p1589},
        {"timer empty", 300, {pub_rule({{P::Pub_OnTimer, " y "}, {P::Pub_Time, ""}})}, {}, "1" + p1589},
        {"no timer, any time", 300, {pub_rule({{P::Pub_OnTimer, "N"}, {P::Pub_Time, "-5"}})}, {}, ""},
        {"second row fails", 300, {pub_rule(), pub_rule({{P::Pub_Dimension, "3"}})}, {}, "2" + p1553},
        {"first failing step only", 300, {pub_rule({{P::Pub_Dimension, "3"}, {P::Pub_Position, "5000"}})}, {}, "1" + p1553},
        {"rows after an empty topic are not checked", 300,
         {pub_rule(), pub_rule(), pub_rule({{P::Pub_Topic, "  "}, {P::Pub_DataType, ""}}), pub_rule({{P::Pub_DataType, ""}})}, {}, ""},
        {"publish before subscribe", 300, {pub_rule({{P::Pub_Dimension, "3"}})}, {sub_rule({{S::Sub_DataType, ""}})}, "1" + p1553},
        {"subscribe no data type", 300, {pub_rule()}, {sub_rule({{S::Sub_DataType, ""}})}, "1!! [MQTT Subscribe] Data Type must be selected"},
        {"subscribe Int of 3", 300, {}, {sub_rule({{S::Sub_DataType, "INT"}, {S::Sub_Dimension, "3"}})}, "1!! [MQTT Subscribe] Dimension must be equal to 1 or 2 or 4 or 8"},
        {"subscribe Float of 2", 300, {}, {sub_rule({{S::Sub_Dimension, "2"}})}, "1!! [MQTT Subscribe] Dimension must be equal to 4 or 8"},
        {"subscribe String of 0", 300, {}, {sub_rule({{S::Sub_DataType, "String"}, {S::Sub_Dimension, ""}})}, "1!! [MQTT Subscribe] Dimension must be major of 0"},
        {"subscribe position 1440", 300, {}, {sub_rule({{S::Sub_Position, "1440"}})}, "1!! [MQTT Subscribe] Position must be beetween 0 and 1439"},
        {"subscribe value past the area", 300, {}, {sub_rule({{S::Sub_Position, "1437"}})}, "1!! [MQTT Subscribe] Too many bytes starting from the Position indicate"},
        {"template type json", 300, {}, {sub_rule({{S::Sub_TemplateType, "json"}})}, ""},
        {"template type in capitals", 300, {}, {sub_rule({{S::Sub_TemplateType, "RAW"}})}, "1!! [MQTT Subscribe] Template Type not Correct", S::Sub_TemplateType},
        {"template type with a blank", 300, {}, {sub_rule({{S::Sub_TemplateType, "json "}})}, "1!! [MQTT Subscribe] Template Type not Correct"},
        {"template type empty", 300, {}, {sub_rule({{S::Sub_TemplateType, ""}})}, "1!! [MQTT Subscribe] Template Type not Correct"},
        {"subscribe odd dollars", 300, {}, {sub_rule(), sub_rule({{S::Sub_Template, "$$$"}})}, "2!! [MQTT Subscribe] Template not Correct, Check the Keywords"},
        {"type 14 does not check subscribe rules", 14, {pub_rule()}, {sub_rule({{S::Sub_DataType, ""}})}, ""},
        {"type 11 needs a channel", 11, {pub_rule()}, {}, "1!! [MQTT Publish] Channel must be selected", P::Pub_Channel},
        {"type 11 with a channel", 11, {pub_rule({{P::Pub_Channel, "TAB001"}})}, {}, ""},
        {"other types need no channel", 4, {pub_rule()}, {}, ""},
    };
    for (const auto& c : cases) {
        // Each case gets new tables, so no rule is carried over from the case before.
        mst::Rules rules(c.type);
        for (std::size_t i = 0; i < c.pub.size(); ++i)
            put(rules.pub, static_cast<int>(i) + 1, c.pub[i]);
        for (std::size_t i = 0; i < c.sub.size(); ++i)
            put(rules.sub, static_cast<int>(i) + 1, c.sub[i]);
        // The sizes of the data areas are left at their defaults, which give the upper position of
        // 1439 named in the messages.
        const auto err = mst::Check(rules, c.type);
        if (c.message.empty()) {
            // The message is read only when an error exists, since an empty optional has none to
            // show.
            EXPECT_FALSE(err.has_value()) << c.what << ": " << (err ? err->message : "");
            continue;
        }
        // The lines below read the error, so a case that wrongly passes must stop the test here.
        ASSERT_TRUE(err.has_value()) << c.what;
        EXPECT_EQ(err->message, Row + c.message) << c.what;
        // The expected side comes from the message itself. The case "publish before subscribe" has
        // rows in both tables but a Publish message, so the flag must be false there.
        EXPECT_EQ(err->subscribe, !c.sub.empty() && c.message.find("Subscribe") != std::string::npos) << c.what;
        if (c.col) {
            EXPECT_EQ(err->col, c.col) << c.what;
        }
    }
}

// The upper position is the size of the area minus one. With a publish area of 100 bytes, position
// 100 is the first one refused and the message ends in 99.
TEST_F(MqttSetTopic, PositionBoundFollowsTheDataArea)
{
    mst::Rules rules(300);
    put(rules.pub, 1, pub_rule({{mst::Pub_Position, "100"}, {mst::Pub_Dimension, "1"}}));
    // The publish and subscribe areas have separate sizes. Only the publish one is reduced, so the
    // bound in the message can come from nowhere else.
    const auto err = mst::Check(rules, 300, 100, 1440);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text, 1556);
    // The bound is also handed back on its own as text, next to the number of the message it is
    // filled into.
    EXPECT_EQ(err->argument, "99");
    EXPECT_EQ(err->message, "Error row 1!! [MQTT Publish] Position must be beetween 0 and 99");
}

TEST_F(MqttSetTopic, LastRowOfAFullTableIsChecked)
{
    mst::Rules rules(300);
    // Every row needs a topic, because checking ends at the first empty one and would otherwise
    // never reach the last row.
    for (int r = 1; r <= mst::Topic_Rows; ++r)
        put(rules.pub, r, pub_rule());
    // This rule repeats the values already in the row except for the data type, which becomes
    // empty. Row 1024 is then the only faulty one, and a loop ending one row early would miss it.
    put(rules.pub, mst::Topic_Rows, pub_rule({{mst::Pub_DataType, ""}}));
    const auto err = mst::Check(rules, 300);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->row, 1024);
    EXPECT_EQ(err->message, "Error row 1024!! [MQTT Publish] Data Type must be selected");
}

// Keywords are enclosed in dollar signs, so an odd count means one is left open: "$VALUE$ $TIME"
// has three and fails. Only the count matters here, as "$$" passes with nothing between the signs.
TEST_F(MqttSetTopic, OddDollarTemplates)
{
    EXPECT_FALSE(mst::Error_In_Topic_Template(""));
    EXPECT_FALSE(mst::Error_In_Topic_Template("$VALUE$"));
    EXPECT_TRUE(mst::Error_In_Topic_Template("$"));
    EXPECT_TRUE(mst::Error_In_Topic_Template("$VALUE$ $TIME"));
    EXPECT_FALSE(mst::Error_In_Topic_Template("$$"));
}

// Writes the same rules for several product types and compares the text. The type decides which
// columns are stored, whether subscribe rules are stored and which version number closes the file.
TEST_F(MqttSetTopic, FileLayoutByProductType)
{
    mst::Rules rules(300);
    // The mnemonic holds characters that XML reserves, and the time has blanks around it. In the
    // file <, & and the quotes are escaped, > stays as it is, and the blanks are kept.
    put(rules.pub, 1, pub_rule({{mst::Pub_Mnemonic, "a <b> & \"c\""}, {mst::Pub_Time, " 500 "}}));
    // Type 300 does not store Swap. The cell is filled anyway to show that the type, not the
    // content, decides what is written.
    rules.pub.set_cell(1, mst::Pub_Swap, "Y");
    put(rules.sub, 1, sub_rule({{mst::Sub_Port, "502"}, {mst::Sub_EthType, "TCP"}}));
    rules.allow_cr_lf = true;

    const std::string pub300 =
        "    <row Topic=\"plant/t\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" Dimension=\"4\" Position=\"0\" "
        "IPAddress=\"\" FormatHex=\"\" InputTemplate=\"\" Template=\"$VALUE$\" OnChange=\"Y\" OnCMD=\"N\" "
        "OnTimer=\"N\" Time=\" 500 \" Mnemonic=\"a &lt;b> &amp; &quot;c&quot;\" />\n";
    // Subscribe rows have their own attribute order: Port and EthType follow the address, and
    // FormatHex comes after InputTemplate. Retained is written as an empty attribute because the
    // rule never set it.
    const std::string sub300 =
        "    <row Topic=\"plant/cmd\" Retained=\"\" QoS=\"1\" DataType=\"Float\" Dimension=\"4\" Position=\"10\" "
        "IPAddress=\"\" Port=\"502\" EthType=\"TCP\" InputTemplate=\"\" FormatHex=\"\" TemplateType=\"raw\" "
        "Template=\"$VALUE$\" Mnemonic=\"\" />\n";
    // An exact comparison, so indentation, the place of the version comment after the root element
    // and the final line break are all part of the format.
    EXPECT_EQ(mst::File_Text(rules, 300),
              "<MQTT_Set_Topic>\n  <MQTT_Publish>\n" + pub300 + "  </MQTT_Publish>\n  <MQTT_Subscribe>\n" + sub300 +
                  "  </MQTT_Subscribe>\n  <MQTT_Options>\n    <Option_Allow_CR_LF>Y</Option_Allow_CR_LF>\n"
                  "  </MQTT_Options>\n</MQTT_Set_Topic>\n<!--SW_VERSION = 1.000-->\n");

    // Type 7 carries a different version number, and like type 300 it leaves out Swap and Channel.
    const std::string text7 = mst::File_Text(rules, 7);
    EXPECT_NE(text7.find("<!--SW_VERSION = 1.001-->"), std::string::npos);
    EXPECT_EQ(text7.find("Swap"), std::string::npos);
    EXPECT_EQ(text7.find("Channel"), std::string::npos);

    const std::string text4 = mst::File_Text(rules, 4);
    // Type 4 stores both swap columns just before Mnemonic, in publish and subscribe rows alike.
    // Cells that were never set are still written, as empty attributes.
    EXPECT_NE(text4.find("Time=\" 500 \" Swap=\"Y\" Swap_Word=\"\" Mnemonic="), std::string::npos) << text4;
    EXPECT_NE(text4.find("Template=\"$VALUE$\" Swap=\"\" Swap_Word=\"\" Mnemonic=\"\" />"), std::string::npos) << text4;

    // The channel is set only now, so the type 11 text is the first one that could carry a value
    // for it.
    rules.pub.set_cell(1, mst::Pub_Channel, "All");
    const std::string text11 = mst::File_Text(rules, 11);
    EXPECT_NE(text11.find("Time=\" 500 \" Channel=\"All\" Mnemonic="), std::string::npos) << text11;
    EXPECT_EQ(text11.find("Swap"), std::string::npos);

    // The subscribe table still holds its rule, but type 14 writes the element empty.
    EXPECT_NE(mst::File_Text(rules, 14).find("<MQTT_Subscribe />"), std::string::npos);

    // A table without rules becomes a self-closing element, and the option is written as N, not
    // left out.
    mst::Rules empty(300);
    EXPECT_EQ(mst::File_Text(empty, 300),
              "<MQTT_Set_Topic>\n  <MQTT_Publish />\n  <MQTT_Subscribe />\n  <MQTT_Options>\n"
              "    <Option_Allow_CR_LF>N</Option_Allow_CR_LF>\n  </MQTT_Options>\n</MQTT_Set_Topic>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

TEST_F(MqttSetTopic, RulesAfterAnEmptyTopicAreNotSaved)
{
    mst::Rules rules(300);
    put(rules.pub, 1, pub_rule({{mst::Pub_Topic, "a"}}));
    put(rules.pub, 2, pub_rule({{mst::Pub_Topic, "b"}}));
    // Row 3 stays empty, so saving ends after b and the rule in row 4 is lost. Neighbouring rules
    // have to stay without gaps to be kept.
    put(rules.pub, 4, pub_rule({{mst::Pub_Topic, "d"}}));
    const std::string path = (dir_.path() / "MQTT_Set_Topic.xml").string();
    ASSERT_TRUE(mst::Save(rules, 300, path));
    mst::Rules back(300);
    // The shortened file is complete in itself, so reading it back does not count as partial.
    EXPECT_FALSE(mst::Load(back, path).partial);
    EXPECT_EQ(back.pub.cell(1, mst::Pub_Topic), "a");
    EXPECT_EQ(back.pub.cell(2, mst::Pub_Topic), "b");
    EXPECT_EQ(back.pub.used_rows(), 2);
    EXPECT_EQ(back.pub.cell(4, mst::Pub_Topic), "");
}

// Saves and loads a filled set of rules for six product types and expects the cells back
// unchanged, apart from the swap columns where the type does not store them.
TEST_F(MqttSetTopic, RoundTripKeepsLineBreaksAndEveryStoredCell)
{
    for (int type : {300, 4, 11, 17, 24, 7}) {
        mst::Rules rules(type);
        // An XML reader turns a raw line break inside an attribute into a blank, so the breaks in
        // this template survive only if the writer escapes them. The mnemonic adds a tab, both
        // kinds of quotes and a UTF-8 letter.
        put(rules.pub, 1, pub_rule({{mst::Pub_Template, "{\r\n  \"v\": $VALUE$,\r\n  \"t\": \"$TIME$\"\r\n}"},
                                    {mst::Pub_Mnemonic, "caf\xC3\xA9 <&>\t\"'"},
                                    {mst::Pub_IPAddress, "10.0.0.1"},
                                    {mst::Pub_InputTemplate, "in"},
                                    {mst::Pub_FormatHex, "Y"},
                                    {mst::Pub_OnTimer, "Y"},
                                    {mst::Pub_Time, "250"}}));
        // An attribute that is present but empty must come back empty. Here that covers Retained,
        // and also FormatHex, which would read as N if the attribute were missing.
        put(rules.pub, 2, pub_rule({{mst::Pub_Retained, ""}, {mst::Pub_Template, "line1\nline2\n"}}));
        put(rules.sub, 1, sub_rule({{mst::Sub_Template, "a\r\nb"}, {mst::Sub_Retained, "Y"}, {mst::Sub_Port, "1"},
                                    {mst::Sub_EthType, "UDP"}, {mst::Sub_TemplateType, "json"}}));
        // Only types that store these columns get values in them. For the others the reader's
        // fallback is expected below.
        if (mst::Has_Swap(type)) {
            rules.pub.set_cell(1, mst::Pub_Swap, "Y");
            rules.pub.set_cell(1, mst::Pub_Swap_Word, "N");
            rules.sub.set_cell(1, mst::Sub_Swap_Word, "Y");
        }
        if (mst::Has_Channel(type))
            rules.pub.set_cell(1, mst::Pub_Channel, "63");
        rules.allow_cr_lf = true;
        const std::string path = (dir_.path() / ("rt" + std::to_string(type) + ".xml")).string();
        ASSERT_TRUE(mst::Save(rules, type, path));

        mst::Rules back(type);
        // Row 9 lies beyond the saved rules, so nothing in the file can overwrite this text. It
        // disappears only if loading clears the table first.
        back.pub.set_cell(9, 1, "stale");
        const auto loaded = mst::Load(back, path);
        EXPECT_EQ(loaded.warning, "") << type;
        EXPECT_TRUE(back.allow_cr_lf);
        // Row 3 is the first one after the rules and must stay wholly empty, so the N fallback is
        // expected in rows 1 and 2 only.
        for (int r = 1; r <= 3; ++r) {
            auto expected = rules.pub.row_texts(r);
            if (!mst::Has_Swap(type)) {  // never stored: always "N"
                if (r <= 2) {
                    // row_texts counts from 0 and starts with column 1, hence the minus one.
                    expected[mst::Pub_Swap - 1] = "N";
                    expected[mst::Pub_Swap_Word - 1] = "N";
                }
            }
            EXPECT_EQ(back.pub.row_texts(r), expected) << "type " << type << " publish row " << r;
        }
        auto sub_expected = rules.sub.row_texts(1);
        // Swap columns follow the same rule for subscribe, where a single row was saved and no row
        // test is needed.
        if (!mst::Has_Swap(type)) {
            sub_expected[mst::Sub_Swap - 1] = "N";
            sub_expected[mst::Sub_Swap_Word - 1] = "N";
        }
        EXPECT_EQ(back.sub.row_texts(1), sub_expected) << type;
        EXPECT_EQ(back.pub.cell(9, 1), "") << "loading starts from cleared rows";
    }
}

TEST_F(MqttSetTopic, ReadingFallbacksAndFindings)
{
    const std::string path = (dir_.path() / "MQTT_Set_Topic.xml").string();
    // A file as someone might write it by hand, with a declaration, a comment and few attributes.
    // Topic, Retained, QoS and Mnemonic are present in each row, so nothing is reported, and the
    // other columns show what a missing attribute turns into.
    dir_.write("MQTT_Set_Topic.xml",
               "<?xml version=\"1.0\"?>\n<!-- edited -->\n<MQTT_Set_Topic>\n"
               "<MQTT_Publish><row Topic=\"a\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\" Swap=\"Y\" Channel=\"5\"/></MQTT_Publish>\n"
               "<MQTT_Subscribe><row Topic=\"b\" Retained=\"N\" QoS=\"2\" Mnemonic=\"m\" TemplateType=\"RAW\"/>"
               "<row Topic=\"c\" Retained=\"N\" QoS=\"2\" Mnemonic=\"m\"/></MQTT_Subscribe>\n"
               "<MQTT_Options><Option_Allow_CR_LF>y</Option_Allow_CR_LF></MQTT_Options></MQTT_Set_Topic>");
    mst::Rules rules(300);
    const auto loaded = mst::Load(rules, path);
    EXPECT_EQ(loaded.warning, "");
    EXPECT_FALSE(loaded.partial);
    // Missing flags read as N.
    EXPECT_EQ(rules.pub.cell(1, mst::Pub_OnChange), "N");
    EXPECT_EQ(rules.pub.cell(1, mst::Pub_OnCMD), "N");
    EXPECT_EQ(rules.pub.cell(1, mst::Pub_OnTimer), "N");
    EXPECT_EQ(rules.pub.cell(1, mst::Pub_FormatHex), "N");
    // A missing data type has no fallback. The cell stays empty, and Check will then ask for a
    // selection.
    EXPECT_EQ(rules.pub.cell(1, mst::Pub_DataType), "");
    EXPECT_EQ(rules.pub.cell(1, mst::Pub_Swap), "N") << "not stored for this product type";
    EXPECT_EQ(rules.pub.cell(1, mst::Pub_Channel), "") << "not stored for this product type";
    // A stored value is taken over as it is, even one that Check refuses. Only a missing
    // attribute, as in the next row, becomes raw.
    EXPECT_EQ(rules.sub.cell(1, mst::Sub_TemplateType), "RAW");
    EXPECT_EQ(rules.sub.cell(2, mst::Sub_TemplateType), "raw");
    EXPECT_EQ(rules.sub.cell(2, mst::Sub_FormatHex), "N");
    EXPECT_EQ(rules.sub.cell(2, mst::Sub_Swap_Word), "N");
    EXPECT_FALSE(rules.allow_cr_lf) << "only \"Y\" ticks the option";

    // The same file is read again for other product types. Swap and Channel, ignored for 300, are
    // now picked up by the types that store them.
    mst::Rules swap(4);
    ASSERT_FALSE(mst::Load(swap, path).partial);
    EXPECT_EQ(swap.pub.cell(1, mst::Pub_Swap), "Y") << "read back where it is written";
    EXPECT_EQ(swap.pub.cell(1, mst::Pub_Swap_Word), "N") << "missing: N";
    mst::Rules channel(11);
    ASSERT_FALSE(mst::Load(channel, path).partial);
    EXPECT_EQ(channel.pub.cell(1, mst::Pub_Channel), "5");

    struct Case {
        const char* what;
        const char* xml;
        const char* finding;  // a part of the warning
    };
    const Case cases[] = {
        {"broken XML", "<MQTT_Set_Topic><MQTT_Publish>", "could not be read"},
        {"no publish element", "<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>", "No element MQTT_Publish"},
        {"no subscribe element", "<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>", "No element MQTT_Subscribe"},
        {"a row without QoS",
         "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"N\" Mnemonic=\"\"/></MQTT_Publish>"
         "<MQTT_Subscribe/></MQTT_Set_Topic>",
         "row 1: QoS"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file and loads it into new tables.
        dir_.write("MQTT_Set_Topic.xml", c.xml);
        mst::Rules r(300);
        const auto res = mst::Load(r, path);
        // The flag and the warning go together: anything that could not be read in full sets both,
        // whether the XML is broken, an element is absent or a row lacks a required attribute.
        EXPECT_TRUE(res.partial) << c.what;
        EXPECT_NE(res.warning.find(c.finding), std::string::npos) << c.what << ": " << res.warning;
    }

    // More rows than the table holds: the first 1024 load, the others are counted.
    std::string big = "<MQTT_Set_Topic><MQTT_Publish>";
    // 1030 rows against a table of 1024 leave 6 over, the count expected in the warning. The
    // topics are numbered to show that the rows kept are the first ones, in file order.
    for (int i = 1; i <= 1030; ++i)
        big += "<row Topic=\"t" + std::to_string(i) + "\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\"/>";
    big += "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>";
    dir_.write("MQTT_Set_Topic.xml", big);
    mst::Rules r(300);
    const auto res = mst::Load(r, path);
    EXPECT_TRUE(res.partial);
    EXPECT_NE(res.warning.find("6 row(s) beyond the last row"), std::string::npos) << res.warning;
    EXPECT_EQ(r.pub.cell(1024, mst::Pub_Topic), "t1024");
}

// A missing file is a normal start and not a fault, so there is no warning. The tables and the
// option are still reset, so earlier content does not pass for loaded data.
TEST_F(MqttSetTopic, NoFileGivesEmptyTables)
{
    mst::Rules rules(300);
    rules.pub.set_cell(1, 1, "x");
    rules.allow_cr_lf = true;
    const auto res = mst::Load(rules, (dir_.path() / "none.xml").string());
    EXPECT_EQ(res.warning, "");
    EXPECT_FALSE(res.partial);
    EXPECT_EQ(rules.pub.used_rows(), 0);
    EXPECT_FALSE(rules.allow_cr_lf);
}

// Collects topics for the two lists: Read goes to publish, Write to subscribe and ReadWrite to
// both.
TEST_F(MqttSetTopic, TopicListsFromTheBrokerFile)
{
    const std::string path = (dir_.path() / "MQTTBroker.xml").string();
    // The anonymous user counts although its Enable is FALSE, while the named user v is skipped
    // for the same value. User x is skipped because " TRUE" is not trimmed. Case does not matter,
    // as "true" and "readwrite" show. Topics that are switched off, denied or without an access
    // type go to neither list.
    dir_.write("MQTTBroker.xml",
               "<MQTT_Users_Topics>\n<!--SW_VERSION = 1.000-->\n<MQTT_Users>\n"
               "<MQTT_User Enable=\"FALSE\" UserName=\"\" Password=\"\" Mnemonic=\"\"><MQTT_Topics>\n"
               "  <MQTT_Topic Enable=\"TRUE\" Topic=\"anon/r\" AccessType=\"Read\" Mnemonic=\"\"/>\n"
               "  <MQTT_Topic Enable=\"true\" Topic=\"anon/rw\" AccessType=\"readwrite\" Mnemonic=\"\"/>\n"
               "</MQTT_Topics></MQTT_User>\n"
               "<MQTT_User Enable=\"TRUE\" UserName=\"u\" Password=\"p\" Mnemonic=\"\"><MQTT_Topics>\n"
               "  <MQTT_Topic Enable=\"TRUE\" Topic=\"u/w\" AccessType=\"Write\" Mnemonic=\"\"/>\n"
               "  <MQTT_Topic Enable=\"TRUE\" Topic=\"u/deny\" AccessType=\"Deny\" Mnemonic=\"\"/>\n"
               "  <MQTT_Topic Enable=\"FALSE\" Topic=\"u/off\" AccessType=\"ReadWrite\" Mnemonic=\"\"/>\n"
               "  <MQTT_Topic Enable=\"TRUE\" Topic=\"u/none\" AccessType=\"\" Mnemonic=\"\"/>\n"
               "  <MQTT_Topic Enable=\"TRUE\" Topic=\"anon/r\" AccessType=\"Read\" Mnemonic=\"\"/>\n"
               "</MQTT_Topics></MQTT_User>\n"
               "<MQTT_User Enable=\"FALSE\" UserName=\"v\" Password=\"p\" Mnemonic=\"\"><MQTT_Topics>\n"
               "  <MQTT_Topic Enable=\"TRUE\" Topic=\"v/rw\" AccessType=\"ReadWrite\" Mnemonic=\"\"/>\n"
               "</MQTT_Topics></MQTT_User>\n"
               "<MQTT_User Enable=\" TRUE\" UserName=\"x\" Password=\"p\" Mnemonic=\"\"><MQTT_Topics>\n"
               "  <MQTT_Topic Enable=\"TRUE\" Topic=\"x/rw\" AccessType=\"ReadWrite\" Mnemonic=\"\"/>\n"
               "</MQTT_Topics></MQTT_User>\n"
               "</MQTT_Users></MQTT_Users_Topics>\n");
    const auto topics = mst::Read_Broker_Topics(path);
    EXPECT_EQ(topics.warning, "");
    // anon/r appears twice because two users have it. Duplicates are kept, in file order.
    EXPECT_EQ(topics.pub, (std::vector<std::string>{"anon/r", "anon/rw", "anon/r"}));
    EXPECT_EQ(topics.sub, (std::vector<std::string>{"anon/rw", "u/w"}));

    // As with the rules file, a missing broker file simply gives empty lists.
    EXPECT_TRUE(mst::Read_Broker_Topics((dir_.path() / "none.xml").string()).pub.empty());
    // This is well-formed XML with the wrong root, so the warning names the element that was not
    // found. The unclosed file further down is reported as unreadable instead.
    dir_.write("MQTTBroker.xml", "<Other/>");
    const auto wrong = mst::Read_Broker_Topics(path);
    EXPECT_TRUE(wrong.pub.empty());
    EXPECT_NE(wrong.warning.find("MQTT_Users"), std::string::npos);
    dir_.write("MQTTBroker.xml", "<MQTT_Users_Topics><MQTT_Users>");
    EXPECT_NE(mst::Read_Broker_Topics(path).warning.find("could not be read"), std::string::npos);
}

TEST_F(MqttSetTopic, ColumnsShownAndHidden)
{
    // Collects the indexes of the visible columns, counted from 0, so one comparison covers both
    // the shown and the hidden ones.
    auto shown = [](const tx::ui::GridDescription& d) {
        std::vector<int> out;
        for (int c = 0; c < static_cast<int>(d.columns.size()); ++c)
            if (!d.columns[static_cast<std::size_t>(c)].hidden)
                out.push_back(c);
        return out;
    };
    const auto pub = mst::Pub_Description(300);
    // Later lines index into the columns, so a wrong count ends the test here.
    ASSERT_EQ(pub.columns.size(), 19u);
    EXPECT_EQ(shown(pub), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 18}));
    // Type 11 differs from type 300 by one extra visible column, number 15.
    EXPECT_EQ(shown(mst::Pub_Description(11)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 18}));
    const auto sub = mst::Sub_Description(300);
    ASSERT_EQ(sub.columns.size(), 17u);
    EXPECT_EQ(shown(sub), (std::vector<int>{0, 1, 3, 4, 5, 6, 12, 13, 16}));
    EXPECT_EQ(pub.rows, 1024);
    EXPECT_EQ(sub.rows, 1024);
    // 64 + 1 + 256 = 321 entries. The first 65 fill indexes 0 to 64, so TAB001 sits at 65 and
    // TAB256 at 320, the last one.
    EXPECT_EQ(pub.columns[mst::Pub_Channel].items.size(), 64u + 1u + 256u);
    EXPECT_EQ(pub.columns[mst::Pub_Channel].items[65], "TAB001");
    EXPECT_EQ(pub.columns[mst::Pub_Channel].items.back(), "TAB256");
    // Type 1 opens the editor only while the second argument is false. When it is true, type 300
    // still opens it and types 1 and 11 do not.
    EXPECT_TRUE(mst::Template_Editor_Opens(1, false));
    EXPECT_FALSE(mst::Template_Editor_Opens(1, true));
    EXPECT_FALSE(mst::Template_Editor_Opens(11, true));
    EXPECT_TRUE(mst::Template_Editor_Opens(300, true));
}
