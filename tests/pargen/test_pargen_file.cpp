/*
 * Tests how a ParGen_Values travels to and from its XML form, from strings and from files in a
 * temporary folder. The written document is taken apart by inspect and compared with hand-kept
 * lists of element names, which fixes the groups each tested product type writes and their order.
 * The reading tests feed small documents to Parse_ParGen or Load_ParGen and look at single values,
 * where three sources must be told apart: the text in the file, the fallback for a missing
 * element, and the factory value a new project starts with. The saving tests close the circle by
 * writing, loading into a second object and comparing, and the last group covers the setters and
 * defaults without a file.
 */
#include "pargen/ParGenFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace pargen;
using Names = std::vector<std::string>;

// The element names of each group, in write order, as the file tables list them.
const Names Product = {"Select_Product_Code"};
// These lists are compared as vectors, so a name in the wrong place fails just like a missing one.
// Note that En_DHCP stands before the octets of its interface, while En_GAT and En_DNS follow
// theirs. The list has 42 names: two general ones and 20 for each interface.
const Names Ethernet = {
    "Ethernet_Interfaces_Configuration", "Ethernet_Interfaces_Internet", "Ethernet_Interfaces_Eth0_En_DHCP",
    "Ethernet_Interfaces_Eth0_IP1", "Ethernet_Interfaces_Eth0_IP2", "Ethernet_Interfaces_Eth0_IP3",
    "Ethernet_Interfaces_Eth0_IP4", "Ethernet_Interfaces_Eth0_SM1", "Ethernet_Interfaces_Eth0_SM2",
    "Ethernet_Interfaces_Eth0_SM3", "Ethernet_Interfaces_Eth0_SM4", "Ethernet_Interfaces_Eth0_GAT1",
    "Ethernet_Interfaces_Eth0_GAT2", "Ethernet_Interfaces_Eth0_GAT3", "Ethernet_Interfaces_Eth0_GAT4",
    "Ethernet_Interfaces_Eth0_En_GAT", "Ethernet_Interfaces_Eth0_DNS1", "Ethernet_Interfaces_Eth0_DNS2",
    "Ethernet_Interfaces_Eth0_DNS3", "Ethernet_Interfaces_Eth0_DNS4", "Ethernet_Interfaces_Eth0_En_DNS",
    "Ethernet_Interfaces_Eth0_HostName", "Ethernet_Interfaces_Eth1_En_DHCP", "Ethernet_Interfaces_Eth1_IP1",
    "Ethernet_Interfaces_Eth1_IP2", "Ethernet_Interfaces_Eth1_IP3", "Ethernet_Interfaces_Eth1_IP4",
    "Ethernet_Interfaces_Eth1_SM1", "Ethernet_Interfaces_Eth1_SM2", "Ethernet_Interfaces_Eth1_SM3",
    "Ethernet_Interfaces_Eth1_SM4", "Ethernet_Interfaces_Eth1_GAT1", "Ethernet_Interfaces_Eth1_GAT2",
    "Ethernet_Interfaces_Eth1_GAT3", "Ethernet_Interfaces_Eth1_GAT4", "Ethernet_Interfaces_Eth1_En_GAT",
    "Ethernet_Interfaces_Eth1_DNS1", "Ethernet_Interfaces_Eth1_DNS2", "Ethernet_Interfaces_Eth1_DNS3",
    "Ethernet_Interfaces_Eth1_DNS4", "Ethernet_Interfaces_Eth1_En_DNS", "Ethernet_Interfaces_Eth1_HostName"};
const Names Broker = {"MQTT_Broker_Port",           "MQTT_Broker_Associated_Interface",
                      "MQTT_Broker_Client_Certificate", "MQTT_Broker_Client_Key",
                      "MQTT_Broker_CA_Certificate", "MQTT_Broker_Client_Persistence"};
const Names HttpServer = {"HTTP_REST_En_User_Pass",    "HTTP_REST_Username", "HTTP_REST_Password",
                          "HTTP_REST_Protocol",        "HTTP_REST_Use_Custom_Cert",
                          "HTTP_REST_TLS_Certificate", "HTTP_REST_TLS_Key"};
const Names HttpClient = {"HTTP_REST_Client_En_Diagnostic", "HTTP_REST_Client_Diagnostic"};
// Takes the place of the broker or HTTP group in the type 300 layouts, directly after the Ethernet
// names.
const Names SandBox = {"SandBox_Public_SSH_Key", "SandBox_Init_Script"};
const Names Ntp = {"NTP_Server_URL"};
const Names Mobile = {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "GSM_GPRS_PIN",           "GSM_GPRS_APN",
                      "GSM_GPRS_USERNAME",            "GSM_GPRS_PASSWORD",      "GSM_GPRS_NETWORK_MODE",
                      "GSM_GPRS_ENABLE_E_SIM",        "GSM_GPRS_E_SIM_PIN",     "GSM_GPRS_E_SIM_APN",
                      "GSM_GPRS_E_SIM_USERNAME",      "GSM_GPRS_E_SIM_PASSWORD", "GSM_GPRS_E_SIM_NETWORK_MODE"};
const Names Vpn = {"VPN_Enable", "VPN_Associated_Interface"};
const Names EthConn = {"Eth_Conn_Device_Name",    "Eth_Conn_DHCP_Cable",     "Eth_Conn_DHCP_WiFi",
                       "Eth_Conn_Enable_DNS",     "Eth_Conn_Primary_DNS1",   "Eth_Conn_Primary_DNS2",
                       "Eth_Conn_Primary_DNS3",   "Eth_Conn_Primary_DNS4",   "Eth_Conn_Secondary_DNS1",
                       "Eth_Conn_Secondary_DNS2", "Eth_Conn_Secondary_DNS3", "Eth_Conn_Secondary_DNS4"};
const Names ModbusMaster = {
    "Modbus_TCP_Master_IP1",  "Modbus_TCP_Master_IP2",  "Modbus_TCP_Master_IP3",    "Modbus_TCP_Master_IP4",
    "Modbus_TCP_Master_SM1",  "Modbus_TCP_Master_SM2",  "Modbus_TCP_Master_SM3",    "Modbus_TCP_Master_SM4",
    "Modbus_TCP_Master_GAT1", "Modbus_TCP_Master_GAT2", "Modbus_TCP_Master_GAT3",   "Modbus_TCP_Master_GAT4",
    "Modbus_TCP_Master_EN_GAT", "Modbus_TCP_Master_TimeOut", "Modbus_TCP_Master_Cyclic"};
const Names ModbusSlave = {
    "Modbus_TCP_Slave_IP1",  "Modbus_TCP_Slave_IP2",  "Modbus_TCP_Slave_IP3",  "Modbus_TCP_Slave_IP4",
    "Modbus_TCP_Slave_SM1",  "Modbus_TCP_Slave_SM2",  "Modbus_TCP_Slave_SM3",  "Modbus_TCP_Slave_SM4",
    "Modbus_TCP_Slave_GAT1", "Modbus_TCP_Slave_GAT2", "Modbus_TCP_Slave_GAT3", "Modbus_TCP_Slave_GAT4",
    "Modbus_TCP_Slave_EN_GAT", "Modbus_TCP_Slave_Port", "Modbus_TCP_Slave_Read_Input_Register"};
// Holds the IP fields and the serial ones together. The layout for type 9 expects the full list,
// so the product code, which decides what the check tests, does not shorten what is written.
const Names BACnet = {"BACnet_IP1",          "BACnet_IP2",           "BACnet_IP3",
                      "BACnet_IP4",          "BACnet_SM1",           "BACnet_SM2",
                      "BACnet_SM3",          "BACnet_SM4",           "BACnet_GAT1",
                      "BACnet_GAT2",         "BACnet_GAT3",          "BACnet_GAT4",
                      "BACnet_EN_GAT",       "BACnet_PORT",          "BACnet_NAME_STA",
                      "BACnet_DEV_IDE",      "BACnet_Ser_Baudrate",  "BACnet_Ser_Parity",
                      "BACnet_Ser_ID",       "BACnet_Ser_NAME_STA",  "BACnet_Ser_Max_Master",
                      "BACnet_Ser_Max_Info_Frames", "BACnet_Ser_DEV_IDE", "BACnet_Ser_Network",
                      "BACnet_Desc_Chars_Limit"};
const Names Profinet = {"PROFINET_IP1",  "PROFINET_IP2",  "PROFINET_IP3",    "PROFINET_IP4",
                        "PROFINET_SM1",  "PROFINET_SM2",  "PROFINET_SM3",    "PROFINET_SM4",
                        "PROFINET_GAT1", "PROFINET_GAT2", "PROFINET_GAT3",   "PROFINET_GAT4",
                        "PROFINET_EN_GAT", "PROFINET_PORT", "PROFINET_NAME_STA", "PROFINET_NB_IN",
                        "PROFINET_NB_OUT", "PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS"};
const Names ProfinetMaster = {
    "PROFINET_Master_IP1",  "PROFINET_Master_IP2",  "PROFINET_Master_IP3",  "PROFINET_Master_IP4",
    "PROFINET_Master_SM1",  "PROFINET_Master_SM2",  "PROFINET_Master_SM3",  "PROFINET_Master_SM4",
    "PROFINET_Master_GAT1", "PROFINET_Master_GAT2", "PROFINET_Master_GAT3", "PROFINET_Master_GAT4",
    "PROFINET_Master_EN_GAT", "PROFINET_Master_NAME_STA"};
// Written after the field-side groups although it decides whether they are present, so a reader
// has to look for it before it reads those groups.
const Names Protocol = {"Select_Protocol_Name"};
// The same six fields as Broker under another prefix. They come after the protocol name, unlike
// the PROFINET group, which stands before it.
const Names Broker2 = {"MQTT_Broker2_Port",           "MQTT_Broker2_Associated_Interface",
                       "MQTT_Broker2_Client_Certificate", "MQTT_Broker2_Client_Key",
                       "MQTT_Broker2_CA_Certificate", "MQTT_Broker2_Client_Persistence"};

// Concatenates the lists in the order given, which must be the write order. Pointers are passed so
// that the lists are not copied into the initializer list.
Names join(std::initializer_list<const Names*> parts)
{
    Names all;
    for (const Names* p : parts)
        all.insert(all.end(), p->begin(), p->end());
    return all;
}

// What inspect found, kept as plain data so that the test can compare a whole document with a few
// expectations.
struct Written {
    Names elements;
    std::string comment;
    std::string first_node;  // name of the document's first node
    int nodes_after_root = 0;
};

// Parses the text and notes the root's children and whatever follows the root. A parse error is
// recorded with EXPECT and the walk goes on, which pugixml allows because its null nodes answer
// with empty names and no children.
Written inspect(const std::string& xml)
{
    Written w;
    pugi::xml_document doc;
    // parse_default drops comments and declarations, so both flags are needed: without the first
    // the version comment would be missing, and without the second a declaration before the root
    // would go unnoticed.
    EXPECT_TRUE(doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_declaration));
    pugi::xml_node first = doc.first_child();
    w.first_node = first.name();
    for (pugi::xml_node n = first.first_child(); n; n = n.next_sibling()) {
        // Reports a comment or loose text between the elements, which would otherwise enter the
        // list as a nameless entry.
        EXPECT_EQ(n.type(), pugi::node_element);
        w.elements.push_back(n.name());
    }
    // Counts whatever follows the root but keeps the text of the last comment, so the count is
    // needed as well to show that there is just one.
    for (pugi::xml_node n = first.next_sibling(); n; n = n.next_sibling()) {
        ++w.nodes_after_root;
        if (n.type() == pugi::node_comment)
            w.comment = n.value();
    }
    return w;
}

// expected is the complete list for the type, in order, so a group written in excess fails as well
// as a missing one.
struct LayoutCase {
    const char* name;
    int type;
    const char* protocol;  // nullptr: leave the factory choice
    Names expected;
    const char* comment;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class WrittenElements : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WrittenElements, FollowTheGroupConditionsInOrder)
{
    const LayoutCase& c = GetParam();
    ParGen_Values v{Product_Profile(c.type)};
    // The ASSERT stops the test when the protocol is refused, as the layout of the factory
    // protocol would be compared otherwise. Rows for types without this choice leave protocol
    // null.
    if (c.protocol) {
        ASSERT_TRUE(v.set_choice("Select_Protocol_Name", c.protocol));
    }
    const std::string xml = ParGen_To_String(v);
    // rfind with position 0 can match at the very start and nowhere else. The raw text is tested
    // because the parser would pass over blanks in front of the root.
    EXPECT_EQ(xml.rfind("<Par_Gen", 0), 0u) << "nothing may stand before the root";
    const Written w = inspect(xml);
    EXPECT_EQ(w.first_node, "Par_Gen");
    EXPECT_EQ(w.elements, c.expected);
    EXPECT_EQ(w.comment, c.comment);
    EXPECT_EQ(w.nodes_after_root, 1);
}

// In these rows types 0 to 27 carry the broker, 100 to 121 the HTTP server and 206 and 222 the
// HTTP client, followed by the groups of the field side. Type 300 depends on its protocol: "None"
// adds nothing, "PROFINET Slave" brings in both EthConn and Profinet ahead of the protocol name,
// and "MQTT Broker" puts Broker2 after it without EthConn. The version in the comment goes with
// the type: 1.001 for 7, 103 and 222, and 1.000 for the others listed.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WrittenElements,
    ::testing::Values(
        LayoutCase{"type7", 7, nullptr,
                   join({&Product, &Ethernet, &Broker, &Ntp, &Mobile, &Vpn, &EthConn, &ModbusSlave}),
                   "SW_VERSION = 1.001"},
        LayoutCase{"type300_none", 300, "None", join({&Product, &Ethernet, &SandBox, &Ntp, &Mobile, &Vpn, &Protocol}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type300_profinet", 300, "PROFINET Slave",
                   join({&Product, &Ethernet, &SandBox, &Ntp, &Mobile, &Vpn, &EthConn, &Profinet, &Protocol}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type300_broker", 300, "MQTT Broker",
                   join({&Product, &Ethernet, &SandBox, &Ntp, &Mobile, &Vpn, &Protocol, &Broker2}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type0", 0, nullptr, join({&Product, &Ethernet, &Broker, &Ntp, &Mobile, &Vpn, &EthConn}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type6", 6, nullptr,
                   join({&Product, &Ethernet, &Broker, &Ntp, &Mobile, &Vpn, &EthConn, &ModbusMaster}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type9", 9, nullptr, join({&Product, &Ethernet, &Broker, &Ntp, &Mobile, &Vpn, &EthConn, &BACnet}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type27", 27, nullptr,
                   join({&Product, &Ethernet, &Broker, &Ntp, &Mobile, &Vpn, &EthConn, &ProfinetMaster}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type100", 100, nullptr, join({&Product, &Ethernet, &HttpServer, &Ntp, &Mobile, &Vpn, &EthConn}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type103", 103, nullptr,
                   join({&Product, &Ethernet, &HttpServer, &Ntp, &Mobile, &Vpn, &EthConn, &ModbusMaster}),
                   "SW_VERSION = 1.001"},
        LayoutCase{"type121", 121, nullptr,
                   join({&Product, &Ethernet, &HttpServer, &Ntp, &Mobile, &Vpn, &EthConn, &ProfinetMaster}),
                   "SW_VERSION = 1.000"},
        LayoutCase{"type222", 222, nullptr,
                   join({&Product, &Ethernet, &HttpClient, &Ntp, &Mobile, &Vpn, &EthConn, &Profinet}),
                   "SW_VERSION = 1.001"},
        LayoutCase{"type206", 206, nullptr, join({&Product, &Ethernet, &HttpClient, &Ntp, &Mobile, &Vpn, &EthConn}),
                   "SW_VERSION = 1.000"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cross-check on the lists above, which would miss a name left out both there and in the tables:
// 1 product code, 42 Ethernet, 6 broker, 1 NTP, 12 mobile, 2 VPN, 12 Eth_Conn and 15 Modbus slave
// names make 91.
TEST(WrittenElements, NewTypeSevenProjectHoldsNinetyOneElements)
{
    ParGen_Values v{Product_Profile(7)};
    EXPECT_EQ(inspect(ParGen_To_String(v)).elements.size(), 91u);
}

TEST(WrittenElements, NoCodeTypesWriteAnEmptyProductCode)
{
    ParGen_Values v{Product_Profile(8)};
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ParGen_To_String(v).c_str()));
    pugi::xml_node code = doc.child("Par_Gen").child("Select_Product_Code");
    // Tells an empty element from a missing one. The comparison below could not, because pugixml
    // returns an empty text for a null node too.
    ASSERT_TRUE(code);
    EXPECT_STREQ(code.text().get(), "");
}

// ---------------------------------------------------------------- reading rules

struct ReadCase {
    int type;
    const char* element;
    const char* text;  // nullptr: the element is missing
    // The text that get returns, whatever the form: "1" or "0" for a box, the item's own spelling
    // for a choice and the position as a number for an index.
    const char* expected;
};
// Writes "(missing)" for a null text, since streaming a null char pointer is undefined.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.element << " = " << (c.text ? c.text : "(missing)"); }

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

// Puts one element into an otherwise empty document and reads it back. The values object starts
// with factory values, so a result that differs from them shows that reading replaced them.
TEST_P(ReadingRules, ApplyTheValueForm)
{
    const ReadCase& c = GetParam();
    std::string xml = "<Par_Gen>";
    // The row's text goes in as it stands, without escaping, so a row may not contain "<" or "&".
    // A null text leaves the element out, which is a different case from an empty one.
    if (c.text)
        xml += std::string("<") + c.element + ">" + c.text + "</" + c.element + ">";
    xml += "</Par_Gen>";
    ParGen_Values v{Product_Profile(c.type)};
    ASSERT_TRUE(Parse_ParGen(xml, v).ok);
    EXPECT_EQ(v.get(c.element), c.expected) << c.element << " = " << (c.text ? c.text : "(missing)");
}

// The rows for missing elements separate the fallback from the factory value: a new type 7 project
// has 206 in Eth0_IP4 and the single configuration, but a file without these elements gives 10 and
// the separate one. The baud rate list takes positions 0 to 5, so 6, -1 and "57600" give the
// fallback 3. A parity of 3 is likewise one past the end and gives 0. A product code of another
// type is treated as unknown text and selects the first code, and type 8, which has no codes,
// stays empty.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadingRules,
    ::testing::Values(
        // Box: only exactly "1" ticks.
        ReadCase{7, "Ethernet_Interfaces_Eth0_En_DHCP", "1", "1"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_En_DHCP", "0", "0"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_En_DHCP", "true", "0"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_En_DHCP", " 1", "0"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_En_DHCP", "", "0"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_En_DHCP", nullptr, "0"},
        // Text: unchanged; missing gives the fallback (not the factory value).
        ReadCase{7, "Ethernet_Interfaces_Eth0_HostName", "  my host\t", "  my host\t"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_HostName", "", ""},
        ReadCase{7, "Ethernet_Interfaces_Eth0_HostName", nullptr, "Host_Eth0"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_IP3", nullptr, "0"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_IP4", nullptr, "10"},
        ReadCase{7, "Ethernet_Interfaces_Eth1_IP4", nullptr, "11"},
        ReadCase{7, "Ethernet_Interfaces_Eth0_IP4", "abc", "abc"},
        ReadCase{7, "Modbus_TCP_Slave_Port", nullptr, "502"},
        // Choice: case-insensitive; unknown or empty text selects the first item.
        ReadCase{7, "Ethernet_Interfaces_Configuration", "single ethernet interface", "Single Ethernet Interface"},
        ReadCase{7, "Ethernet_Interfaces_Configuration", "Single Ethernet Interface", "Single Ethernet Interface"},
        ReadCase{7, "Ethernet_Interfaces_Configuration", "Dual", "Separate Ethernet Interfaces"},
        ReadCase{7, "Ethernet_Interfaces_Configuration", "", "Separate Ethernet Interfaces"},
        ReadCase{7, "Ethernet_Interfaces_Configuration", nullptr, "Separate Ethernet Interfaces"},
        ReadCase{7, "MQTT_Broker_Associated_Interface", "ETHERNET 1", "Ethernet 1"},
        ReadCase{7, "GSM_GPRS_NETWORK_MODE", "4g only", "4G Only"},
        ReadCase{300, "Select_Protocol_Name", "mqtt broker", "MQTT Broker"},
        ReadCase{300, "Select_Protocol_Name", "Modbus", "None"},
        ReadCase{300, "Select_Product_Code", "GWK9H98-M4Y-E-Y8", "GWK9H98-M4Y-E-Y8"},
        ReadCase{300, "Select_Product_Code", "gwk9h98-m4y-vpn-y8", "GWK9H98-M4Y-VPN-Y8"},
        ReadCase{300, "Select_Product_Code", "GWK9C07-M4Y-Y8", "GWK9H98-Y8"},  // another type's code
        ReadCase{300, "Select_Product_Code", nullptr, "GWK9H98-Y8"},
        ReadCase{8, "Select_Product_Code", "GWK9C08-Y8", ""},
        // Index: by position; not a number or outside the list gives the fallback.
        ReadCase{9, "BACnet_Ser_Baudrate", "5", "5"},
        ReadCase{9, "BACnet_Ser_Baudrate", "0", "0"},
        ReadCase{9, "BACnet_Ser_Baudrate", "6", "3"},
        ReadCase{9, "BACnet_Ser_Baudrate", "-1", "3"},
        ReadCase{9, "BACnet_Ser_Baudrate", "57600", "3"},
        ReadCase{9, "BACnet_Ser_Baudrate", "x", "3"},
        ReadCase{9, "BACnet_Ser_Baudrate", "", "3"},
        ReadCase{9, "BACnet_Ser_Baudrate", nullptr, "3"},
        ReadCase{9, "BACnet_Ser_Parity", "2", "2"},
        ReadCase{9, "BACnet_Ser_Parity", "3", "0"},
        // Never read back: the Wi-Fi DHCP box is always set off.
        ReadCase{7, "Eth_Conn_DHCP_WiFi", "1", "0"}));

// ---------------------------------------------------------------- loading

class LoadParGen : public ::testing::Test {
protected:
    // Belongs to the fixture, which GoogleTest constructs anew for each test, so every test works
    // with its own TempDir object.
    txtest::TempDir dir;
};

// If the groups were read in file order, the factory protocol "None" would still apply when
// PROFINET_IP4 is met, and 77 would be lost.
TEST_F(LoadParGen, ProtocolIsReadBeforeTheGroupsThatDependOnIt)
{
    // The protocol stands last in the file, yet decides what is read.
    const char* body = "<Par_Gen><PROFINET_IP4>77</PROFINET_IP4><MQTT_Broker2_Port>1999</MQTT_Broker2_Port>"
                       "<Eth_Conn_Device_Name>gw</Eth_Conn_Device_Name>"
                       "<Select_Protocol_Name>%s</Select_Protocol_Name></Par_Gen>";
    // Each row lists the value expected from the file where the protocol reads that group, and the
    // factory value where it does not: 77 against 5, 1999 against 1883, and "gw" against an empty
    // name.
    struct Case {
        const char* protocol;
        const char* ip4;
        const char* port;
        const char* device;
    } cases[] = {{"PROFINET Slave", "77", "1883", "gw"},
                 {"MQTT Broker", "5", "1999", ""},
                 {"None", "5", "1883", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        std::string xml = body;
        // The marker is replaced by hand and body is not used as a format. It has to be present:
        // find would return npos otherwise, and replace would throw.
        xml.replace(xml.find("%s"), 2, c.protocol);
        ParGen_Values v{Product_Profile(300)};
        ASSERT_TRUE(Parse_ParGen(xml, v).ok);
        EXPECT_EQ(v.protocol(), c.protocol);
        EXPECT_EQ(v.get("PROFINET_IP4"), c.ip4);
        EXPECT_EQ(v.get("MQTT_Broker2_Port"), c.port);
        EXPECT_EQ(v.get("Eth_Conn_Device_Name"), c.device);
    }
}

// A file that does not exist is a new project and counts as success. The list also covers groups
// that type 7 does not write, such as BACnet and PROFINET, which hold factory values all the same.
TEST_F(LoadParGen, NewProjectGetsTheFactoryValues)
{
    ParGen_Values v{Product_Profile(7)};
    ASSERT_TRUE(Load_ParGen(dir / "ParGen.xml", v).ok);
    const std::pair<const char*, const char*> expected[] = {
        {"Select_Product_Code", "GWK9C07-Y8"},
        {"Ethernet_Interfaces_Configuration", "Single Ethernet Interface"},
        {"Ethernet_Interfaces_Eth0_IP3", "2"}, {"Ethernet_Interfaces_Eth0_IP4", "206"},
        {"Ethernet_Interfaces_Eth0_SM4", "0"}, {"Ethernet_Interfaces_Eth0_GAT3", "2"},
        {"Ethernet_Interfaces_Eth0_En_GAT", "0"}, {"Ethernet_Interfaces_Eth0_En_DNS", "0"},
        {"Ethernet_Interfaces_Eth1_IP4", "207"}, {"Ethernet_Interfaces_Eth0_HostName", "Host_Eth0"},
        {"Ethernet_Interfaces_Eth1_HostName", "Host_Eth1"}, {"Modbus_TCP_Slave_IP3", "0"},
        {"Modbus_TCP_Slave_IP4", "5"}, {"BACnet_IP4", "5"}, {"PROFINET_IP4", "5"},
        {"PROFINET_Master_IP4", "10"}, {"BACnet_PORT", "47808"}, {"BACnet_Ser_Baudrate", "3"},
        {"Select_Protocol_Name", "None"}};
    for (const auto& [el, value] : expected)
        EXPECT_EQ(v.get(el), value) << el;
}

// Reuses one object for several loads, because leftovers from an earlier project cannot show up in
// a new one. a.xml sets a host name that the other files lack, so "alpha" appearing later would
// give a leftover away.
TEST_F(LoadParGen, NothingOfTheProjectReadBeforeSurvives)
{
    dir.write("a.xml", "<Par_Gen><Ethernet_Interfaces_Eth0_HostName>alpha</Ethernet_Interfaces_Eth0_HostName>"
                       "<MQTT_Broker_Port>8883</MQTT_Broker_Port></Par_Gen>");
    dir.write("b.xml", "<Par_Gen><MQTT_Broker_Port>1884</MQTT_Broker_Port></Par_Gen>");
    dir.write("broken.xml", "<Par_Gen><MQTT_Broker_Port>1884</MQTT_Broker_Port>");

    ParGen_Values v{Product_Profile(7)};
    ASSERT_TRUE(Load_ParGen(dir / "a.xml", v).ok);
    EXPECT_EQ(v.get("Ethernet_Interfaces_Eth0_HostName"), "alpha");
    // The port is in neither file. After b.xml it must be 502 again, which proves that typed
    // values go as well as loaded ones.
    v.set_text("Modbus_TCP_Slave_Port", "777");  // typed, then the project changes

    ASSERT_TRUE(Load_ParGen(dir / "b.xml", v).ok);
    EXPECT_EQ(v.get("Ethernet_Interfaces_Eth0_HostName"), "Host_Eth0");
    EXPECT_EQ(v.get("MQTT_Broker_Port"), "1884");
    EXPECT_EQ(v.get("Modbus_TCP_Slave_Port"), "502");

    // Loads a.xml again first, so that the failing load has something to clear.
    ASSERT_TRUE(Load_ParGen(dir / "a.xml", v).ok);
    const tx::Status st = Load_ParGen(dir / "broken.xml", v);
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find("broken.xml"), std::string::npos) << st.message;
    EXPECT_EQ(v.get("Ethernet_Interfaces_Eth0_HostName"), "Host_Eth0");
    // The port element in broken.xml is complete and says 1884, but the root is never closed. 1883
    // shows that nothing is taken from a file that fails to parse.
    EXPECT_EQ(v.get("MQTT_Broker_Port"), "1883");
    // The single configuration is the factory value, while a missing element would give the
    // separate one. A failed load therefore leaves a new project and not one made of fallbacks.
    EXPECT_EQ(v.get("Ethernet_Interfaces_Configuration"), "Single Ethernet Interface");

    ASSERT_TRUE(Load_ParGen(dir / "a.xml", v).ok);
    ASSERT_TRUE(Load_ParGen(dir / "missing.xml", v).ok);
    EXPECT_EQ(v.get("Ethernet_Interfaces_Eth0_HostName"), "Host_Eth0");
}

TEST_F(LoadParGen, UnreadableFilesReportAnError)
{
    // No bytes at all, text without an element, a closing tag with the wrong name, and a document
    // cut off in the middle of a tag. Each must fail, unlike a missing file, and still leave
    // usable factory values.
    const std::pair<const char*, const char*> files[] = {
        {"empty.xml", ""}, {"text.xml", "not xml at all"}, {"mismatched.xml", "<Par_Gen></Par_Ge>"},
        {"unclosed.xml", "<Par_Gen><X>1</X"}};
    for (const auto& [name, bytes] : files) {
        ParGen_Values v{Product_Profile(300)};
        EXPECT_FALSE(Load_ParGen(dir.write(name, bytes), v).ok) << name;
        EXPECT_EQ(v.get("Select_Protocol_Name"), "None") << name;
    }
}

TEST_F(LoadParGen, TakesTheDocumentElementAfterDeclarationAndComments)
{
    ParGen_Values v{Product_Profile(300)};
    // Starts with a UTF-8 byte order mark, a declaration and a comment, so a loader that took the
    // first node for the root would find no elements. The indentation and the comment after the
    // root must not disturb it either.
    ASSERT_TRUE(Load_ParGen(dir.write("ParGen.xml",
                                      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<!-- edited by hand -->\n<Par_Gen>\n  <NTP_Server_URL>ntp.local</NTP_Server_URL>\n"
                                      "  <NTP_Server_URL>second</NTP_Server_URL>\n</Par_Gen>\n"
                                      "<!--SW_VERSION = 1.000-->"),
                            v)
                    .ok);
    EXPECT_EQ(v.get("NTP_Server_URL"), "ntp.local");  // of two elements, the first counts
}

TEST_F(LoadParGen, ElementsOfOtherProductTypesAreIgnored)
{
    // Written by an HTTP/REST server gateway, read by a Modbus TCP slave gateway.
    ParGen_Values other{Product_Profile(103)};
    other.set_text("HTTP_REST_Username", "admin");
    other.set_text("Modbus_TCP_Master_TimeOut", "5");
    other.set_text("Ethernet_Interfaces_Eth0_HostName", "shared");
    // Writes the document of type 103 as it is, so the file holds a foreign product code and two
    // groups that type 7 does not have.
    dir.write("ParGen.xml", ParGen_To_String(other));

    ParGen_Values v{Product_Profile(7)};
    ASSERT_TRUE(Load_ParGen(dir / "ParGen.xml", v).ok);
    EXPECT_EQ(v.get("Ethernet_Interfaces_Eth0_HostName"), "shared");
    // The foreign code is not in the list of type 7, so the first code of that list is selected.
    EXPECT_EQ(v.get("Select_Product_Code"), "GWK9C07-Y8");
    EXPECT_EQ(v.get("HTTP_REST_Username"), "");
    // 1000 and not 5: the element is in the file, but type 7 does not read its group and the
    // factory value stays. The broker and slave ports below are the reverse case, read by type 7
    // but absent from the file.
    EXPECT_EQ(v.get("Modbus_TCP_Master_TimeOut"), "1000");
    EXPECT_EQ(v.get("MQTT_Broker_Port"), "1883");
    EXPECT_EQ(v.get("Modbus_TCP_Slave_Port"), "502");
}

// ---------------------------------------------------------------- saving

TEST_F(LoadParGen, TextsRoundTripUnchanged)
{
    // Swaps six characters for six, so the password stays 100 long and has the characters with a
    // meaning in XML in its middle.
    const std::string long_password = std::string(100, 'p').replace(10, 6, "<&>\"'x");
    // The texts aim at places where XML handling tends to change a value: markup characters,
    // letters outside ASCII, blanks at the ends, and "]]>". The password of three blanks is the
    // hardest, since pugixml's default parsing drops text made of blanks alone.
    const std::pair<const char*, std::string> texts[] = {
        {"HTTP_REST_Username", "a<b&c>d"},
        {"HTTP_REST_Password", long_password},
        {"HTTP_REST_TLS_Certificate", "cert & key.pem"},
        {"Ethernet_Interfaces_Eth0_HostName", "Zürich €"},
        {"GSM_GPRS_PASSWORD", "   "},
        {"GSM_GPRS_APN", " leading and trailing "},
        {"NTP_Server_URL", "]]>"},
    };
    ParGen_Values v{Product_Profile(103)};
    for (const auto& [el, text] : texts)
        ASSERT_TRUE(v.set_text(el, text)) << el;
    ASSERT_TRUE(v.set_box("HTTP_REST_En_User_Pass", true));
    // Given in lower case and expected back as "HTTP + HTTPS", because a choice matches without
    // regard to case and yields the item's own spelling.
    ASSERT_TRUE(v.set_choice("HTTP_REST_Protocol", "http + https"));
    ASSERT_TRUE(v.set_choice("Select_Product_Code", "GWK9G10-M4Y-E-Y8"));
    ASSERT_TRUE(Save_ParGen(dir / "ParGen.xml", v).ok);

    // Looks at the raw bytes too, because a round trip alone would also succeed if writer and
    // reader shared the same mistake.
    const std::string bytes = dir.read("ParGen.xml");
    EXPECT_NE(bytes.find("a&lt;b&amp;c&gt;d"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("<?xml"), std::string::npos);

    ParGen_Values back{Product_Profile(103)};
    ASSERT_TRUE(Load_ParGen(dir / "ParGen.xml", back).ok);
    for (const auto& [el, text] : texts)
        EXPECT_EQ(back.get(el), text) << el;
    EXPECT_TRUE(back.box("HTTP_REST_En_User_Pass"));
    EXPECT_EQ(back.get("HTTP_REST_Protocol"), "HTTP + HTTPS");
    EXPECT_EQ(back.get("Select_Product_Code"), "GWK9G10-M4Y-E-Y8");
    // Everything type 103 writes comes back as it was.
    for (std::size_t i = 0; i < Fields().size(); ++i) {
        // Limited to the groups the type writes, as the others are not in the file. The comparison
        // includes Eth_Conn_DHCP_WiFi, which is read as off whatever the file says, so it holds
        // while that box is off in v.
        if (v.profile().writes(Fields()[i].group, v.protocol())) {
            EXPECT_EQ(back.get(i), v.get(i)) << Fields()[i].element;
        }
    }
}

TEST_F(LoadParGen, MultiLineKeyRoundTrips)
{
    ParGen_Values v{Product_Profile(300)};
    // The key ends in a line break and another one stands before it. Both must survive, so neither
    // saving nor loading may trim the text or join its lines.
    const std::string key = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIB sandbox\n";
    ASSERT_TRUE(v.set_text("SandBox_Public_SSH_Key", "line one\n" + key));
    ASSERT_TRUE(Save_ParGen(dir / "ParGen.xml", v).ok);
    ParGen_Values back{Product_Profile(300)};
    ASSERT_TRUE(Load_ParGen(dir / "ParGen.xml", back).ok);
    EXPECT_EQ(back.get("SandBox_Public_SSH_Key"), "line one\n" + key);
}

TEST_F(LoadParGen, SavedFileIsReadableByItsOwnerOnly)
{
    ParGen_Values v{Product_Profile(300)};
    ASSERT_TRUE(Save_ParGen(dir / "ParGen.xml", v).ok);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "ParGen.xml").c_str(), &st), 0);
    // The mask cuts the file type bits off st_mode. What remains must be read and write for the
    // owner and nothing for group and others; password fields are among the elements of this file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LoadParGen, FailedSaveIsReportedAndKeepsTheOldFile)
{
    ParGen_Values v{Product_Profile(300)};
    // Saving does not create the missing folder but reports the failure.
    EXPECT_FALSE(Save_ParGen(dir / "no_such_folder" / "ParGen.xml", v).ok);

    dir.write("ParGen.xml", "<Par_Gen/>");
    // Without write permission on the folder no file can be created or renamed in it, while the
    // existing one can still be reached.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Asked after the permissions have changed, since root passes this test regardless. In that
    // case the save may succeed and the expectations below are skipped.
    const bool can_write_anyway = ::access(dir.path().c_str(), W_OK) == 0;  // running as root
    const tx::Status st = Save_ParGen(dir / "ParGen.xml", v);
    // Restored before the expectations, so that the folder is writable again for its removal
    // however the test ends.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (!can_write_anyway) {
        EXPECT_FALSE(st.ok);
        EXPECT_EQ(dir.read("ParGen.xml"), "<Par_Gen/>");
    }
}

// Saves the same object twice under different protocols. Groups of the old protocol must be gone
// from the second file, which shows that the file is replaced as a whole and that the writer asks
// for the current protocol. The port 1883 is the factory value, as nothing has set it.
TEST_F(LoadParGen, ChangingTheProtocolDropsTheGroupsOfTheOldOne)
{
    ParGen_Values v{Product_Profile(300)};
    ASSERT_TRUE(v.set_choice("Select_Protocol_Name", "PROFINET Slave"));
    ASSERT_TRUE(Save_ParGen(dir / "ParGen.xml", v).ok);
    EXPECT_NE(dir.read("ParGen.xml").find("<PROFINET_IP1>"), std::string::npos);
    ASSERT_TRUE(v.set_choice("Select_Protocol_Name", "MQTT Broker"));
    ASSERT_TRUE(Save_ParGen(dir / "ParGen.xml", v).ok);
    const std::string bytes = dir.read("ParGen.xml");
    EXPECT_EQ(bytes.find("PROFINET_"), std::string::npos);
    EXPECT_EQ(bytes.find("Eth_Conn_"), std::string::npos);
    EXPECT_NE(bytes.find("<MQTT_Broker2_Port>1883</MQTT_Broker2_Port>"), std::string::npos);
}

// ---------------------------------------------------------------- values

TEST(ParGenValues, SettersRefuseValuesOfTheWrongForm)
{
    // Type 9 is used because it has fields of all four forms. A setter answers false for another
    // form, an unknown element, or a value outside the list, and the checks at the end show that
    // refused calls leave the old value in place.
    ParGen_Values v{Product_Profile(9)};
    EXPECT_FALSE(v.set_text("VPN_Enable", "1"));           // a box
    EXPECT_FALSE(v.set_box("NTP_Server_URL", true));        // a text
    EXPECT_FALSE(v.set_choice("VPN_Associated_Interface", "Ethernet 2"));
    EXPECT_FALSE(v.set_choice("Select_Product_Code", "GWK9H98-Y8"));  // not this type's
    // The parity list has the positions 0 to 2, so 3 and -1 lie just outside at either end, and 2
    // is accepted below.
    EXPECT_FALSE(v.set_index("BACnet_Ser_Parity", 3));
    EXPECT_FALSE(v.set_index("BACnet_Ser_Parity", -1));
    EXPECT_FALSE(v.set_text("No_Such_Element", "x"));
    EXPECT_TRUE(v.set_index("BACnet_Ser_Parity", 2));
    EXPECT_EQ(v.get("BACnet_Ser_Parity"), "2");
    EXPECT_EQ(v.get("VPN_Associated_Interface"), "Ethernet 0");
    EXPECT_EQ(v.get("VPN_Enable"), "0");
}

// The options follow the product code and change as soon as another code is chosen. The first code
// of type 300 has none of the three, the one chosen here has the first two, and type 8, having no
// code, has none.
TEST(ParGenValues, OptionsComeFromTheChosenCode)
{
    ParGen_Values v{Product_Profile(300)};
    EXPECT_EQ(v.options(), (Product_Options{false, false, false}));
    ASSERT_TRUE(v.set_choice("Select_Product_Code", "GWK9H98-M4Y-E-Y8"));
    EXPECT_EQ(v.options(), (Product_Options{true, true, false}));
    ParGen_Values none{Product_Profile(8)};
    EXPECT_EQ(none.options(), (Product_Options{false, false, false}));
}

// The defaults are handed over when the object is made and fill both Ethernet interfaces, the two
// Eth_Conn addresses and the NTP host. The eight different octets make a mix-up of position or
// address visible.
TEST(ParGenValues, NetworkDefaultsFillDnsAndNtp)
{
    Network_Defaults d;
    d.public_dns = {"1", "2", "3", "4"};
    d.second_public_dns = {"5", "6", "7", "8"};
    d.ntp_host = "time.example.net";
    ParGen_Values v{Product_Profile(7), d};
    EXPECT_EQ(v.get("Ethernet_Interfaces_Eth0_DNS1"), "1");
    EXPECT_EQ(v.get("Ethernet_Interfaces_Eth1_DNS4"), "4");
    EXPECT_EQ(v.get("Eth_Conn_Primary_DNS3"), "3");
    EXPECT_EQ(v.get("Eth_Conn_Secondary_DNS2"), "6");
    EXPECT_EQ(v.get("NTP_Server_URL"), "time.example.net");
    // A file without them: the secondary DNS falls back on the primary address.
    ASSERT_TRUE(Parse_ParGen("<Par_Gen/>", v).ok);
    // Had the factory value been used for the missing element, this would be "6". The result "2"
    // is the second octet of the primary address, so the defaults given at construction still
    // count when a file is read.
    EXPECT_EQ(v.get("Eth_Conn_Secondary_DNS2"), "2");
}

} // namespace

// Covers characters that an XML parser normally alters. A raw "\r" or "\r\n" is read as "\n", so
// the writer has to store a carriage return in another way, such as a character reference, for
// these texts to come back the same.
TEST_F(LoadParGen, LineEndsTabsAndBlanksRoundTripAndNulIsRefused)
{
    const char* const texts[] = {"pw\rpw", "pw\r\n", "\r", "a\tb", "  x  ", "   "};
    for (const char* text : texts) {
        // PrintToString shows the control characters as escapes, so that a failing carriage return
        // or tab can be recognised in the output.
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        ParGen_Values v{Product_Profile(300)};
        ASSERT_TRUE(v.set_text("GSM_GPRS_PASSWORD", text));
        ParGen_Values back{Product_Profile(300)};
        ASSERT_TRUE(Parse_ParGen(ParGen_To_String(v), back).ok);
        EXPECT_EQ(back.get("GSM_GPRS_PASSWORD"), text);
    }
    ParGen_Values back{Product_Profile(300)};
    // The reference stands for a NUL character in the middle of the text. Read as a C string the
    // value would end at "ok.pem" and lose the rest unnoticed, so the whole document is refused,
    // with the element named in the message.
    const tx::Status st =
        Parse_ParGen("<Par_Gen><HTTP_REST_TLS_Certificate>ok.pem&#0;../x</HTTP_REST_TLS_Certificate></Par_Gen>", back);
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find("HTTP_REST_TLS_Certificate"), std::string::npos) << st.message;
}
