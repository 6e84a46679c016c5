// The bank1 image: its bounds-checked writers, the format version and the
// fields read from ParGen.xml per product type.
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace tx::devicefiles;
using dftest::Elements;
using dftest::Field;
using dftest::Project;

// Checks the bank1 image byte by byte, mostly through tables of cases that feed parameterized
// tests. The bounds and writer tests work on a TBank1 directly and look at return values and
// stored bytes. The ParGen tests write an element list into a temporary Project, run
// Read_Bank1_Par with that project's context and compare chosen byte ranges. Whole-image
// comparisons use dftest::image, which starts from 2048 zeros, so a stray write outside the
// expected fields also fails. Cases that start from Init_Bank1 see its initial values wherever the
// parameter step leaves a field alone.
struct BoundsCase {
    const char* name;
    int width;  // 1, 2, 4 for the integers; 0 for an 8-byte text
    std::size_t offset;
    bool ok;
};

class Bank1Bounds : public ::testing::TestWithParam<BoundsCase> {};

// A refused write must leave the image exactly as it was, not store the part that would still fit.
// A 4-byte write at 2045, for example, has room for three bytes, yet has to return false and
// change nothing.
TEST_P(Bank1Bounds, WritesInsideTheImageOnly)
{
    const auto& c = GetParam();
    TBank1 bank;
    Init_Bank1(bank);
    // Held as a copy, since plain auto drops any reference; otherwise the later comparison could
    // be the image against itself.
    const auto before = bank.bytes();
    bool ok = false;
    switch (c.width) {
    case 1: ok = bank.put_u8(c.offset, 0xAB); break;
    case 2: ok = bank.put_u16(c.offset, 0xABCD); break;
    case 4: ok = bank.put_u32(c.offset, 0x01020304); break;
    // The text has ten characters for a field of eight. Being too long is no reason for refusal:
    // at 2040 the field ends exactly at 2048 and the call returns true.
    default: ok = bank.put_text(c.offset, 8, "ABCDEFGHIJ"); break;
    }
    EXPECT_EQ(ok, c.ok);
    if (!c.ok) {
        EXPECT_EQ(bank.bytes(), before);
    }
}

// The last valid offset is 2048 minus the width: 2047, 2046, 2044 and 2040 for widths 1, 2, 4 and
// 8. The Far cases catch a check that adds before comparing: SIZE_MAX - 1 plus 4 wraps round to 2,
// and SIZE_MAX plus 8 to 7, both of which look like offsets inside the image.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bank1Bounds,
    ::testing::Values(BoundsCase{"U8Last", 1, 2047, true}, BoundsCase{"U8Past", 1, 2048, false},
                      BoundsCase{"U16Last", 2, 2046, true}, BoundsCase{"U16Straddles", 2, 2047, false},
                      BoundsCase{"U32Last", 4, 2044, true}, BoundsCase{"U32Straddles", 4, 2045, false},
                      BoundsCase{"U32Far", 4, SIZE_MAX - 1, false}, BoundsCase{"TextLast", 0, 2040, true},
                      BoundsCase{"TextStraddles", 0, 2041, false}, BoundsCase{"TextFar", 0, SIZE_MAX, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bank1Writers, LittleEndianAndTextsCutToTheirField)
{
    TBank1 bank;
    bank.put_u32(100, 0x11223344);
    bank.put_u16(104, 0x5566);
    // Sits right behind the 16-byte text field at 80 and is written before the text. A text that
    // ran over its field would replace 0x55 with 'Q', its seventeenth character.
    bank.put_u8(96, 0x55);
    bank.put_text(80, 16, "ABCDEFGHIJKLMNOPQRSTU");  // 21 characters in 16 bytes
    // The literal is split because a hex escape takes as many hex digits as follow, so the 'a'
    // would otherwise become part of it. Six UTF-8 bytes decode to three units, U+00E9, U+20AC and
    // 'a', stored as E9, AC and 61; the rest of the field is zero.
    bank.put_text(200, 6, "\xC3\xA9\xE2\x82\xAC" "a");  // e-acute, euro sign: low 8 bits of each unit
    std::vector<Field> fields = {
        dftest::text_field(80, "ABCDEFGHIJKLMNOP"),
        {96, {0x55}},
        {100, {0x44, 0x33, 0x22, 0x11, 0x66, 0x55}},
        {200, {0xE9, 0xAC, 'a', 0, 0, 0}},
    };
    const auto& b = bank.bytes();
    EXPECT_EQ(std::string(b.begin(), b.end()), dftest::image(fields));
}

TEST(Bank1Writers, ChecksumIsStoredLastAndCopiedAtThePosition)
{
    TBank1 bank;
    Init_Bank1(bank);
    // Offset 2043 is the last byte that goes into the sum, just below the checksum at 2044, so a
    // loop ending one byte early would miss the 255.
    bank.put_u8(2043, 0xFF);
    std::vector<std::uint8_t> buffer(10, 0x77);
    // The return value is the position after the copy. The ten-byte buffer grows to 4 + 2048
    // bytes, while the bytes before position 4 keep their 0x77.
    EXPECT_EQ(Bank1_To_Buffer(bank, 4, buffer), 4u + 2048u);
    ASSERT_EQ(buffer.size(), 4u + 2048u);
    EXPECT_EQ(buffer[0], 0x77);
    // 2891 for the initial values, plus 255: 0x0C4A.
    EXPECT_EQ(buffer[4 + 2044], 0x4A);
    EXPECT_EQ(buffer[4 + 2045], 0x0C);
    EXPECT_EQ(buffer[4 + 2046], 0x00);
    EXPECT_EQ(buffer[4 + 0], 0x90);
    // The checksum bytes themselves are not summed: a second copy is the same.
    std::vector<std::uint8_t> again;
    EXPECT_EQ(Bank1_To_Buffer(bank, 0, again), 2048u);
    EXPECT_EQ(again[2044], 0x4A);
    EXPECT_EQ(again[2045], 0x0C);
}

struct VersionCase {
    int product_type;
    const char* version;
};

class ConfVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ConfVersion, ByProductType)
{
    TBank1 bank;
    // Puts junk in the field first, so that the setter has to write all eight bytes. Without it
    // the cases with an empty version would also pass if nothing were written.
    bank.fill(1644, 8, 0xEE);
    Set_Conf_Version(bank, GetParam().product_type);
    auto f = dftest::text_field(1644, GetParam().version);
    // Five characters such as "1.001" are followed by three zeros; an empty version becomes eight
    // zeros.
    f.bytes.resize(8, 0);
    const auto& b = bank.bytes();
    EXPECT_EQ(std::string(b.begin(), b.end()), dftest::image({f})) << GetParam().product_type;
}

// Types 6 and 8 stand on both sides of 7, and 104 right after 103, so a range test in place of the
// exact types would be noticed. The four types with an empty text expect a cleared field.
INSTANTIATE_TEST_SUITE_P(Types, ConfVersion,
                         ::testing::Values(VersionCase{7, "1.001"}, VersionCase{103, "1.001"},
                                           VersionCase{0, "1.000"}, VersionCase{6, "1.000"},
                                           VersionCase{8, "1.000"}, VersionCase{27, "1.000"},
                                           VersionCase{100, "1.000"}, VersionCase{104, "1.000"},
                                           VersionCase{131, "1.000"}, VersionCase{200, ""},
                                           VersionCase{222, ""}, VersionCase{231, ""}, VersionCase{300, ""}));

struct ParCase {
    const char* name;
    int product_type;
    Elements elements;
    // Offsets listed here are compared and the rest of the image is not looked at. A range has to
    // end within 2048 bytes, because the test cuts it out with unchecked iterators.
    std::vector<Field> expected;  // byte ranges to compare
};

class Bank1Par : public ::testing::TestWithParam<ParCase> {};

TEST_P(Bank1Par, FillsTheFieldsOfTheProductType)
{
    const auto& c = GetParam();
    Project project;
    project.pargen(c.elements);
    TBank1 bank;
    Init_Bank1(bank);
    ASSERT_TRUE(Read_Bank1_Par(project.context(c.product_type), bank));
    for (const auto& f : c.expected) {
        std::vector<std::uint8_t> got(bank.bytes().begin() + static_cast<std::ptrdiff_t>(f.offset),
                                      bank.bytes().begin() + static_cast<std::ptrdiff_t>(f.offset + f.bytes.size()));
        EXPECT_EQ(got, f.bytes) << "at offset " << f.offset;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bank1Par,
    ::testing::Values(
        ParCase{"ModbusMasterGatewayOff",
                103,
                {{"Modbus_TCP_Master_GAT1", "192"}, {"Modbus_TCP_Master_GAT2", "168"},
                 {"Modbus_TCP_Master_GAT3", "0"}, {"Modbus_TCP_Master_GAT4", "254"},
                 {"Modbus_TCP_Master_EN_GAT", "0"}},
                {{32, {0xE8, 0x03, 0, 0, 0x64, 0, 0, 0, 192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}}}},
        ParCase{"ModbusMasterGatewayOn",
                103,
                {{"Modbus_TCP_Master_GAT1", "192"}, {"Modbus_TCP_Master_GAT2", "168"},
                 {"Modbus_TCP_Master_GAT3", "0"}, {"Modbus_TCP_Master_GAT4", "254"},
                 {"Modbus_TCP_Master_EN_GAT", "1"}, {"Modbus_TCP_Master_TimeOut", "2500"},
                 {"Modbus_TCP_Master_Cyclic", "-1"}},
                {{32, {0xC4, 0x09, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}, {48, {192, 168, 0, 254}}}},
        ParCase{"WifiDhcpIgnoredForType17",
                17,
                {{"Eth_Conn_DHCP_Cable", "0"}, {"Eth_Conn_DHCP_WiFi", "1"}},
                {{1256, {0, 0}}}},
        ParCase{"WifiDhcpForType16", 16, {{"Eth_Conn_DHCP_WiFi", "1"}}, {{1256, {2, 0}}}},
        ParCase{"DnsOffKeepsZeros",
                7,
                {{"Eth_Conn_Enable_DNS", "0"}, {"Eth_Conn_Primary_DNS1", "9"}, {"Eth_Conn_Secondary_DNS1", "9"}},
                {{1340, {0, 0, 0, 0}}, {1420, {0, 0, 0, 0}}}},
        ParCase{"DnsOnWithoutOctetsTakesTheDefaults",
                7,
                {{"Eth_Conn_Enable_DNS", "1"}},
                {{1340, {8, 8, 4, 4}}, {1420, {8, 8, 8, 8}}}},
        ParCase{"ModbusSlaveDefaults",
                7,
                {},
                {{40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}},
                 {54, {0xF6, 0x01, 0xF6, 0x01}},
                 {97, {0}},
                 {1300, {0, 0, 0, 0}}}},
        ParCase{"BacnetMstp",
                9,
                {{"Select_Product_Code", "GWK9C09-Y8"},
                 {"BACnet_Ser_Baudrate", "5"},
                 {"BACnet_Ser_Parity", "1"},
                 {"BACnet_Ser_ID", "7"},
                 {"BACnet_Ser_Max_Info_Frames", "300"},
                 {"BACnet_Ser_DEV_IDE", "1234"},
                 {"BACnet_Ser_NAME_STA", "ABCDEFGHIJKLMNOPQRST"},
                 {"BACnet_PORT", "1234"},
                 {"BACnet_IP1", "10"}},
                {{40, {0, 0, 0, 0}},
                 {58, {0, 0}},
                 dftest::text_field(80, "ABCDEFGHIJKLMNOP"),
                 {96, {0}},
                 {256, {7, 1, 44}},
                 {270, {1, 0}},
                 {300, {0xD2, 0x04, 0, 0}},
                 {308, {0, 0, 0, 0}},
                 {400, {0x00, 0xC2, 0x01, 0x00}},
                 {412, {0x00, 0xC2, 0x01, 0x00}},
                 {424, {2, 0, 0, 2}}}},
        ParCase{"BacnetMstpUnknownBaudAndEvenParity",
                9,
                {{"Select_Product_Code", "GWK9C09-Y8"}, {"BACnet_Ser_Baudrate", "9"}, {"BACnet_Ser_Parity", "2"}},
                {{400, {0x80, 0x25, 0, 0}}, {412, {0x80, 0x25, 0, 0}}, {424, {1, 0, 0, 1}},
                 {80, {'d', 'e', 'v', 'i', 'c', 'e', 'n', 'a', 'm', 'e', '1', 0, 0, 0, 0, 0}}}},
        ParCase{"BacnetIp",
                9,
                {{"Select_Product_Code", "GWK9C09-IP-Y8"}, {"BACnet_Ser_Baudrate", "5"}, {"BACnet_IP4", "99"}},
                {{40, {192, 168, 0, 99}},
                 {58, {0xC0, 0xBA}},
                 {80, {'d', 'e', 'v', 'i', 'c', 'e', 'n', 'a', 'm', 'e', '1', 0, 0, 0, 0, 0}},
                 {308, {1, 0, 0, 0}},
                 {400, {0, 0, 0, 0}},
                 {412, {0, 0, 0, 0}}}},
        ParCase{"ProfinetStationCutTo32",
                23,
                {{"PROFINET_NAME_STA", "station-name-of-forty-characters-0123456"}, {"PROFINET_NB_OUT", "x"}},
                {dftest::text_field(1012, "station-name-of-forty-characters"),
                 {1044, {0}},
                 {116, {0x9E, 0x05, 0, 0, 0x9E, 0x05, 0, 0}},
                 {1644, {'1', '.', '0', '0', '0', 0, 0, 0}}}},
        ParCase{"UnitWithBrokerSkipsTheCommonBlock",
                300,
                {{"Select_Protocol_Name", "MQTT Broker"},
                 {"Eth_Conn_Device_Name", "name"},
                 {"Eth_Conn_DHCP_Cable", "1"},
                 {"PROFINET_IP1", "1"}},
                {{40, {0, 0, 0, 0}}, {1256, {0, 0}}, {1300, {0, 0, 0, 0}}, {1644, {0, 0, 0, 0, 0, 0, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bank1Par, DescriptionLimitFlagOfType9)
{
    Project project;
    project.pargen({{"BACnet_Desc_Chars_Limit", "1"}});
    TBank1 bank;
    ASSERT_TRUE(Read_Bank1_Par(project.context(9), bank));
    EXPECT_TRUE(bank.BACnet_Desc_Limit);
    // The same bank is read a second time, so the flag must be set back to false and not merely
    // left alone. Only "1" of the two texts switches it on; "TRUE" does not.
    project.pargen({{"BACnet_Desc_Chars_Limit", "TRUE"}});
    ASSERT_TRUE(Read_Bank1_Par(project.context(9), bank));
    EXPECT_FALSE(bank.BACnet_Desc_Limit);
}

} // namespace
