/*
 * Checks how the parameter form is laid out for different product types and settings: row
 * positions and panel heights, label texts, disabled controls, tab captions, numbered panel
 * titles, and where the "." key moves the focus. A typical case builds the values of a product
 * type, applies a setup that changes a few elements, then asks the layout code for a result and
 * compares it with a table row. The arrangement is a result computed from the values, so a test
 * that changes a value has to call Arrange_Panel again. Tests that compare visible wording load
 * the form texts first.
 */
#include "pargen/ParGenLayout.h"

#include "test_form_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace pargen;

namespace {

// Each call builds new values from the type's product profile, so a setup in one case cannot leak
// into another.
ParGen_Values values_for(int type)
{
    return ParGen_Values(Product_Profile(type));
}

// Tries the element as a text first and as a choice second, so the tables need not know which kind
// it is. ASSERT_TRUE needs a void function and leaves this helper only: after a failure the
// calling test runs on with the old value, and later mismatches may stem from that.
void set(ParGen_Values& v, const char* element, const char* value)
{
    ASSERT_TRUE(v.set_text(element, value) || v.set_choice(element, value)) << element << " = " << value;
}
// As with set, a failed assertion ends the helper but not the test that called it.
void box(ParGen_Values& v, const char* element, bool on)
{
    ASSERT_TRUE(v.set_box(element, on)) << element;
}

// A row's expected place: its label Top, or hidden.
struct Row_Expect {
    const char* id;
    std::optional<int> top;  // nullopt: hidden
};

// The tables fill these members by position, so a new member in the middle would shift the values
// of each row. A null setup arranges the panel with the profile's values unchanged. Rows left out
// of the list are not checked.
struct Layout_Case {
    const char* name;
    int type;
    Group panel;
    std::function<void(ParGen_Values&)> setup;
    int height;
    std::vector<Row_Expect> rows;
    std::vector<std::pair<const char*, int>> control_tops;  // field tops
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Layout_Case& c) { return os << c.name; }

// These two setups serve both as a complete setup in the table and as a first step inside longer
// ones. The broker panels react to the same element as the Ethernet panel, which is why they are
// shared.
const auto separate = [](ParGen_Values& v) { set(v, "Ethernet_Interfaces_Configuration", Separate_Interfaces); };
const auto single = [](ParGen_Values& v) { set(v, "Ethernet_Interfaces_Configuration", Single_Interface); };

// Visible rows start at 12 and mostly follow each other at a step of 28; a hidden row takes no
// space, so the rows below move up. Fields usually sit 3 above their label, as with the label at
// 376 and its field at 373. The space below the last row differs between panels, so a height
// cannot be worked out from the row count alone.
const Layout_Case layout_cases[] = {
    {"EthSeparateNoDhcp", 300, Group::Ethernet_Interfaces,
     [](ParGen_Values& v) {
         // With separate interfaces and no DHCP, 14 rows are visible: the last is at 12 + 13 * 28
         // = 376, and 54 below it gives the height of 430. Both host name rows are hidden because
         // they appear with DHCP only.
         separate(v);
         box(v, "Ethernet_Interfaces_Eth0_En_DHCP", false);
         box(v, "Ethernet_Interfaces_Eth1_En_DHCP", false);
     },
     430,
     {{"L_Ethernet_Interfaces_Conf", 12}, {"L_Ethernet_Internet_Interface", 40}, {"L_Ethernet_Eth0_Title", 68},
      {"CB_Ethernet_Eth0_Enable_DHCP", 96}, {"L_Ethernet_Eth0_IP", 124}, {"L_Ethernet_Eth0_SM", 152},
      {"CB_Ethernet_Eth0_En_GAT", 180}, {"CB_Ethernet_Eth0_En_DNS", 208}, {"L_Ethernet_Eth0_HostName", {}},
      {"L_Ethernet_Eth1_Title", 236}, {"CB_Ethernet_Eth1_Enable_DHCP", 264}, {"L_Ethernet_Eth1_IP", 292},
      {"L_Ethernet_Eth1_SM", 320}, {"CB_Ethernet_Eth1_En_GAT", 348}, {"CB_Ethernet_Eth1_En_DNS", 376},
      {"L_Ethernet_Eth1_HostName", {}}},
     {{"E_Ethernet_Eth1_DNS1", 373}, {"E_Ethernet_Eth1_DNS4", 373}, {"CB_Ethernet_Internet_Interface", 37},
      {"L_Dot_Ethernet_Eth1_DNS3", 376}}},
    {"EthSingleNoDhcp", 300, Group::Ethernet_Interfaces,
     [](ParGen_Values& v) {
         // A single interface hides the interface choice and the whole Eth1 block. Seven rows
         // remain, so the last is at 12 + 6 * 28 = 180 and the height is 180 + 54 = 234. The Eth1
         // DHCP box is left unset because none of its rows show.
         single(v);
         box(v, "Ethernet_Interfaces_Eth0_En_DHCP", false);
     },
     234,
     {{"L_Ethernet_Internet_Interface", {}}, {"L_Ethernet_Eth0_Title", 40}, {"CB_Ethernet_Eth0_Enable_DHCP", 68},
      {"L_Ethernet_Eth0_IP", 96}, {"L_Ethernet_Eth0_SM", 124}, {"CB_Ethernet_Eth0_En_GAT", 152},
      {"CB_Ethernet_Eth0_En_DNS", 180}, {"L_Ethernet_Eth0_HostName", {}}, {"L_Ethernet_Eth1_Title", {}},
      {"CB_Ethernet_Eth1_Enable_DHCP", {}}, {"L_Ethernet_Eth1_IP", {}}, {"L_Ethernet_Eth1_SM", {}},
      {"CB_Ethernet_Eth1_En_GAT", {}}, {"CB_Ethernet_Eth1_En_DNS", {}}, {"L_Ethernet_Eth1_HostName", {}}},
     {{"E_Ethernet_Eth0_DNS1", 177}}},
    {"EthSingleDhcp", 300, Group::Ethernet_Interfaces,
     [](ParGen_Values& v) {
         // DHCP replaces the gateway and DNS rows with the one host name row. That is one row
         // fewer than in the case before: 234 - 28 = 206.
         single(v);
         box(v, "Ethernet_Interfaces_Eth0_En_DHCP", true);
     },
     206,
     {{"L_Ethernet_Eth0_Title", 40}, {"CB_Ethernet_Eth0_En_GAT", {}}, {"CB_Ethernet_Eth0_En_DNS", {}},
      {"L_Ethernet_Eth0_HostName", 152}, {"L_Ethernet_Eth1_Title", {}}},
     {{"E_Ethernet_Eth0_HostName", 149}}},
    {"EthSeparateEth0DhcpEth1Not", 300, Group::Ethernet_Interfaces,
     [](ParGen_Values& v) {
         // The two interfaces are set differently to show that each block follows its own DHCP
         // box. Eth0 loses one row, so the Eth1 title moves from 236 to 208 and the height from
         // 430 to 402, while Eth1 keeps its gateway and DNS rows.
         separate(v);
         box(v, "Ethernet_Interfaces_Eth0_En_DHCP", true);
         box(v, "Ethernet_Interfaces_Eth1_En_DHCP", false);
     },
     402,
     {{"L_Ethernet_Eth0_HostName", 180}, {"CB_Ethernet_Eth0_En_GAT", {}}, {"L_Ethernet_Eth1_Title", 208},
      {"CB_Ethernet_Eth1_Enable_DHCP", 236}, {"L_Ethernet_Eth1_IP", 264}, {"L_Ethernet_Eth1_SM", 292},
      {"CB_Ethernet_Eth1_En_GAT", 320}, {"CB_Ethernet_Eth1_En_DNS", 348}, {"L_Ethernet_Eth1_HostName", {}}},
     {}},
    {"EthSeparateBothDhcp", 300, Group::Ethernet_Interfaces,
     [](ParGen_Values& v) {
         // Each interface is one row shorter than without DHCP, so the height is 430 - 2 * 28 =
         // 374.
         separate(v);
         box(v, "Ethernet_Interfaces_Eth0_En_DHCP", true);
         box(v, "Ethernet_Interfaces_Eth1_En_DHCP", true);
     },
     374,
     {{"L_Ethernet_Eth1_Title", 208}, {"L_Ethernet_Eth1_HostName", 320}, {"CB_Ethernet_Eth1_En_GAT", {}},
      {"CB_Ethernet_Eth1_En_DNS", {}}},
     {{"E_Ethernet_Eth1_HostName", 317}}},
    {"BrokerSeparate", 7, Group::MQTT_Broker, separate, 206,
     {{"L_MQTT_Broker_Port", 12}, {"L_MQTT_Broker_Interface", 40}, {"L_MQTT_Broker_Client_Cert", 68},
      {"L_MQTT_Broker_Client_Cert_Key", 96}, {"L_MQTT_Broker_CA_Cert", 124}, {"L_MQTT_Broker_Client_Persistence", 152}},
     {{"Btn_MQTT_Broker_CA_Cert", 121}, {"E_MQTT_Broker_Client_Cert", 65}}},
    {"BrokerSingle", 7, Group::MQTT_Broker, single, 178,
     {{"L_MQTT_Broker_Interface", {}}, {"L_MQTT_Broker_Client_Cert", 40}, {"L_MQTT_Broker_Client_Persistence", 124}},
     {}},
    {"Broker2FollowsTheInterfacesSingle", 300, Group::MQTT_Broker2, single, 178,
     {{"L_MQTT_Broker2_Interface", {}}, {"L_MQTT_Broker2_CA_Cert", 96}}, {}},
    {"Broker2FollowsTheInterfacesSeparate", 300, Group::MQTT_Broker2, separate, 206,
     {{"L_MQTT_Broker2_Interface", 40}}, {}},
    {"HttpRestNoBoxes", 103, Group::HTTP_REST_Server,
     [](ParGen_Values& v) {
         // With both boxes off, the user, password, certificate and key rows are all hidden. The
         // protocol row therefore moves up to 40, the place the user row has when it is shown.
         box(v, "HTTP_REST_En_User_Pass", false);
         box(v, "HTTP_REST_Use_Custom_Cert", false);
     },
     121,
     {{"L_HTTPREST_User", {}}, {"L_HTTPREST_Pass", {}}, {"L_HTTPREST_Prot", 40}, {"CB_HTTPREST_En_Custom_TLS", 68},
      {"L_HTTPREST_TLS_Cert", {}}, {"L_HTTPREST_TLS_Key", {}}},
     {{"CB_HTTPREST_Prot", 37}}},
    {"HttpRestBothBoxes", 103, Group::HTTP_REST_Server,
     [](ParGen_Values& v) {
         // The user and password rows add 56 to the height, but the certificate and key rows add
         // 59: 121 + 56 + 59 = 236. Height is thus not simply a number of row steps on this panel.
         box(v, "HTTP_REST_En_User_Pass", true);
         box(v, "HTTP_REST_Use_Custom_Cert", true);
     },
     236,
     {{"L_HTTPREST_User", 40}, {"L_HTTPREST_Pass", 68}, {"L_HTTPREST_Prot", 96}, {"CB_HTTPREST_En_Custom_TLS", 124},
      {"L_HTTPREST_TLS_Cert", 152}, {"L_HTTPREST_TLS_Key", 180}},
     {{"RE_HTTPREST_TLS_Key", 177}}},
    {"HttpRestUserOnly", 103, Group::HTTP_REST_Server,
     [](ParGen_Values& v) {
         // One box alone shows that the two pairs of rows are independent: the height is 121 + 56
         // = 177, and the custom certificate box moves from 68 to 124.
         box(v, "HTTP_REST_En_User_Pass", true);
         box(v, "HTTP_REST_Use_Custom_Cert", false);
     },
     177, {{"CB_HTTPREST_En_Custom_TLS", 124}, {"L_HTTPREST_TLS_Cert", {}}}, {}},
    {"HttpRestClientKeepsItsDesign", 222, Group::HTTP_REST_Client, nullptr, 66,
     {{"CB_HTTP_REST_Client_Diagnostic", 12}}, {{"E_HTTP_REST_Client_Diagnostic", 9}}},
    {"MobileWithESim", 300, Group::Mobile_Internet,
     [](ParGen_Values& v) { set(v, "Select_Product_Code", "GWK9H98-M4Y-E-Y8"); }, 341,
     {{"CB_GSM_GPRS_En_Physical_SIM", 12}, {"L_GSM_GPRS_PIN", 40}, {"L_GSM_GPRS_APN", 68},
      {"L_GSM_GPRS_UserName", 96}, {"L_GSM_GPRS_Password", 124}, {"L_GSM_GPRS_NetWork_Mode", 152},
      {"CB_GSM_GPRS_En_E_SIM", 180}, {"L_GSM_GPRS_PIN_eSIM", 208}, {"L_GSM_GPRS_APN_eSIM", 236},
      {"L_GSM_GPRS_UserName_eSIM", 264}, {"L_GSM_GPRS_Password_eSIM", 292}, {"L_GSM_GPRS_NetWork_Mode_eSIM", {}}},
     {{"E_GSM_GPRS_PIN", 37}, {"CB_GSM_GPRS_NetWork_Mode", 149}}},
    {"MobileWithoutESim", 300, Group::Mobile_Internet,
     [](ParGen_Values& v) { set(v, "Select_Product_Code", "GWK9H98-M4Y-VPN-Y8"); }, 173,
     {{"CB_GSM_GPRS_En_Physical_SIM", {}}, {"L_GSM_GPRS_PIN", 12}, {"L_GSM_GPRS_APN", 40},
      {"L_GSM_GPRS_UserName", 68}, {"L_GSM_GPRS_Password", 96}, {"L_GSM_GPRS_NetWork_Mode", 124},
      {"CB_GSM_GPRS_En_E_SIM", {}}, {"L_GSM_GPRS_PIN_eSIM", {}}, {"L_GSM_GPRS_Password_eSIM", {}},
      {"L_GSM_GPRS_NetWork_Mode_eSIM", {}}},
     {{"E_GSM_GPRS_PIN", 9}}},
    {"VpnEnabled", 300, Group::VPN, [](ParGen_Values& v) { box(v, "VPN_Enable", true); }, 95,
     {{"CB_VPN_Enable", 12}, {"L_VPN_Associate_Interface", 40}}, {{"CB_VPN_Associate_Interface", 37}}},
    {"VpnDisabled", 300, Group::VPN, [](ParGen_Values& v) { box(v, "VPN_Enable", false); }, 65,
     {{"L_VPN_Associate_Interface", {}}}, {}},
    {"BacnetIp", 9, Group::BACnet_Slave, [](ParGen_Values& v) { set(v, "Select_Product_Code", "GWK9C09-IP-M4Y-Y8"); },
     233,
     {{"L_BACnet_IP_Slave_IP", 12}, {"L_BACnet_IP_Slave_SM", 40}, {"CB_BACnet_IP_Slave_GAT", 68},
      {"L_BACnet_IP_Slave_Port", 96}, {"L_BACnet_IP_Slave_Device_Name", 124},
      {"L_BACnet_IP_Slave_Device_Identifier", 152}, {"CB_BACnet_Slave_Desc_32_Chars", 180},
      {"L_BACnet_MSTP_Slave_Baudrate", {}}, {"L_BACnet_MSTP_Slave_Network", {}}},
     {}},
    {"BacnetMstp", 9, Group::BACnet_Slave,
     [](ParGen_Values& v) { set(v, "Select_Product_Code", "GWK9C09-MSTP-M4Y-Y8"); }, 289,
     {{"L_BACnet_IP_Slave_IP", {}}, {"CB_BACnet_IP_Slave_GAT", {}}, {"L_BACnet_IP_Slave_Device_Identifier", {}},
      {"L_BACnet_MSTP_Slave_Baudrate", 12}, {"L_BACnet_MSTP_Slave_Parity", 40},
      {"L_BACnet_MSTP_Slave_Device_Name", 68}, {"L_BACnet_MSTP_Slave_MAC_Address", 96},
      {"L_BACnet_MSTP_Slave_Max_Master", 124}, {"L_BACnet_MSTP_Slave_Max_Info_Frame", 152},
      {"L_BACnet_MSTP_Slave_Device_Instance", 180}, {"L_BACnet_MSTP_Slave_Network", 208},
      {"CB_BACnet_Slave_Desc_32_Chars", 236}},
     {{"CB_BACnet_MSTP_Slave_Baudrate", 9}}},
    // No ordering code chosen: MS/TP.
    {"BacnetWithoutCodeIsMstp", 8, Group::BACnet_Slave, nullptr, 289,
     {{"L_BACnet_IP_Slave_IP", {}}, {"L_BACnet_MSTP_Slave_Baudrate", 12}}, {}},
    {"BacnetIpOfType106", 106, Group::BACnet_Slave,
     [](ParGen_Values& v) { set(v, "Select_Product_Code", "GWK9G16-IP-Y8"); }, 233,
     {{"L_BACnet_IP_Slave_IP", 12}}, {}},
    {"Profinet", 222, Group::PROFINET, nullptr, 206,
     {{"L_PROFINET_IP", 12}, {"L_PROFINET_SM", 40}, {"CB_PROFINET_GAT", 68}, {"L_PROFINET_TunnelPort", {}},
      {"L_PROFINET_NameStation", 96}, {"L_PROFINET_NByte_In", 124}, {"L_PROFINET_NByte_Out", 152},
      {"CB_PROFINET_Diagnostic", {}}},
     {{"E_PROFINET_NameStation", 93}, {"E_PROFINET_NByte_Out", 149}}},
    {"ProfinetMaster", 27, Group::PROFINET_Master, nullptr, 150, {{"L_PROFINET_Master_NameStation", 96}}, {}},
    {"SelectProductCode", 300, Group::Product_Code, nullptr, 67, {{"CB_ProductCode", 12}}, {{"CB_ProductCode", 9}}},
    {"Ntp", 300, Group::NTP, nullptr, 66, {{"L_NTP_Server_URL", 12}}, {}},
    {"SandBox", 300, Group::SandBox, nullptr, 255, {{"CB_SandBox_Run_Init", 202}},
     {{"Btn_SandBox_Generate_Keys", 9}, {"RE_SandBox_Public_Key", 70}}},
    {"SelectProtocol", 300, Group::Select_Protocol, nullptr, 67, {}, {}},
    {"EthernetConnection", 7, Group::Ethernet_Connection, nullptr, 206,
     {{"L_EthConn_Primary_DNS", 124}, {"L_EthConn_Secondary_DNS", 152}}, {}},
    {"ModbusMaster", 103, Group::Modbus_TCP_Master, nullptr, 178, {{"L_ModbusTCPMaster_CyclicDelay", 124}}, {}},
    {"ModbusSlave", 7, Group::Modbus_TCP_Slave, nullptr, 177, {{"CB_ModbusTCPSlave_ReadInput", 124}}, {}},
};

// The parameterised suite needs its own type, and its name has to match the one used in TEST_P and
// INSTANTIATE_TEST_SUITE_P.
class Panel_Layout : public ::testing::TestWithParam<Layout_Case> {};

} // namespace

TEST_P(Panel_Layout, HeightsAndRowPlaces)
{
    const Layout_Case& c = GetParam();
    ParGen_Values v = values_for(c.type);
    // An empty std::function throws when called, so cases with a null setup have to skip this.
    if (c.setup)
        c.setup(v);
    // Arranged after the setup, because the result reflects the values at the time of the call.
    const Panel_Arrangement a = Arrange_Panel(c.panel, v);
    EXPECT_EQ(a.height, c.height);
    for (const Row_Expect& r : c.rows) {
        const Row_Place& p = a.row(r.id);
        // For a row expected to be hidden, its Top is not compared, since the position of an
        // invisible row has no effect on the form.
        if (r.top) {
            EXPECT_TRUE(p.visible) << r.id;
            EXPECT_EQ(p.top, *r.top) << r.id;
        } else {
            EXPECT_FALSE(p.visible) << r.id;
        }
    }
    // Field tops are checked apart from the rows because a field does not share its label's Top. A
    // row can be right while its field is off by the usual 3.
    for (const auto& [control, top] : c.control_tops)
        EXPECT_EQ(a.control_top(control), top) << control;
}

// The case name becomes part of the test name, so it has to be unique within the table and use
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, Panel_Layout, ::testing::ValuesIn(layout_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Panel_Layout_Texts, EthernetLabelsFollowDhcpAndInterfaces)
{
    pargen_test::Fill_Form_Texts();
    ParGen_Values v = values_for(300);
    separate(v);
    box(v, "Ethernet_Interfaces_Eth0_En_DHCP", true);
    box(v, "Ethernet_Interfaces_Eth1_En_DHCP", false);
    Panel_Arrangement a = Arrange_Panel(Group::Ethernet_Interfaces, v);
    // These are text numbers, not wording. Eth0 uses DHCP and Eth1 does not, so the two blocks
    // cover both states in one arrangement.
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth0_Title"), 411);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth0_IP"), 416);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth0_SM"), 422);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth1_Title"), 441);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth1_IP"), 444);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth1_SM"), 450);

    // The same values are changed and arranged again. Interface choice and Eth0 DHCP both flip
    // here, and the three Eth0 numbers change with them: title 411 to 412, address 416 to 415,
    // mask 422 to 421.
    single(v);
    box(v, "Ethernet_Interfaces_Eth0_En_DHCP", false);
    a = Arrange_Panel(Group::Ethernet_Interfaces, v);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth0_Title"), 412);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth0_IP"), 415);
    EXPECT_EQ(a.label_texts.at("L_Ethernet_Eth0_SM"), 421);
}

TEST(Panel_Layout_Enabled, CableDhcpDisablesTheAddressEdits)
{
    // Both types show the same PROFINET panel and must give the same result. Its three address
    // rows have four edits each, named by a suffix from 1 to 4, so twelve names are looked up.
    for (int type : {222, 300}) {
        ParGen_Values v = values_for(type);
        box(v, "Eth_Conn_DHCP_Cable", true);
        Panel_Arrangement a = Arrange_Panel(Group::PROFINET, v);
        for (const char* p : {"E_PROFINET_IP", "E_PROFINET_SM", "E_PROFINET_GAT"})
            for (int i = 1; i <= 4; ++i)
                EXPECT_TRUE(a.disabled.count(p + std::to_string(i))) << p << i;
        // The gateway box and the station name must stay usable, so disabling the whole panel
        // would fail here.
        EXPECT_FALSE(a.disabled.count("CB_PROFINET_GAT"));
        EXPECT_FALSE(a.disabled.count("E_PROFINET_NameStation"));

        // Unticking the box has to empty the set completely: nothing else on this panel may be
        // disabled.
        box(v, "Eth_Conn_DHCP_Cable", false);
        EXPECT_TRUE(Arrange_Panel(Group::PROFINET, v).disabled.empty());
    }
    ParGen_Values m = values_for(27);
    box(m, "Eth_Conn_DHCP_Cable", true);
    Panel_Arrangement a = Arrange_Panel(Group::PROFINET_Master, m);
    // Thirteen is the three address rows of four edits plus the gateway box. Here the box is
    // disabled as well, unlike on the PROFINET panel above.
    EXPECT_EQ(a.disabled.size(), 13u);
    EXPECT_TRUE(a.disabled.count("CB_PROFINET_Master_GAT"));
    EXPECT_TRUE(a.disabled.count("E_PROFINET_Master_GAT4"));
    box(m, "Eth_Conn_DHCP_Cable", false);
    EXPECT_TRUE(Arrange_Panel(Group::PROFINET_Master, m).disabled.empty());

    // The Wi-Fi box is never enabled.
    for (bool cable : {false, true}) {
        // The whole set is compared, so the test also fails if the cable box disables anything
        // more on this panel.
        ParGen_Values e = values_for(7);
        box(e, "Eth_Conn_DHCP_Cable", cable);
        EXPECT_EQ(Arrange_Panel(Group::Ethernet_Connection, e).disabled,
                  std::set<std::string>{"CB_EthConn_En_DHCP_WiFi"});
    }
}

TEST(Panel_Layout_Check, ProfinetTunnelAndDiagnosticAreNeverChecked)
{
    // The type 222 case in layout_cases expects the same two rows hidden on the panel. This check
    // covers the separate flags that Layout_For_Check hands out, here for type 300.
    const Check_Layout l = Layout_For_Check(values_for(300));
    EXPECT_FALSE(l.profinet_tunnel_port_visible);
    EXPECT_FALSE(l.profinet_diagnostic_visible);
}

// ------------------------------------------------------------------ tabs and titles

namespace {

// An empty general list means that the first tab's titles are not checked for this case, whereas
// an empty protocol_titles list is a real expectation: no visible panel on the second tab.
struct Tab_Case {
    const char* name;
    int type;
    const char* code;      // nullptr: the first code
    const char* protocol;  // nullptr: as it is
    std::string tab0, tab1;
    std::vector<std::string> general;   // visible titles in order
    std::vector<std::string> protocol_titles;
};

std::ostream& operator<<(std::ostream& os, const Tab_Case& c) { return os << c.name; }

// The ordering code decides the optional panels at the end of the first tab: codes with M4Y add
// Mobile Internet and codes with VPN add Virtual Private Network. For type 300 the chosen protocol
// decides which panels follow Select Protocol on the second tab.
const Tab_Case tab_cases[] = {
    {"Type0", 0, nullptr, nullptr, "MQTT Broker", "",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. MQTT Broker", "4. NTP (Network Time Protocol)"},
     {}},
    {"Type7NoOptions", 7, nullptr, nullptr, "MQTT Broker", "Modbus TCP Slave",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. MQTT Broker", "4. NTP (Network Time Protocol)"},
     {"1. Ethernet Connection", "2. Modbus TCP Slave"}},
    {"Type7M4Y", 7, "GWK9C07-M4Y-Y8", nullptr, "MQTT Broker", "Modbus TCP Slave",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. MQTT Broker", "4. NTP (Network Time Protocol)",
      "5. Mobile Internet"},
     {"1. Ethernet Connection", "2. Modbus TCP Slave"}},
    {"Type103Vpn", 103, "GWK9G10-M4Y-E-VPN-Y8", nullptr, "HTTP/REST", "Modbus TCP Master",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. HTTP/REST", "4. NTP (Network Time Protocol)",
      "5. Mobile Internet", "6. Virtual Private Network"},
     {"1. Ethernet Connection", "2. Modbus TCP Master"}},
    {"Type222", 222, nullptr, nullptr, "HTTP/REST Client", "PROFINET",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. HTTP/REST Client", "4. NTP (Network Time Protocol)"},
     {"1. Ethernet Connection", "2. PROFINET"}},
    {"Type300None", 300, nullptr, "None", "Programmable unit", "Additional Protocol",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. SandBox", "4. NTP (Network Time Protocol)"},
     {"1. Select Protocol"}},
    {"Type300ProfinetSlave", 300, nullptr, "PROFINET Slave", "Programmable unit", "Additional Protocol",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. SandBox", "4. NTP (Network Time Protocol)"},
     {"1. Select Protocol", "2. Ethernet Connection", "3. PROFINET"}},
    {"Type300MqttBroker", 300, "GWK9H98-M4Y-VPN-Y8", "MQTT Broker", "Programmable unit", "Additional Protocol",
     {"1. Select Product Code", "2. Ethernet Interfaces", "3. SandBox", "4. NTP (Network Time Protocol)",
      "5. Mobile Internet", "6. Virtual Private Network"},
     {"1. Select Protocol", "2. MQTT Broker"}},
    // Types without a protocol layout show an empty protocol tab.
    {"Type204", 204, nullptr, nullptr, "HTTP/REST Client", "Modbus TCP Slave", {}, {}},
};

class Tab_Layout : public ::testing::TestWithParam<Tab_Case> {
protected:
    // Captions and titles are compared as words, so the texts have to be loaded before each case
    // runs.
    void SetUp() override
    {
        pargen_test::Fill_Form_Texts();
    }
};

// Keeps the slot order, so a wrong order fails as well as a missing title. Hidden slots are
// dropped, but the titles left keep the number their slot was given.
std::vector<std::string> visible_titles(const std::vector<Panel_Slot>& slots)
{
    std::vector<std::string> out;
    for (const Panel_Slot& s : slots)
        if (s.visible)
            out.push_back(Panel_Title(s));
    return out;
}

// Text number 0 stands for no caption. It is turned into an empty string here instead of being
// looked up with Lang.
std::string text_of(int n) { return n == 0 ? std::string() : Lang(n); }

} // namespace

TEST_P(Tab_Layout, CaptionsAndTitles)
{
    const Tab_Case& c = GetParam();
    ParGen_Values v = values_for(c.type);
    // The code goes in before the panels are ordered, since it decides which optional ones are
    // visible. A null code or protocol leaves the value as the profile set it.
    if (c.code)
        set(v, "Select_Product_Code", c.code);
    if (c.protocol)
        set(v, "Select_Protocol_Name", c.protocol);
    // Captions depend on the product type alone, so the values changed above cannot affect them.
    const Tab_Texts t = Configure_Tab_Texts(c.type);
    EXPECT_EQ(text_of(t.tab0), c.tab0);
    EXPECT_EQ(text_of(t.tab1), c.tab1);
    // Skips the comparison for cases that give no expectation for the first tab, such as Type204.
    if (!c.general.empty()) {
        EXPECT_EQ(visible_titles(Order_Panels(0, v)), c.general);
    }
    EXPECT_EQ(visible_titles(Order_Panels(1, v)), c.protocol_titles);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tab_Layout, ::testing::ValuesIn(tab_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tab_Texts, EveryProtocolCaptionOfTheFamilies)
{
    // Spot checks across the k table: start, middle and end of each run.
    const std::pair<int, int> cases[] = {{1, 624},   {27, 650},  {100, 626}, {102, 770}, {103, 629},
                                         {112, 638}, {113, 649}, {114, 639}, {120, 645}, {121, 650},
                                         {122, 646}, {124, 648}, {125, 771}, {127, 624}, {131, 623},
                                         {200, 626}, {222, 646}, {231, 623}, {300, 874}, {0, 0},
                                         {28, 0},    {132, 0},   {99, 0}};
    // A result of 0 means that the type has no caption for the second tab, as with type 0 and the
    // numbers 28, 99 and 132 that lie outside the runs.
    for (const auto& [type, text] : cases)
        EXPECT_EQ(Configure_Tab_Texts(type).tab1, text) << type;
    EXPECT_EQ(Configure_Tab_Texts(0).tab0, 623);
    EXPECT_EQ(Configure_Tab_Texts(131).tab0, 769);
    EXPECT_EQ(Configure_Tab_Texts(231).tab0, 867);
    EXPECT_EQ(Configure_Tab_Texts(300).tab0, 893);
}

TEST(Tab_Order, HiddenOptionPanelsKeepTheirNumbers)
{
    ParGen_Values v = values_for(7);
    set(v, "Select_Product_Code", "GWK9C07-M4Y-Y8");
    const auto slots = Order_Panels(0, v);
    // An ASSERT, because the lines below index slots 4 and 5 and would read past the end of a
    // shorter list.
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[4].panel, Group::Mobile_Internet);
    EXPECT_TRUE(slots[4].visible);
    EXPECT_EQ(slots[5].panel, Group::VPN);
    // This code has no VPN part, yet the panel keeps its slot and number 6. Code that counts slots
    // must therefore look at visible and not at the size.
    EXPECT_FALSE(slots[5].visible);
    EXPECT_EQ(slots[5].number, 6);
}

// ------------------------------------------------------------------ "." chains

namespace {

// from is the field where "." is typed and to is the field that should get the focus. The expected
// result is an empty string, not null, when the focus stays.
struct Dot_Case {
    const char* name;
    int type;
    std::function<void(ParGen_Values&)> setup;
    const char* from;
    const char* to;  // "" : no move
};

std::ostream& operator<<(std::ostream& os, const Dot_Case& c) { return os << c.name; }

// Builds a setup from three switches. The inner lambda captures by value because it is called long
// after the arguments of this call are gone.
const auto eth = [](bool separate_if, bool dhcp0, bool dhcp1) {
    return [=](ParGen_Values& v) {
        set(v, "Ethernet_Interfaces_Configuration", separate_if ? Separate_Interfaces : Single_Interface);
        box(v, "Ethernet_Interfaces_Eth0_En_DHCP", dhcp0);
        box(v, "Ethernet_Interfaces_Eth1_En_DHCP", dhcp1);
    };
};
// Captures just the pointer, which is fine for the string literals used in the table because they
// live as long as the program.
const auto protocol = [](const char* p) { return [=](ParGen_Values& v) { set(v, "Select_Protocol_Name", p); }; };

// The Ethernet chain runs through address, mask, gateway and DNS of Eth0 and then on to Eth1. It
// stops where the next row is hidden, for example after the mask when DHCP is on. Eth1's own
// fields do not advance while Eth0 uses DHCP, even though they are visible then. The other chains
// belong to certain product types, or for type 300 to the chosen protocol.
const Dot_Case dot_cases[] = {
    {"WithinTheIpRow", 300, eth(true, false, false), "E_Ethernet_Eth0_IP1", "E_Ethernet_Eth0_IP2"},
    {"IpToMask", 300, eth(true, false, false), "E_Ethernet_Eth0_IP4", "E_Ethernet_Eth0_SM1"},
    {"MaskToGateway", 300, eth(true, false, false), "E_Ethernet_Eth0_SM4", "E_Ethernet_Eth0_GAT1"},
    {"MaskStopsWithDhcp", 300, eth(true, true, false), "E_Ethernet_Eth0_SM4", ""},
    {"GatewayToDns", 300, eth(false, false, false), "E_Ethernet_Eth0_GAT4", "E_Ethernet_Eth0_DNS1"},
    {"DnsToSecondInterface", 300, eth(true, false, false), "E_Ethernet_Eth0_DNS4", "E_Ethernet_Eth1_IP1"},
    {"DnsStopsWithSingle", 300, eth(false, false, false), "E_Ethernet_Eth0_DNS4", ""},
    {"SecondInterfaceMoves", 300, eth(true, false, true), "E_Ethernet_Eth1_IP2", "E_Ethernet_Eth1_IP3"},
    {"SecondInterfaceStillWhileFirstUsesDhcp", 300, eth(true, true, false), "E_Ethernet_Eth1_IP1", ""},
    {"SecondMaskToGateway", 300, eth(true, false, false), "E_Ethernet_Eth1_SM4", "E_Ethernet_Eth1_GAT1"},
    {"SecondMaskStopsWithDhcp", 300, eth(true, false, true), "E_Ethernet_Eth1_SM4", ""},
    {"LastOfTheChain", 300, eth(true, false, false), "E_Ethernet_Eth1_DNS4", ""},
    {"PrimaryToSecondaryDns", 7, nullptr, "E_EthConn_Pri_DNS_IP4", "E_EthConn_Sec_DNS_IP1"},
    {"SecondaryDnsEnds", 0, nullptr, "E_EthConn_Sec_DNS_IP4", ""},
    {"BacnetType9", 9, nullptr, "E_BACnet_IP_Slave_IP4", "E_BACnet_IP_Slave_SM1"},
    {"BacnetType106", 106, nullptr, "E_BACnet_IP_Slave_SM4", "E_BACnet_IP_Slave_GAT1"},
    {"BacnetNotOnType7", 7, nullptr, "E_BACnet_IP_Slave_IP1", ""},
    {"BacnetGatewayEnds", 9, nullptr, "E_BACnet_IP_Slave_GAT4", ""},
    {"ModbusMaster", 103, nullptr, "E_ModbusTCPMaster_IP2", "E_ModbusTCPMaster_IP3"},
    {"ModbusSlave", 104, nullptr, "E_ModbusTCPSlave_SM4", "E_ModbusTCPSlave_GAT1"},
    {"ProfinetSlaveOfTheUnit", 300, protocol("PROFINET Slave"), "E_PROFINET_GAT3", "E_PROFINET_GAT4"},
    {"ProfinetNotWithoutTheProtocol", 300, protocol("MQTT Broker"), "E_PROFINET_GAT3", ""},
    {"ProfinetMaster", 27, nullptr, "E_PROFINET_Master_SM4", "E_PROFINET_Master_GAT1"},
    {"ProfinetMasterIsNotProfinet", 27, nullptr, "E_PROFINET_IP1", ""},
    {"NoChain", 300, nullptr, "E_NTP_Server_URL", ""},
};

class Dot_Chain : public ::testing::TestWithParam<Dot_Case> {};

} // namespace

TEST_P(Dot_Chain, MovesAlongItsChain)
{
    const Dot_Case& c = GetParam();
    ParGen_Values v = values_for(c.type);
    if (c.setup)
        c.setup(v);
    // Stands in for the form: it answers whether a control would be visible with the current
    // values. It captures v by reference, so it has to be created and used within this test.
    auto visible = [&](std::string_view control) {
        // Find_Design_Control fills this with the design row of the control; the loops below then
        // use it to find the panel that owns the row.
        const Design_Row* row = nullptr;
        if (!Find_Design_Control(control, &row))
            return false;
        // Rows are matched by address and not by content. This works only while
        // Find_Design_Control points into the same tables that Panel_Designs returns; a copy would
        // never match.
        for (const Panel_Design& p : Panel_Designs())
            for (const Design_Row& r : p.rows)
                if (&r == row)
                    return Arrange_Panel(p.panel, v).control_visible(control);
        // A row found in no panel counts as hidden, so the focus cannot move to it.
        return false;
    };
    EXPECT_EQ(Dot_Next(c.from, c.type, v.protocol(), visible), c.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, Dot_Chain, ::testing::ValuesIn(dot_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sim_Rule, AtMostOneBoxStaysTicked)
{
    // now holds the state after the click, so two ticked boxes mean that the clicked one was just
    // ticked. In that case the other box is cleared: with both ticked and physical clicked, the
    // result is physical only. Any other state is left alone, including both off.
    struct Case {
        Sim_Boxes now;  // after the click toggled the clicked box
        bool physical_clicked;
        Sim_Boxes after;
    };
    const Case cases[] = {
        {{true, true}, true, {true, false}},     // physical ticked while eSIM was ticked
        {{true, true}, false, {false, true}},    // eSIM ticked while physical was ticked
        {{false, true}, true, {false, true}},    // physical unticked: nothing further
        {{true, false}, false, {true, false}},   // eSIM unticked: nothing further
        {{false, false}, true, {false, false}},  // both may be off
        {{true, false}, true, {true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sim_Box_Click(c.now, c.physical_clicked), c.after)
            << c.now.physical << c.now.esim << " clicked physical " << c.physical_clicked;
}

// Guards the link between the field catalogue and the form design: a field added without a control
// in the design fails here by name. The second loop compares addresses, so Design_Of has to return
// the table entry itself, and two designs for the same group would fail as well.
TEST(Design, EveryCatalogueControlHasItsPlace)
{
    // Each field of the parameter file is shown by a control of the design.
    for (const Field& f : Fields())
        EXPECT_NE(Find_Design_Control(f.control), nullptr) << f.control;
    // And every panel's group matches its design slot.
    for (const Panel_Design& p : Panel_Designs())
        EXPECT_EQ(&Design_Of(p.panel), &p);
}
