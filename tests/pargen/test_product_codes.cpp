/*
 * Checks the ordering code functions and the panel choice of a product profile against expected
 * values written out by hand. The tests follow the path of a choice: a type number yields a list
 * of codes, a code is found by its position in that list, the same text is turned into option
 * flags, and type, protocol and flags together decide which panels are shown. Three suites take
 * their rows from parameter tables, and two plain tests cover a sweep over type numbers and the
 * index lookup. Order matters in the code lists and panel lists, since both are compared as whole
 * vectors. The tests share no mutable state and can run in any order.
 */
#include "pargen/ProductCodes.h"
#include "pargen/ParGenValues.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using pargen::GetOptionsFormProductCode;
using pargen::Product_Code_Index;
using pargen::Product_Codes;
using pargen::Product_Options;

using Codes = std::vector<std::string>;

// One row of the list test. An empty codes vector means that the type must yield no codes at all,
// which is how unknown types are expressed.
struct ListCase {
    int type;
    Codes codes;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a row would be reported through the generic fallback printer, which is
// hard to read.
void PrintTo(const ListCase& c, std::ostream* os) { *os << "type " << c.type; }

class OrderingCodeList : public ::testing::TestWithParam<ListCase> {};

// Vector equality checks the length, the text and the position of the codes at once. Position
// matters because Product_Code_Index reports a place in this list, so swapping two codes would
// change the meaning of an index.
TEST_P(OrderingCodeList, IsTheVariantsTimesTheFiveSuffixesInOrder)
{
    EXPECT_EQ(Product_Codes(GetParam().type), GetParam().codes) << "type " << GetParam().type;
}

// Within a variant the suffixes run plain, M4Y, M4Y-E, M4Y-VPN, M4Y-E-VPN, each ending in -Y8.
// Type 7 has one variant and so 5 codes; type 9 has IP and then MSTP, so 2 x 5 = 10, with the MSTP
// block starting at index 5. The rows with empty lists sit mostly right beside valid numbers, such
// as 6 and 8 around 7, or 99 and 132 around the 100 to 131 range, to catch a range that is off by
// one.
INSTANTIATE_TEST_SUITE_P(
    Types, OrderingCodeList,
    ::testing::Values(
        ListCase{7, {"GWK9C07-Y8", "GWK9C07-M4Y-Y8", "GWK9C07-M4Y-E-Y8", "GWK9C07-M4Y-VPN-Y8",
                     "GWK9C07-M4Y-E-VPN-Y8"}},
        ListCase{9, {"GWK9C09-IP-Y8", "GWK9C09-IP-M4Y-Y8", "GWK9C09-IP-M4Y-E-Y8", "GWK9C09-IP-M4Y-VPN-Y8",
                     "GWK9C09-IP-M4Y-E-VPN-Y8", "GWK9C09-MSTP-Y8", "GWK9C09-MSTP-M4Y-Y8",
                     "GWK9C09-MSTP-M4Y-E-Y8", "GWK9C09-MSTP-M4Y-VPN-Y8", "GWK9C09-MSTP-M4Y-E-VPN-Y8"}},
        ListCase{100, {"GWK9G04-2-Y8", "GWK9G04-2-M4Y-Y8", "GWK9G04-2-M4Y-E-Y8", "GWK9G04-2-M4Y-VPN-Y8",
                       "GWK9G04-2-M4Y-E-VPN-Y8", "GWK9G04-5-Y8", "GWK9G04-5-M4Y-Y8", "GWK9G04-5-M4Y-E-Y8",
                       "GWK9G04-5-M4Y-VPN-Y8", "GWK9G04-5-M4Y-E-VPN-Y8"}},
        ListCase{104, {"GWK9G12-Y8", "GWK9G12-M4Y-Y8", "GWK9G12-M4Y-E-Y8", "GWK9G12-M4Y-VPN-Y8",
                       "GWK9G12-M4Y-E-VPN-Y8"}},
        ListCase{106, {"GWK9G16-IP-Y8", "GWK9G16-IP-M4Y-Y8", "GWK9G16-IP-M4Y-E-Y8", "GWK9G16-IP-M4Y-VPN-Y8",
                       "GWK9G16-IP-M4Y-E-VPN-Y8", "GWK9G16-MSTP-Y8", "GWK9G16-MSTP-M4Y-Y8",
                       "GWK9G16-MSTP-M4Y-E-Y8", "GWK9G16-MSTP-M4Y-VPN-Y8", "GWK9G16-MSTP-M4Y-E-VPN-Y8"}},
        ListCase{117, {"GWK9G41-2-Y8", "GWK9G41-2-M4Y-Y8", "GWK9G41-2-M4Y-E-Y8", "GWK9G41-2-M4Y-VPN-Y8",
                       "GWK9G41-2-M4Y-E-VPN-Y8", "GWK9G41-5-Y8", "GWK9G41-5-M4Y-Y8", "GWK9G41-5-M4Y-E-Y8",
                       "GWK9G41-5-M4Y-VPN-Y8", "GWK9G41-5-M4Y-E-VPN-Y8"}},
        ListCase{118, {"GWK9R43-Y8", "GWK9R43-M4Y-Y8", "GWK9R43-M4Y-E-Y8", "GWK9R43-M4Y-VPN-Y8",
                       "GWK9R43-M4Y-E-VPN-Y8"}},
        ListCase{131, {"GWK9G69-Y8", "GWK9G69-M4Y-Y8", "GWK9G69-M4Y-E-Y8", "GWK9G69-M4Y-VPN-Y8",
                       "GWK9G69-M4Y-E-VPN-Y8"}},
        ListCase{206, {"GWK9G15-IP-Y8", "GWK9G15-IP-M4Y-Y8", "GWK9G15-IP-M4Y-E-Y8", "GWK9G15-IP-M4Y-VPN-Y8",
                       "GWK9G15-IP-M4Y-E-VPN-Y8", "GWK9G15-MSTP-Y8", "GWK9G15-MSTP-M4Y-Y8",
                       "GWK9G15-MSTP-M4Y-E-Y8", "GWK9G15-MSTP-M4Y-VPN-Y8", "GWK9G15-MSTP-M4Y-E-VPN-Y8"}},
        ListCase{207, {"GWK9G20-Y8", "GWK9G20-M4Y-Y8", "GWK9G20-M4Y-E-Y8", "GWK9G20-M4Y-VPN-Y8",
                       "GWK9G20-M4Y-E-VPN-Y8"}},
        ListCase{217, {"GWK9G40-2-Y8", "GWK9G40-2-M4Y-Y8", "GWK9G40-2-M4Y-E-Y8", "GWK9G40-2-M4Y-VPN-Y8",
                       "GWK9G40-2-M4Y-E-VPN-Y8", "GWK9G40-5-Y8", "GWK9G40-5-M4Y-Y8", "GWK9G40-5-M4Y-E-Y8",
                       "GWK9G40-5-M4Y-VPN-Y8", "GWK9G40-5-M4Y-E-VPN-Y8"}},
        ListCase{231, {"GWK9G68-Y8", "GWK9G68-M4Y-Y8", "GWK9G68-M4Y-E-Y8", "GWK9G68-M4Y-VPN-Y8",
                       "GWK9G68-M4Y-E-VPN-Y8"}},
        ListCase{300, {"GWK9H98-Y8", "GWK9H98-M4Y-Y8", "GWK9H98-M4Y-E-Y8", "GWK9H98-M4Y-VPN-Y8",
                       "GWK9H98-M4Y-E-VPN-Y8"}},
        ListCase{0, {}}, ListCase{6, {}}, ListCase{8, {}}, ListCase{27, {}}, ListCase{99, {}},
        ListCase{132, {}}, ListCase{199, {}}, ListCase{232, {}}, ListCase{299, {}}, ListCase{301, {}},
        ListCase{-1, {}}));

// The product code of every type that has codes, from the full list.
TEST(OrderingCodes, ProductCodeOfEveryType)
{
    // Holds 67 distinct types: 7, 9, 100 to 131, 200 to 231 and 300. A new type with codes needs a
    // row here and an update of the totals at the end of the test.
    const std::vector<std::pair<int, const char*>> table = {
        {7, "GWK9C07"},   {9, "GWK9C09"},   {100, "GWK9G04"}, {101, "GWK9G06"}, {102, "GWK9G08"},
        {103, "GWK9G10"}, {104, "GWK9G12"}, {105, "GWK9G14"}, {106, "GWK9G16"}, {107, "GWK9G21"},
        {108, "GWK9G23"}, {109, "GWK9G25"}, {110, "GWK9G27"}, {111, "GWK9G29"}, {112, "GWK9G31"},
        {113, "GWK9G33"}, {114, "GWK9G35"}, {115, "GWK9G37"}, {116, "GWK9G39"}, {117, "GWK9G41"},
        {118, "GWK9R43"}, {119, "GWK9G45"}, {120, "GWK9G47"}, {121, "GWK9G49"}, {122, "GWK9G51"},
        {123, "GWK9G53"}, {124, "GWK9G55"}, {125, "GWK9G57"}, {126, "GWK9G59"}, {127, "GWK9G61"},
        {128, "GWK9G63"}, {129, "GWK9G65"}, {130, "GWK9G67"}, {131, "GWK9G69"}, {200, "GWK9G03"},
        {201, "GWK9G05"}, {202, "GWK9G07"}, {203, "GWK9G09"}, {204, "GWK9G11"}, {205, "GWK9G13"},
        {206, "GWK9G15"}, {207, "GWK9G20"}, {208, "GWK9G22"}, {209, "GWK9G24"}, {210, "GWK9G26"},
        {211, "GWK9G28"}, {212, "GWK9G30"}, {213, "GWK9G32"}, {214, "GWK9G34"}, {215, "GWK9G36"},
        {216, "GWK9G38"}, {217, "GWK9G40"}, {218, "GWK9G42"}, {219, "GWK9G44"}, {220, "GWK9G46"},
        {221, "GWK9G48"}, {222, "GWK9G50"}, {223, "GWK9G52"}, {224, "GWK9G54"}, {225, "GWK9G56"},
        {226, "GWK9G58"}, {227, "GWK9G60"}, {228, "GWK9G62"}, {229, "GWK9G64"}, {230, "GWK9G66"},
        {231, "GWK9G68"}, {300, "GWK9H98"}};
    int with_ten = 0, with_five = 0, with_codes = 0;
    // The sweep starts below zero and runs past 300, so a type that gains codes by mistake within
    // this span is noticed even though no row names it.
    for (int t = -5; t <= 400; ++t) {
        const auto codes = Product_Codes(t);
        // A listed type that wrongly returns nothing is skipped here without a message of its own;
        // it shows up only as a total below 67.
        if (codes.empty())
            continue;
        ++with_codes;
        // A list of any other length raises neither counter, so the two totals would no longer add
        // up to with_codes.
        if (codes.size() == 10)
            ++with_ten;
        else if (codes.size() == 5)
            ++with_five;
        bool listed = false;
        for (const auto& [type, code] : table)
            if (type == t) {
                listed = true;
                EXPECT_EQ(pargen::Product_Code(t), code) << "type " << t;
                for (const auto& c : codes) {
                    // Searching backwards from position 0 can match only at the start, so this is
                    // a prefix test: the result is 0 when c begins with the product code and npos
                    // otherwise.
                    EXPECT_EQ(c.rfind(code, 0), 0u) << c;
                    EXPECT_TRUE(c.ends_with("-Y8")) << c;
                }
            }
        EXPECT_TRUE(listed) << "type " << t << " has codes but is not in the list";
    }
    // Together with the listed check this proves that the types with codes are exactly those in
    // the table. The split adds up as 13 + 54 = 67, which leaves no room for a list of another
    // size.
    EXPECT_EQ(with_codes, 67);
    EXPECT_EQ(with_ten, 13);
    EXPECT_EQ(with_five, 54);
}

TEST(OrderingCodes, IndexLooksTheCodeUpIgnoringCase)
{
    EXPECT_EQ(Product_Code_Index(300, "GWK9H98-Y8"), 0);
    EXPECT_EQ(Product_Code_Index(300, "GWK9H98-M4Y-E-VPN-Y8"), 4);
    EXPECT_EQ(Product_Code_Index(300, "gwk9h98-m4y-vpn-y8"), 3);
    // The index counts across variants: the five IP codes take 0 to 4, so the first MSTP code is
    // 5.
    EXPECT_EQ(Product_Code_Index(9, "GWK9C09-MSTP-Y8"), 5);
    EXPECT_EQ(Product_Code_Index(118, "GWK9R43-M4Y-Y8"), 1);
    EXPECT_EQ(Product_Code_Index(300, "GWK9C07-Y8"), -1);  // another type's code
    EXPECT_EQ(Product_Code_Index(300, ""), -1);
    // The lookup ignores case but does not trim, so a leading space makes the code unknown.
    // Reading the options, tested further down, does accept surrounding spaces.
    EXPECT_EQ(Product_Code_Index(300, " GWK9H98-Y8"), -1);
    // The text has the usual shape, but type 8 has no codes, so there is nothing to match.
    EXPECT_EQ(Product_Code_Index(8, "GWK9C08-Y8"), -1);
}

struct FlagCase {
    const char* code;
    // The braced values in the rows are positional and read M4Y, ESim, VPN; {true, false, true}
    // therefore goes with a code containing M4Y-VPN.
    Product_Options flags;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << '"' << c.code << '"'; }

class OptionFlags : public ::testing::TestWithParam<FlagCase> {};

// The three flags are compared separately so that a failure names the flag that is wrong, and one
// mismatch does not hide the others.
TEST_P(OptionFlags, ReadFromTheCodeAfterItsFirstDash)
{
    const auto f = GetOptionsFormProductCode(GetParam().code);
    EXPECT_EQ(f.M4Y, GetParam().flags.M4Y) << GetParam().code;
    EXPECT_EQ(f.ESim, GetParam().flags.ESim) << GetParam().code;
    EXPECT_EQ(f.VPN, GetParam().flags.VPN) << GetParam().code;
}

// The rows cover the suffix combinations, codes with a variant part before the options, and lower
// case text with spaces around it. The last row shows that E counts by itself, without M4Y and
// with nothing before the dash.
INSTANTIATE_TEST_SUITE_P(
    Codes, OptionFlags,
    ::testing::Values(FlagCase{"GWK9H98-Y8", {false, false, false}},
                      FlagCase{"GWK9H98-M4Y-Y8", {true, false, false}},
                      FlagCase{"GWK9H98-M4Y-E-Y8", {true, true, false}},
                      FlagCase{"GWK9H98-M4Y-VPN-Y8", {true, false, true}},
                      FlagCase{"GWK9H98-M4Y-E-VPN-Y8", {true, true, true}},
                      FlagCase{"GWK9C09-MSTP-M4Y-VPN-Y8", {true, false, true}},
                      FlagCase{"GWK9C09-IP-M4Y-E-Y8", {true, true, false}},
                      FlagCase{"  gwk9h98-m4y-e-vpn-y8  ", {true, true, true}},
                      FlagCase{"GWK9G04-5-M4Y-Y8", {true, false, false}},
                      // The product code before the first dash never counts.
                      FlagCase{"M4Y", {false, false, false}},
                      FlagCase{"XM4YEVPN", {false, false, false}},
                      FlagCase{"", {false, false, false}},
                      FlagCase{"-E", {false, true, false}}));

} // namespace

// ---------------------------------------------------------------- panels

namespace {

using pargen::Group;
using pargen::Product_Profile;

struct PanelCase {
    int type;
    const char* protocol;
    const char* code;  // chosen ordering code ("" none)
    // Must be listed in ascending order of the Group values, because the test collects the panels
    // in that order.
    std::vector<Group> shown;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << "type " << c.type << " " << c.protocol; }

class ShownPanels : public ::testing::TestWithParam<PanelCase> {};

// Asks about every group from 0 to Group_Count - 1, so a panel that appears unexpectedly fails the
// test just as a missing one does. The options come from the real parser rather than from hand-set
// flags, so a parsing error can fail these cases too.
TEST_P(ShownPanels, FollowTypeProtocolAndOptions)
{
    const PanelCase& c = GetParam();
    const Product_Profile p(c.type);
    const auto options = GetOptionsFormProductCode(c.code);
    std::vector<Group> shown;
    for (int g = 0; g < pargen::Group_Count; ++g)
        if (p.shows_panel(static_cast<Group>(g), c.protocol, options))
            shown.push_back(static_cast<Group>(g));
    EXPECT_EQ(shown, c.shown) << "type " << c.type << " " << c.protocol << " " << c.code;
}

using G = Group;
// For type 300 the protocol text picks the extra panels: "PROFINET Slave" adds Ethernet_Connection
// and PROFINET, "MQTT Broker" adds MQTT_Broker2, and "None" adds neither. Its M4Y-E-VPN code
// brings in Mobile_Internet and VPN. The other types are run with an empty protocol, so their
// panels follow from type and options; 221 and 222 are neighbours on either side of a change, with
// only 222 showing Ethernet_Connection and PROFINET. Type 0 has no codes and still shows four
// panels.
INSTANTIATE_TEST_SUITE_P(
    Types, ShownPanels,
    ::testing::Values(
        PanelCase{0, "", "", {G::Product_Code, G::Ethernet_Interfaces, G::MQTT_Broker, G::NTP}},
        PanelCase{7, "", "GWK9C07-M4Y-Y8",
                  {G::Product_Code, G::Ethernet_Interfaces, G::MQTT_Broker, G::NTP, G::Mobile_Internet,
                   G::Ethernet_Connection, G::Modbus_TCP_Slave}},
        PanelCase{300, "None", "GWK9H98-M4Y-E-VPN-Y8",
                  {G::Product_Code, G::Ethernet_Interfaces, G::SandBox, G::NTP, G::Mobile_Internet, G::VPN,
                   G::Select_Protocol}},
        PanelCase{300, "PROFINET Slave", "GWK9H98-Y8",
                  {G::Product_Code, G::Ethernet_Interfaces, G::SandBox, G::NTP, G::Ethernet_Connection,
                   G::PROFINET, G::Select_Protocol}},
        PanelCase{300, "MQTT Broker", "GWK9H98-Y8",
                  {G::Product_Code, G::Ethernet_Interfaces, G::SandBox, G::NTP, G::Select_Protocol,
                   G::MQTT_Broker2}},
        PanelCase{106, "", "GWK9G16-IP-Y8",
                  {G::Product_Code, G::Ethernet_Interfaces, G::HTTP_REST_Server, G::NTP, G::Ethernet_Connection,
                   G::BACnet_Slave}},
        PanelCase{203, "", "GWK9G09-Y8", {G::Product_Code, G::Ethernet_Interfaces, G::HTTP_REST_Client, G::NTP}},
        PanelCase{221, "", "GWK9G48-Y8", {G::Product_Code, G::Ethernet_Interfaces, G::HTTP_REST_Client, G::NTP}},
        PanelCase{222, "", "GWK9G50-Y8",
                  {G::Product_Code, G::Ethernet_Interfaces, G::HTTP_REST_Client, G::NTP, G::Ethernet_Connection,
                   G::PROFINET}},
        PanelCase{121, "", "GWK9G49-Y8",
                  {G::Product_Code, G::Ethernet_Interfaces, G::HTTP_REST_Server, G::NTP, G::Ethernet_Connection,
                   G::PROFINET_Master}}));

} // namespace
