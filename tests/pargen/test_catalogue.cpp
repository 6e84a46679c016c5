/*
 * Checks the catalogue of parameter-file fields, and the values built from it, against a table
 * written out by hand. Rows states for each element its control, form, fallback value and factory
 * value. The tests walk it side by side with Fields(), so position i must mean the same element in
 * both. Values that depend on the product or on network defaults are not literals in the table: a
 * Src marker names their origin, and expected_value resolves it with the same defaults and profile
 * the tested ParGen_Values received. The remaining tests pin group sizes, name lookup, edit rules
 * and drop-down lists.
 */
#include "pargen/ParGenFields.h"
#include "pargen/ParGenValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace pargen;

// What the parameter file tables say of every element, in write order.
struct Src {
    // Says where the expected text comes from. Lit uses text as it stands, while the other kinds
    // are looked up in expected_value, because their value depends on the defaults or on the
    // product type. A new kind needs its own case there, otherwise the function falls through to
    // an empty string.
    enum K { Lit, Dns, Dns2, Ntp, Code } k;
    // Read for Lit alone. The markers below set just k and leave this at its default. It is a bare
    // pointer, so it must point to text that outlives the table, as string literals do.
    const char* text = "";
};
// Keeps the table rows short. L("192") is a literal expectation, and L("") expects an empty value,
// which is not the same as having no expectation.
Src L(const char* t) { return {Src::Lit, t}; }
// One octet of the first public DNS server. The row does not say which octet: it follows from the
// last digit of the element name.
const Src DNS{Src::Dns};
// One octet of the second public DNS server. It appears in the factory column of the four
// Eth_Conn_Secondary_DNS rows, whose fallback column has DNS instead.
const Src DNS2{Src::Dns2};
// The host name of the time server in the defaults, taken whole, so the element name plays no
// part.
const Src NTP{Src::Ntp};
// The first ordering code of the product under test, or an empty text when that product has none.
// This is why the value tests run over several product types.
const Src CODE{Src::Code};

// One expected field. The row's position in Rows counts as its index: the tests pass the same
// number to Fields(), get() and apply_fallback(), so a row may not be moved on its own.
struct Row {
    // Name of the XML element. For DNS and DNS2 rows it must also end in the octet number 1 to 4,
    // because expected_value computes with that digit.
    const char* element;
    // Name of the widget on the form that edits the element. It often differs from the element
    // name, so neither can be derived from the other.
    const char* control;
    // How the value is written. Box rows here hold "0", Choice rows hold the item's text, and
    // Index rows hold a number, as BACnet_Ser_Baudrate does with "3".
    Form form;
    // Value expected after apply_fallback() has run for this index.
    Src fallback;
    // Value expected straight after ParGen_Values is constructed. It differs from the fallback in
    // a few rows: Ethernet_Interfaces_Eth0_IP4 starts as 206 but falls back to 10.
    Src factory;
};

// The order is the order of writing and must match Fields() exactly. Index 0 is
// Select_Product_Code and index 7 is Ethernet_Interfaces_Eth0_IP4. When a field is added to the
// catalogue, its row belongs at the same position here, and both the total of 182 and the group
// counts further down change with it. The two value columns are kept apart even where they agree,
// since the interface configuration, some Ethernet octets and the secondary DNS have different
// values in them.
const Row Rows[] = {
    {"Select_Product_Code", "CB_ProductCode", Form::Choice, CODE, CODE},
    {"Ethernet_Interfaces_Configuration", "CB_Ethernet_Interfaces_Conf", Form::Choice, L("Separate Ethernet Interfaces"), L("Single Ethernet Interface")},
    {"Ethernet_Interfaces_Internet", "CB_Ethernet_Internet_Interface", Form::Choice, L("Ethernet 0"), L("Ethernet 0")},
    {"Ethernet_Interfaces_Eth0_En_DHCP", "CB_Ethernet_Eth0_Enable_DHCP", Form::Box, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth0_IP1", "E_Ethernet_Eth0_IP1", Form::Text, L("192"), L("192")},
    {"Ethernet_Interfaces_Eth0_IP2", "E_Ethernet_Eth0_IP2", Form::Text, L("168"), L("168")},
    {"Ethernet_Interfaces_Eth0_IP3", "E_Ethernet_Eth0_IP3", Form::Text, L("0"), L("2")},
    {"Ethernet_Interfaces_Eth0_IP4", "E_Ethernet_Eth0_IP4", Form::Text, L("10"), L("206")},
    {"Ethernet_Interfaces_Eth0_SM1", "E_Ethernet_Eth0_SM1", Form::Text, L("255"), L("255")},
    {"Ethernet_Interfaces_Eth0_SM2", "E_Ethernet_Eth0_SM2", Form::Text, L("255"), L("255")},
    {"Ethernet_Interfaces_Eth0_SM3", "E_Ethernet_Eth0_SM3", Form::Text, L("255"), L("255")},
    {"Ethernet_Interfaces_Eth0_SM4", "E_Ethernet_Eth0_SM4", Form::Text, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth0_GAT1", "E_Ethernet_Eth0_GAT1", Form::Text, L("192"), L("192")},
    {"Ethernet_Interfaces_Eth0_GAT2", "E_Ethernet_Eth0_GAT2", Form::Text, L("168"), L("168")},
    {"Ethernet_Interfaces_Eth0_GAT3", "E_Ethernet_Eth0_GAT3", Form::Text, L("0"), L("2")},
    {"Ethernet_Interfaces_Eth0_GAT4", "E_Ethernet_Eth0_GAT4", Form::Text, L("1"), L("1")},
    {"Ethernet_Interfaces_Eth0_En_GAT", "CB_Ethernet_Eth0_En_GAT", Form::Box, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth0_DNS1", "E_Ethernet_Eth0_DNS1", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth0_DNS2", "E_Ethernet_Eth0_DNS2", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth0_DNS3", "E_Ethernet_Eth0_DNS3", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth0_DNS4", "E_Ethernet_Eth0_DNS4", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth0_En_DNS", "CB_Ethernet_Eth0_En_DNS", Form::Box, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth0_HostName", "E_Ethernet_Eth0_HostName", Form::Text, L("Host_Eth0"), L("Host_Eth0")},
    {"Ethernet_Interfaces_Eth1_En_DHCP", "CB_Ethernet_Eth1_Enable_DHCP", Form::Box, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth1_IP1", "E_Ethernet_Eth1_IP1", Form::Text, L("192"), L("192")},
    {"Ethernet_Interfaces_Eth1_IP2", "E_Ethernet_Eth1_IP2", Form::Text, L("168"), L("168")},
    {"Ethernet_Interfaces_Eth1_IP3", "E_Ethernet_Eth1_IP3", Form::Text, L("0"), L("2")},
    {"Ethernet_Interfaces_Eth1_IP4", "E_Ethernet_Eth1_IP4", Form::Text, L("11"), L("207")},
    {"Ethernet_Interfaces_Eth1_SM1", "E_Ethernet_Eth1_SM1", Form::Text, L("255"), L("255")},
    {"Ethernet_Interfaces_Eth1_SM2", "E_Ethernet_Eth1_SM2", Form::Text, L("255"), L("255")},
    {"Ethernet_Interfaces_Eth1_SM3", "E_Ethernet_Eth1_SM3", Form::Text, L("255"), L("255")},
    {"Ethernet_Interfaces_Eth1_SM4", "E_Ethernet_Eth1_SM4", Form::Text, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth1_GAT1", "E_Ethernet_Eth1_GAT1", Form::Text, L("192"), L("192")},
    {"Ethernet_Interfaces_Eth1_GAT2", "E_Ethernet_Eth1_GAT2", Form::Text, L("168"), L("168")},
    {"Ethernet_Interfaces_Eth1_GAT3", "E_Ethernet_Eth1_GAT3", Form::Text, L("0"), L("2")},
    {"Ethernet_Interfaces_Eth1_GAT4", "E_Ethernet_Eth1_GAT4", Form::Text, L("1"), L("1")},
    {"Ethernet_Interfaces_Eth1_En_GAT", "CB_Ethernet_Eth1_En_GAT", Form::Box, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth1_DNS1", "E_Ethernet_Eth1_DNS1", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth1_DNS2", "E_Ethernet_Eth1_DNS2", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth1_DNS3", "E_Ethernet_Eth1_DNS3", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth1_DNS4", "E_Ethernet_Eth1_DNS4", Form::Text, DNS, DNS},
    {"Ethernet_Interfaces_Eth1_En_DNS", "CB_Ethernet_Eth1_En_DNS", Form::Box, L("0"), L("0")},
    {"Ethernet_Interfaces_Eth1_HostName", "E_Ethernet_Eth1_HostName", Form::Text, L("Host_Eth1"), L("Host_Eth1")},
    {"MQTT_Broker_Port", "E_MQTT_Broker_Port", Form::Text, L("1883"), L("1883")},
    {"MQTT_Broker_Associated_Interface", "CB_MQTT_Broker_Interface", Form::Choice, L("All"), L("All")},
    {"MQTT_Broker_Client_Certificate", "E_MQTT_Broker_Client_Cert", Form::Text, L(""), L("")},
    {"MQTT_Broker_Client_Key", "E_MQTT_Broker_Client_Cert_Key", Form::Text, L(""), L("")},
    {"MQTT_Broker_CA_Certificate", "E_MQTT_Broker_CA_Cert", Form::Text, L(""), L("")},
    {"MQTT_Broker_Client_Persistence", "E_MQTT_Broker_Client_Persistence", Form::Text, L("10000"), L("10000")},
    {"HTTP_REST_En_User_Pass", "CB_HTTPREST_Enable_User_Pass", Form::Box, L("0"), L("0")},
    {"HTTP_REST_Username", "E_HTTPREST_User", Form::Text, L(""), L("")},
    {"HTTP_REST_Password", "E_HTTPREST_Pass", Form::Text, L(""), L("")},
    {"HTTP_REST_Protocol", "CB_HTTPREST_Prot", Form::Choice, L("HTTPS"), L("HTTPS")},
    {"HTTP_REST_Use_Custom_Cert", "CB_HTTPREST_En_Custom_TLS", Form::Box, L("0"), L("0")},
    {"HTTP_REST_TLS_Certificate", "RE_HTTPREST_TLS_Cert", Form::Text, L(""), L("")},
    {"HTTP_REST_TLS_Key", "RE_HTTPREST_TLS_Key", Form::Text, L(""), L("")},
    {"HTTP_REST_Client_En_Diagnostic", "CB_HTTP_REST_Client_Diagnostic", Form::Box, L("0"), L("0")},
    {"HTTP_REST_Client_Diagnostic", "E_HTTP_REST_Client_Diagnostic", Form::Text, L(""), L("")},
    {"SandBox_Public_SSH_Key", "RE_SandBox_Public_Key", Form::Text, L(""), L("")},
    {"SandBox_Init_Script", "CB_SandBox_Run_Init", Form::Box, L("0"), L("0")},
    {"NTP_Server_URL", "E_NTP_Server_URL", Form::Text, NTP, NTP},
    {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "CB_GSM_GPRS_En_Physical_SIM", Form::Box, L("0"), L("0")},
    {"GSM_GPRS_PIN", "E_GSM_GPRS_PIN", Form::Text, L(""), L("")},
    {"GSM_GPRS_APN", "E_GSM_GPRS_APN", Form::Text, L(""), L("")},
    {"GSM_GPRS_USERNAME", "E_GSM_GPRS_UserName", Form::Text, L(""), L("")},
    {"GSM_GPRS_PASSWORD", "E_GSM_GPRS_Password", Form::Text, L(""), L("")},
    {"GSM_GPRS_NETWORK_MODE", "CB_GSM_GPRS_NetWork_Mode", Form::Choice, L("All"), L("All")},
    {"GSM_GPRS_ENABLE_E_SIM", "CB_GSM_GPRS_En_E_SIM", Form::Box, L("0"), L("0")},
    {"GSM_GPRS_E_SIM_PIN", "E_GSM_GPRS_PIN_eSIM", Form::Text, L(""), L("")},
    {"GSM_GPRS_E_SIM_APN", "E_GSM_GPRS_APN_eSIM", Form::Text, L(""), L("")},
    {"GSM_GPRS_E_SIM_USERNAME", "E_GSM_GPRS_UserName_eSIM", Form::Text, L(""), L("")},
    {"GSM_GPRS_E_SIM_PASSWORD", "E_GSM_GPRS_Password_eSIM", Form::Text, L(""), L("")},
    {"GSM_GPRS_E_SIM_NETWORK_MODE", "CB_GSM_GPRS_NetWork_Mode_eSIM", Form::Choice, L("All"), L("All")},
    {"VPN_Enable", "CB_VPN_Enable", Form::Box, L("0"), L("0")},
    {"VPN_Associated_Interface", "CB_VPN_Associate_Interface", Form::Choice, L("Ethernet 0"), L("Ethernet 0")},
    {"Eth_Conn_Device_Name", "E_EthConn_Device_Name", Form::Text, L(""), L("")},
    {"Eth_Conn_DHCP_Cable", "CB_EthConn_En_DHCP_Cable", Form::Box, L("0"), L("0")},
    {"Eth_Conn_DHCP_WiFi", "CB_EthConn_En_DHCP_WiFi", Form::Box, L("0"), L("0")},
    {"Eth_Conn_Enable_DNS", "CB_EthConn_Enable_DNS", Form::Box, L("0"), L("0")},
    {"Eth_Conn_Primary_DNS1", "E_EthConn_Pri_DNS_IP1", Form::Text, DNS, DNS},
    {"Eth_Conn_Primary_DNS2", "E_EthConn_Pri_DNS_IP2", Form::Text, DNS, DNS},
    {"Eth_Conn_Primary_DNS3", "E_EthConn_Pri_DNS_IP3", Form::Text, DNS, DNS},
    {"Eth_Conn_Primary_DNS4", "E_EthConn_Pri_DNS_IP4", Form::Text, DNS, DNS},
    {"Eth_Conn_Secondary_DNS1", "E_EthConn_Sec_DNS_IP1", Form::Text, DNS, DNS2},
    {"Eth_Conn_Secondary_DNS2", "E_EthConn_Sec_DNS_IP2", Form::Text, DNS, DNS2},
    {"Eth_Conn_Secondary_DNS3", "E_EthConn_Sec_DNS_IP3", Form::Text, DNS, DNS2},
    {"Eth_Conn_Secondary_DNS4", "E_EthConn_Sec_DNS_IP4", Form::Text, DNS, DNS2},
    {"Modbus_TCP_Master_IP1", "E_ModbusTCPMaster_IP1", Form::Text, L("192"), L("192")},
    {"Modbus_TCP_Master_IP2", "E_ModbusTCPMaster_IP2", Form::Text, L("168"), L("168")},
    {"Modbus_TCP_Master_IP3", "E_ModbusTCPMaster_IP3", Form::Text, L("0"), L("0")},
    {"Modbus_TCP_Master_IP4", "E_ModbusTCPMaster_IP4", Form::Text, L("5"), L("5")},
    {"Modbus_TCP_Master_SM1", "E_ModbusTCPMaster_SM1", Form::Text, L("255"), L("255")},
    {"Modbus_TCP_Master_SM2", "E_ModbusTCPMaster_SM2", Form::Text, L("255"), L("255")},
    {"Modbus_TCP_Master_SM3", "E_ModbusTCPMaster_SM3", Form::Text, L("255"), L("255")},
    {"Modbus_TCP_Master_SM4", "E_ModbusTCPMaster_SM4", Form::Text, L("0"), L("0")},
    {"Modbus_TCP_Master_GAT1", "E_ModbusTCPMaster_GAT1", Form::Text, L("192"), L("192")},
    {"Modbus_TCP_Master_GAT2", "E_ModbusTCPMaster_GAT2", Form::Text, L("168"), L("168")},
    {"Modbus_TCP_Master_GAT3", "E_ModbusTCPMaster_GAT3", Form::Text, L("0"), L("0")},
    {"Modbus_TCP_Master_GAT4", "E_ModbusTCPMaster_GAT4", Form::Text, L("1"), L("1")},
    {"Modbus_TCP_Master_EN_GAT", "CB_ModbusTCPMaster_En_GAT", Form::Box, L("0"), L("0")},
    {"Modbus_TCP_Master_TimeOut", "E_ModbusTCPMaster_TimeOut", Form::Text, L("1000"), L("1000")},
    {"Modbus_TCP_Master_Cyclic", "E_ModbusTCPMaster_CyclicDelay", Form::Text, L("100"), L("100")},
    {"Modbus_TCP_Slave_IP1", "E_ModbusTCPSlave_IP1", Form::Text, L("192"), L("192")},
    {"Modbus_TCP_Slave_IP2", "E_ModbusTCPSlave_IP2", Form::Text, L("168"), L("168")},
    {"Modbus_TCP_Slave_IP3", "E_ModbusTCPSlave_IP3", Form::Text, L("0"), L("0")},
    {"Modbus_TCP_Slave_IP4", "E_ModbusTCPSlave_IP4", Form::Text, L("5"), L("5")},
    {"Modbus_TCP_Slave_SM1", "E_ModbusTCPSlave_SM1", Form::Text, L("255"), L("255")},
    {"Modbus_TCP_Slave_SM2", "E_ModbusTCPSlave_SM2", Form::Text, L("255"), L("255")},
    {"Modbus_TCP_Slave_SM3", "E_ModbusTCPSlave_SM3", Form::Text, L("255"), L("255")},
    {"Modbus_TCP_Slave_SM4", "E_ModbusTCPSlave_SM4", Form::Text, L("0"), L("0")},
    {"Modbus_TCP_Slave_GAT1", "E_ModbusTCPSlave_GAT1", Form::Text, L("192"), L("192")},
    {"Modbus_TCP_Slave_GAT2", "E_ModbusTCPSlave_GAT2", Form::Text, L("168"), L("168")},
    {"Modbus_TCP_Slave_GAT3", "E_ModbusTCPSlave_GAT3", Form::Text, L("0"), L("0")},
    {"Modbus_TCP_Slave_GAT4", "E_ModbusTCPSlave_GAT4", Form::Text, L("1"), L("1")},
    {"Modbus_TCP_Slave_EN_GAT", "CB_ModbusTCPSlave_En_GAT", Form::Box, L("0"), L("0")},
    {"Modbus_TCP_Slave_Port", "E_ModbusTCPSlave_Port", Form::Text, L("502"), L("502")},
    {"Modbus_TCP_Slave_Read_Input_Register", "CB_ModbusTCPSlave_ReadInput", Form::Box, L("0"), L("0")},
    {"BACnet_IP1", "E_BACnet_IP_Slave_IP1", Form::Text, L("192"), L("192")},
    {"BACnet_IP2", "E_BACnet_IP_Slave_IP2", Form::Text, L("168"), L("168")},
    {"BACnet_IP3", "E_BACnet_IP_Slave_IP3", Form::Text, L("0"), L("0")},
    {"BACnet_IP4", "E_BACnet_IP_Slave_IP4", Form::Text, L("5"), L("5")},
    {"BACnet_SM1", "E_BACnet_IP_Slave_SM1", Form::Text, L("255"), L("255")},
    {"BACnet_SM2", "E_BACnet_IP_Slave_SM2", Form::Text, L("255"), L("255")},
    {"BACnet_SM3", "E_BACnet_IP_Slave_SM3", Form::Text, L("255"), L("255")},
    {"BACnet_SM4", "E_BACnet_IP_Slave_SM4", Form::Text, L("0"), L("0")},
    {"BACnet_GAT1", "E_BACnet_IP_Slave_GAT1", Form::Text, L("192"), L("192")},
    {"BACnet_GAT2", "E_BACnet_IP_Slave_GAT2", Form::Text, L("168"), L("168")},
    {"BACnet_GAT3", "E_BACnet_IP_Slave_GAT3", Form::Text, L("0"), L("0")},
    {"BACnet_GAT4", "E_BACnet_IP_Slave_GAT4", Form::Text, L("1"), L("1")},
    {"BACnet_EN_GAT", "CB_BACnet_IP_Slave_GAT", Form::Box, L("0"), L("0")},
    {"BACnet_PORT", "E_BACnet_IP_Slave_Port", Form::Text, L("47808"), L("47808")},
    {"BACnet_NAME_STA", "E_BACnet_IP_Slave_Device_Name", Form::Text, L("devicename1"), L("devicename1")},
    {"BACnet_DEV_IDE", "E_BACnet_IP_Slave_Device_Identifier", Form::Text, L("1"), L("1")},
    {"BACnet_Ser_Baudrate", "CB_BACnet_MSTP_Slave_Baudrate", Form::Index, L("3"), L("3")},
    {"BACnet_Ser_Parity", "CB_BACnet_MSTP_Slave_Parity", Form::Index, L("0"), L("0")},
    {"BACnet_Ser_ID", "E_BACnet_MSTP_Slave_MAC_Address", Form::Text, L("0"), L("0")},
    {"BACnet_Ser_NAME_STA", "E_BACnet_MSTP_Slave_Device_Name", Form::Text, L("devicename1"), L("devicename1")},
    {"BACnet_Ser_Max_Master", "E_BACnet_MSTP_Slave_Max_Master", Form::Text, L("1"), L("1")},
    {"BACnet_Ser_Max_Info_Frames", "E_BACnet_MSTP_Slave_Max_Info_Frame", Form::Text, L("1"), L("1")},
    {"BACnet_Ser_DEV_IDE", "E_BACnet_MSTP_Slave_Device_Instance", Form::Text, L("1"), L("1")},
    {"BACnet_Ser_Network", "E_BACnet_MSTP_Slave_Network", Form::Text, L("1"), L("1")},
    {"BACnet_Desc_Chars_Limit", "CB_BACnet_Slave_Desc_32_Chars", Form::Box, L("0"), L("0")},
    {"PROFINET_IP1", "E_PROFINET_IP1", Form::Text, L("192"), L("192")},
    {"PROFINET_IP2", "E_PROFINET_IP2", Form::Text, L("168"), L("168")},
    {"PROFINET_IP3", "E_PROFINET_IP3", Form::Text, L("0"), L("0")},
    {"PROFINET_IP4", "E_PROFINET_IP4", Form::Text, L("5"), L("5")},
    {"PROFINET_SM1", "E_PROFINET_SM1", Form::Text, L("255"), L("255")},
    {"PROFINET_SM2", "E_PROFINET_SM2", Form::Text, L("255"), L("255")},
    {"PROFINET_SM3", "E_PROFINET_SM3", Form::Text, L("255"), L("255")},
    {"PROFINET_SM4", "E_PROFINET_SM4", Form::Text, L("0"), L("0")},
    {"PROFINET_GAT1", "E_PROFINET_GAT1", Form::Text, L("192"), L("192")},
    {"PROFINET_GAT2", "E_PROFINET_GAT2", Form::Text, L("168"), L("168")},
    {"PROFINET_GAT3", "E_PROFINET_GAT3", Form::Text, L("0"), L("0")},
    {"PROFINET_GAT4", "E_PROFINET_GAT4", Form::Text, L("1"), L("1")},
    {"PROFINET_EN_GAT", "CB_PROFINET_GAT", Form::Box, L("0"), L("0")},
    {"PROFINET_PORT", "E_PROFINET_TunnelPort", Form::Text, L("2000"), L("2000")},
    {"PROFINET_NAME_STA", "E_PROFINET_NameStation", Form::Text, L("devicename1"), L("devicename1")},
    {"PROFINET_NB_IN", "E_PROFINET_NByte_In", Form::Text, L("1438"), L("1438")},
    {"PROFINET_NB_OUT", "E_PROFINET_NByte_Out", Form::Text, L("1438"), L("1438")},
    {"PROFINET_ENABLE_DIAGNOSTIC", "CB_PROFINET_Diagnostic", Form::Box, L("0"), L("0")},
    {"PROFINET_DIAGNOSTIC_ADDRESS", "E_PROFINET_Diagnostic", Form::Text, L("0"), L("0")},
    {"PROFINET_Master_IP1", "E_PROFINET_Master_IP1", Form::Text, L("192"), L("192")},
    {"PROFINET_Master_IP2", "E_PROFINET_Master_IP2", Form::Text, L("168"), L("168")},
    {"PROFINET_Master_IP3", "E_PROFINET_Master_IP3", Form::Text, L("0"), L("0")},
    {"PROFINET_Master_IP4", "E_PROFINET_Master_IP4", Form::Text, L("10"), L("10")},
    {"PROFINET_Master_SM1", "E_PROFINET_Master_SM1", Form::Text, L("255"), L("255")},
    {"PROFINET_Master_SM2", "E_PROFINET_Master_SM2", Form::Text, L("255"), L("255")},
    {"PROFINET_Master_SM3", "E_PROFINET_Master_SM3", Form::Text, L("255"), L("255")},
    {"PROFINET_Master_SM4", "E_PROFINET_Master_SM4", Form::Text, L("0"), L("0")},
    {"PROFINET_Master_GAT1", "E_PROFINET_Master_GAT1", Form::Text, L("192"), L("192")},
    {"PROFINET_Master_GAT2", "E_PROFINET_Master_GAT2", Form::Text, L("168"), L("168")},
    {"PROFINET_Master_GAT3", "E_PROFINET_Master_GAT3", Form::Text, L("0"), L("0")},
    {"PROFINET_Master_GAT4", "E_PROFINET_Master_GAT4", Form::Text, L("1"), L("1")},
    {"PROFINET_Master_EN_GAT", "CB_PROFINET_Master_GAT", Form::Box, L("0"), L("0")},
    {"PROFINET_Master_NAME_STA", "E_PROFINET_Master_NameStation", Form::Text, L("devicename1"), L("devicename1")},
    {"Select_Protocol_Name", "CB_Select_Protocol", Form::Choice, L("None"), L("None")},
    {"MQTT_Broker2_Port", "E_MQTT_Broker2_Port", Form::Text, L("1883"), L("1883")},
    {"MQTT_Broker2_Associated_Interface", "CB_MQTT_Broker2_Interface", Form::Choice, L("All"), L("All")},
    {"MQTT_Broker2_Client_Certificate", "E_MQTT_Broker2_Client_Cert", Form::Text, L(""), L("")},
    {"MQTT_Broker2_Client_Key", "E_MQTT_Broker2_Client_Cert_Key", Form::Text, L(""), L("")},
    {"MQTT_Broker2_CA_Certificate", "E_MQTT_Broker2_CA_Cert", Form::Text, L(""), L("")},
    {"MQTT_Broker2_Client_Persistence", "E_MQTT_Broker2_Client_Persistence", Form::Text, L("10000"), L("10000")},
};

// Fixed defaults for building the tested values and for working out the expected ones. Both sides
// must use this function, otherwise the comparison would be between two unrelated sets of
// addresses.
Network_Defaults test_defaults()
{
    Network_Defaults d;
    // Four different octets, so that an octet taken from the wrong position shows up: an element
    // ending in DNS2 must give 149 and one ending in DNS4 must give 11.
    d.public_dns = {"9", "149", "0", "11"};
    // Differs from the first server in its first, second and fourth octets, so mixing up the two
    // servers is noticed at those positions.
    d.second_public_dns = {"1", "0", "0", "3"};
    d.ntp_host = "ntp.example.org";
    return d;
}

// Turns a table marker into the text the tested object should return. The row supplies the element
// name, s is either its factory or its fallback column, and p must be the profile the tested
// values were built with, since the ordering code comes from it.
std::string expected_value(const Row& r, const Src& s, const Product_Profile& p)
{
    const Network_Defaults d = test_defaults();
    const std::string el = r.element;
    // Maps the last character of the name to an index from 0: for Ethernet_Interfaces_Eth0_DNS3 it
    // is '3' - '1' = 2, the third octet. For names that do not end in such a digit the number is
    // meaningless, which does no harm because the DNS cases alone use it.
    const std::size_t octet = static_cast<std::size_t>(el.back() - '1');
    switch (s.k) {
    case Src::Lit: return s.text;
    // at() checks the range, so a DNS marker on a row whose name does not end in 1 to 4 throws and
    // fails the test instead of reading past the octets.
    case Src::Dns: return d.public_dns.at(octet);
    case Src::Dns2: return d.second_public_dns.at(octet);
    case Src::Ntp: return d.ntp_host;
    // front() on an empty list is undefined, so emptiness is tested first. A product without
    // ordering codes is expected to hold an empty text.
    case Src::Code: return p.ordering_codes().empty() ? "" : p.ordering_codes().front();
    }
    // Not reached for the five kinds above, each of which returns. It gives the function a defined
    // result should k ever hold something else. There is no default label, so compilers can still
    // warn about a kind the switch does not handle.
    return {};
}

// Compares names, controls and forms position by position, so two swapped fields fail even though
// both exist. Values are left to the next test.
TEST(FieldCatalogue, MatchesTheParameterFileTables)
{
    const auto fields = Fields();
    // Must stop the test rather than just report: the loop runs to fields.size() and indexes Rows
    // with the same i, so with a longer catalogue it would read beyond the table.
    ASSERT_EQ(fields.size(), std::size(Rows));
    // The comparison above still holds if a field disappears from the catalogue and the table
    // together. The fixed number catches that.
    ASSERT_EQ(fields.size(), 182u);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Adds the element name to any failure inside this pass, since an index alone is hard to
        // find among 182 rows.
        SCOPED_TRACE(Rows[i].element);
        // Compares the characters. EXPECT_EQ on two const char* would compare addresses, which
        // need not be equal for equal literals.
        EXPECT_STREQ(fields[i].element, Rows[i].element);
        EXPECT_STREQ(fields[i].control, Rows[i].control);
        EXPECT_EQ(fields[i].form, Rows[i].form);
    }
}

// Builds two sets of values for a product, leaves one as constructed and puts the other through
// apply_fallback for the whole catalogue, then holds each against its own column. For
// Ethernet_Interfaces_Eth0_IP3 the first must read 2 and the second 0.
TEST(FieldCatalogue, FactoryAndFallbackValues)
{
    // Three product types, because the CODE rows resolve through the profile. Literal rows must
    // give the same result for each type.
    for (int type : {7, 300, 0}) {
        const Product_Profile profile(type);
        const ParGen_Values factory(profile, test_defaults());
        // Starts with the factory values as well. An apply_fallback that did nothing is therefore
        // noticed at rows whose columns differ, such as Ethernet_Interfaces_Configuration, which
        // must change from Single to Separate.
        ParGen_Values fallback(profile, test_defaults());
        // Runs over the complete catalogue before anything is compared, so one field's fallback
        // overwriting another field would also come to light.
        for (std::size_t i = 0; i < Fields().size(); ++i)
            fallback.apply_fallback(i);
        for (std::size_t i = 0; i < std::size(Rows); ++i) {
            // The same row is checked once per product type, so the type has to be in the trace to
            // tell the failures apart.
            SCOPED_TRACE(std::string(Rows[i].element) + " type " + std::to_string(type));
            EXPECT_EQ(factory.get(i), expected_value(Rows[i], Rows[i].factory, profile));
            EXPECT_EQ(fallback.get(i), expected_value(Rows[i], Rows[i].fallback, profile));
        }
    }
}

// Checks that the groups divide the catalogue as the parameter file expects: the right number in
// each, and no field that claims another group.
TEST(FieldCatalogue, GroupsHoldTheirElementCounts)
{
    // The counts add up to 182, the size of the whole catalogue, so together the groups cover it.
    // Ethernet_Interfaces, for example, has 2 common fields and 20 for each of the two interfaces,
    // which makes 42.
    const std::pair<Group, std::size_t> counts[] = {
        {Group::Product_Code, 1},       {Group::Ethernet_Interfaces, 42}, {Group::MQTT_Broker, 6},
        {Group::HTTP_REST_Server, 7},   {Group::HTTP_REST_Client, 2},     {Group::SandBox, 2},
        {Group::NTP, 1},                {Group::Mobile_Internet, 12},     {Group::VPN, 2},
        {Group::Ethernet_Connection, 12}, {Group::Modbus_TCP_Master, 15}, {Group::Modbus_TCP_Slave, 15},
        {Group::BACnet_Slave, 25},      {Group::PROFINET, 19},            {Group::PROFINET_Master, 14},
        {Group::Select_Protocol, 1},    {Group::MQTT_Broker2, 6}};
    for (const auto& [g, n] : counts) {
        EXPECT_EQ(Group_Fields(g).size(), n) << Group_Name(g);
        // The count alone would still be right if a group's range were shifted by one field.
        // Comparing each field's own group finds such a shift.
        for (const Field& f : Group_Fields(g))
            EXPECT_EQ(f.group, g) << f.element;
    }
    // Fixes the edges of two groups as well: the PROFINET group begins with its own address and
    // not with a neighbour's field, and MQTT_Broker2 ends with the last row of the table.
    EXPECT_STREQ(Group_Fields(Group::PROFINET).front().element, "PROFINET_IP1");
    EXPECT_STREQ(Group_Fields(Group::MQTT_Broker2).back().element, "MQTT_Broker2_Client_Persistence");
}

// Elements and controls serve as lookup keys, so a duplicate would make one of the two fields
// unreachable by name. The test looks for duplicates and then finds each field by both of its
// names.
TEST(FieldCatalogue, NamesAreUniqueAndFound)
{
    // Sets of std::string compare the text. Sets of const char* would compare addresses and could
    // miss two equal names.
    std::set<std::string> elements, controls;
    for (const Field& f : Fields()) {
        // insert().second is false when the name was already there, so the second holder of a name
        // is the one reported.
        EXPECT_TRUE(elements.insert(f.element).second) << f.element;
        EXPECT_TRUE(controls.insert(f.control).second) << f.control;
        // Compares addresses, not contents: the lookup must return the very entry that Fields()
        // lists. Code that changes Fields() to return a copy of its entries would break this.
        EXPECT_EQ(Find_Field(f.element), &f);
        EXPECT_EQ(Find_Field_By_Control(f.control), &f);
    }
    // An unknown name gives a null pointer, so callers have to test the result before they use it.
    EXPECT_EQ(Find_Field("BACnet_Type"), nullptr);
    // The lookup respects upper and lower case: Select_Product_Code is the field at index 0, but
    // its lower-case spelling is not found. The index is signed so that -1 can mean not found.
    EXPECT_EQ(Field_Index("select_product_code"), -1);
}

// Lengths, character rules, masking and file-name fields of the edits.
struct EditRule {
    // Looked up by element name, so the order of the rules does not matter, unlike the order of
    // Rows.
    const char* element;
    // Largest number of characters the edit takes. 0 means no limit, not an edit that accepts
    // nothing.
    int max_length;
    // Which characters may be typed. Lower_Case edits turn capitals into small letters, and Digits
    // edits drop other characters, as the form tests show by typing into them.
    Chars chars;
    // Set for passwords and SIM PINs, whose edits show the typed text hidden.
    bool masked;
    // Set for certificate and key fields, which hold the name of a file and not its contents.
    bool file_name;
};

// Lists the fields with an unusual rule and requires the plain defaults of the rest. A new field
// with a limit or a mask fails in the second loop until it is entered here.
TEST(FieldCatalogue, EditLimitsAndMasking)
{
    const EditRule rules[] = {
        {"HTTP_REST_Username", 100, Chars::Any, false, false},
        {"HTTP_REST_Password", 100, Chars::Any, true, false},
        {"HTTP_REST_Client_Diagnostic", 100, Chars::Any, false, false},
        {"GSM_GPRS_USERNAME", 32, Chars::Any, false, false},
        {"GSM_GPRS_PASSWORD", 32, Chars::Any, true, false},
        {"GSM_GPRS_E_SIM_USERNAME", 32, Chars::Any, false, false},
        {"GSM_GPRS_E_SIM_PASSWORD", 32, Chars::Any, true, false},
        {"GSM_GPRS_PIN", 8, Chars::Digits, true, false},
        {"GSM_GPRS_E_SIM_PIN", 8, Chars::Digits, true, false},
        {"Eth_Conn_Device_Name", 31, Chars::Any, false, false},
        {"PROFINET_Master_NAME_STA", 31, Chars::Lower_Case, false, false},
        {"BACnet_NAME_STA", 15, Chars::Lower_Case, false, false},
        {"BACnet_Ser_NAME_STA", 15, Chars::Lower_Case, false, false},
        {"BACnet_Ser_Max_Master", 15, Chars::Lower_Case, false, false},
        {"BACnet_Ser_DEV_IDE", 15, Chars::Lower_Case, false, false},
        {"PROFINET_NAME_STA", 15, Chars::Lower_Case, false, false},
        {"MQTT_Broker_Client_Certificate", 0, Chars::Any, false, true},
        {"MQTT_Broker_Client_Key", 0, Chars::Any, false, true},
        {"MQTT_Broker_CA_Certificate", 0, Chars::Any, false, true},
        {"HTTP_REST_TLS_Certificate", 0, Chars::Any, false, true},
        {"HTTP_REST_TLS_Key", 0, Chars::Any, false, true},
        {"MQTT_Broker2_Client_Certificate", 0, Chars::Any, false, true},
        {"MQTT_Broker2_Client_Key", 0, Chars::Any, false, true},
        {"MQTT_Broker2_CA_Certificate", 0, Chars::Any, false, true},
    };
    // Collects the names covered by the table, so the second loop can leave them out. Without it
    // those fields would be checked against the defaults and fail.
    std::set<std::string> special;
    for (const EditRule& r : rules) {
        special.insert(r.element);
        const Field* f = Find_Field(r.element);
        // Ends the test on a misspelt name, because the next lines read through the pointer.
        ASSERT_NE(f, nullptr) << r.element;
        EXPECT_EQ(f->max_length, r.max_length) << r.element;
        EXPECT_EQ(f->chars, r.chars) << r.element;
        EXPECT_EQ(f->masked, r.masked) << r.element;
        EXPECT_EQ(f->file_name, r.file_name) << r.element;
    }
    // Everything else: no limit, not masked; octet edits refuse the dot.
    for (const Field& f : Fields()) {
        // Already compared with its own rule above.
        if (special.count(f.element))
            continue;
        EXPECT_EQ(f.max_length, 0) << f.element;
        EXPECT_FALSE(f.masked) << f.element;
        EXPECT_FALSE(f.file_name) << f.element;
        // The dot is refused in octets because the form uses it to move on to the next octet. No
        // octet field is in the table above, so they are all checked here.
        EXPECT_EQ(f.chars, f.kind == Kind::Octet ? Chars::No_Dot : Chars::Any) << f.element;
    }
    // The loop above takes kind as given when it picks the character rule, so the kind itself is
    // pinned here by example.
    EXPECT_EQ(Find_Field("Eth_Conn_Secondary_DNS4")->kind, Kind::Octet);
    EXPECT_EQ(Find_Field("SandBox_Public_SSH_Key")->kind, Kind::Memo);
    EXPECT_FALSE(Find_Field("Eth_Conn_DHCP_WiFi")->read);
}

// Compares the complete drop-down lists for product type 300. Vectors are equal only with the same
// items in the same order, so a reordered list fails too.
TEST(FieldCatalogue, DropDownItems)
{
    using Items = std::vector<std::string>;
    const Product_Profile p(300);
    // The order matters most for the BACnet baud rate and parity, whose rows in Rows hold numbers.
    // Counted from zero, the baud rate's 3 is 57600, so inserting an item before it would change
    // what a stored number selects.
    const std::pair<const char*, Items> lists[] = {
        {"Select_Product_Code", {"GWK9H98-Y8", "GWK9H98-M4Y-Y8", "GWK9H98-M4Y-E-Y8", "GWK9H98-M4Y-VPN-Y8",
                                 "GWK9H98-M4Y-E-VPN-Y8"}},
        {"Ethernet_Interfaces_Configuration", {"Separate Ethernet Interfaces", "Single Ethernet Interface"}},
        {"Ethernet_Interfaces_Internet", {"Ethernet 0", "Ethernet 1"}},
        {"VPN_Associated_Interface", {"Ethernet 0", "Ethernet 1"}},
        {"MQTT_Broker_Associated_Interface", {"All", "Ethernet 0", "Ethernet 1"}},
        {"MQTT_Broker2_Associated_Interface", {"All", "Ethernet 0", "Ethernet 1"}},
        {"HTTP_REST_Protocol", {"HTTPS", "HTTP + HTTPS"}},
        {"GSM_GPRS_NETWORK_MODE", {"All", "4G Only"}},
        {"GSM_GPRS_E_SIM_NETWORK_MODE", {"All", "4G Only"}},
        {"Select_Protocol_Name", {"None", "PROFINET Slave", "MQTT Broker"}},
        {"BACnet_Ser_Baudrate", {"9600", "19200", "38400", "57600", "76800", "115200"}},
        {"BACnet_Ser_Parity", {"NONE", "ODD", "EVEN"}},
    };
    // Counts the combo boxes in the catalogue, each true comparison adding 1. The total has to
    // match the twelve lists above, so a new combo box cannot go in without its items being
    // checked here.
    int combos = 0;
    for (const Field& f : Fields())
        combos += f.kind == Kind::Combo;
    EXPECT_EQ(combos, static_cast<int>(std::size(lists)));
    // The pointer is dereferenced at once, so each name in the lists must be an element of the
    // catalogue.
    for (const auto& [el, items] : lists)
        EXPECT_EQ(p.items(*Find_Field(el)), items) << el;
    // A product without ordering codes must give an empty list and not the list of another type.
    // This is the case where a CODE row expects an empty text.
    EXPECT_TRUE(Product_Profile(8).items(*Find_Field("Select_Product_Code")).empty());
}

} // namespace
