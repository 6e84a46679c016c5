// The PROFINET slave access table: its checks and its file.
#include "profinet/UPROFINET_Master_Access_Table.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tx::profinet::master_access;
using tx::ui::GridTable;

namespace {

// Puts rows of PROFINET slaves into a GridTable and judges them by what Check reports, what
// File_Text gives and what Save and Load carry through a real file. A Slave is one row as text in
// column order; put writes it, and message() runs Check over the table and gives "" when nothing
// is wrong. The fixture's table is built before SetUp runs, so SetUp resets the globals, loads the
// default language and then clears the rows. Messages are compared as whole texts and so depend on
// that language.
struct Slave {
    const char* enable;
    const char* ip;
    const char* start_in;
    const char* num_in;
    const char* start_out;
    const char* num_out;
    const char* poll;
    const char* station;
    const char* pn_in;
    const char* pn_out;
    const char* mnemonic;
};

// Passes with room to spare: 100 bytes each way against totals of 1438. Tests copy it and change a
// few fields, so a message comes from what was changed.
const Slave kGood{"Y", "192.168.1.10", "0", "100", "0", "100", "1000", "plc1", "10", "10", "line 1"};

void put(GridTable& t, int row, const Slave& s)
{
    // The order must be the table's column order, since position alone decides which column a text
    // lands in.
    const char* cells[] = {s.enable, s.ip,      s.start_in, s.num_in, s.start_out, s.num_out,
                           s.poll,   s.station, s.pn_in,    s.pn_out, s.mnemonic};
    // Columns count from 1, so cells[0] goes to column 1. The 11 is the length of cells: a field
    // added to Slave needs a place in the array and a higher bound here.
    for (int c = 0; c < 11; ++c)
        t.set_cell(row, c + 1, cells[c]);
}

class MasterAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        Init_Lang_Default();
        // File_Text ends with this version as a comment, so a fixed value makes whole-file
        // comparisons possible.
        Conf_Version = "1.000";
        table.clear_rows();
    }
    void TearDown() override { Reset_Globals(); }
    std::string message()
    {
        auto e = Check(table);
        return e ? e->message : "";
    }
    GridTable table{Table_Description()};
};

} // namespace

TEST_F(MasterAccess, NewTablePassesAndWritesNoRow)
{
    EXPECT_EQ(table.data_rows(), 10);
    // Reset rows are enabled yet have no address; such a row is skipped, not refused, and the file
    // gets an empty root element.
    EXPECT_EQ(table.cell(1, Col_Enable), "Y");
    EXPECT_EQ(message(), "");
    EXPECT_EQ(File_Text(table), "<EtherNetIP_Master_Access />\n<!--SW_VERSION = 1.000-->\n");
}

TEST_F(MasterAccess, RowChecks)
{
    struct Row {
        const char* name;
        Slave s;
        std::string message;
    } rows[] = {
        {"good", kGood, ""},
        {"bad address", {"Y", "192.168.1", "0", "1", "0", "1", "1", "s", "0", "0", ""},
         "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"start input word", {"Y", "10.0.0.1", "x", "1", "0", "1", "1", "s", "0", "0", ""},
         "Error row 1!! Start Input must be major or equal to 0"},
        {"num input too big", {"Y", "10.0.0.1", "0", "65536", "0", "1", "1", "s", "0", "0", ""},
         "Error row 1!! Num Input must be major or equal to 0"},
        {"start output negative", {"Y", "10.0.0.1", "0", "1", "-1", "1", "1", "s", "0", "0", ""},
         "Error row 1!! Start Output must be major or equal to 0"},
        {"num output empty", {"Y", "10.0.0.1", "0", "1", "0", "", "1", "s", "0", "0", ""},
         "Error row 1!! Num Output must be major or equal to 0"},
        {"poll 0", {"Y", "10.0.0.1", "0", "1", "0", "1", "0", "s", "0", "0", ""},
         "Error row 1!! Poll Time must be between 1 and 100000000"},
        {"poll max", {"Y", "10.0.0.1", "0", "1", "0", "1", "100000000", "s", "0", "0", ""}, ""},
        {"station empty", {"Y", "10.0.0.1", "0", "1", "0", "1", "1", "", "0", "0", ""},
         "Error row 1!! PROFINET Name of Station cannot be empty"},
        {"station blanks", {"Y", "10.0.0.1", "0", "1", "0", "1", "1", "   ", "0", "0", ""}, ""},
        {"station 31", {"Y", "10.0.0.1", "0", "1", "0", "1", "1", "abcdefghijklmnopqrstuvwxyz01234", "0", "0", ""},
         ""},
        {"station 32", {"Y", "10.0.0.1", "0", "1", "0", "1", "1", "abcdefghijklmnopqrstuvwxyz012345", "0", "0", ""},
         "Error row 1!! PROFINET Name of Station must have 31 characters or less"},
        {"pn input", {"Y", "10.0.0.1", "0", "1", "0", "1", "1", "s", "a", "0", ""},
         "Error row 1!! PROFINET Num Input must be major or equal to 0"},
        {"pn output", {"Y", "10.0.0.1", "0", "1", "0", "1", "1", "s", "0", "70000", ""},
         "Error row 1!! PROFINET Num Output must be major or equal to 0"},
        {"disabled garbage", {"N", "abc", "x", "x", "x", "x", "x", "", "x", "x", ""}, ""},
        {"lower-case enable", {"y", "abc", "0", "1", "0", "1", "1", "s", "0", "0", ""},
         "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Rows 2 to 10 stay in their reset state, so a finding can come from row 1 alone.
        table.clear_rows();
        put(table, 1, r.s);
        EXPECT_EQ(message(), r.message);
    }
}

TEST_F(MasterAccess, TotalsOfTheEnabledRows)
{
    Slave a = kGood;
    // Two rows of 800 input bytes pass their own checks but add up to 1600, over the limit of
    // 1438.
    a.num_in = "800";
    put(table, 1, a);
    put(table, 2, a);
    EXPECT_EQ(message(), "Error!! The Total Number of Input Bytes must be between 0 and 1438");
    // 700 + 738 is exactly 1438: the upper limit itself is allowed.
    a.num_in = "700";
    put(table, 1, a);
    a.num_in = "738";
    put(table, 2, a);
    EXPECT_EQ(message(), "");
    Slave b = kGood;
    // Without inputs the row leaves the input sum at 1438, so the message must come from the
    // outputs: 100 + 100 + 1439 = 1639.
    b.num_in = "0";
    b.num_out = "1439";
    put(table, 3, b);
    EXPECT_EQ(message(), "Error!! The Total Number of Output Bytes must be between 0 and 1438");
    b.enable = "N";  // a disabled row does not count
    put(table, 3, b);
    EXPECT_EQ(message(), "");
}

TEST_F(MasterAccess, RowsBelowAnEmptyRowAreCheckedAndSaved)
{
    put(table, 1, kGood);
    // Row 2 stays as reset (enabled, empty); row 3 below it is checked...
    Slave bad = kGood;
    bad.poll = "0";
    put(table, 3, bad);
    // The number is the row's place in the grid; the empty row 2 is counted.
    EXPECT_EQ(message(), "Error row 3!! Poll Time must be between 1 and 100000000");
    // ...and, once right, saved.
    Slave third = kGood;
    third.ip = "192.168.1.30";
    third.num_in = "10";
    third.num_out = "10";
    put(table, 3, third);
    EXPECT_EQ(message(), "");
    const std::string text = File_Text(table);
    EXPECT_NE(text.find("IP_Address=\"192.168.1.10\""), std::string::npos);
    EXPECT_NE(text.find("IP_Address=\"192.168.1.30\""), std::string::npos);

    // A row without an address that holds other values would be lost: refused.
    table.set_cell(5, Col_Mnemonic, "spare");
    EXPECT_EQ(message(), "Error row 5!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
}

TEST_F(MasterAccess, FileRoundTrip)
{
    txtest::TempDir dir;
    put(table, 1, kGood);
    // "abc" is no address, but the row is disabled and is kept as typed. In the mnemonic,
    // less-than, ampersand and double quote are written as entities; the apostrophe and
    // greater-than stay as they are.
    put(table, 2, {"N", "abc", "", "", "", "", "", "", "", "", "<&\"'>"});
    const std::string path = (dir / "PROFINET_Master.xml").string();
    ASSERT_TRUE(Save(table, path));
    EXPECT_EQ(dir.read("PROFINET_Master.xml"),
              "<EtherNetIP_Master_Access>\n"
              "  <row Enable=\"Y\" IP_Address=\"192.168.1.10\" Start_Input=\"0\" Num_Input=\"100\" Start_Output=\"0\" "
              "Num_Output=\"100\" Time_Poll=\"1000\" PROFINET_Name_of_Station=\"plc1\" PROFINET_Num_Input=\"10\" "
              "PROFINET_Num_Output=\"10\" Mnemonic=\"line 1\" />\n"
              "  <row Enable=\"N\" IP_Address=\"abc\" Start_Input=\"\" Num_Input=\"\" Start_Output=\"\" Num_Output=\"\" "
              "Time_Poll=\"\" PROFINET_Name_of_Station=\"\" PROFINET_Num_Input=\"\" PROFINET_Num_Output=\"\" "
              "Mnemonic=\"&lt;&amp;&quot;'>\" />\n"
              "</EtherNetIP_Master_Access>\n"
              "<!--SW_VERSION = 1.000-->\n");

    GridTable back(Table_Description());
    EXPECT_EQ(Load(back, path), "");
    // Rows 3 to 10 are not in the file and must come back equal to reset rows.
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(back.row_texts(r), table.row_texts(r)) << r;

    // An absent attribute reads as an empty cell, without a finding; rows
    // beyond the tenth are reported.
    std::string many = "<EtherNetIP_Master_Access><row IP_Address=\"10.0.0.1\"/>";
    // 1 + 11 = 12 rows for a table of 10 leave 2 over, the number looked for in the warning.
    for (int i = 0; i < 11; ++i)
        many += "<row IP_Address=\"10.0.0.2\"/>";
    dir.write("PROFINET_Master.xml", many + "</EtherNetIP_Master_Access>");
    const std::string warning = Load(back, path);
    EXPECT_NE(warning.find("2"), std::string::npos) << warning;
    // The missing Enable replaces the "Y" of a reset row instead of falling back to it.
    EXPECT_EQ(back.cell(1, Col_Enable), "");
    EXPECT_EQ(back.cell(1, Col_IP_Address), "10.0.0.1");

    // Cut off inside a tag, the text is not XML. Load must report it and leave reset rows, not
    // those of the load before: Enable is "Y" again, where that load had left "".
    dir.write("PROFINET_Master.xml", "<EtherNetIP_Master_Access><row");
    EXPECT_NE(Load(back, path), "");
    EXPECT_EQ(back.cell(1, Col_IP_Address), "");
    EXPECT_EQ(back.cell(1, Col_Enable), "Y");
}
