/*
 * Turns a product type number into the codes, texts and version that identify the program, and
 * builds the product page address from them. The type ranges are mapped to codes and descriptions
 * by two private functions, which feed both the 93-row tables and the record made for a single
 * type. Set_Identity copies four fields of that record into the shared globals. The page address
 * reads SW_Code from there, so it stays empty until Set_Identity has run with a valid type.
 */
#include "core/UProductIdentity.h"

#include "core/UComon.h"
#include "platform/Browser.h"
#include "platform/Settings.h"

#include <cstdio>

namespace {

std::string two_digits(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// From 100 and from 200 the numbers rise in steps of two, and both ranges jump at their eighth
// type: 106 gives G16 but 107 gives G21, 206 gives G15 but 207 gives G20. One range takes the odd
// numbers where the other takes the even ones, so no code occurs twice.
std::string code_of(int type)
{
    if (type >= 0 && type <= 27)
        return "CFK9C" + two_digits(type);
    if (type >= 100 && type <= 106)
        return "CFK9G" + two_digits(4 + 2 * (type - 100));
    if (type >= 107 && type <= 131)
        return "CFK9G" + two_digits(21 + 2 * (type - 107));
    if (type >= 200 && type <= 206)
        return "CFK9G" + two_digits(3 + 2 * (type - 200));
    if (type >= 207 && type <= 231)
        return "CFK9G" + two_digits(20 + 2 * (type - 207));
    if (type == 300)
        return "CFK9H98";
    return {};
}

const char* const kMqttGateways[27] = {
    "Ethernet", "M-Bus Master", "Serial", "Modbus Master", "Modbus Slave + SNIFFER", "Modbus TCP Master",
    "Modbus TCP Slave", "BACnet Master", "BACnet Slave", "CAN", "CANopen", "DALI", "DeviceNet Master",
    "DeviceNet Slave", "DMX", "EtherNet/IP", "J1939", "KNX", "NMEA0183", "NMEA2000", "PROFIBUS Master",
    "PROFIBUS Slave", "PROFINET", "SNMP Manager", "SNMP Agent", "EtherNet/IP Master", "PROFINET Master"};

// Shared by types 100 to 131 and 200 to 231, so the order counts for both: entry 3 describes 103
// and 203.
const char* const kHttpGateways[32] = {
    "Serial", "Modbus Master", "Modbus Slave + SNIFFER", "Modbus TCP Master", "Modbus TCP Slave",
    "BACnet Master", "BACnet Slave", "CAN", "CANopen", "DALI", "DeviceNet Master", "DeviceNet Slave", "DMX",
    "EtherNet/IP Master", "EtherNet/IP Slave", "J1939", "KNX", "NMEA0183", "NMEA2000", "PROFIBUS Master",
    "PROFIBUS Slave", "PROFINET Master", "PROFINET Slave", "SNMP Manager", "SNMP Agent", "OPC UA Client",
    "OPC UA Server", "Ethernet", "IEC61850 Client", "IEC61850 Server", "MQTT ", "MQTT Broker"};

std::string desc_of(int type)
{
    if (type == 0)
        return "MQTT Broker";
    if (type >= 1 && type <= 27)
        return std::string(kMqttGateways[type - 1]) + " / MQTT Broker - Converter";
    if (type >= 100 && type <= 131)
        return std::string(kHttpGateways[type - 100]) + " / HTTP/REST Server - Converter";
    if (type >= 200 && type <= 231)
        return std::string(kHttpGateways[type - 200]) + " / HTTP/REST Client - Converter";
    if (type == 300)
        return "Programmable unit";
    return {};
}

// `f` receives the product type, not the row: row 28 calls it with 100.
template <typename F>
std::array<std::string, Product_Type_Count> make_table(F f)
{
    std::array<std::string, Product_Type_Count> t;
    for (int row = 0; row < Product_Type_Count; ++row)
        t[static_cast<std::size_t>(row)] = f(Product_Type_Of_Row(row));
    return t;
}

} // namespace

int Product_Row(int type)
{
    // Each range continues where the one before ends: 131 gives row 59, 200 gives row 60.
    // Product_Type_Of_Row must change together with this.
    if (type >= 0 && type <= 27)
        return type;
    if (type >= 100 && type <= 131)
        return 28 + (type - 100);
    if (type >= 200 && type <= 231)
        return 60 + (type - 200);
    if (type == 300)
        return 92;
    return -1;
}

int Product_Type_Of_Row(int row)
{
    if (row >= 0 && row <= 27)
        return row;
    if (row >= 28 && row <= 59)
        return 100 + (row - 28);
    if (row >= 60 && row <= 91)
        return 200 + (row - 60);
    if (row == 92)
        return 300;
    return -1;
}

const std::array<std::string, Product_Type_Count>& SW_Code_Table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const auto t = make_table(code_of);
    return t;
}

const std::array<std::string, Product_Type_Count>& SW_Desc_Table()
{
    static const auto t = make_table(desc_of);
    return t;
}

const std::array<std::string, Product_Type_Count>& SW_Code_Version_Table()
{
    static const auto t = make_table(code_of);
    return t;
}

std::string Hardware_Code(const std::string& sw_code)
{
    if (sw_code.size() != 7 || sw_code.compare(0, 4, "CFK9") != 0)
        return {};
    // The last three characters are carried over unchanged: CFK9G21 becomes GWK9G21.
    return "GWK9" + sw_code.substr(4);
}

Product_Identity Identity_Of(int type)
{
    Product_Identity id;
    if (Product_Row(type) < 0)
        return id;
    // The rows of the tables, made for this one type (not the whole tables).
    id.code = code_of(type);
    id.desc = desc_of(type);
    id.version_code = id.code;
    id.hardware_code = Hardware_Code(id.code);
    std::string short_desc = id.desc;
    static const std::string converter = " - Converter";
    // The length test must come first: "MQTT Broker" has 11 characters and the suffix 12, so the
    // subtraction would wrap round and compare would throw.
    if (short_desc.size() >= converter.size() &&
        short_desc.compare(short_desc.size() - converter.size(), converter.size(), converter) == 0)
        short_desc.resize(short_desc.size() - converter.size());
    // The table entry for 230 ends in a blank, which would put two spaces before the slash; only
    // the title is replaced, `desc` keeps the table's text.
    if (type == 230)
        short_desc = "MQTT / HTTP/REST Client";
    id.title = "TarvexOnline - Configurator " + id.code + " - " + short_desc + " ";
    id.conf_version = (type == 7 || type == 103 || type == 222) ? "1.001" : "1.000";
    return id;
}

void Set_Identity()
{
    // An invalid Product_Type yields an empty record, so all four globals are cleared.
    const Product_Identity id = Identity_Of(Product_Type);
    SW_Code = id.code;
    SW_Desc = id.desc;
    SW_Title = id.title;
    Conf_Version = id.conf_version;
}

std::string Product_Page_URL()
{
    if (SW_Code.empty())
        return {};
    return "http://" + tx::settings::get(tx::settings::Setting::Maker_Web_Server) + "/HOME/default.asp?frompg=" + SW_Code;
}

void Open_Product_Page()
{
    const std::string url = Product_Page_URL();
    if (!url.empty())
        tx::url_opener().open(url);
}
