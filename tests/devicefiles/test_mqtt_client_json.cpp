// mqttClientConverter.json from hand-made projects, byte for byte, and how the
// writer fails.
#include "devicefiles/MqttClientFile.h"

#include "ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tx::devicefiles;
using dftest::Project;

// Connection settings that are the same in each expected file here, whatever the rules are. They
// are kept apart from the rules so that a change to them is made in one place.
const std::string Settings =
    "\"client_settings\":{\"broker_address\":\"\",\"client_id\":\"\",\"username\":\"\",\"password\":\"\","
    "\"keepalive_seconds\":30,\"clean_session\":false,"
    "\"will\":{\"topic_name\":\"test\",\"payload\":\"test payload\",\"retained\":false,\"qos\":0},"
    "\"tls\":{\"server_certificate\":\"\",\"client_certificate\":\"\",\"client_key\":\"\","
    "\"client_key_password\":\"\"}}";

// Both arguments are comma-separated JSON objects without the brackets, and empty text gives an
// empty array. The file holds one client and ends in CR LF, which counts in the byte comparison.
std::string file(const std::string& pub, const std::string& sub)
{
    return "{\"clients\":[{" + Settings + ",\"publish_rules\":[" + pub + "],\"subscribe_rules\":[" + sub +
           "]}]}\r\n";
}

// Rows are inserted as raw XML. The options element and the trailing comment have no effect on the
// expected output; they check that the reader passes over them.
std::string rules_file(const std::string& pub_rows, const std::string& sub_rows)
{
    return "<MQTT_Set_Topic>\n  <MQTT_Publish>" + pub_rows + "</MQTT_Publish>\n  <MQTT_Subscribe>" + sub_rows +
           "</MQTT_Subscribe>\n  <MQTT_Options><Option_Allow_CR_LF>N</Option_Allow_CR_LF></MQTT_Options>\n"
           "</MQTT_Set_Topic>\n<!--SW_VERSION = 1.000-->\n";
}

// Returns the whole outcome because the tests tell two failures apart: ReadFailed for a file that
// cannot be read as rules, and Failed with a message for a bad number.
WriterOutcome write(const Project& p)
{
    return Create_MQTT_Client_Json(p.context(0));
}

} // namespace

// A missing rule file counts as no rules, not as a failed read.
TEST(MqttClientJson, NoRuleFileGivesTheFixedSettingsAndEmptyRules)
{
    Project project;
    EXPECT_EQ(write(project).kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(project.bin("mqttClientConverter.json"), file("", ""));
}

TEST(MqttClientJson, PublishOnTimerAndOnChange)
{
    Project project;
    // The three rows cover the timer: Y with 500 gives 500, N with 700 gives 0, and Y without a
    // Time also gives 0. The last row relies on the defaults, size 4, position 0 and template
    // $VALUE$, and shows that " 2 " is trimmed to 2. The line break in the second template is
    // written as character references, because an XML reader turns a literal one inside an
    // attribute into blanks.
    project.write("MQTT_Set_Topic.xml",
                  rules_file("<row Topic=\"plant/temp\" Retained=\"Y\" QoS=\"1\" DataType=\"Float\" Dimension=\"4\" "
                             "Position=\"12\" IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" "
                             "Template=\"{&quot;t&quot;:$VALUE$}\" OnChange=\"N\" OnCMD=\"y\" OnTimer=\"Y\" "
                             "Time=\"500\" Mnemonic=\"\"/>"
                             "<row Topic=\"a/b\" Retained=\"n\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" "
                             "Position=\"0\" Template=\"line1&#13;&#10;$VALUE$\" OnChange=\"Y\" OnCMD=\"N\" "
                             "OnTimer=\"N\" Time=\"700\" Mnemonic=\"\"/>"
                             "<row Topic=\"caf\xC3\xA9\" Retained=\"N\" QoS=\" 2 \" Mnemonic=\"\" OnTimer=\"Y\"/>",
                             ""));
    ASSERT_EQ(write(project).kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(project.bin("mqttClientConverter.json"),
              file("{\"topic\":\"plant\\/temp\",\"retained\":true,\"qos\":1,\"data_type\":2,\"size\":4,"
                   "\"position\":12,\"template_string\":\"{\\\"t\\\":$VALUE$}\",\"send_on_change\":false,"
                   "\"send_on_command\":true,\"send_on_timer\":500},"
                   "{\"topic\":\"a\\/b\",\"retained\":false,\"qos\":0,\"data_type\":0,\"size\":2,\"position\":0,"
                   "\"template_string\":\"line1\\r\\n$VALUE$\",\"send_on_change\":true,\"send_on_command\":false,"
                   "\"send_on_timer\":0},"
                   "{\"topic\":\"caf\\u00E9\",\"retained\":false,\"qos\":2,\"data_type\":0,\"size\":4,"
                   "\"position\":0,\"template_string\":\"$VALUE$\",\"send_on_change\":false,"
                   "\"send_on_command\":false,\"send_on_timer\":0}",
                   ""));
}

// Rules are taken from the child elements in file order, whatever their name, so <other> counts
// while the XML comment is skipped. Retained is accepted but not written for a subscription.
// Without a Dimension the size is 4, and without a TemplateType the type is raw.
TEST(MqttClientJson, SubscribeDefaultsAndFileOrder)
{
    Project project;
    project.write("MQTT_Set_Topic.xml",
                  rules_file("",
                             "<row Topic=\"s/1\" Retained=\"N\" QoS=\"2\" DataType=\"String\" Position=\"8\" "
                             "Template=\"$VALUE$\" Mnemonic=\"\"/>"
                             "<!-- a comment is no rule -->"
                             "<other Topic=\"s/2\" QoS=\"0\" DataType=\"base64\" Dimension=\"16\" Position=\"100\" "
                             "TemplateType=\"json\" Template=\"{&quot;v&quot;:&quot;$VALUE$&quot;}\"/>"));
    ASSERT_EQ(write(project).kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(project.bin("mqttClientConverter.json"),
              file("",
                   "{\"topic\":\"s\\/1\",\"qos\":2,\"data_type\":3,\"size\":4,\"position\":8,"
                   "\"template_string\":\"$VALUE$\",\"template_type\":\"raw\"},"
                   "{\"topic\":\"s\\/2\",\"qos\":0,\"data_type\":6,\"size\":16,\"position\":100,"
                   "\"template_string\":\"{\\\"v\\\":\\\"$VALUE$\\\"}\",\"template_type\":\"json\"}"));
}

TEST(MqttClientJson, DataTypeCodes)
{
    // Case is ignored, blanks are not: " Float" gives 0 instead of 2. Unknown and empty names also
    // fall back to 0, the code of Int, so a misspelt type raises no error.
    const std::pair<const char*, const char*> cases[] = {
        {"Int", "0"},  {"SInt", "1"},   {"Float", "2"}, {"String", "3"}, {"Binary", "4"}, {"hex", "5"},
        {"Base64", "6"}, {"BASE64", "6"}, {"", "0"},    {"Bits", "0"},   {" Float", "0"},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(Data_Type_Code(name), code) << name;

    // Every code reaches the file.
    Project project;
    std::string rows;
    // The names are in the order of their codes, so the digits collected from the file must read
    // 0123456.
    for (const char* t : {"Int", "SInt", "Float", "String", "Binary", "Hex", "Base64"})
        rows += std::string("<row Topic=\"t\" Retained=\"N\" QoS=\"0\" DataType=\"") + t + "\" Mnemonic=\"\"/>";
    project.write("MQTT_Set_Topic.xml", rules_file(rows, ""));
    ASSERT_EQ(write(project).kind, WriterOutcome::Kind::Written);
    const std::string text = project.bin("mqttClientConverter.json");
    std::string codes;
    // The search text is 12 characters long, so at + 12 is the character right after the colon.
    // One character is enough as long as the codes have a single digit.
    for (std::size_t at = text.find("\"data_type\":"); at != std::string::npos; at = text.find("\"data_type\":", at + 1))
        codes += text[at + 12];
    EXPECT_EQ(codes, "0123456");
}

TEST(MqttClientJson, RuleFileThatCannotBeReadWritesNothing)
{
    struct Case {
        const char* what;
        std::string xml;
    };
    // A publish row needs Topic, Retained and QoS, a subscribe row just Topic and QoS. Both list
    // elements must be present even when one has no rows; leaving one out is a read failure,
    // unlike leaving out the whole file.
    const Case cases[] = {
        {"publish row without QoS", rules_file("<row Topic=\"a\" Retained=\"N\" Mnemonic=\"\"/>", "")},
        {"publish row without Retained", rules_file("<row Topic=\"a\" QoS=\"0\" Mnemonic=\"\"/>", "")},
        {"publish row without Topic", rules_file("<row Retained=\"N\" QoS=\"0\"/>", "")},
        {"subscribe row without QoS", rules_file("", "<row Topic=\"a\" Retained=\"N\"/>")},
        {"subscribe row without Topic", rules_file("", "<row QoS=\"0\"/>")},
        {"no MQTT_Subscribe", "<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>"},
        {"no MQTT_Publish", "<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>"},
        {"broken XML", "<MQTT_Set_Topic><MQTT_Publish>"},
    };
    for (const auto& c : cases) {
        Project project;
        project.write("MQTT_Set_Topic.xml", c.xml);
        // Planted so that the test can tell an untouched output from one that was emptied or
        // rewritten.
        project.write("bin/mqttClientConverter.json", "older");
        EXPECT_EQ(write(project).kind, WriterOutcome::Kind::ReadFailed) << c.what;
        EXPECT_EQ(project.bin("mqttClientConverter.json"), "older") << c.what;
    }
}

// An optional number may be absent, and then its default applies, but once present it must be a
// whole number: "4.0", "+3", "5s" and empty text are all refused.
TEST(MqttClientJson, NumbersMustBeWholeNumbers)
{
    struct Case {
        const char* what;
        std::string xml;
        const char* field;
    };
    // Rows are counted from 1 within their own list. The second case has a good row in front to
    // show that the message names row 2. The quotes are part of the searched text, so the field
    // must be quoted exactly like this.
    const Case cases[] = {
        {"empty QoS", rules_file("<row Topic=\"a\" Retained=\"N\" QoS=\"\" Mnemonic=\"\"/>", ""),
         "\"QoS of MQTT_Publish row 1\""},
        {"time with a unit",
         rules_file("<row Topic=\"a\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\"/>"
                    "<row Topic=\"b\" Retained=\"N\" QoS=\"0\" OnTimer=\"Y\" Time=\"5s\" Mnemonic=\"\"/>",
                    ""),
         "\"Time of MQTT_Publish row 2\""},
        {"dimension as a decimal",
         rules_file("", "<row Topic=\"a\" QoS=\"0\" Dimension=\"4.0\"/>"), "\"Dimension of MQTT_Subscribe row 1\""},
        {"position with a plus", rules_file("", "<row Topic=\"a\" QoS=\"0\" Position=\"+3\"/>"),
         "\"Position of MQTT_Subscribe row 1\""},
    };
    for (const auto& c : cases) {
        Project project;
        project.write("MQTT_Set_Topic.xml", c.xml);
        const WriterOutcome o = write(project);
        EXPECT_EQ(o.kind, WriterOutcome::Kind::Failed) << c.what;
        EXPECT_NE(o.message.find("MQTT_Set_Topic.xml"), std::string::npos) << o.message;
        EXPECT_NE(o.message.find(c.field), std::string::npos) << c.what << ": " << o.message;
        EXPECT_FALSE(project.has_bin("mqttClientConverter.json")) << c.what;
    }
}

// Three runs on the same project, where only the rule file changes: a missing attribute ends in
// the box, a bad number in the message, and a good file in success. The last run also shows that
// the failures leave nothing behind that blocks a later compile.
TEST(MqttClientJson, ThroughTheCompileStep)
{
    for (int type : {0, 7, 9, 23}) {
        Project project;
        dftest::RecordingReporter reporter;
        auto ctx = project.context(type);
        ctx.reporter = &reporter;
        // The neighbouring steps are replaced so that they cannot fail; the outcome then depends
        // on the client writer alone. This one reports success without creating a file.
        ctx.writers.mqtt_broker = [](const ComposeContext&) { return WriterOutcome::written(); };
        ASSERT_TRUE(static_cast<bool>(ctx.writers.mqtt_client)) << "the build has this writer";
        // Returns four zero bytes and leaves the bank structure as it is, which is enough for the
        // step to go on.
        ctx.writers.bacnet_objects = [](const ComposeContext&, TBank1&, std::vector<std::uint8_t>& b) {
            b.assign(4, 0);
            return WriterOutcome::written();
        };

        project.write("MQTT_Set_Topic.xml", rules_file("", "<row Topic=\"a\" Retained=\"N\" Mnemonic=\"\"/>"));
        auto failed = Compose_Device_Files(ctx);
        EXPECT_FALSE(failed.ok) << type;
        EXPECT_EQ(reporter.boxes, (std::vector<std::string>{"Error in MQTT Client JSon"})) << type;
        EXPECT_FALSE(project.has_bin("mqttClientConverter.json"));
        EXPECT_FALSE(project.has_bin("bank1.bin"));

        // The reporter collects boxes over all runs, so without this the box of the first failure
        // would break the check for none below.
        reporter.boxes.clear();
        project.write("MQTT_Set_Topic.xml", rules_file("", "<row Topic=\"a\" QoS=\"x\"/>"));
        auto bad_number = Compose_Device_Files(ctx);
        EXPECT_FALSE(bad_number.ok);
        EXPECT_TRUE(reporter.boxes.empty());
        EXPECT_NE(bad_number.message.find("QoS of MQTT_Subscribe row 1"), std::string::npos) << bad_number.message;

        // Retained is missing here and the compile succeeds, which confirms that a subscription
        // does not require it.
        project.write("MQTT_Set_Topic.xml", rules_file("", "<row Topic=\"a\" QoS=\"1\"/>"));
        auto ok = Compose_Device_Files(ctx);
        EXPECT_TRUE(ok.ok) << type << ": " << ok.message;
        // Has to be an ASSERT: the next line reads index 2, which would be out of bounds in a
        // shorter list.
        ASSERT_GE(ok.written.size(), 3u);
        EXPECT_EQ(ok.written[2], "mqttClientConverter.json");
        EXPECT_EQ(project.bin("mqttClientConverter.json"),
                  file("", "{\"topic\":\"a\",\"qos\":1,\"data_type\":0,\"size\":4,\"position\":0,"
                           "\"template_string\":\"$VALUE$\",\"template_type\":\"raw\"}"));
    }
}
