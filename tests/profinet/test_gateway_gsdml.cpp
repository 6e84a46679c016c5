// The gateway's own GSDML file and its file name.
#include "profinet/UGatewayGsdml.h"
#include "profinet/UPROFINET_GSDML_Decode.h"

#include "platform/AtomicSave.h"
#include "support/TempDir.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <fstream>

using namespace tx::profinet;
namespace fs = std::filesystem;

namespace {

// A file that cannot be read records a failure with its name and gives an empty string, so the
// calling test goes on and its own comparison fails too.
std::string fixture(const std::string& name)
{
    auto text = tx::read_file(fs::path(TX_TESTDATA_DIR) / "gsdml_gateway" / name);
    EXPECT_TRUE(text) << name;
    return text ? *text : std::string();
}

// The body goes in as it stands, without escaping, so callers can pass whole elements.
std::string pargen(const std::string& body) { return "<Par_Gen>" + body + "</Par_Gen>"; }

// Replaces every occurrence of `from` by `to`.
std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty: it would match at every
    // position and the loop would not end.
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

} // namespace

TEST(GatewayGsdmlName, FixedUserAndDateParts)
{
    // The date part brings its own dash and the extension, and pads month and day to two digits:
    // 2026, 1, 9 gives -20260109.xml.
    const std::string date = Date_File_Name_Part(2026, 1, 9);
    EXPECT_EQ(date, "-20260109.xml");
    const std::string fixed = Gateway_Texts_For(300).fixed_name;
    EXPECT_EQ(fixed, "GSDML-V2.31-Tarvex-GWK9H98");
    // An empty or all-blank user part is valid and adds nothing to the name. Other valid parts are
    // joined by one underscore, which is not doubled when the user typed it: abc and _abc give the
    // same name. A blank before other text, path separators, quotes and bytes outside ASCII are
    // refused.
    struct Row {
        const char* user;
        bool valid;
        // Null in the invalid rows, which are not composed.
        const char* name;
    } rows[] = {
        {"", true, "GSDML-V2.31-Tarvex-GWK9H98-20260109.xml"},
        {"   ", true, "GSDML-V2.31-Tarvex-GWK9H98-20260109.xml"},
        {"abc", true, "GSDML-V2.31-Tarvex-GWK9H98_abc-20260109.xml"},
        {"_abc", true, "GSDML-V2.31-Tarvex-GWK9H98_abc-20260109.xml"},
        {"plant-2.v1", true, "GSDML-V2.31-Tarvex-GWK9H98_plant-2.v1-20260109.xml"},
        {" abc", false, nullptr},
        {"a/b", false, nullptr},
        {"..\\x", false, nullptr},
        {"a\"b", false, nullptr},
        {"\xC3\xA9", false, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.user);
        EXPECT_EQ(Is_Valid_User_Part(r.user), r.valid);
        // Only valid rows are composed, because a null name cannot be compared as text.
        if (r.valid) {
            EXPECT_EQ(Compose_Name_File_XML(fixed, r.user, date), r.name);
        }
    }
    EXPECT_EQ(std::string(Gateway_Texts_For(122).fixed_name), "GSDML-V2.31-Tarvex-GWK9G51");
    EXPECT_EQ(std::string(Gateway_Texts_For(222).fixed_name), "GSDML-V2.31-Tarvex-GWK9G50");
    // These types share one name. The type is added to the message because no trace tells the loop
    // passes apart.
    for (int type : {0, 7, 23, 103, 231})
        EXPECT_EQ(std::string(Gateway_Texts_For(type).fixed_name), "GSDML-V2.31-Tarvex-GWK9C23") << type;
}

TEST(GatewayGsdmlSettings, ReadFromTheProject)
{
    txtest::TempDir dir;
    struct Row {
        const char* name;
        std::string file;  // empty: no ParGen.xml
        bool ok;
        // The project counts from the opposite side to the GSDML: PROFINET_NB_IN 100 becomes an
        // output length of 100, and PROFINET_NB_OUT 20 an input length of 20. Lengths from 0 to
        // 1438 are accepted, and a missing or unreadable number gives 1438.
        int in, out;
        // Blanks around a station name are kept, but a name of blanks alone falls back to SERIAL.
        // Null in the failing rows, where it is not compared.
        const char* station;
    } rows[] = {
        {"no file", "", true, 1438, 1438, "SERIAL"},
        {"crossed over", pargen("<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>20</PROFINET_NB_OUT>"
                                "<PROFINET_NAME_STA> plc-1 </PROFINET_NAME_STA>"),
         true, 20, 100, " plc-1 "},
        {"a word for a number", pargen("<PROFINET_NB_IN>many</PROFINET_NB_IN>"), true, 1438, 1438, "SERIAL"},
        {"blank station", pargen("<PROFINET_NAME_STA>   </PROFINET_NAME_STA>"), true, 1438, 1438, "SERIAL"},
        {"empty station", pargen("<PROFINET_NAME_STA/>"), true, 1438, 1438, "SERIAL"},
        {"edge values", pargen("<PROFINET_NB_IN>0</PROFINET_NB_IN><PROFINET_NB_OUT>1438</PROFINET_NB_OUT>"), true,
         1438, 0, "SERIAL"},
        {"too long", pargen("<PROFINET_NB_IN>1439</PROFINET_NB_IN>"), false, 0, 0, nullptr},
        {"negative", pargen("<PROFINET_NB_OUT>-1</PROFINET_NB_OUT>"), false, 0, 0, nullptr},
        {"broken", "<Par_Gen><PROFINET_NB_IN>", false, 0, 0, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path file = dir / "ParGen.xml";
        // The rows share one folder, so the file of the row before has to go first. Removing a
        // file that does not exist is no error.
        fs::remove(file);
        if (!r.file.empty())
            dir.write("ParGen.xml", r.file);
        // A fresh object for each row, so that no value of an earlier row can pass for one just
        // read.
        PROFINET_Slave_Settings s;
        const tx::Status st = Read_PROFINET_Slave_Settings(file, s);
        EXPECT_EQ(bool(st), r.ok) << st.message;
        // After a failure only the message is checked, which has to name the project file; the
        // settings are not looked at.
        if (!r.ok) {
            EXPECT_NE(st.message.find("ParGen.xml"), std::string::npos) << st.message;
            continue;
        }
        EXPECT_EQ(s.GSDML_Input_Len, r.in);
        EXPECT_EQ(s.GSDML_Output_Len, r.out);
        EXPECT_EQ(s.GSDML_Station_Name, r.station);
    }
}

TEST(GatewayGsdmlFile, ByteForByteForTheProgrammableUnit)
{
    PROFINET_Slave_Settings s;
    s.GSDML_Input_Len = 20;
    s.GSDML_Output_Len = 100;
    // A quote, an ampersand and angle brackets make the comparison cover the escaping of attribute
    // values as well.
    s.GSDML_Station_Name = "plc\"1&<2>";
    EXPECT_EQ(Compose_Gateway_Gsdml(300, s, "0x01AB"), fixture("GSDML-gateway-300.xml"));
}

TEST(GatewayGsdmlFile, OtherTypesChangeOnlyTheirValues)
{
    // The settings have to equal those of the fixture test, because the expected text is derived
    // from the same fixture.
    PROFINET_Slave_Settings s;
    s.GSDML_Input_Len = 20;
    s.GSDML_Output_Len = 100;
    s.GSDML_Station_Name = "plc\"1&<2>";
    const std::string base = fixture("GSDML-gateway-300.xml");
    // The pairs run one after the other over the whole text, and no replacement contains the
    // searched text of another pair. The last two differ only by a blank before the closing quote;
    // the quotes keep them to whole attribute values, which become different texts.
    const std::pair<const char*, const char*> broker[] = {
        {"0x0577", "0x0263"},
        {"GWK9H98", "GWK9C23"},
        {"\"SandBox\"", "\"MQTTBrokerDevice\""},
        {"Description of FAP for Programmable unit with PROFINET Slave Interface", "Description of FAP for MQTT Broker"},
        {"FAP for Programmable unit with PROFINET Slave Interface", "FAP for MQTT Broker"},
        {"Description of module of a Programmable unit with PROFINET Slave Interface",
         "Description of module of a MQTT Broker"},
        {"Module of a Programmable unit with PROFINET Slave Interface", "Module of a MQTT Broker"},
        {"Description of Programmable unit with PROFINET Slave Interface", "Description of MQTT Broker"},
        {"Digital input bit Programmable unit with PROFINET Slave Interface", "Digital input bit MQTT Broker"},
        {"Digital input Programmable unit with PROFINET Slave Interface", "Digital input MQTT Broker"},
        {"device Programmable unit with PROFINET Slave Interface", "device MQTT Broker"},
        {"\"Programmable unit with PROFINET Slave Interface \"", "\"MQTT Broker Device \""},
        {"\"Programmable unit with PROFINET Slave Interface\"", "\"Profinet MQTT Broker Adapter\""},
    };
    std::string expected = base;
    for (const auto& [from, to] : broker)
        expected = replaced(expected, from, to);
    // Since only the listed texts were exchanged, any other difference between the two types fails
    // here.
    EXPECT_EQ(Compose_Gateway_Gsdml(7, s, "0x01AB"), expected);
}

TEST(GatewayGsdmlFile, ReadByAPlainParserAndByTheDecoder)
{
    PROFINET_Slave_Settings s;
    s.GSDML_Input_Len = 20;
    s.GSDML_Output_Len = 100;
    s.GSDML_Station_Name = "plc\"1&<2>";
    // One type for each of the four fixed names.
    for (int type : {300, 7, 122, 222}) {
        SCOPED_TRACE(type);
        const std::string bytes = Compose_Gateway_Gsdml(type, s, "0x01AB");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: byte order mark, declaration, CRLF.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        // The first line feed has to belong to the first CRLF, so no bare line feed comes before
        // it.
        EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);

        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size()));
        // If the element is missing, the node is null and its attributes read as empty text, so
        // the comparisons fail without a crash.
        const auto dap = doc.document_element().select_node("//DeviceAccessPointItem").node();
        // The parser undoes the escapes, so the name has to come back exactly as it was set.
        EXPECT_STREQ(dap.attribute("DNS_CompatibleName").value(), "plc\"1&<2>");
        EXPECT_STREQ(dap.attribute("ImplementationType").value(), "plc\"1&<2>");
        EXPECT_EQ(doc.document_element().select_nodes("//PrimaryLanguage/Text").size(), 40u);

        TGSDML g;
        ASSERT_TRUE(g.Decode_GSDML_Bytes(bytes)) << g.Error_Message();
        EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorID(), 0x01AB);
    }
}

TEST(GatewayGsdmlFile, WrittenAtomicallyOrNotAtAll)
{
    txtest::TempDir dir;
    dir.write("ParGen.xml", pargen("<PROFINET_NB_IN>10</PROFINET_NB_IN>"));
    const fs::path out = dir / "gw.xml";
    ASSERT_TRUE(Create_GSDML_File(out, 300, dir / "ParGen.xml", "0x01AB"));
    // The project's input count of 10 has to arrive as the length of the output item, crossed over
    // as in the settings.
    EXPECT_NE(dir.read("gw.xml").find("Length=\"10\" TextId=\"IDT_Output_1\""), std::string::npos);

    // Known content in the target shows whether a failing call touched it.
    dir.write("gw.xml", "older");
    // A setting out of range, a broken project file or a bad vendor number write nothing.
    dir.write("ParGen.xml", pargen("<PROFINET_NB_IN>5000</PROFINET_NB_IN>"));
    EXPECT_FALSE(Create_GSDML_File(out, 300, dir / "ParGen.xml", "0x01AB"));
    dir.write("ParGen.xml", "<Par_Gen");
    EXPECT_FALSE(Create_GSDML_File(out, 300, dir / "ParGen.xml", "0x01AB"));
    // An empty project is valid and takes the defaults, so only the vendor number without its 0x
    // prefix can fail the next call.
    dir.write("ParGen.xml", pargen(""));
    EXPECT_FALSE(Create_GSDML_File(out, 300, dir / "ParGen.xml", "1AB"));
    // One look covers the three failures, since a write by any of them would have replaced this
    // text.
    EXPECT_EQ(dir.read("gw.xml"), "older");
    // A folder that cannot be written says which file failed.
    const tx::Status st = Create_GSDML_File(dir / "missing" / "gw.xml", 300, dir / "ParGen.xml", "0x01AB");
    EXPECT_FALSE(st);
    EXPECT_NE(st.message.find("gw.xml"), std::string::npos);
}
