/*
 * Checks how a numeric product type becomes the codes and texts that identify a configurator.
 * kIdentity holds the expected values for each valid type, and IdentityTable compares every row
 * with the record from Identity_Of and with the tables indexed through Product_Row. The plain
 * Identity tests cover the size and order of those tables and the inputs that are refused. The
 * ProductPage tests work on global state instead: Product_Type is set first, Set_Identity fills
 * the globals from it, and Open_Product_Page then hands an address to a recording opener in place
 * of a browser.
 */
#include "core/UComon.h"
#include "core/UProductIdentity.h"
#include "platform/Browser.h"
#include "platform/Settings.h"

#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// One expected identity, written out literally so that the test does not repeat the rule it
// checks. The rows cover types 0 to 27, 100 to 131, 200 to 231 and 300, which makes 28 + 32 + 32 +
// 1 = 93. A new product type needs a row here at the same position it has in the product tables,
// and the count of 93 in the tests below has to rise with it.
struct IdentityRow {
    // Passed to Identity_Of and Product_Row, and also used as the name of the test instance, so no
    // two rows may share a type.
    int type;
    // Seven characters, CFK and four more. The same text is expected as the version code and as
    // the entry in two of the tables.
    const char* code;
    // Ends in " - Converter" except for types 0 and 300. Blanks are compared too: types 130 and
    // 230 have two of them after "MQTT".
    const char* desc;
    // A fixed prefix, the code, " - ", the description without its " - Converter", and one closing
    // blank that belongs to the expected text. Type 230 departs from this: its description has two
    // blanks after "MQTT" but its title has one, so that title cannot be built from the
    // description.
    const char* title;
    // Compared as text, so "1.0" would not match "1.000". Types 7, 103 and 222 carry "1.001", the
    // other rows "1.000".
    const char* version;
    // The configurator code with GWK in place of CFK, for example CFK9G51 gives GWK9G51.
    const char* hardware;
};

// Every product type with its whole identity.
const IdentityRow kIdentity[] = {
    {0, "CFK9C00", "MQTT Broker", "TarvexOnline - Configurator CFK9C00 - MQTT Broker ", "1.000", "GWK9C00"},
    {1, "CFK9C01", "Ethernet / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C01 - Ethernet / MQTT Broker ", "1.000", "GWK9C01"},
    {2, "CFK9C02", "M-Bus Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C02 - M-Bus Master / MQTT Broker ", "1.000", "GWK9C02"},
    {3, "CFK9C03", "Serial / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C03 - Serial / MQTT Broker ", "1.000", "GWK9C03"},
    {4, "CFK9C04", "Modbus Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C04 - Modbus Master / MQTT Broker ", "1.000", "GWK9C04"},
    {5, "CFK9C05", "Modbus Slave + SNIFFER / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C05 - Modbus Slave + SNIFFER / MQTT Broker ", "1.000", "GWK9C05"},
    {6, "CFK9C06", "Modbus TCP Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C06 - Modbus TCP Master / MQTT Broker ", "1.000", "GWK9C06"},
    {7, "CFK9C07", "Modbus TCP Slave / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C07 - Modbus TCP Slave / MQTT Broker ", "1.001", "GWK9C07"},
    {8, "CFK9C08", "BACnet Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C08 - BACnet Master / MQTT Broker ", "1.000", "GWK9C08"},
    {9, "CFK9C09", "BACnet Slave / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C09 - BACnet Slave / MQTT Broker ", "1.000", "GWK9C09"},
    {10, "CFK9C10", "CAN / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C10 - CAN / MQTT Broker ", "1.000", "GWK9C10"},
    {11, "CFK9C11", "CANopen / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C11 - CANopen / MQTT Broker ", "1.000", "GWK9C11"},
    {12, "CFK9C12", "DALI / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C12 - DALI / MQTT Broker ", "1.000", "GWK9C12"},
    {13, "CFK9C13", "DeviceNet Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C13 - DeviceNet Master / MQTT Broker ", "1.000", "GWK9C13"},
    {14, "CFK9C14", "DeviceNet Slave / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C14 - DeviceNet Slave / MQTT Broker ", "1.000", "GWK9C14"},
    {15, "CFK9C15", "DMX / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C15 - DMX / MQTT Broker ", "1.000", "GWK9C15"},
    {16, "CFK9C16", "EtherNet/IP / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C16 - EtherNet/IP / MQTT Broker ", "1.000", "GWK9C16"},
    {17, "CFK9C17", "J1939 / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C17 - J1939 / MQTT Broker ", "1.000", "GWK9C17"},
    {18, "CFK9C18", "KNX / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C18 - KNX / MQTT Broker ", "1.000", "GWK9C18"},
    {19, "CFK9C19", "NMEA0183 / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C19 - NMEA0183 / MQTT Broker ", "1.000", "GWK9C19"},
    {20, "CFK9C20", "NMEA2000 / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C20 - NMEA2000 / MQTT Broker ", "1.000", "GWK9C20"},
    {21, "CFK9C21", "PROFIBUS Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C21 - PROFIBUS Master / MQTT Broker ", "1.000", "GWK9C21"},
    {22, "CFK9C22", "PROFIBUS Slave / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C22 - PROFIBUS Slave / MQTT Broker ", "1.000", "GWK9C22"},
    {23, "CFK9C23", "PROFINET / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C23 - PROFINET / MQTT Broker ", "1.000", "GWK9C23"},
    {24, "CFK9C24", "SNMP Manager / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C24 - SNMP Manager / MQTT Broker ", "1.000", "GWK9C24"},
    {25, "CFK9C25", "SNMP Agent / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C25 - SNMP Agent / MQTT Broker ", "1.000", "GWK9C25"},
    {26, "CFK9C26", "EtherNet/IP Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C26 - EtherNet/IP Master / MQTT Broker ", "1.000", "GWK9C26"},
    {27, "CFK9C27", "PROFINET Master / MQTT Broker - Converter", "TarvexOnline - Configurator CFK9C27 - PROFINET Master / MQTT Broker ", "1.000", "GWK9C27"},
    {100, "CFK9G04", "Serial / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G04 - Serial / HTTP/REST Server ", "1.000", "GWK9G04"},
    {101, "CFK9G06", "Modbus Master / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G06 - Modbus Master / HTTP/REST Server ", "1.000", "GWK9G06"},
    {102, "CFK9G08", "Modbus Slave + SNIFFER / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G08 - Modbus Slave + SNIFFER / HTTP/REST Server ", "1.000", "GWK9G08"},
    {103, "CFK9G10", "Modbus TCP Master / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G10 - Modbus TCP Master / HTTP/REST Server ", "1.001", "GWK9G10"},
    {104, "CFK9G12", "Modbus TCP Slave / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G12 - Modbus TCP Slave / HTTP/REST Server ", "1.000", "GWK9G12"},
    {105, "CFK9G14", "BACnet Master / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G14 - BACnet Master / HTTP/REST Server ", "1.000", "GWK9G14"},
    {106, "CFK9G16", "BACnet Slave / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G16 - BACnet Slave / HTTP/REST Server ", "1.000", "GWK9G16"},
    {107, "CFK9G21", "CAN / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G21 - CAN / HTTP/REST Server ", "1.000", "GWK9G21"},
    {108, "CFK9G23", "CANopen / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G23 - CANopen / HTTP/REST Server ", "1.000", "GWK9G23"},
    {109, "CFK9G25", "DALI / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G25 - DALI / HTTP/REST Server ", "1.000", "GWK9G25"},
    {110, "CFK9G27", "DeviceNet Master / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G27 - DeviceNet Master / HTTP/REST Server ", "1.000", "GWK9G27"},
    {111, "CFK9G29", "DeviceNet Slave / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G29 - DeviceNet Slave / HTTP/REST Server ", "1.000", "GWK9G29"},
    {112, "CFK9G31", "DMX / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G31 - DMX / HTTP/REST Server ", "1.000", "GWK9G31"},
    {113, "CFK9G33", "EtherNet/IP Master / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G33 - EtherNet/IP Master / HTTP/REST Server ", "1.000", "GWK9G33"},
    {114, "CFK9G35", "EtherNet/IP Slave / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G35 - EtherNet/IP Slave / HTTP/REST Server ", "1.000", "GWK9G35"},
    {115, "CFK9G37", "J1939 / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G37 - J1939 / HTTP/REST Server ", "1.000", "GWK9G37"},
    {116, "CFK9G39", "KNX / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G39 - KNX / HTTP/REST Server ", "1.000", "GWK9G39"},
    {117, "CFK9G41", "NMEA0183 / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G41 - NMEA0183 / HTTP/REST Server ", "1.000", "GWK9G41"},
    {118, "CFK9G43", "NMEA2000 / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G43 - NMEA2000 / HTTP/REST Server ", "1.000", "GWK9G43"},
    {119, "CFK9G45", "PROFIBUS Master / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G45 - PROFIBUS Master / HTTP/REST Server ", "1.000", "GWK9G45"},
    {120, "CFK9G47", "PROFIBUS Slave / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G47 - PROFIBUS Slave / HTTP/REST Server ", "1.000", "GWK9G47"},
    {121, "CFK9G49", "PROFINET Master / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G49 - PROFINET Master / HTTP/REST Server ", "1.000", "GWK9G49"},
    {122, "CFK9G51", "PROFINET Slave / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G51 - PROFINET Slave / HTTP/REST Server ", "1.000", "GWK9G51"},
    {123, "CFK9G53", "SNMP Manager / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G53 - SNMP Manager / HTTP/REST Server ", "1.000", "GWK9G53"},
    {124, "CFK9G55", "SNMP Agent / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G55 - SNMP Agent / HTTP/REST Server ", "1.000", "GWK9G55"},
    {125, "CFK9G57", "OPC UA Client / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G57 - OPC UA Client / HTTP/REST Server ", "1.000", "GWK9G57"},
    {126, "CFK9G59", "OPC UA Server / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G59 - OPC UA Server / HTTP/REST Server ", "1.000", "GWK9G59"},
    {127, "CFK9G61", "Ethernet / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G61 - Ethernet / HTTP/REST Server ", "1.000", "GWK9G61"},
    {128, "CFK9G63", "IEC61850 Client / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G63 - IEC61850 Client / HTTP/REST Server ", "1.000", "GWK9G63"},
    {129, "CFK9G65", "IEC61850 Server / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G65 - IEC61850 Server / HTTP/REST Server ", "1.000", "GWK9G65"},
    {130, "CFK9G67", "MQTT  / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G67 - MQTT  / HTTP/REST Server ", "1.000", "GWK9G67"},
    {131, "CFK9G69", "MQTT Broker / HTTP/REST Server - Converter", "TarvexOnline - Configurator CFK9G69 - MQTT Broker / HTTP/REST Server ", "1.000", "GWK9G69"},
    {200, "CFK9G03", "Serial / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G03 - Serial / HTTP/REST Client ", "1.000", "GWK9G03"},
    {201, "CFK9G05", "Modbus Master / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G05 - Modbus Master / HTTP/REST Client ", "1.000", "GWK9G05"},
    {202, "CFK9G07", "Modbus Slave + SNIFFER / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G07 - Modbus Slave + SNIFFER / HTTP/REST Client ", "1.000", "GWK9G07"},
    {203, "CFK9G09", "Modbus TCP Master / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G09 - Modbus TCP Master / HTTP/REST Client ", "1.000", "GWK9G09"},
    {204, "CFK9G11", "Modbus TCP Slave / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G11 - Modbus TCP Slave / HTTP/REST Client ", "1.000", "GWK9G11"},
    {205, "CFK9G13", "BACnet Master / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G13 - BACnet Master / HTTP/REST Client ", "1.000", "GWK9G13"},
    {206, "CFK9G15", "BACnet Slave / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G15 - BACnet Slave / HTTP/REST Client ", "1.000", "GWK9G15"},
    {207, "CFK9G20", "CAN / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G20 - CAN / HTTP/REST Client ", "1.000", "GWK9G20"},
    {208, "CFK9G22", "CANopen / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G22 - CANopen / HTTP/REST Client ", "1.000", "GWK9G22"},
    {209, "CFK9G24", "DALI / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G24 - DALI / HTTP/REST Client ", "1.000", "GWK9G24"},
    {210, "CFK9G26", "DeviceNet Master / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G26 - DeviceNet Master / HTTP/REST Client ", "1.000", "GWK9G26"},
    {211, "CFK9G28", "DeviceNet Slave / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G28 - DeviceNet Slave / HTTP/REST Client ", "1.000", "GWK9G28"},
    {212, "CFK9G30", "DMX / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G30 - DMX / HTTP/REST Client ", "1.000", "GWK9G30"},
    {213, "CFK9G32", "EtherNet/IP Master / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G32 - EtherNet/IP Master / HTTP/REST Client ", "1.000", "GWK9G32"},
    {214, "CFK9G34", "EtherNet/IP Slave / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G34 - EtherNet/IP Slave / HTTP/REST Client ", "1.000", "GWK9G34"},
    {215, "CFK9G36", "J1939 / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G36 - J1939 / HTTP/REST Client ", "1.000", "GWK9G36"},
    {216, "CFK9G38", "KNX / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G38 - KNX / HTTP/REST Client ", "1.000", "GWK9G38"},
    {217, "CFK9G40", "NMEA0183 / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G40 - NMEA0183 / HTTP/REST Client ", "1.000", "GWK9G40"},
    {218, "CFK9G42", "NMEA2000 / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G42 - NMEA2000 / HTTP/REST Client ", "1.000", "GWK9G42"},
    {219, "CFK9G44", "PROFIBUS Master / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G44 - PROFIBUS Master / HTTP/REST Client ", "1.000", "GWK9G44"},
    {220, "CFK9G46", "PROFIBUS Slave / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G46 - PROFIBUS Slave / HTTP/REST Client ", "1.000", "GWK9G46"},
    {221, "CFK9G48", "PROFINET Master / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G48 - PROFINET Master / HTTP/REST Client ", "1.000", "GWK9G48"},
    {222, "CFK9G50", "PROFINET Slave / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G50 - PROFINET Slave / HTTP/REST Client ", "1.001", "GWK9G50"},
    {223, "CFK9G52", "SNMP Manager / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G52 - SNMP Manager / HTTP/REST Client ", "1.000", "GWK9G52"},
    {224, "CFK9G54", "SNMP Agent / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G54 - SNMP Agent / HTTP/REST Client ", "1.000", "GWK9G54"},
    {225, "CFK9G56", "OPC UA Client / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G56 - OPC UA Client / HTTP/REST Client ", "1.000", "GWK9G56"},
    {226, "CFK9G58", "OPC UA Server / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G58 - OPC UA Server / HTTP/REST Client ", "1.000", "GWK9G58"},
    {227, "CFK9G60", "Ethernet / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G60 - Ethernet / HTTP/REST Client ", "1.000", "GWK9G60"},
    {228, "CFK9G62", "IEC61850 Client / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G62 - IEC61850 Client / HTTP/REST Client ", "1.000", "GWK9G62"},
    {229, "CFK9G64", "IEC61850 Server / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G64 - IEC61850 Server / HTTP/REST Client ", "1.000", "GWK9G64"},
    {230, "CFK9G66", "MQTT  / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G66 - MQTT / HTTP/REST Client ", "1.000", "GWK9G66"},
    {231, "CFK9G68", "MQTT Broker / HTTP/REST Client - Converter", "TarvexOnline - Configurator CFK9G68 - MQTT Broker / HTTP/REST Client ", "1.000", "GWK9G68"},
    {300, "CFK9H98", "Programmable unit", "TarvexOnline - Configurator CFK9H98 - Programmable unit ", "1.000", "GWK9H98"},
};

// Holds no state of its own, because Identity_Of is asked directly and the identity globals stay
// out of it. Each row runs as a separate test, so a failing product does not hide the results of
// the others.
class IdentityTable : public ::testing::TestWithParam<IdentityRow> {};

// Checks one product along two paths. The first half reads the complete record made by
// Identity_Of, the second finds the row of the type and reads the tables at that index. Both have
// to agree with the same expected row, so a change made in only one of the two places shows up
// here.
TEST_P(IdentityTable, GivesCodeDescriptionTitleVersionAndHardwareCode)
{
    const IdentityRow& r = GetParam();
    const Product_Identity id = Identity_Of(r.type);
    EXPECT_EQ(id.code, r.code);
    EXPECT_EQ(id.desc, r.desc);
    EXPECT_EQ(id.title, r.title);
    EXPECT_EQ(id.conf_version, r.version);
    EXPECT_EQ(id.hardware_code, r.hardware);
    // The version code has no column of its own in kIdentity, since it has to equal the
    // configurator code.
    EXPECT_EQ(id.version_code, r.code);

    // Rows are numbered without the gaps between the types: type 27 is row 27, type 100 follows as
    // row 28, type 200 is row 60 and type 300 is row 92.
    const int row = Product_Row(r.type);
    // Has to stop the test on failure, because row is an index below. The -1 given for an unknown
    // type would become a huge number in the cast to size_t and read far outside the tables.
    ASSERT_GE(row, 0);
    // The way back from row to type has to undo Product_Row, otherwise a choice made by row would
    // select another product.
    EXPECT_EQ(Product_Type_Of_Row(row), r.type);
    // The three tables are parallel: one row number picks the code, the description and the
    // version code of the same product, so an entry inserted in one of them has to be inserted in
    // the others at the same place.
    EXPECT_EQ(SW_Code_Table()[static_cast<std::size_t>(row)], r.code);
    EXPECT_EQ(SW_Desc_Table()[static_cast<std::size_t>(row)], r.desc);
    EXPECT_EQ(SW_Code_Version_Table()[static_cast<std::size_t>(row)], r.code);
}

// Names each instance after its product type, such as Type300, so that a failure tells the product
// and a single one can be picked with a test filter. The names have to be unique and may hold only
// letters, digits and underscores, which the type number satisfies.
INSTANTIATE_TEST_SUITE_P(AllProductTypes, IdentityTable, ::testing::ValuesIn(kIdentity),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// The row test alone would still pass if two products swapped places in all the tables together.
// This one fixes the order as well, by walking the rows from 0 and expecting the types in the
// order of kIdentity.
TEST(Identity, TablesHoldNinetyThreeRowsInProductTypeOrder)
{
    // Counts the expected rows themselves, so that a row dropped from kIdentity is noticed and not
    // simply left untested. The loop below also relies on this count for its index.
    EXPECT_EQ(sizeof kIdentity / sizeof kIdentity[0], 93u);
    for (int row = 0; row < 93; ++row)
        EXPECT_EQ(Product_Type_Of_Row(row), kIdentity[row].type) << "row " << row;
    // A set keeps one copy of equal texts, so a duplicate code would leave fewer than 93 entries.
    // The two iterators come from separate calls, which requires SW_Code_Table to hand back the
    // same table each time.
    std::set<std::string> codes(SW_Code_Table().begin(), SW_Code_Table().end());
    EXPECT_EQ(codes.size(), 93u) << "configurator codes must be unique";
}

// An unknown type is answered with -1 and empty texts, not with a neighbouring product or a
// default one.
TEST(Identity, InvalidProductTypesHaveNoIdentity)
{
    // The values sit at the edges of the valid ranges: -1 lies before 0, 28 and 99 bound the first
    // gap, 132 and 199 the second, 232 and 299 the third, and 301 follows the last type. A range
    // test that is off by one fails at one of these.
    for (int t : {-1, 28, 99, 132, 199, 232, 299, 301, 1000}) {
        EXPECT_EQ(Product_Row(t), -1) << t;
        const Product_Identity id = Identity_Of(t);
        // Callers can recognise an unknown product by its empty texts, since there is no separate
        // error result in the record.
        EXPECT_TRUE(id.code.empty() && id.desc.empty() && id.title.empty() && id.conf_version.empty()) << t;
    }
    // The reverse lookup refuses rows just outside 0 to 92 in the same way. -1 is also what
    // Product_Row gives for an unknown type, so feeding that result straight back gives -1 again.
    EXPECT_EQ(Product_Type_Of_Row(-1), -1);
    EXPECT_EQ(Product_Type_Of_Row(93), -1);
}

// The hardware code is derived from the text of the configurator code and not looked up by type,
// so the function has to deal with texts that are no such code.
TEST(Identity, HardwareCodeNeedsAConfiguratorCode)
{
    EXPECT_EQ(Hardware_Code("CFK9G51"), "GWK9G51");
    // An empty code is what an unknown product type has, and it must not turn into a bare GWK
    // prefix.
    EXPECT_EQ(Hardware_Code(""), "");
    // The right length with another prefix is refused.
    EXPECT_EQ(Hardware_Code("XYZ9G51"), "");
    // The right prefix is not enough either: this text has six characters where a full code has
    // seven.
    EXPECT_EQ(Hardware_Code("CFK9G5"), "");
}

// Base for the tests that go through the global identity. It replaces the browser and the server
// address for the length of one test and puts the shared state back afterwards, because the
// globals outlive the fixture object.
class ProductPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before a test assigns its own type, so that TearDown can put it back.
        saved_ = Product_Type;
        // From here on an opened address lands in the vector of this fixture and no real browser
        // starts. The opener is owned by the platform code, while the vector it writes to stays
        // with the fixture.
        tx::set_url_opener(std::make_unique<txtest::RecordingOpener>(opened));
        // Fixes the host part of the address, so the expected texts do not depend on the settings
        // of the machine running the test. The port is part of the value and has to appear in the
        // address unchanged.
        tx::settings::testing::set_override(tx::settings::Setting::Maker_Web_Server, "127.0.0.1:8080");
    }
    void TearDown() override
    {
        // The recording opener writes into a member of this fixture, which is destroyed after
        // TearDown. It is removed here so that a later opening cannot reach a vector that no
        // longer exists.
        tx::set_url_opener(nullptr);
        tx::settings::testing::clear_overrides();
        // The type goes back before the other globals are reset, so neither the chosen product nor
        // its texts are left for the next test.
        Product_Type = saved_;
        Reset_Globals();
    }
    // Addresses in the order they were opened; empty at the start of each test, since every test
    // gets a new fixture object.
    std::vector<std::string> opened;
    // The initial value is replaced in SetUp before any test body runs.
    int saved_ = 300;
};

// The address consists of the server setting, a fixed path and the configurator code of the
// current product as the frompg parameter.
TEST_F(ProductPage, OpensTheMakersPageOfTheProduct)
{
    // One product from the end of the type list, one from the first range and one from the end of
    // the 200 range. For type 9 the code is CFK9C09, so the address has to end in frompg=CFK9C09.
    for (auto [type, url] : std::vector<std::pair<int, const char*>>{
             {300, "http://127.0.0.1:8080/HOME/default.asp?frompg=CFK9H98"},
             {9, "http://127.0.0.1:8080/HOME/default.asp?frompg=CFK9C09"},
             {231, "http://127.0.0.1:8080/HOME/default.asp?frompg=CFK9G68"}}) {
        Product_Type = type;
        // Setting Product_Type alone does not change the code. Without this call the page would be
        // opened for the identity filled in before.
        Set_Identity();
        Open_Product_Page();
        // Stops the test when nothing was opened, because back() on an empty vector is undefined.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), url);
    }
    // The vector is not cleared between the rounds, so three products must leave three entries. A
    // call that opened its page twice would pass the comparisons above but fail here.
    EXPECT_EQ(opened.size(), 3u);
}

// Without a configurator code there is no page to name, so the call must return without opening an
// address that ends in an empty parameter.
TEST_F(ProductPage, DoesNothingWithoutAnIdentity)
{
    // 55 lies in the gap between 27 and 100 and belongs to no product.
    Product_Type = 55;
    Set_Identity();
    // Set_Identity has to leave the globals empty for an unknown type. Texts kept from an earlier
    // product would make the next call open the page of that product.
    EXPECT_TRUE(SW_Code.empty());
    EXPECT_TRUE(SW_Title.empty());
    Open_Product_Page();
    EXPECT_TRUE(opened.empty());
}

// Type 7 is a useful sample because its version is "1.001". With a type whose version is "1.000",
// a fixed version text would pass unnoticed.
TEST_F(ProductPage, SetIdentityFillsTheGlobals)
{
    Product_Type = 7;
    Set_Identity();
    EXPECT_EQ(SW_Code, "CFK9C07");
    EXPECT_EQ(SW_Desc, "Modbus TCP Slave / MQTT Broker - Converter");
    EXPECT_EQ(SW_Title, "TarvexOnline - Configurator CFK9C07 - Modbus TCP Slave / MQTT Broker ");
    EXPECT_EQ(Conf_Version, "1.001");
}

} // namespace
