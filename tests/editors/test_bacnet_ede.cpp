// The BACnet EDE export: the file byte by byte with a fixed clock, the same
// file read by Python's csv module, names, keys, instances by type, the
// device instance of either BACnet variant, and failures that leave an older
// file whole.
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "editors/URegisterEditors.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "editors/UBACnet_EDE_File.h"
#include "platform/Process.h"

#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace ede = bacnet_ede;
namespace fs = std::filesystem;

namespace {

// Builds a broken-down time from calendar values as people write them. The struct counts years
// from 1900 and months from zero, so 2025 and 3 are stored as 125 and 2. Weekday, day of the year
// and the daylight flag stay zero and nothing normalises the values, so a caller must pass a real
// date.
std::tm at(int year, int month, int day, int h, int m, int s)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

// The six lines between the project name line and the first object, as exported under the clock of
// source(). A line holds seven semicolons and ends in CR LF, whatever the number of filled fields.
// The time stamp repeats the date set in source(), day before month, so the two must change
// together.
const std::string Header_After_Line1 =
    "VERSION_OF_REFERENCEFILE;1.0;;;;;;\r\n"
    "TIMESTAMP_OF_LAST_CHANGE;09:05:03 04/03/2025;;;;;;\r\n"
    "AUTHOR_OF_LAST_CHANGE;TarvexOnline;;;;;;\r\n"
    "VERSION_OF_LAYOUT;2;;;;;;\r\n"
    "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;\r\n"
    "# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;\r\n";

// One object as the slave file stores it; type, unit and name vary and the rest is fixed. The
// texts go in without escaping, so a caller who needs a special character passes the XML reference
// itself, as the "a&#10;b" case does.
std::string row(const std::string& type, const std::string& unit, const std::string& name)
{
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"" + unit + "\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" "
           "SwapWord=\"N\" Mnemonic=\"" + name + "\"/>";
}

// Both page elements are written even when their rows are empty, because the export refuses a file
// that has no BACnet_in_Write.
std::string slave_file(const std::string& read, const std::string& write)
{
    return "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" + write +
           "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.000-->";
}

// Gives each test a folder that holds the two input files and the result. A test writes its
// inputs, builds an export from source(), runs it through exported() and compares either the whole
// file or just its object lines.
class EdeExport : public ::testing::Test {
protected:
    // The paths are set whether or not the files exist: an export without input files succeeds and
    // holds the header lines alone. Type 9 is the default because it has a model code, GWK9C09,
    // which then shows in the project line.
    ede::EDE_Source source(int type = 9)
    {
        ede::EDE_Source s;
        s.product_type = type;
        s.project_name = "Plant";
        s.pargen_file = (dir_ / "ParGen.xml").string();
        s.bacnet_slave_file = (dir_ / "BACnet_Slave.xml").string();
        // A fixed clock makes the time stamp comparable byte by byte. Its single-digit day, month,
        // hour, minute and second show the zero padding, and 4 March tells day-first order from
        // month-first.
        s.now = [] { return at(2025, 3, 4, 9, 5, 3); };
        return s;
    }
    // Takes the place of the earlier ParGen.xml, so a test can change settings between two exports
    // by calling it again.
    void pargen(const std::string& elements) { dir_.write("ParGen.xml", "<Par_Gen><!--SW_VERSION = 1.000-->" + elements + "</Par_Gen>"); }
    // Uses EXPECT because the ASSERT macros return without a value and so need a void function.
    // After a failed export it therefore still goes on to read out.csv, and the caller's
    // comparison runs as well.
    std::string exported(ede::TBACnet_EDE_Export& e)
    {
        const std::string out = (dir_ / "out.csv").string();
        const tx::Status st = e.Make_EDE_File(out);
        EXPECT_TRUE(st.ok) << st.message;
        return dir_.read("out.csv");
    }
    // Leaves out the project name line and the six lines of Header_After_Line1, and returns the
    // others without their line ends. It relies on every line, the last one included, ending in CR
    // LF.
    std::vector<std::string> object_lines(const std::string& file)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        int n = 0;
        while (start < file.size()) {
            const std::size_t end = file.find("\r\n", start);
            // The count goes up before the comparison, so the project line is 1 and the first
            // object line is 8.
            if (++n > 7)
                lines.push_back(file.substr(start, end - start));
            // Steps over both bytes of the line end.
            start = end + 2;
        }
        return lines;
    }
    txtest::TempDir dir_;
};

// A limit of 0 means short names: "BoilerSupplyTemperature" is cut after 16 characters to
// "BoilerSupplyTemp" in the name and description fields. The key is built from device instance,
// full name and object instance, so it keeps all 23 characters.
TEST_F(EdeExport, ExampleFileByteByByte)
{
    pargen("<BACnet_DEV_IDE>1200</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>");
    dir_.write("BACnet_Slave.xml", slave_file(row("Analog Input", "62", "BoilerSupplyTemperature"), ""));
    ede::TBACnet_EDE_Export e(source());
    EXPECT_EQ(exported(e), "PROJECT_NAME; TarvexOnline-GWK9C09-Plant;;;;;;\r\n" + Header_After_Line1 +
                               "1200_BoilerSupplyTemperature_0;1200;BoilerSupplyTemp;0;0;BoilerSupplyTemp;62;\r\n");
    EXPECT_TRUE(e.EDE_Objects.empty()) << "the objects of an export are released";
}

// Returns the first python3 among the PATH folders, or an empty path when there is none. Empty and
// relative entries are passed over, so the result doesn't depend on the folder the tests are
// started in.
fs::path find_python()
{
    const char* path = std::getenv("PATH");
    // getenv gives null when PATH is not set, and a stream can't be built from a null pointer.
    std::stringstream dirs(path ? path : "");
    std::string d;
    while (std::getline(dirs, d, ':')) {
        if (d.empty() || d.front() != '/')
            continue;
        const fs::path p = fs::path(d) / "python3";
        // With an error code, a folder that can't be examined counts as one without python3
        // instead of throwing.
        std::error_code ec;
        if (fs::exists(p, ec))
            return p;
    }
    return {};
}

// An outside reader takes the file as seven semicolon fields a line.
TEST_F(EdeExport, ReadByPythonCsv)
{
    // A machine without python3 fails this test; it is not skipped.
    const fs::path python = find_python();
    ASSERT_FALSE(python.empty()) << "python3 not found on PATH";
    pargen("<BACnet_DEV_IDE>1200</BACnet_DEV_IDE>");
    // The second name has an accented letter, which takes two bytes in the XML and one in the
    // Windows-1252 export. The two objects have different types, so both get instance 0.
    dir_.write("BACnet_Slave.xml", slave_file(row("Analog Input", "62", "BoilerSupplyTemperature") +
                                                  row("Binary Value", "95", "Pump \xC3\xA9tat"),
                                              ""));
    ede::TBACnet_EDE_Export e(source());
    exported(e);
    // The empty newline argument leaves the line ends to the csv module. They are counted again on
    // the raw bytes, where CR LF and a lone LF can be told apart. With ensure_ascii off, the
    // accented letter comes out as UTF-8 and not as an escape, which is what the expected text
    // holds.
    const std::string script =
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
        "    rows = list(csv.reader(f, delimiter=';'))\n"
        "raw = open(sys.argv[1], 'rb').read()\n"
        "out = {'rows': rows, 'crlf': raw.count(b'\\r\\n'), 'lf': raw.count(b'\\n')}\n"
        "open(sys.argv[2], 'w', encoding='utf-8').write(json.dumps(out, ensure_ascii=False))\n";
    dir_.write("read.py", script);
    tx::Process p;
    // The order of the arguments is the script's: sys.argv[1] is the export to read and
    // sys.argv[2] the JSON file to write.
    ASSERT_TRUE(p.start(python, {(dir_ / "read.py").string(), (dir_ / "out.csv").string(),
                                 (dir_ / "rows.json").string()})
                    .ok);
    // The time limit makes a hanging interpreter fail the test instead of blocking the run, and
    // the exit code is asked for only after the process has ended.
    ASSERT_TRUE(p.wait_for(std::chrono::seconds(30)));
    ASSERT_EQ(p.exit_code(), 0);
    // The semicolon at the end of a line gives the reader an eighth, empty field. Nine line ends
    // are seven header lines and two objects; equal counts of CR LF and LF mean that no line ends
    // in a bare LF. The space before the project name belongs to the field.
    EXPECT_EQ(dir_.read("rows.json"),
              "{\"rows\": ["
              "[\"PROJECT_NAME\", \" TarvexOnline-GWK9C09-Plant\", \"\", \"\", \"\", \"\", \"\", \"\"], "
              "[\"VERSION_OF_REFERENCEFILE\", \"1.0\", \"\", \"\", \"\", \"\", \"\", \"\"], "
              "[\"TIMESTAMP_OF_LAST_CHANGE\", \"09:05:03 04/03/2025\", \"\", \"\", \"\", \"\", \"\", \"\"], "
              "[\"AUTHOR_OF_LAST_CHANGE\", \"TarvexOnline\", \"\", \"\", \"\", \"\", \"\", \"\"], "
              "[\"VERSION_OF_LAYOUT\", \"2\", \"\", \"\", \"\", \"\", \"\", \"\"], "
              "[\"# mandatory\", \"mandatory\", \"mandatory\", \"mandatory\", \"mandatory\", \"optional\", "
              "\"optional\", \"\"], "
              "[\"# keyname\", \"device obj.-instance\", \"object-name\", \"object-type\", \"object-instance\", "
              "\"description\", \"unit-code\", \"\"], "
              "[\"1200_BoilerSupplyTemperature_0\", \"1200\", \"BoilerSupplyTemp\", \"0\", \"0\", \"BoilerSupplyTemp\", "
              "\"62\", \"\"], "
              "[\"1200_Pump \xC3\xA9tat_0\", \"1200\", \"Pump \xC3\xA9tat\", \"5\", \"0\", \"Pump \xC3\xA9tat\", \"95\", "
              "\"\"]], \"crlf\": 9, \"lf\": 9}");
}

// Each case exports one Analog Input of device 7. Name and description are cut to 32 characters
// when the flag text is exactly "1", and to 16 for other text or no flag, while the key keeps the
// whole name.
TEST_F(EdeExport, NamesKeysAndTheCodePage)
{
    struct Case {
        const char* what;
        const char* limit;  // BACnet_Desc_Chars_Limit, nullptr: none
        // UTF-8, as in the XML file. A hex escape swallows hex digits that follow it, so an
        // accented letter before one of the letters a to f needs a split literal.
        std::string name;
        std::string line;   // object line, Windows-1252 bytes
    };
    // The accented case is cut after "tag", its 16th character; a cut after 16 bytes would end two
    // letters earlier, since each accented letter takes two bytes. A character that Windows-1252
    // lacks becomes "?", and the euro sign becomes the single byte 80. An empty name is no error:
    // its key is "7__0", with nothing between the underscores.
    const Case cases[] = {
        {"long names keep 23 characters", "1", "BoilerSupplyTemperature",
         "7_BoilerSupplyTemperature_0;7;BoilerSupplyTemperature;0;0;BoilerSupplyTemperature;62;"},
        {"32 characters at most", "1", std::string(40, 'n'),
         "7_" + std::string(40, 'n') + "_0;7;" + std::string(32, 'n') + ";0;0;" + std::string(32, 'n') + ";62;"},
        {"any other flag text cuts to 16", "true", "BoilerSupplyTemperature",
         "7_BoilerSupplyTemperature_0;7;BoilerSupplyTemp;0;0;BoilerSupplyTemp;62;"},
        {"characters, not bytes, are counted", nullptr, "Temp\xC3\xA9rature-\xC3\xA9tage-1",
         "7_Temp\xE9rature-\xE9tage-1_0;7;Temp\xE9rature-\xE9tag;0;0;Temp\xE9rature-\xE9tag;62;"},
        {"outside the code page", nullptr, "\xCE\xA9hm", "7_?hm_0;7;?hm;0;0;?hm;62;"},
        {"euro sign of the code page", nullptr, "\xE2\x82\xAC", "7_\x80_0;7;\x80;0;0;\x80;62;"},
        {"empty name", nullptr, "", "7__0;7;;0;0;;62;"},
    };
    for (const Case& c : cases) {
        // Without a limit the element is left out altogether, which is not the same input as an
        // empty element.
        pargen(std::string("<BACnet_DEV_IDE>7</BACnet_DEV_IDE>") +
               (c.limit ? std::string("<BACnet_Desc_Chars_Limit>") + c.limit + "</BACnet_Desc_Chars_Limit>" : ""));
        dir_.write("BACnet_Slave.xml", slave_file(row("Analog Input", "62", c.name), ""));
        ede::TBACnet_EDE_Export e(source());
        EXPECT_EQ(object_lines(exported(e)), std::vector<std::string>{c.line}) << c.what;
    }
}

// Each object type has its own counter from zero, and it runs on from the read page into the write
// page: the analog values a, c and g get 0, 1 and 2. Type texts match regardless of case and outer
// spaces. An unknown text is exported as type 0 and draws from that counter, so b, d and f get 0,
// 1 and 2.
TEST_F(EdeExport, InstancesRunPerObjectType)
{
    pargen("<BACnet_DEV_IDE>1</BACnet_DEV_IDE>");
    dir_.write("BACnet_Slave.xml",
               slave_file(row("Analog Value", "1", "a") + row("Analog Input", "1", "b") + row("Analog Value", "1", "c") +
                              row("Multi State Value", "1", "m") + row(" analog input ", "1", "d") +
                              row("binary value", "1", "e") + row("Unknown Thing", "1", "f"),
                          row("Analog Value", "1", "g") + row("Analog Out", "1", "h") + row("Multi State Value", "1", "n")));
    ede::TBACnet_EDE_Export e(source());
    // The lines keep the order of the file, read page first, and are not grouped by type.
    EXPECT_EQ(object_lines(exported(e)), (std::vector<std::string>{
                                             "1_a_0;1;a;2;0;a;1;",
                                             "1_b_0;1;b;0;0;b;1;",
                                             "1_c_1;1;c;2;1;c;1;",
                                             "1_m_0;1;m;19;0;m;1;",
                                             "1_d_1;1;d;0;1;d;1;",
                                             "1_e_0;1;e;5;0;e;1;",
                                             "1_f_2;1;f;0;2;f;1;",
                                             "1_g_2;1;g;2;2;g;1;",
                                             "1_h_0;1;h;1;0;h;1;",
                                             "1_n_1;1;n;19;1;n;1;",
                                         }));
}

// A text that isn't in the table gives 0, the number of Analog Input, so the result alone can't
// tell the two apart. "Analog Output" is such a text, because the table spells it "Analog Out",
// while "Multi State Output" is written in full.
TEST_F(EdeExport, ObjectTypeTable)
{
    const std::pair<const char*, int> cases[] = {
        {"Analog Input", 0},        {"ANALOG OUT", 1},          {"Analog Value", 2},       {"Binary Input", 3},
        {"Binary Out", 4},          {"Binary Value", 5},        {"Multi State Input", 13}, {"Multi State Output", 14},
        {"Multi State Value", 19},  {"Life Safety Point", 21},  {"Life Safety Zone", 22},  {"Accumulator", 23},
        {"Access Door", 30},        {"CharacterString Value", 40}, {"DateTime Value", 44}, {"Integer Value", 45},
        {"Large Analog Value", 46}, {"Positive Integer Value", 48}, {"Analog Output", 0},  {"", 0},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(ede::Get_BACnet_Object_Type(text), type) << text;
}

// A product type without a model code gives an empty text and no error. The stamp has a 24-hour
// time, then day, month and year, with two digits for all but the year.
TEST_F(EdeExport, ModelCodeAndTimeStamp)
{
    EXPECT_EQ(ede::Get_EDE_Model_Code(9), "GWK9C09");
    EXPECT_EQ(ede::Get_EDE_Model_Code(106), "GWK9G16");
    EXPECT_EQ(ede::Get_EDE_Model_Code(300), "");
    EXPECT_EQ(ede::Get_EDE_Model_Code(8), "");
    EXPECT_EQ(ede::Get_EDE_TimeStamp(at(2025, 3, 4, 9, 5, 3)), "09:05:03 04/03/2025");
    EXPECT_EQ(ede::Get_EDE_TimeStamp(at(1999, 12, 31, 23, 59, 59)), "23:59:59 31/12/1999");
    EXPECT_EQ(ede::Get_EDE_TimeStamp(at(2030, 1, 1, 0, 0, 0)), "00:00:00 01/01/2030");

    // No input file is written here, so the export is the header alone. With type 300 the empty
    // model code leaves two hyphens side by side in the project line.
    for (auto [type, line] : {std::pair{300, "PROJECT_NAME; TarvexOnline--Plant;;;;;;\r\n"},
                              std::pair{106, "PROJECT_NAME; TarvexOnline-GWK9G16-Plant;;;;;;\r\n"}}) {
        ede::TBACnet_EDE_Export e(source(type));
        EXPECT_EQ(exported(e), line + Header_After_Line1) << type;
    }
}

// The device instance follows the BACnet variant of the ordering code.
TEST_F(EdeExport, DeviceInstanceOfEitherVariant)
{
    // The two instances differ, so the exported number shows which element was read.
    const std::string ids = "<BACnet_DEV_IDE>100</BACnet_DEV_IDE><BACnet_Ser_DEV_IDE>200</BACnet_Ser_DEV_IDE>";
    dir_.write("BACnet_Slave.xml", slave_file(row("Analog Input", "1", "x"), ""));
    // The IP code takes BACnet_DEV_IDE and the MSTP code BACnet_Ser_DEV_IDE; without an ordering
    // code, BACnet_Type 1 also leads to the first. There is no falling back from one to the other:
    // an MSTP code with only BACnet_DEV_IDE leaves the device field empty, and the key starts with
    // an underscore.
    const std::pair<std::string, const char*> cases[] = {
        {"<Select_Product_Code>GWK9C09-IP-Y8</Select_Product_Code>" + ids, "100_x_0;100;x;0;0;x;1;"},
        {"<Select_Product_Code>GWK9C09-MSTP-Y8</Select_Product_Code>" + ids, "200_x_0;200;x;0;0;x;1;"},
        {"<BACnet_Type>1</BACnet_Type>" + ids, "100_x_0;100;x;0;0;x;1;"},
        {"<Select_Product_Code>GWK9C09-MSTP-Y8</Select_Product_Code><BACnet_DEV_IDE>100</BACnet_DEV_IDE>", "_x_0;;x;0;0;x;1;"},
    };
    for (const auto& [elements, line] : cases) {
        pargen(elements);
        ede::TBACnet_EDE_Export e(source());
        EXPECT_EQ(object_lines(exported(e)), std::vector<std::string>{line}) << elements;
    }
}

// One export object runs four times while its input shrinks, so a device instance, name limit or
// object list kept from an earlier run would show in a later file.
TEST_F(EdeExport, NothingCarriesIntoTheNextExport)
{
    pargen("<BACnet_DEV_IDE>5</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>");
    dir_.write("BACnet_Slave.xml", slave_file(row("Analog Input", "1", "BoilerSupplyTemperature"), ""));
    ede::TBACnet_EDE_Export e(source());
    EXPECT_EQ(object_lines(exported(e)),
              std::vector<std::string>{"5_BoilerSupplyTemperature_0;5;BoilerSupplyTemperature;0;0;BoilerSupplyTemperature;1;"});
    pargen("<BACnet_DEV_IDE>5</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>");
    EXPECT_EQ(object_lines(exported(e)),
              std::vector<std::string>{"5_BoilerSupplyTemperature_0;5;BoilerSupplyTemp;0;0;BoilerSupplyTemp;1;"});
    // A missing ParGen.xml is no failure. The device field is empty and names are cut to 16
    // characters, as without a flag.
    fs::remove(dir_ / "ParGen.xml");
    EXPECT_EQ(object_lines(exported(e)),
              std::vector<std::string>{"_BoilerSupplyTemperature_0;;BoilerSupplyTemp;0;0;BoilerSupplyTemp;1;"});
    // A missing slave file gives an export without objects, whereas one that exists but can't be
    // parsed is an error.
    fs::remove(dir_ / "BACnet_Slave.xml");
    EXPECT_EQ(exported(e), "PROJECT_NAME; TarvexOnline-GWK9C09-Plant;;;;;;\r\n" + Header_After_Line1);
}

// A failing export must name the cause, leave the file at the target path untouched and empty its
// object list. These cases have no ParGen.xml, which is not what makes them fail.
TEST_F(EdeExport, FailuresLeaveTheOlderFileWhole)
{
    struct Case {
        const char* what;
        std::string slave;
        const char* message_part;
    };
    // Rows are numbered from 1 within their page, so the second write row is reported as row 2. A
    // semicolon or line break in a name would split the object line and is refused. The break is
    // given as a character reference because an XML parser turns a raw one inside an attribute
    // into a space.
    const Case cases[] = {
        {"no write page", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>", "no element BACnet_in_Write"},
        {"row without Mnemonic", slave_file("<row Data_Type=\"Analog Input\" Eng_Unit=\"1\"/>", ""),
         "BACnet_in_Read row 1 has no attribute Mnemonic"},
        {"row without Eng_Unit", slave_file("", row("Analog Out", "1", "a") + "<row Data_Type=\"Analog Out\" Mnemonic=\"b\"/>"),
         "BACnet_in_Write row 2 has no attribute Eng_Unit"},
        {"semicolon in a name", slave_file(row("Analog Input", "1", "a;b"), ""), "BACnet_in_Read row 1 holds \";\""},
        {"line break in a name", slave_file(row("Analog Input", "1", "a&#10;b"), ""), "control character"},
        {"not XML", "<BACnet_to_Modbus>", "could not be read"},
    };
    for (const Case& c : cases) {
        dir_.write("BACnet_Slave.xml", c.slave);
        // Written again for each case, so that every comparison starts from a known older file.
        dir_.write("out.csv", "older export");
        ede::TBACnet_EDE_Export e(source());
        const tx::Status st = e.Make_EDE_File((dir_ / "out.csv").string());
        EXPECT_FALSE(st.ok) << c.what;
        EXPECT_NE(st.message.find(c.message_part), std::string::npos) << c.what << ": " << st.message;
        EXPECT_EQ(dir_.read("out.csv"), "older export") << c.what;
        EXPECT_TRUE(e.EDE_Objects.empty()) << c.what;
    }

    // A folder that cannot take the file.
    dir_.write("BACnet_Slave.xml", slave_file(row("Analog Input", "1", "a"), ""));
    ede::TBACnet_EDE_Export e(source());
    // The input is valid and the folder "missing" was not created, so the writing is the step that
    // fails.
    const tx::Status st = e.Make_EDE_File((dir_ / "missing" / "out.csv").string());
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find("could not be written"), std::string::npos) << st.message;
}

// This entry point takes the output path alone and gets product type, project name and input paths
// from the globals. It is given no clock, so the time stamp line is left out of the comparison.
TEST_F(EdeExport, OpenProjectOfTheGlobals)
{
    Reset_Globals();
    const int saved = Product_Type;
    Product_Type = 9;
    Project_Name = "Hall";
    ParGen_File = (dir_ / "ParGen.xml").string();
    BACnet_Slave_File = (dir_ / "BACnet_Slave.xml").string();
    pargen("<BACnet_DEV_IDE>3</BACnet_DEV_IDE>");
    dir_.write("BACnet_Slave.xml", slave_file(row("Binary Input", "1", "in"), ""));
    const tx::Status st = ede::Create_BACnet_EDE_File((dir_ / "hall.csv").string());
    // The globals are put back before the ASSERT, which leaves the test on failure and would skip
    // any clean-up after it.
    Product_Type = saved;
    Reset_Globals();
    ASSERT_TRUE(st.ok) << st.message;
    const std::string file = dir_.read("hall.csv");
    EXPECT_EQ(file.substr(0, file.find("\r\n")), "PROJECT_NAME; TarvexOnline-GWK9C09-Hall;;;;;;");
    // The first two 3s are the device instance; the one in the fourth field is the object type of
    // Binary Input.
    EXPECT_EQ(object_lines(file), std::vector<std::string>{"3_in_0;3;in;3;0;in;1;"});
}

// The main window's EDE command: the save dialog's name with ".csv", the
// question before overwriting, and a failed export shown as an error while
// the older file stays.
TEST_F(EdeExport, MainWindowCommand)
{
    namespace msg = tx::ui::testing;
    Reset_Globals();
    Init_Lang_Default();
    msg::clear();
    msg::set_never_block(true);
    const int saved = Product_Type;
    Product_Type = 9;
    Project_Name = "Plant";
    Project_Dir = dir_.path().string();
    ParGen_File = (dir_ / "ParGen.xml").string();
    BACnet_Slave_File = (dir_ / "BACnet_Slave.xml").string();
    dir_.write("BACnet_Slave.xml", slave_file(row("Analog Input", "62", "t"), ""));
    {
        // Window and commands live in an inner block, so they are gone before the shared links are
        // cleared below. The action is copied out of Links() after Register_Editors has run.
        QWidget window;
        Register_Editors(&window);
        TMainCommands commands(&window);
        commands.actions.Create_BACnet_EDE_File = Links().create_bacnet_ede_file;

        // The dialog gives a name without an ending and the result is read from export.csv. That
        // file doesn't exist yet, so no question may appear.
        tx::ui::testing::set_next_file(QString::fromStdString((dir_ / "export").string()));
        commands.Btn_Click(Main_Button::Btn_BACnet_EDE_File);
        EXPECT_TRUE(msg::shown_messages().empty());
        EXPECT_EQ(object_lines(dir_.read("export.csv")), std::vector<std::string>{"_t_0;;t;0;0;t;62;"});

        // Without its write page the slave file makes the next export fail after the overwrite
        // question has been answered.
        dir_.write("BACnet_Slave.xml", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
        const std::string before = dir_.read("export.csv");
        // This name already ends in ".csv" and gets no second ending, so the command meets the
        // existing file and asks.
        tx::ui::testing::set_next_file(QString::fromStdString((dir_ / "export.csv").string()));
        // Set before the click, because the click runs the whole command, question included.
        msg::set_next_answer(tx::ui::Answer::Yes);
        commands.Btn_Click(Main_Button::Btn_BACnet_EDE_File);
        const auto shown = txtest::shown_texts();
        // An ASSERT, since the next lines index both texts: the question comes first and the error
        // second.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], "File already exists! Do you want to overwrite the file?");
        EXPECT_NE(shown[1].find("no element BACnet_in_Write"), std::string::npos) << shown[1];
        EXPECT_EQ(msg::shown_messages().back().kind, tx::ui::MsgKind::Error);
        EXPECT_EQ(dir_.read("export.csv"), before);
    }
    // The links outlive the window, so what was registered for it is removed before another test
    // runs.
    Links().create_bacnet_ede_file = nullptr;
    Links().forms.clear();
    Product_Type = saved;
    msg::clear();
    Reset_Globals();
}

} // namespace
