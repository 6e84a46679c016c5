// bank2.bin: the Modbus TCP master records of product type 103 and the BACnet
// object records with their name pool of product type 9, with the counts they
// put into bank1.bin, compiled from hand-written rule files.
#include "devicefiles/Bank2.h"
#include "devicefiles/USaveBincc.h"

#include "platform/AtomicSave.h"

#include "ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tx::devicefiles;
using dftest::Project;

JsonWriter stand_in(const char* name)
{
    // The lambda keeps only the pointer, so the name must outlive the context; the callers pass
    // string literals.
    return [name](const ComposeContext& ctx) {
        if (tx::Status st = tx::atomic_save(ctx.bin_dir() / name, "{}\r\n"); !st)
            return WriterOutcome::failed(st.message);
        return WriterOutcome::written();
    };
}

// Starts from the fixture's context, which already holds the project paths and the NTP and DNS
// defaults, and swaps only the four writers. ParGen.xml is not created here, and several tests
// compile without one: its absence does not stop the step.
ComposeContext context(const Project& p, int type)
{
    ComposeContext ctx = p.context(type);
    ctx.writers.mqtt_broker = stand_in("mqttBroker.json");
    ctx.writers.mqtt_client = stand_in("mqttClientConverter.json");
    ctx.writers.http_server = stand_in("httpServerConverter.json");
    ctx.writers.webserver = stand_in("webserver.json");
    return ctx;
}

// Reads four bytes with the lowest first, so 00 00 08 00 gives 0x80000. The step through unsigned
// char is needed where char is signed: 0xFF would otherwise widen to all one bits and spoil the
// higher bytes. A string that is too short makes at() throw.
std::uint32_t u32_at(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s.at(at + i))) << (8 * i);
    return v;
}

// Takes ints so that values above 127, such as 0x90, can be listed without a narrowing error; each
// is then reduced to one char. Zeros are kept, which a string literal passed as a C string would
// not allow.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

// Works out the expected sum independently of the product code, over bytes 0 to 2043 and without
// the four checksum bytes. The largest sum, 2044 * 255 = 521220, fits easily. The index is
// unchecked, so the string must hold at least 2044 bytes.
std::uint32_t checksum(const std::string& bank1)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 2044; ++i)
        sum += static_cast<unsigned char>(bank1[i]);
    return sum;
}

// ---- Modbus ------------------------------------------------------------------

TEST(Bank2Modbus, FunctionCodesAndByteCounts)
{
    struct Case {
        bool write;
        const char* type;
        int npoint;
        int code;
        int data_bytes;
    };
    // Coils and inputs take one bit per point, rounded up: 9 points need 2 bytes and 1968 need
    // 246. Registers take two bytes per point, and 200 registers make 400, of which the 8-bit
    // field keeps 400 - 256 = 144. Writes of one point use codes 5 and 6, longer ones 15 and 16.
    // An unknown type, or a write to input registers, gives code 0 and still counts two bytes per
    // point.
    const Case cases[] = {
        {false, "HOLDING REGISTER", 10, 3, 20}, {false, "Coil Status", 10, 1, 2},  {false, "input status", 9, 2, 2},
        {false, "Input Register", 125, 4, 250}, {false, "Coil Status", 2000, 1, 250}, {false, "Other", 3, 0, 6},
        {true, "COIL STATUS", 1, 5, 1},         {true, "Coil Status", 1968, 15, 246}, {true, "HOLDING REGISTER", 3, 16, 6},
        {true, "Holding Register", 1, 6, 2},    {true, "Input Register", 4, 0, 8},  {false, "Holding Register", 200, 3, 144},
    };
    for (const Case& c : cases) {
        const std::uint8_t code = Modbus_Function_Code(c.write, c.type, c.npoint);
        EXPECT_EQ(code, c.code) << c.type << " " << c.npoint;
        // Uses the code just returned, not the expected one, so both functions are tested as a
        // chain; a wrong code can fail both checks.
        EXPECT_EQ(Modbus_Data_Bytes(code, c.npoint), c.data_bytes) << c.type << " " << c.npoint;
    }
}

// The first read row is disabled and must leave no trace. The second has blanks and a small letter
// in Enable and still counts. The write row has no Enable at all, a port that is not a number and
// an empty poll time, which covers the fallback values.
constexpr const char* Modbus_File =
    "<PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.001-->"
    "<Modbus_Read>"
    "<row Enable=\"N\" IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" "
    "NPoint=\"1\" PollTime=\"100\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Swap=\"N\" SwapWord=\"N\" "
    "Index_Topic=\"-1\" Mnemonic=\"off\"/>"
    "<row Enable=\" y \" IP_Address=\"192.168.1.20\" Port=\"1502\" Slave_ID=\"17\" Type=\"Holding Register\" "
    "Address=\"40001\" NPoint=\"10\" PollTime=\"250000\" MaxError=\"3\" Position=\"300\" Bit=\"\" Swap=\"Y\" "
    "SwapWord=\"y\" Index_Topic=\"-1\" Mnemonic=\"temps\"/>"
    "</Modbus_Read>"
    "<Modbus_Write>"
    "<row IP_Address=\"10.1.2.3\" Port=\"x\" Slave_ID=\"247\" Type=\"Coil Status\" Address=\"5\" NPoint=\"1\" "
    "PollTime=\"\" OnChange=\"y\" OnCMD=\"Y\" MaxError=\"7\" Position=\"1499\" Bit=\"6\" Swap=\"N\" SwapWord=\"Y\" "
    "Mnemonic=\"valve\"/>"
    "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";

TEST(Bank2Modbus, RecordsAndRuleCountThroughTheCompileStep)
{
    Project p;
    p.write("ModbusTCPM_SetAccess.xml", Modbus_File);
    const ComposeResult result = Compose_Device_Files(context(p, 103));
    ASSERT_TRUE(result.ok) << result.message;

    const std::string bank2 = p.bin("bank2.bin");
    // 1024 records of 32 bytes; the file has this size however few rules there are.
    ASSERT_EQ(bank2.size(), 32768u);
    // The enabled read row, field by field as the device reads it.
    const std::string read_record = bytes({
        0x2C, 0x01,              // position 300
        0x00, 0x00,              // bit: empty reads 0
        0x90, 0xD0, 0x03, 0x00,  // poll time 250000
        17,                      // slave id
        3,                       // holding registers
        0x41, 0x9C,              // address 40001
        10, 0,                   // points
        0xDE, 0x05,              // port 1502
        20, 1, 168, 192,         // 192.168.1.20, first octet most significant
        0xFF, 0xFF,              // topic index -1, low 16 bits
        0, 0,                    // reserved
        3, 0, 0, 0,              // max errors
        0, 0,                    // reserved
        20,                      // data bytes
        0x04 | 0x08,             // swap, swap word
    });
    // The enabled row is the second in the XML but the first record: a disabled row leaves no gap.
    EXPECT_EQ(bank2.substr(0, 32), read_record);
    const std::string write_record = bytes({
        0xDB, 0x05,              // position 1499
        6, 0,                    // bit
        0, 0, 0, 0,              // poll time empty: 0
        247, 5,                  // slave, single coil
        5, 0, 1, 0,              // address, points
        0xF6, 0x01,              // port not a number: 502
        3, 2, 1, 10,             // 10.1.2.3
        0, 0, 0, 0,              // no topic in write rows, reserved
        7, 0, 0, 0, 0, 0,        // max errors, reserved
        1,                       // one byte of coils
        0x01 | 0x10 | 0x08,      // on change, on command, swap word
    });
    // Write records follow directly after the last read record, so with one enabled read row the
    // first write record is at byte 32 and not in an area of its own.
    EXPECT_EQ(bank2.substr(32, 32), write_record);
    EXPECT_EQ(bank2.substr(64), std::string(32768 - 64, '\0'));

    const std::string bank1 = p.bin("bank1.bin");
    ASSERT_EQ(bank1.size(), 2048u);
    // One enabled read row plus one write row; the disabled row is not counted.
    EXPECT_EQ(u32_at(bank1, 72), 2u);
    EXPECT_EQ(u32_at(bank1, 196), 0x80000u);
    // The stored checksum must match the finished file. If it were calculated before the rule
    // count went in at offset 72, it would be too small by 2.
    EXPECT_EQ(u32_at(bank1, 2044), checksum(bank1));
}

// With the writers of this build, product type 103 compiles completely.
TEST(Bank2Modbus, ProductType103CompilesWithTheBuiltWriters)
{
    Project p;
    p.write("ModbusTCPM_SetAccess.xml", Modbus_File);
    ComposeContext ctx = p.context(103);
    ctx.writers = built_writers();
    const ComposeResult result = Compose_Device_Files(ctx);
    ASSERT_TRUE(result.ok) << result.message;
    // The order is compared too, and the two bank files come last. The extra parentheses keep the
    // commas of the list from being taken as separators of macro arguments.
    EXPECT_EQ(result.written, (std::vector<std::string>{"network.json", "httpServerConverter.json", "webserver.json",
                                                        "bank1.bin", "bank2.bin"}));
    EXPECT_EQ(p.bin("bank2.bin").size(), 32768u);
    EXPECT_EQ(u32_at(p.bin("bank1.bin"), 72), 2u);
}

// A project without the rule file is valid and compiles to a table of zeros with count 0. This
// differs from a file that exists but cannot be parsed, which fails the step.
TEST(Bank2Modbus, MissingFileGivesAnEmptyTable)
{
    Project p;
    const ComposeResult result = Compose_Device_Files(context(p, 103));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(p.bin("bank2.bin"), std::string(32768, '\0'));
    EXPECT_EQ(u32_at(p.bin("bank1.bin"), 72), 0u);
}

// Both table elements are written even when they have no rows, because a file without Modbus_Write
// is refused.
std::string modbus_with(const std::string& read_rows, const std::string& write_rows = "")
{
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows + "</Modbus_Read><Modbus_Write>" +
           write_rows + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

// The second argument carries Slave_ID so that a case can drop it or give it a bad value. The row
// has no Enable, Port, Position or Bit, and read rows are accepted that way; a write row without
// Position is not.
std::string read_row(const std::string& ip, const std::string& extra = "Slave_ID=\"1\"")
{
    return "<row IP_Address=\"" + ip + "\" " + extra +
           " Type=\"Coil Status\" Address=\"0\" NPoint=\"1\" PollTime=\"1\" MaxError=\"0\"/>";
}

// A rule file the step cannot take ends it with a message naming the row; no
// bank file is written and older ones stay.
TEST(Bank2Modbus, RefusedFilesFailTheStepAndKeepOlderImages)
{
    struct Case {
        const char* what;
        std::string file;
        const char* message_part;
    };
    // 1025 rows are one more than the table takes; the test below shows that 1024 still pass.
    std::string many;
    for (int i = 0; i < 1025; ++i)
        many += read_row("10.0.0.1");
    // Rows are numbered from 1 within their own table. The first case puts a good row in front of
    // the bad one, so a message that named row 1 regardless would fail.
    const Case cases[] = {
        {"three octets", modbus_with(read_row("10.0.0.1") + read_row("192.168.1")), "Modbus_Read row 2"},
        {"octet not a number", modbus_with(read_row("192.168.1.x")), "IP_Address \"192.168.1.x\""},
        {"five octets", modbus_with(read_row("1.2.3.4.5")), "not four decimal octets"},
        {"octet above 255", modbus_with(read_row("256.1.1.1")), "Modbus_Read row 1"},
        {"signed octet", modbus_with(read_row("+1.1.1.1")), "not four decimal octets"},
        {"no slave id", modbus_with(read_row("1.1.1.1", "")), "has no attribute Slave_ID"},
        {"slave id not a number", modbus_with(read_row("1.1.1.1", "Slave_ID=\"one\"")), "Slave_ID \"one\""},
        {"no write table", "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/></PROFINET_Master_to_Modbus_TCP_Master>",
         "no element Modbus_Write"},
        {"write row without Position", modbus_with("", "<row IP_Address=\"1.1.1.1\" Slave_ID=\"1\" Type=\"Coil Status\" "
                                                      "Address=\"0\" NPoint=\"1\" Bit=\"0\"/>"),
         "Modbus_Write row 1: has no attribute Position"},
        {"broken XML", "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>", "could not be read"},
        {"more rules than the table", modbus_with(many), "more than 1024 enabled rules"},
    };
    for (const Case& c : cases) {
        Project p;
        p.write("ModbusTCPM_SetAccess.xml", c.file);
        // The texts "old1" and "old2" could not come from a compile, so finding them afterwards
        // shows that neither file was replaced. Both are checked because bank1 holds the count of
        // the rules in bank2: one new and one old file would not belong together.
        p.write("bin/bank1.bin", "old1");
        p.write("bin/bank2.bin", "old2");
        const ComposeResult result = Compose_Device_Files(context(p, 103));
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find(c.message_part), std::string::npos) << c.what << ": " << result.message;
        EXPECT_EQ(p.bin("bank1.bin"), "old1") << c.what;
        EXPECT_EQ(p.bin("bank2.bin"), "old2") << c.what;
    }
}

TEST(Bank2Modbus, RowWithoutEnableCountsAndTheTableTakes1024Rules)
{
    std::string rows;
    // The modulo keeps the last octet between 0 and 249, since a value above 255 would be refused,
    // and still makes neighbouring rows differ.
    for (int i = 0; i < 1024; ++i)
        rows += read_row("10.0.0." + std::to_string(i % 250));
    Project p;
    p.write("ModbusTCPM_SetAccess.xml", modbus_with(rows));
    const ComposeResult result = Compose_Device_Files(context(p, 103));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(u32_at(p.bin("bank1.bin"), 72), 1024u);
    const std::string bank2 = p.bin("bank2.bin");
    ASSERT_EQ(bank2.size(), 32768u);
    // Looks at the last record: the address begins at byte 16 of a record with its last octet
    // first, so row 1023 must show 1023 % 250 = 23 at byte 32752.
    EXPECT_EQ(static_cast<unsigned char>(bank2[1023 * 32 + 16]), 1023 % 250);
}

// ---- BACnet ----------------------------------------------------------------------

std::string bacnet_row(const std::string& type, const std::string& name, const std::string& pos = "0",
                       const std::string& extra = "")
{
    // The empty Bit is accepted and read as 0. Names go in unescaped, so they must not contain
    // quotes or other XML markup. The extra text lets a case add the Swap attributes, which the
    // row is also valid without.
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"62\" Position=\"" + pos + "\" Bit=\"\" Length=\"4\" " + extra +
           " Mnemonic=\"" + name + "\"/>";
}

// Puts both tables in the file even if one is empty, since a missing BACnet_in_Write ends the step
// with an error.
std::string bacnet_with(const std::string& read, const std::string& write)
{
    return "<BACnet_to_Modbus><!--SW_VERSION = 1.000--><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" +
           write + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// Ties the name limit to the table size. Records take 16 bytes, so 1023 of them fill 0x3FF0 bytes
// and 2047 fill 0x7FF0; the name pool starts right behind the table.
struct LimitCase {
    bool limit;
    std::uint32_t table_bytes;
    std::size_t records;
};

class Bank2BACnet : public ::testing::TestWithParam<LimitCase> {};

// Read rows Binary Value (row 1) and Analog Input (row 2), a write row Analog
// Input: the table is grouped by type, read objects first in each group.
TEST_P(Bank2BACnet, GroupingNamePoolAndCounts)
{
    const LimitCase& c = GetParam();
    Project p;
    p.pargen({{"BACnet_Desc_Chars_Limit", c.limit ? "1" : "0"}, {"Select_Product_Code", "GWK9C09-IP-Y8"}});
    // The Analog Input stands after the Binary Value here and must still come first in the output.
    // ANALOG OUTPUT in the read table gets no record and no name but uses up object number 3,
    // which the write row makes visible by becoming object 4.
    p.write("BACnet_Slave.xml",
            bacnet_with("<row Data_Type=\"BINARY VALUE\" Eng_Unit=\"95\" Position=\"7\" Bit=\"3\" Length=\"1\" "
                        "Swap=\"N\" SwapWord=\"N\" Mnemonic=\"\"/>" +
                            bacnet_row("analog input", "ABCDEFGHIJKLMNOPQRST", "1496", "Swap=\"Y\" SwapWord=\"y\"") +
                            bacnet_row("ANALOG OUTPUT", "left out"),
                        "<row Data_Type=\"Analog Input\" Eng_Unit=\"65535\" Position=\"70000\" Bit=\"x\" Length=\"2\" "
                        "Swap=\"N\" SwapWord=\"Y\" Mnemonic=\"W\"/>"));
    const ComposeResult result = Compose_Device_Files(context(p, 9));
    ASSERT_TRUE(result.ok) << result.message;

    const std::string bank2 = p.bin("bank2.bin");
    ASSERT_EQ(bank2.size(), 67584u);
    // Addresses in the records are counted from 0x80000, the same value bank1 holds at offset 248,
    // and not from the start of the file. The pool is therefore at 0x83FF0 with the limit flag set
    // and at 0x87FF0 without.
    const std::uint32_t pool = 0x80000 + c.table_bytes;
    // The name has 20 characters. The flag allows 32, so it stays whole; without the flag it is
    // cut to 16.
    const std::string name1 = c.limit ? "ABCDEFGHIJKLMNOPQRST" : "ABCDEFGHIJKLMNOP";
    // Record 0: the read Analog Input (object 2).
    const std::uint32_t a0 = pool + 1;
    // In order: position 1496, unit 62, length 4, flags, a four-byte name address, the object
    // number and the bit, with the numbers lowest byte first. Swap "Y" together with SwapWord "y"
    // is expected to give 0x02 alone.
    EXPECT_EQ(bank2.substr(0, 16), bytes({0xD8, 0x05, 0, 0, 62, 0, 4, 0x02 | 0x00, int(a0 & 0xFF), int((a0 >> 8) & 0xFF),
                                          int((a0 >> 16) & 0xFF), 0, 2, 0, 0, 0}));
    // Record 1: the write Analog Input: object 4, after the three read rows (the one left out counts).
    const std::uint32_t a1 = pool + 1 + static_cast<std::uint32_t>(name1.size()) + 1;
    // Position 70000 is 0x11170 and needs the third byte, so storing it in 16 bits would show. The
    // Bit text "x" is not a number and reads as 0.
    EXPECT_EQ(bank2.substr(16, 16), bytes({0x70, 0x11, 0x01, 0, 0xFF, 0xFF, 2, 0x01 | 0x04, int(a1 & 0xFF),
                                           int((a1 >> 8) & 0xFF), int((a1 >> 16) & 0xFF), 0, 4, 0, 0, 0}));
    // Record 2: the Binary Value read row (object 1), empty name at the pool address.
    EXPECT_EQ(bank2.substr(32, 16), bytes({7, 0, 0, 0, 95, 0, 1, 0, int(pool & 0xFF), int((pool >> 8) & 0xFF),
                                           int((pool >> 16) & 0xFF), 0, 1, 0, 3, 0}));
    EXPECT_EQ(bank2.substr(48, c.table_bytes - 48), std::string(c.table_bytes - 48, '\0'));
    // The pool: byte 0 empty, then each name and a 0 byte.
    const std::string names = std::string(1, '\0') + name1 + '\0' + "W" + '\0';
    // The zeros are appended as single chars, because a "\\0" literal would count as an empty
    // string. Names follow the sorted records, not the rows of the XML.
    EXPECT_EQ(bank2.substr(c.table_bytes, names.size()), names);
    EXPECT_EQ(bank2.substr(c.table_bytes + names.size()), std::string(67584 - c.table_bytes - names.size(), '\0'));

    const std::string bank1 = p.bin("bank1.bin");
    EXPECT_EQ(u32_at(bank1, 248), 0x80000u);
    EXPECT_EQ(u32_at(bank1, 312), 2u);  // analog input
    EXPECT_EQ(u32_at(bank1, 332), 1u);  // binary value
    // Other count fields must stay 0, which also shows that the ANALOG OUTPUT row was not counted
    // anywhere.
    for (std::size_t at : {316u, 320u, 324u, 328u, 336u, 364u, 380u, 1792u})
        EXPECT_EQ(u32_at(bank1, at), 0u) << at;
    EXPECT_EQ(u32_at(bank1, 2044), checksum(bank1));
}

// Runs for both limits: the file keeps its 67584 bytes wherever the pool begins, and without names
// not a single byte is set.
TEST_P(Bank2BACnet, NoFileGivesZeroRecordsAndAnEmptyPool)
{
    Project p;
    p.pargen({{"BACnet_Desc_Chars_Limit", GetParam().limit ? "1" : "0"}});
    const ComposeResult result = Compose_Device_Files(context(p, 9));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(p.bin("bank2.bin"), std::string(67584, '\0'));
}

TEST_P(Bank2BACnet, MoreObjectsThanTheFileTakesFailTheStep)
{
    const LimitCase& c = GetParam();
    std::string rows;
    for (std::size_t i = 0; i < c.records; ++i)
        rows += bacnet_row("Analog Value", "n" + std::to_string(i));
    Project p;
    p.pargen({{"BACnet_Desc_Chars_Limit", c.limit ? "1" : "0"}});
    p.write("BACnet_Slave.xml", bacnet_with(rows, ""));
    // The full table has to compile first; only then can the failure below be put down to the one
    // added row.
    ASSERT_TRUE(Compose_Device_Files(context(p, 9)).ok);
    EXPECT_EQ(u32_at(p.bin("bank1.bin"), 320), c.records);

    // The extra row is in the write table while the others are read rows, so the limit has to
    // apply to both tables together.
    p.write("BACnet_Slave.xml", bacnet_with(rows, bacnet_row("Analog Value", "one more")));
    const ComposeResult result = Compose_Device_Files(context(p, 9));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("at most " + std::to_string(c.records)), std::string::npos) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Limits, Bank2BACnet,
                         ::testing::Values(LimitCase{true, 0x3FF0, 1023}, LimitCase{false, 0x7FF0, 2047}),
                         [](const auto& info) { return info.param.limit ? "Names32" : "Names16"; });

// With the writers of this build, product type 9 compiles completely.
TEST(Bank2BACnetBuilt, ProductType9CompilesWithTheBuiltWriters)
{
    Project p;
    p.write("BACnet_Slave.xml", bacnet_with(bacnet_row("Analog Value", "v"), ""));
    ComposeContext ctx = p.context(9);
    ctx.writers = built_writers();
    const ComposeResult result = Compose_Device_Files(ctx);
    ASSERT_TRUE(result.ok) << result.message;
    // Type 9 gets the two MQTT files where type 103 gets the HTTP server and web server files.
    EXPECT_EQ(result.written, (std::vector<std::string>{"network.json", "mqttBroker.json", "mqttClientConverter.json",
                                                        "bank1.bin", "bank2.bin"}));
    EXPECT_EQ(p.bin("bank2.bin").size(), 67584u);
    EXPECT_EQ(u32_at(p.bin("bank1.bin"), 320), 1u);
}

TEST(Bank2BACnetFailures, RowsTheStepCannotTake)
{
    struct Case {
        const char* what;
        std::string file;
        const char* message_part;
    };
    // The row without Mnemonic follows a good one, so the message must count to 2. An empty Length
    // is refused although an empty Bit in the same kind of row is accepted as 0.
    const Case cases[] = {
        {"no write table", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>", "no element BACnet_in_Write"},
        {"row without Data_Type", bacnet_with("", "<row Eng_Unit=\"1\"/>"), "BACnet_in_Write row 1: has no attribute Data_Type"},
        {"row without Mnemonic",
         bacnet_with(bacnet_row("Analog Input", "a") +
                         "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"1\"/>",
                     ""),
         "BACnet_in_Read row 2: has no attribute Mnemonic"},
        {"length not a number",
         bacnet_with("<row Data_Type=\"Binary Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"1\" Length=\"\" Mnemonic=\"b\"/>", ""),
         "attribute Length \"\" is not a whole number"},
    };
    for (const Case& c : cases) {
        Project p;
        p.write("BACnet_Slave.xml", c.file);
        const ComposeResult result = Compose_Device_Files(context(p, 9));
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find(c.message_part), std::string::npos) << c.what << ": " << result.message;
        // These projects start with an empty bin folder, so a bank file found here could only come
        // from the failed step.
        EXPECT_FALSE(p.has_bin("bank2.bin")) << c.what;
        EXPECT_FALSE(p.has_bin("bank1.bin")) << c.what;
    }
}

// The pool takes the largest table the file holds, names cut to 16 characters.
TEST(Bank2BACnetPool, HoldsTheLargestTable)
{
    Project p;
    p.write("BACnet_Slave.xml", bacnet_with(bacnet_row("Analog Input", "abc"), ""));
    ComposeContext ctx = context(p, 9);
    TBACnet_Objects objects;
    Clear_BACnet_Objects(objects);
    // The arguments are the limit flag, off here, and the base address. The first name starts at
    // index 1 of the pool because index 0 is the shared empty name.
    ASSERT_TRUE(Read_BACnet_Objects(ctx, false, 0x80000, objects).ok);
    EXPECT_EQ(objects.count, 1u);
    EXPECT_EQ(objects.mnemonics[1], 'a');

    std::string rows;
    for (int i = 0; i < 2047; ++i)
        rows += bacnet_row("Analog Input", std::string(16, 'x'));
    p.write("BACnet_Slave.xml", bacnet_with(rows, ""));
    // The struct is filled a second time, so both the records and the counts of the one-row read
    // are cleared first.
    Clear_BACnet_Objects(objects);
    Clear_BACnet_Counts(objects);
    // 2047 names of 16 characters: 2047 * 17 + 1 bytes fit the 34,816-byte pool.
    ASSERT_TRUE(Read_BACnet_Objects(ctx, false, 0x80000, objects).ok);
    // The last name starts at 1 + 2046 * 17 = 34783 and ends at 34798. Its closing 0 is at 34799,
    // and 34800 is the first unused byte.
    EXPECT_EQ(objects.mnemonics[2047 * 17 - 1], 'x');
    EXPECT_EQ(objects.mnemonics[2047 * 17], 0);
    EXPECT_EQ(objects.mnemonics[2047 * 17 + 1], 0);
    // Works out to 0x907CF. The offset from the base no longer fits in 16 bits, so an address
    // built from a 16-bit offset would be wrong here.
    EXPECT_EQ(objects.objects[2046].Name_Address, 0x80000u + 0x7FF0u + 1 + 2046 * 17);
}

} // namespace
