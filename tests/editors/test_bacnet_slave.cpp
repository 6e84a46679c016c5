// The BACnet objects: row checks of both pages, the object limit, the write
// page's Length defaults, the name setting of ParGen.xml, the file and how a
// file that stops half-way loads.
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "editors/UBACnetSlaveSetAccess_Table.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace bs = bacnet_slave;
using tx::ui::GridTable;

namespace {

// The expected messages are the default language's texts, so that language is loaded before each
// test. file_ is only a path; a test that loads from it writes the file first.
class BACnetSlave : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        Init_Lang_Default();
        file_ = (dir_.path() / "BACnet_Slave.xml").string();
    }
    void TearDown() override { Reset_Globals(); }
    txtest::TempDir dir_;
    std::string file_;
};

// The defaults make a row that passes the checks once a suitable type is given. Values are filled
// from the front, so a case that changes the name must spell out all the fields before it.
struct Obj {
    std::string type, unit = "62", position = "0", bit = "", length = "4", swap = "N", swapword = "N", name = "obj";
};

// The order of the texts is the column order of the page, and the whole row is replaced.
void put(GridTable& t, int row, const Obj& o)
{
    t.set_row_texts(row, {o.type, o.unit, o.position, o.bit, o.length, o.swap, o.swapword, o.name});
}

// The write flag picks the page that gets the object; the other page stays empty.
struct CheckCase {
    const char* what;
    bool write;
    Obj obj;
    std::string message;  // empty: passes
};

// Each case checks a single object in row 1. A row is tested for unit, position, then bit or
// length, and the first failure is the one reported: the last case has an empty unit, an empty
// position and a length of 9, but its message names the unit.
TEST_F(BACnetSlave, RowChecks)
{
    // The area has 1500 bytes: 4 bytes at 1496 end exactly at 1500, and at 1497 they would need
    // 1501. A page's binary types need a bit and ignore the length, so length 9 at 1499 passes.
    // Types are compared exactly with those of the page; others have no length range but must
    // still fit, so 1000 + 400 passes and 1000 + 501 fails. Binary Input on the write page is
    // treated that way, and 1499 + 2 is too much. Integer Value has a range on the write page
    // only.
    const CheckCase cases[] = {
        {"analog input of 4 at 1496", false, {"Analog Input", "62", "1496"}, ""},
        {"analog input of 4 at 1497", false, {"Analog Input", "62", "1497"}, "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {"binary input at 1499 bit 7", false, {"Binary Input", "62", "1499", "7", "9"}, ""},
        {"binary input without bit", false, {"Binary Input", "62", "1499", "", "1"}, "Error row 1!! [BACnet in Read] Bit must be between 0 and 7"},
        {"binary value without bit, write", true, {"Binary Value", "0", "3", "", ""}, "Error row 1!! [BACnet in Write] Bit must be between 0 and 7"},
        {"binary out with bit", true, {"Binary Out", "0", "3", "0", "77"}, ""},
        {"binary input is no write type", true, {"Binary Input", "0", "1499", "", "2"}, "Error row 1!! [BACnet in Write] Too many bytes to save starting from the Position indicate"},
        {"integer value 9 on the read page", false, {"Integer Value", "62", "0", "", "9"}, ""},
        {"integer value 9 on the write page", true, {"Integer Value", "62", "0", "", "9"}, "Error row 1!! [BACnet in Write] Length with variable \"Integer Value\" must be between 1 and 4"},
        {"empty unit", false, {"Analog Input", ""}, "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
        {"empty unit, write", true, {"Analog Out", ""}, "Error row 1!! [BACnet in Write] Eng. Unit must be between 0 and 65535"},
        {"unit 65536", false, {"Analog Input", "65536"}, "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
        {"unit 0", false, {"Analog Input", "0"}, ""},
        {"empty position", false, {"Analog Input", "1", ""}, "Error row 1!! [BACnet in Read] Position must be between 0 and 1499"},
        {"position 1500, write", true, {"Analog Out", "1", "1500"}, "Error row 1!! [BACnet in Write] Position must be between 0 and 1499"},
        {"large analog of 8", false, {"Large Analog Value", "1", "0", "", "8"}, ""},
        {"large analog of 9", false, {"Large Analog Value", "1", "0", "", "9"}, "Error row 1!! [BACnet in Read] Length with variable \"Large Analog Value\" must be between 1 and 8"},
        {"length not a number", false, {"Analog Value", "1", "0", "", "four"}, "Error row 1!! [BACnet in Read] Length with variable \"Analog Value\" must be between 1 and 4"},
        {"positive integer 0", true, {"Positive Integer Value", "1", "0", "", "0"}, "Error row 1!! [BACnet in Write] Length with variable \"Positive Integer Value\" must be between 1 and 4"},
        {"life safety 3", false, {"Life Safety Point", "1", "0", "", "3"}, "Error row 1!! [BACnet in Read] Length with variable \"Life Safety Point\" must be 1 or 2"},
        {"life safety zone 2", false, {"Life Safety Zone", "1", "0", "", "2"}, ""},
        {"access door 2", true, {"Access Door", "1", "0", "", "2"}, "Error row 1!! [BACnet in Write] Length with variable \"Access Door\" must be equal to 1"},
        {"accumulator 5", false, {"Accumulator", "1", "0", "", "5"}, "Error row 1!! [BACnet in Read] Length with variable \"Accumulator\" must be between 1 and 4"},
        {"multi state output 5", true, {"Multi State Output", "1", "0", "", "5"}, "Error row 1!! [BACnet in Write] Length with variable \"Multi State Output\" must be between 1 and 4"},
        {"analog out is no read type: no range", false, {"Analog Out", "1", "1000", "", "400"}, ""},
        {"data type compared exactly", false, {"analog input", "1", "0", "", "40"}, ""},
        {"a type without range still ends in the area", false, {"analog input", "1", "1000", "", "501"}, "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {"semicolon in the name", false, {"Analog Input", "1", "0", "", "4", "N", "N", "a;b"}, "Error row 1!! [BACnet in Read] Mnemonic cannot hold \";\" or control characters"},
        {"line break in the name", true, {"Analog Out", "1", "0", "", "4", "N", "N", "a\nb"}, "Error row 1!! [BACnet in Write] Mnemonic cannot hold \";\" or control characters"},
        {"tab in the name", false, {"Analog Input", "1", "0", "", "4", "N", "N", "a\tb"}, "Error row 1!! [BACnet in Read] Mnemonic cannot hold \";\" or control characters"},
        {"accented name", false, {"Analog Input", "1", "0", "", "4", "N", "N", "Temp\xC3\xA9rature, r\xC3\xA9gl\xC3\xA9"}, ""},
        {"first failure only", false, {"Analog Input", "", "", "", "9"}, "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
    };
    for (const CheckCase& c : cases) {
        // New tables for each case, so no row of an earlier one is checked again.
        GridTable read(bs::Page_Description(false, 2000)), write(bs::Page_Description(true, 2000));
        put(c.write ? write : read, 1, c.obj);
        // The last argument says whether long names are on; it decides the object limit and plays
        // no part with a single row.
        const auto err = bs::Check(read, write, false);
        if (c.message.empty()) {
            EXPECT_FALSE(err) << c.what << ": " << (err ? err->message : "");
        } else {
            // An ASSERT, because the next lines read through err.
            ASSERT_TRUE(err) << c.what;
            EXPECT_EQ(err->message, c.message) << c.what;
            // Pages are numbered 0 for read and 1 for write.
            EXPECT_EQ(err->page, c.write ? 1 : 0) << c.what;
        }
    }
}

// Checking walks down a page until the first empty data type, and the message carries the number
// of the failing row. Row 1 is valid here, so the error of row 2, 1497 + 4 bytes, is the one
// returned.
TEST_F(BACnetSlave, EmptyDataTypeEndsThePageAndRowsNumberTheMessage)
{
    GridTable read(bs::Page_Description(false, 2000)), write(bs::Page_Description(true, 2000));
    put(read, 1, {"Analog Input"});
    put(read, 2, {"Analog Input", "1", "1497"});
    auto err = bs::Check(read, write, false);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->row, 2);
    EXPECT_EQ(err->message, "Error row 2!! [BACnet in Read] Too many bytes to save starting from the Position indicate");

    // A data type of spaces counts as empty and ends the page. Row 3, whose unit is not a number,
    // is then neither checked nor written to the file.
    read.set_cell(2, bs::C_Data_Type, "  ");
    put(read, 3, {"Analog Input", "bad"});
    EXPECT_FALSE(bs::Check(read, write, false));
    EXPECT_EQ(bs::File_Text(read, write).find("bad"), std::string::npos);
}

// With long names the limit is 1000 objects over both pages together: 600 + 400 passes and one
// more fails. Each table has 1000 rows, so the limit is not a matter of the table being full. The
// same 1001 objects pass without long names.
TEST_F(BACnetSlave, ObjectLimitOverBothPagesAfterTheRowChecks)
{
    GridTable read(bs::Page_Description(false, 1000)), write(bs::Page_Description(true, 1000));
    for (int r = 1; r <= 600; ++r)
        put(read, r, {"Analog Input"});
    for (int r = 1; r <= 400; ++r)
        put(write, r, {"Analog Out"});
    EXPECT_FALSE(bs::Check(read, write, true));
    put(write, 401, {"Analog Out"});
    auto err = bs::Check(read, write, true);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->message, "Error!! Too many Requests. Max requests 1000");
    EXPECT_FALSE(bs::Check(read, write, false)) << "2000 without long names";

    // A row that fails its own check is reported before the count.
    put(write, 401, {"Analog Out", "-5"});
    err = bs::Check(read, write, true);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->message, "Error row 401!! [BACnet in Write] Eng. Unit must be between 0 and 65535");
}

// The defaults are texts because they go into a cell. The lookup ignores case, as "large analog
// value" shows, while Check compares types exactly. A type that isn't on the write page gives no
// value, which differs from an empty length.
TEST_F(BACnetSlave, WriteLengthDefaults)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Analog Out", "4"},    {"Analog Value", "4"},        {"Binary Out", "1"},          {"Binary Value", "1"},
        {"Positive Integer Value", "4"}, {"Large Analog Value", "8"}, {"Integer Value", "4"},  {"Multi State Output", "4"},
        {"Multi State Value", "4"}, {"Access Door", "1"},     {"large analog value", "8"},
    };
    for (const auto& [type, length] : cases)
        EXPECT_EQ(bs::Write_Length_Default(type), std::optional<std::string>(length)) << type;
    EXPECT_FALSE(bs::Write_Length_Default("Analog Input"));
    EXPECT_FALSE(bs::Write_Length_Default(""));
    // Every data type of the write page has a default.
    for (const std::string& t : bs::Write_Data_Types())
        EXPECT_TRUE(bs::Write_Length_Default(t)) << t;
}

// Long names are on only when the element's text is exactly "1". A space before it, a missing
// element and a missing file all mean short names. So does a file cut off after the value, since
// it can't be parsed as a whole.
TEST_F(BACnetSlave, LongNamesFromParGen)
{
    const std::string pargen = (dir_.path() / "ParGen.xml").string();
    // Asked before the file is first written, so this is the case of a missing ParGen.xml.
    EXPECT_FALSE(bs::Read_Desc_Lenght(pargen));
    const std::pair<const char*, bool> cases[] = {
        {"<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>", true},
        {"<?xml version=\"1.0\"?><!--c--><Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>", true},
        {"<Par_Gen><BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit></Par_Gen>", false},
        {"<Par_Gen><BACnet_Desc_Chars_Limit> 1</BACnet_Desc_Chars_Limit></Par_Gen>", false},
        {"<Par_Gen/>", false},
        {"<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc", false},
    };
    for (const auto& [text, expected] : cases) {
        dir_.write("ParGen.xml", text);
        EXPECT_EQ(bs::Read_Desc_Lenght(pargen), expected) << text;
    }
    // Long names halve the rows of a page, from 2000 to 1000.
    EXPECT_EQ(bs::Object_Rows(true), 1000);
    EXPECT_EQ(bs::Object_Rows(false), 2000);
}

// Compares the written text byte by byte, then loads it into new tables and expects the same
// cells.
TEST_F(BACnetSlave, FileTextAndRoundTrip)
{
    GridTable read(bs::Page_Description(false, 2000)), write(bs::Page_Description(true, 2000));
    // Empty pages are still written as elements, because Load reports a file that lacks one of
    // them as partial.
    EXPECT_EQ(bs::File_Text(read, write),
              "<BACnet_to_Modbus>\n  <BACnet_in_Read />\n  <BACnet_in_Write />\n</BACnet_to_Modbus>\n"
              "<!--SW_VERSION = 1.000-->\n");
    // The name holds characters with a meaning in XML: "<", "&" and the quotes are written as
    // references and ">" stays as it is. The empty swap word is written as an empty attribute and
    // loads as empty again, since the fallback to N is for a missing attribute.
    put(read, 1, {"Analog Input", "62", "10", "", "4", "Y", "", "Boiler <1> & \"2\""});
    put(write, 1, {"Binary Out", "95", "11", "3", "1", "N", "Y", "Valve"});
    EXPECT_EQ(bs::File_Text(read, write),
              "<BACnet_to_Modbus>\n  <BACnet_in_Read>\n"
              "    <row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"10\" Bit=\"\" Length=\"4\" Swap=\"Y\" "
              "SwapWord=\"\" Mnemonic=\"Boiler &lt;1> &amp; &quot;2&quot;\" />\n"
              "  </BACnet_in_Read>\n  <BACnet_in_Write>\n"
              "    <row Data_Type=\"Binary Out\" Eng_Unit=\"95\" Position=\"11\" Bit=\"3\" Length=\"1\" Swap=\"N\" "
              "SwapWord=\"Y\" Mnemonic=\"Valve\" />\n"
              "  </BACnet_in_Write>\n</BACnet_to_Modbus>\n<!--SW_VERSION = 1.000-->\n");
    ASSERT_TRUE(bs::Save(read, write, file_).ok);
    // New tables, so that the compared cells can only come from the file.
    GridTable r2(bs::Page_Description(false, 2000)), w2(bs::Page_Description(true, 2000));
    const auto report = bs::Load(r2, w2, file_);
    EXPECT_FALSE(report.partial) << report.warning;
    EXPECT_EQ(r2.row_texts(1), read.row_texts(1));
    EXPECT_EQ(w2.row_texts(1), write.row_texts(1));
    // The row after the last object stays empty in all eight texts.
    EXPECT_EQ(r2.row_texts(2), std::vector<std::string>(8, ""));
}

// Rows loaded before the fault stay in the tables, and the report says that the load was partial.
TEST_F(BACnetSlave, LoadingStopsAtTheFirstIncompleteRow)
{
    // The attributes a row must have, apart from Mnemonic, which the cases add. Swap and SwapWord
    // are left out on purpose.
    const std::string full = "Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"2\" Bit=\"\" Length=\"4\" ";
    struct Case {
        const char* what;
        std::string bytes;
        int read_rows, write_rows;  // rows loaded
        bool partial;
    };
    // In the second case row b has no Length: a stays, and neither c nor the write page's w is
    // loaded, because the load ends there and doesn't just skip the row. The read page comes
    // first, so a file without it loads nothing even though its write page has a row. A file that
    // can't be parsed leaves both tables empty.
    const Case cases[] = {
        {"Swap and SwapWord fall back to N",
         "<BACnet_to_Modbus><BACnet_in_Read><row " + full + "Mnemonic=\"a\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>",
         1, 0, false},
        {"a row without Length stops the load",
         "<BACnet_to_Modbus><BACnet_in_Read><row " + full + "Mnemonic=\"a\"/><row Data_Type=\"Analog Input\" Eng_Unit=\"1\" "
         "Position=\"2\" Bit=\"\" Mnemonic=\"b\"/><row " + full + "Mnemonic=\"c\"/></BACnet_in_Read><BACnet_in_Write>"
         "<row " + full + "Mnemonic=\"w\"/></BACnet_in_Write></BACnet_to_Modbus>",
         1, 0, true},
        {"no write page",
         "<BACnet_to_Modbus><BACnet_in_Read><row " + full + "Mnemonic=\"a\"/></BACnet_in_Read></BACnet_to_Modbus>",
         1, 0, true},
        {"no read page", "<BACnet_to_Modbus><BACnet_in_Write><row " + full + "Mnemonic=\"a\"/></BACnet_in_Write></BACnet_to_Modbus>",
         0, 0, true},
        {"not XML", "<BACnet_to_Modbus><BACnet_in_Read>", 0, 0, true},
    };
    for (const Case& c : cases) {
        dir_.write("BACnet_Slave.xml", c.bytes);
        GridTable read(bs::Page_Description(false, 2000)), write(bs::Page_Description(true, 2000));
        const auto report = bs::Load(read, write, file_);
        EXPECT_EQ(report.partial, c.partial) << c.what;
        // The warning has text exactly when the load was partial.
        EXPECT_EQ(report.warning.empty(), !c.partial) << c.what;
        EXPECT_EQ(read.used_rows(), c.read_rows) << c.what;
        EXPECT_EQ(write.used_rows(), c.write_rows) << c.what;
        // The file gives neither attribute, so both cells must hold the fallback N.
        if (c.read_rows > 0) {
            EXPECT_EQ(read.cell(1, bs::C_Swap), "N") << c.what;
            EXPECT_EQ(read.cell(1, bs::C_SwapWord), "N") << c.what;
        }
    }
}

// 2000 objects saved with short names, shown again with long names: the page
// has 1000 rows, and the rest is counted and reported, not dropped silently.
TEST_F(BACnetSlave, RowsBeyondThePageAreReportedWithTheirCount)
{
    std::string rows;
    // Three rows more than the page holds. The names carry their number, so the last loaded row
    // can be recognised.
    for (int i = 1; i <= 1003; ++i)
        rows += "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"2\" Bit=\"\" Length=\"4\" Mnemonic=\"n" +
                std::to_string(i) + "\"/>";
    dir_.write("BACnet_Slave.xml", "<BACnet_to_Modbus><BACnet_in_Read>" + rows +
                                       "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    // 1000 is the row count that Object_Rows gives for long names.
    GridTable read(bs::Page_Description(false, 1000)), write(bs::Page_Description(true, 1000));
    const auto report = bs::Load(read, write, file_);
    EXPECT_TRUE(report.partial);
    EXPECT_NE(report.warning.find("BACnet_in_Read: 3 object(s) beyond the last row (1000)"), std::string::npos)
        << report.warning;
    // Rows are filled in file order, so the last one holds the 1000th object and the excess is the
    // end of the file.
    EXPECT_EQ(read.cell(1000, bs::C_Mnemonic), "n1000");
}

// The two pages differ in their data types, 13 for read and 10 for write, and the row count is the
// one passed in.
TEST_F(BACnetSlave, PageDescriptions)
{
    GridTable read(bs::Page_Description(false, 2000)), write(bs::Page_Description(true, 1000));
    EXPECT_EQ(read.data_rows(), 2000);
    EXPECT_EQ(write.data_rows(), 1000);
    // One more than the eight texts that row_texts returns for a row.
    EXPECT_EQ(read.column_count(), 9);
    EXPECT_EQ(read.column(bs::C_Data_Type).items.size(), 13u);
    EXPECT_EQ(write.column(bs::C_Data_Type).items.size(), 10u);
    EXPECT_EQ(write.column(bs::C_Data_Type).items.front(), "Analog Out");
    // The pick list ends at the highest position that Check accepts.
    EXPECT_EQ(read.column(bs::C_Position).items.back(), "1499");
    EXPECT_TRUE(read.column(bs::C_Eng_Unit).double_click_picks);
    // Headers are looked up by text number through this function, so it is set before they are
    // read.
    read.set_texts([](int n) { return Lang(n); });
    EXPECT_EQ(read.header(bs::C_SwapWord), "Swap Word");
    EXPECT_EQ(read.header(bs::C_Eng_Unit), "Eng. Unit");
    EXPECT_EQ(read.cell(1, bs::C_Swap), "") << "no Enable preset";
}

} // namespace
