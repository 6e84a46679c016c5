// The Modbus TCP master rules: the editor's address test, the rule checks of
// both tables, the file and how a file this editor never writes loads.
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "editors/UModbus_TCP_Master_Set_Access_Table.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace mm = modbus_master;
using tx::ui::GridTable;

namespace {

// Gives every test in this suite a reset set of globals, the default language and a file path in a
// temporary directory of its own. The tests fill two GridTable objects, one for the read rules and
// one for the write rules, and hand both to Check, File_Text, Save or Load, so a rule's page is
// known by which argument it came in.
class ModbusMaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        // The tests compare whole message texts, so the language is put to its default before a
        // test body runs.
        Init_Lang_Default();
        // Read after the reset, so TearDown puts back the value in force when the test body began.
        // FileTextAttributesInOrderAndVersionByProductType assigns the global and relies on this.
        saved_type_ = Product_Type;
        // Builds the path and creates nothing, so a test that calls Load without writing first
        // meets a missing file. Tests that write the file by hand must use this same name in
        // dir_.write.
        file_ = (dir_.path() / "ModbusTCPM_SetAccess.xml").string();
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        Reset_Globals();
    }
    txtest::TempDir dir_;
    std::string file_;
    int saved_type_ = 0;
};

// A valid read rule: every column 1..15.
std::vector<std::string> read_rule()
{
    // Column 0 is the row number and is not part of the list, so the first text lands in column 1.
    // Bit may stay empty here because the type is a register type. The empty text before the
    // mnemonic is the topic column, which Load also leaves empty, so this row can be compared
    // unchanged after a round trip.
    return {"Y", "192.168.1.125", "502", "1", "Holding Register", "0", "1", "100", "0", "0", "", "N", "N", "", "r"};
}
// A valid write rule: every column 1..16.
std::vector<std::string> write_rule()
{
    // The columns differ from the read table: OnChange and OnCMD stand between PollTime and
    // MaxError, and there is no topic. MaxError is therefore column 11 here but column 9 in a read
    // rule, so texts must not be copied from one helper to the other. A poll time of 0 is valid in
    // a write rule and refused in a read rule.
    return {"Y", "192.168.1.125", "502", "1", "Holding Register", "0", "1", "0", "N", "N", "0", "0", "", "N", "N", "w"};
}

TEST(ModbusMasterAddress, TrueWhenNotAnAddress)
{
    // The flag is the function's return value, so true marks a bad address. Each of the four parts
    // must be plain digits up to 255. Blanks, signs, hexadecimal and empty parts are refused, and
    // so is 0255, although its digits amount to 255.
    const std::pair<const char*, bool> cases[] = {
        {"192.168.1.125", false}, {"0.0.0.0", false},   {"255.255.255.255", false}, {"", true},
        {"192.168.1", true},      {"192.168.1.256", true}, {"192.168.1.1.5", true}, {"a.b.c.d", true},
        {"192.168..1", true},     {"192.168.1.", true},  {" 192.168.1.1", true},     {"192.168.1.1 ", true},
        {"-1.2.3.4", true},       {"+1.2.3.4", true},    {"1.2.3.0x1", true},        {"1.2.3.0255", true},
    };
    for (const auto& [text, bad] : cases)
        EXPECT_EQ(mm::Check_IP_Address(text), bad) << text;
}

// One case starts from a valid rule in row 1 and overwrites the listed cells, so a failure can be
// traced to those cells alone. The same message text must come back whole, including the row
// number and the table name.
struct CheckCase {
    const char* what;
    int page;  // 0 read, 1 write
    std::vector<std::pair<int, std::string>> changes;  // column, text of row 1
    std::string message;                               // empty: passes
};

TEST_F(ModbusMaster, RuleChecks)
{
    // Most limits are tested on both sides. The data area has 1500 bytes, 0 to 1499. A register
    // takes two bytes: from 1490, five registers fill 1490 to 1499 and pass, while six need 1501.
    // Coils are packed as bits from the start bit: at 1499, eight coils from bit 0 fit in one
    // byte, but from bit 1 they need nine bits and spill into byte 1500. 2000 coils take 250
    // bytes, so a start at 1300 would end at 1549.
    const CheckCase cases[] = {
        {"valid read rule", 0, {}, ""},
        {"valid write rule", 1, {}, ""},
        {"read address", 0, {{mm::R_IP_Address, "192.168.1"}}, "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"write address", 1, {{mm::W_IP_Address, "192.168..1"}}, "Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"port", 0, {{mm::R_Port, "65536"}}, "Error row 1!! [Modbus Read] Port must be between 0 and 65535"},
        {"port empty", 1, {{mm::W_Port, ""}}, "Error row 1!! [Modbus Write] Port must be between 0 and 65535"},
        {"slave id 0", 0, {{mm::R_Slave_ID, "0"}}, "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"},
        {"slave id 248", 1, {{mm::W_Slave_ID, "248"}}, "Error row 1!! [Modbus Write] Slave ID must be between 1 and 247"},
        {"slave id 247", 0, {{mm::R_Slave_ID, "247"}}, ""},
        {"type empty", 0, {{mm::R_Type, "  "}}, "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register"},
        {"write type empty", 1, {{mm::W_Type, ""}}, "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register"},
        {"address", 0, {{mm::R_Address, "65536"}}, "Error row 1!! [Modbus Read] Address must be between 0 and 65535"},
        {"read registers 125", 0, {{mm::R_NPoint, "125"}}, ""},
        {"read registers 126", 0, {{mm::R_NPoint, "126"}}, "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {"read coils 2000", 0, {{mm::R_Type, "Coil Status"}, {mm::R_NPoint, "2000"}, {mm::R_Bit, "0"}}, ""},
        {"read coils 2000 from 1300", 0, {{mm::R_Type, "Coil Status"}, {mm::R_NPoint, "2000"}, {mm::R_Bit, "0"}, {mm::R_Position, "1300"}}, "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {"read coils 2001", 0, {{mm::R_Type, "Coil Status"}, {mm::R_NPoint, "2001"}}, "Error row 1!! [Modbus Read] NPoint must be between 1 and 2000"},
        {"read inputs trimmed and any case", 0, {{mm::R_Type, " input status "}, {mm::R_NPoint, "2001"}}, "Error row 1!! [Modbus Read] NPoint must be between 1 and 2000"},
        {"write registers 123", 1, {{mm::W_NPoint, "123"}}, ""},
        {"write registers 124", 1, {{mm::W_NPoint, "124"}}, "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
        {"write coils 1968", 1, {{mm::W_Type, "Coil Status"}, {mm::W_NPoint, "1968"}, {mm::W_Bit, "0"}}, ""},
        {"write coils 1969", 1, {{mm::W_Type, "Coil Status"}, {mm::W_NPoint, "1969"}}, "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968"},
        {"write Input Status is a register type", 1, {{mm::W_Type, "Input Status"}, {mm::W_NPoint, "124"}}, "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
        {"npoint 0", 0, {{mm::R_NPoint, "0"}}, "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {"read poll 0", 0, {{mm::R_PollTime, "0"}}, "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
        {"write poll 0", 1, {{mm::W_PollTime, "0"}}, ""},
        {"write poll above", 1, {{mm::W_PollTime, "100000001"}}, "Error row 1!! [Modbus Write] Poll Time must be between 0 and 100000000"},
        {"max error", 0, {{mm::R_MaxError, "-1"}}, "Error row 1!! [Modbus Read] Max Error must be between 0 and 100000000"},
        {"write max error", 1, {{mm::W_MaxError, "x"}}, "Error row 1!! [Modbus Write] Max Error must be between 0 and 100000000"},
        {"position 1500", 0, {{mm::R_Position, "1500"}}, "Error row 1!! [Modbus Read] Position must be between 0 and 1499"},
        {"position empty", 1, {{mm::W_Position, ""}}, "Error row 1!! [Modbus Write] Position must be between 0 and 1499"},
        {"registers end at 1499", 0, {{mm::R_Position, "1490"}, {mm::R_NPoint, "5"}}, ""},
        {"registers end at 1501", 0, {{mm::R_Position, "1490"}, {mm::R_NPoint, "6"}}, "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {"write registers past the end", 1, {{mm::W_Position, "1499"}, {mm::W_NPoint, "1"}}, "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate"},
        {"coils end at 1499", 0, {{mm::R_Type, "Coil Status"}, {mm::R_Position, "1499"}, {mm::R_Bit, "0"}, {mm::R_NPoint, "8"}}, ""},
        {"coils end at 1500", 0, {{mm::R_Type, "Coil Status"}, {mm::R_Position, "1499"}, {mm::R_Bit, "1"}, {mm::R_NPoint, "8"}}, "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {"input status without start bit", 0, {{mm::R_Type, "Input Status"}}, "Error row 1!! [Modbus Read] Bit must be between 0 and 7"},
        {"write coil without start bit", 1, {{mm::W_Type, "Coil Status"}}, "Error row 1!! [Modbus Write] Bit must be between 0 and 7"},
        {"registers need no start bit", 1, {{mm::W_Bit, ""}}, ""},
        {"disabled rule is not checked", 0, {{mm::R_Enable, "N"}, {mm::R_Port, "x"}, {mm::R_Slave_ID, "0"}}, ""},
        {"never touched Enable is not checked", 1, {{mm::W_Enable, ""}, {mm::W_Port, "x"}}, ""},
        {"first failure only", 0, {{mm::R_Port, "x"}, {mm::R_Slave_ID, "0"}}, "Error row 1!! [Modbus Read] Port must be between 0 and 65535"},
    };
    for (const CheckCase& c : cases) {
        // New tables for each case keep the changes of one case out of the next.
        GridTable read(mm::Read_Description()), write(mm::Write_Description());
        // Check takes both tables, but only one is filled. The other has no address in row 1,
        // which ends its rules at once, so it adds no error.
        GridTable& t = c.page == 0 ? read : write;
        t.set_row_texts(1, c.page == 0 ? read_rule() : write_rule());
        for (const auto& [col, text] : c.changes)
            t.set_cell(1, col, text);
        const auto err = mm::Check(read, write);
        // An empty message means that Check must return nothing. The error is read for the output
        // only after testing that it exists.
        if (c.message.empty()) {
            EXPECT_FALSE(err) << c.what << ": " << (err ? err->message : "");
        } else {
            // Stops the test when no error came back, because the next lines dereference it.
            ASSERT_TRUE(err) << c.what;
            EXPECT_EQ(err->message, c.message) << c.what;
            EXPECT_EQ(err->page, c.page) << c.what;
            EXPECT_EQ(err->row, 1) << c.what;
        }
    }
}

// Both tables get a bad rule at first. The read table's is in row 2 and the write table's in row
// 1, so the expected result shows that the read table is checked to its end before the write table
// is looked at.
TEST_F(ModbusMaster, ReadTableFirstRowNumbersAndTheEndOfTheRules)
{
    GridTable read(mm::Read_Description()), write(mm::Write_Description());
    read.set_row_texts(1, read_rule());
    read.set_row_texts(2, read_rule());
    read.set_cell(2, mm::R_Slave_ID, "0");
    write.set_row_texts(1, write_rule());
    write.set_cell(1, mm::W_Port, "x");
    auto err = mm::Check(read, write);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->page, 0);
    EXPECT_EQ(err->row, 2);

    // A row without Slave IP Address ends the rules: a bad rule below it is
    // neither checked nor saved.
    read.set_cell(2, mm::R_IP_Address, " \t");
    // Row 3 has an address and a bad port, so it would fail if the check went on past the blank
    // address in row 2.
    read.set_row_texts(3, read_rule());
    read.set_cell(3, mm::R_Port, "bad");
    write.set_row_texts(512, write_rule());
    write.set_cell(1, mm::W_Port, "");
    // Replaces the whole row, so the bad port set earlier is gone and the first failure can come
    // from row 2, where 124 registers exceed the write limit of 123.
    write.set_row_texts(1, write_rule());
    write.set_row_texts(2, write_rule());
    write.set_cell(2, mm::W_NPoint, "124");
    err = mm::Check(read, write);
    ASSERT_TRUE(err);
    // An error on page 1 also proves that the read table passed, since it is checked first.
    EXPECT_EQ(err->page, 1);
    EXPECT_EQ(err->row, 2);
    // Saving stops at the same row as the check, otherwise the port text of row 3 would appear in
    // the file.
    EXPECT_EQ(mm::File_Text(read, write).find("bad"), std::string::npos);
}

TEST_F(ModbusMaster, FileTextAttributesInOrderAndVersionByProductType)
{
    GridTable read(mm::Read_Description()), write(mm::Write_Description());
    // The leading blank of the address must survive, and the less-than sign must be escaped. The
    // topic cell holds text on purpose: Index_Topic is written as -1 whatever the cell says.
    read.set_row_texts(1, {"Y", " 10.0.0.1", "502", "1", "Coil Status", "0", "8", "100", "0", "12", "3", "Y", "",
                           "stale topic", "a<b"});
    // A disabled rule with almost nothing in it is still written, because its address is not
    // blank. File_Text does not check the values.
    read.set_row_texts(2, {"N", "x", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    write.set_row_texts(1, {"Y", "10.0.0.2", "503", "2", "Holding Register", "1", "2", "0", "Y", "N", "5", "7", "",
                            "N", "Y", "w"});
    // The version comment depends on this global: 300 gives 1.000 here, and 103 gives 1.001 below.
    Product_Type = 300;
    EXPECT_EQ(mm::File_Text(read, write),
              "<PROFINET_Master_to_Modbus_TCP_Master>\n"
              "  <Modbus_Read>\n"
              "    <row Enable=\"Y\" IP_Address=\" 10.0.0.1\" Port=\"502\" Slave_ID=\"1\" Type=\"Coil Status\" "
              "Address=\"0\" NPoint=\"8\" PollTime=\"100\" MaxError=\"0\" Position=\"12\" Bit=\"3\" Swap=\"Y\" "
              "SwapWord=\"\" Index_Topic=\"-1\" Mnemonic=\"a&lt;b\" />\n"
              "    <row Enable=\"N\" IP_Address=\"x\" Port=\"\" Slave_ID=\"\" Type=\"\" Address=\"\" NPoint=\"\" "
              "PollTime=\"\" MaxError=\"\" Position=\"\" Bit=\"\" Swap=\"\" SwapWord=\"\" Index_Topic=\"-1\" "
              "Mnemonic=\"\" />\n"
              "  </Modbus_Read>\n"
              "  <Modbus_Write>\n"
              "    <row Enable=\"Y\" IP_Address=\"10.0.0.2\" Port=\"503\" Slave_ID=\"2\" Type=\"Holding Register\" "
              "Address=\"1\" NPoint=\"2\" PollTime=\"0\" OnChange=\"Y\" OnCMD=\"N\" MaxError=\"5\" Position=\"7\" "
              "Bit=\"\" Swap=\"N\" SwapWord=\"Y\" Mnemonic=\"w\" />\n"
              "  </Modbus_Write>\n"
              "</PROFINET_Master_to_Modbus_TCP_Master>\n"
              "<!--SW_VERSION = 1.000-->\n");
    // Tables without rules still write both lists, as empty elements. Load reports a file in which
    // the write list is absent, so leaving them out would not be neutral.
    GridTable none_r(mm::Read_Description()), none_w(mm::Write_Description());
    Product_Type = 103;
    EXPECT_EQ(mm::File_Text(none_r, none_w),
              "<PROFINET_Master_to_Modbus_TCP_Master>\n  <Modbus_Read />\n  <Modbus_Write />\n"
              "</PROFINET_Master_to_Modbus_TCP_Master>\n<!--SW_VERSION = 1.001-->\n");
}

TEST_F(ModbusMaster, SaveAndLoadRoundTripLeavesTheTopicEmpty)
{
    GridTable read(mm::Read_Description()), write(mm::Write_Description());
    read.set_row_texts(1, read_rule());
    read.set_cell(1, mm::R_Mnemonic, "Temp \"A\" & <B>");
    read.set_row_texts(2, read_rule());
    read.set_cell(2, mm::R_Enable, "N");
    write.set_row_texts(1, write_rule());
    // An untouched check cell is saved as an empty attribute and must come back empty, not as N.
    write.set_cell(1, mm::W_OnChange, "");
    ASSERT_TRUE(mm::Save(read, write, file_).ok);

    GridTable r2(mm::Read_Description()), w2(mm::Write_Description());
    // Row 9 is not in the saved file. Its old address has to vanish, which shows that Load clears
    // rows it has no data for.
    r2.set_cell(9, 2, "stale");
    const auto report = mm::Load(r2, w2, file_);
    EXPECT_TRUE(report.warning.empty()) << report.warning;
    EXPECT_FALSE(report.partial);
    // The comparison includes the topic column. The file says -1 there, yet the cell must read
    // empty as it did before saving.
    EXPECT_EQ(r2.row_texts(1), read.row_texts(1));
    EXPECT_EQ(r2.row_texts(2), read.row_texts(2));
    EXPECT_EQ(w2.row_texts(1), write.row_texts(1));
    EXPECT_EQ(r2.cell(9, 2), "");
    EXPECT_EQ(r2.cell(9, 1), "Y") << "cleared rows are enabled";
    EXPECT_EQ(r2.cell(512, 0), "512");
}

TEST_F(ModbusMaster, LoadingFilesThisEditorDoesNotWrite)
{
    // The expected row tells a loaded rule from a cleared one: fallbacks fill Swap and SwapWord
    // with N, whereas a cleared row has Y in Enable and empty texts elsewhere.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> read1;  // row 1 of the read table
        bool partial;
    };
    // Root and row elements have other names in the first case and still load without a warning,
    // so Load does not depend on those names. A lone address in the second case loads too, with
    // the attributes that have no fallback left empty and reported.
    const Case cases[] = {
        {"fallbacks of Enable, Swap, SwapWord; any topic reads empty",
         "<X><Modbus_Read><r IP_Address=\"1.1.1.1\" Port=\"1\" Slave_ID=\"2\" Type=\"T\" Address=\"3\" NPoint=\"4\" "
         "PollTime=\"5\" MaxError=\"6\" Position=\"7\" Bit=\"0\" Index_Topic=\"3\" Mnemonic=\"m\"/></Modbus_Read>"
         "<Modbus_Write/></X>",
         {"Y", "1.1.1.1", "1", "2", "T", "3", "4", "5", "6", "7", "0", "N", "N", "", "m"},
         false},
        {"a missing attribute without fallback is reported",
         "<X><Modbus_Read><row IP_Address=\"1.1.1.1\"/></Modbus_Read><Modbus_Write/></X>",
         {"Y", "1.1.1.1", "", "", "", "", "", "", "", "", "", "N", "N", "", ""},
         true},
        {"no write list", "<X><Modbus_Read/></X>", {"Y", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}, true},
        {"not XML", "<X><Modbus_Read>", {"Y", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}, true},
    };
    for (const Case& c : cases) {
        dir_.write("ModbusTCPM_SetAccess.xml", c.bytes);
        GridTable read(mm::Read_Description()), write(mm::Write_Description());
        const auto report = mm::Load(read, write, file_);
        EXPECT_EQ(report.partial, c.partial) << c.what << ": " << report.warning;
        // A warning text and the partial flag must go together: neither may appear without the
        // other.
        EXPECT_EQ(report.warning.empty(), !c.partial) << c.what;
        EXPECT_EQ(read.row_texts(1), c.read1) << c.what;
    }
}

TEST_F(ModbusMaster, RowsBeyondTheTableAreCountedAndReported)
{
    std::string rows;
    // The table has 512 rows, so 515 rules leave 3 over. The mnemonic counts from 1, so finding
    // 512 in the last row shows that the first 512 rules were kept in file order.
    for (int i = 0; i < 515; ++i)
        rows += "<row Enable=\"Y\" IP_Address=\"1.1.1.1\" Port=\"1\" Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" "
                "NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" OnChange=\"N\" OnCMD=\"N\" "
                "Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" + std::to_string(i + 1) + "\"/>";
    dir_.write("ModbusTCPM_SetAccess.xml", "<X><Modbus_Read/><Modbus_Write>" + rows + "</Modbus_Write></X>");
    GridTable read(mm::Read_Description()), write(mm::Write_Description());
    const auto report = mm::Load(read, write, file_);
    EXPECT_TRUE(report.partial);
    EXPECT_NE(report.warning.find("3 row(s) beyond the last row"), std::string::npos) << report.warning;
    EXPECT_EQ(write.cell(512, mm::W_Mnemonic), "512");
}

// A missing file is a normal start, not an error: nothing is reported, but old cell contents are
// still cleared and the rows are enabled.
TEST_F(ModbusMaster, NoFileShowsEmptyEnabledRows)
{
    GridTable read(mm::Read_Description()), write(mm::Write_Description());
    read.set_cell(1, 2, "stale");
    const auto report = mm::Load(read, write, file_);
    EXPECT_FALSE(report.partial);
    EXPECT_EQ(read.cell(1, 2), "");
    EXPECT_EQ(write.cell(512, 1), "Y");
    EXPECT_EQ(read.data_rows(), 512);
    // Counts include the row number in column 0, so a write rule has 16 columns of its own and a
    // read rule 15. The read table's hidden topic column is counted as well, so hiding it does not
    // shift the mnemonic.
    EXPECT_EQ(write.column_count(), 17);
    EXPECT_EQ(read.column_count(), 16);
    EXPECT_TRUE(read.column(mm::R_Topic).hidden);
    // The list offers the positions 0 to 1499, the same range that the rule check accepts.
    EXPECT_EQ(read.column(mm::R_Position).items.size(), 1500u);
    EXPECT_EQ(read.column(mm::R_Position).items.back(), "1499");
}

} // namespace
