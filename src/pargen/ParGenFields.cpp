/*
 * Builds the fixed table that ties each parameter element to its edit control, group, input limits
 * and two value sources, and answers lookups in it. The Catalogue constructor walks the groups in
 * order: begin() notes where a group starts, and the small adders append fields stamped with that
 * group. catalogue() builds the table once, at the first lookup, and it never changes afterwards,
 * so the pointers and spans handed out stay valid until program exit. The order of fields is part
 * of the result, since Field_Index returns positions and Group_Fields returns contiguous slices.
 */
#include "pargen/ParGenFields.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace pargen {

namespace {

constexpr const char* Items_Interfaces_Conf[] = {Separate_Interfaces, Single_Interface};
constexpr const char* Items_Ethernet[] = {"Ethernet 0", "Ethernet 1"};
constexpr const char* Items_Broker_Interface[] = {"All", "Ethernet 0", "Ethernet 1"};
constexpr const char* Items_HTTP_Protocol[] = {"HTTPS", "HTTP + HTTPS"};
constexpr const char* Items_Network_Mode[] = {"All", "4G Only"};
constexpr const char* Items_Protocol[] = {Protocol_None, Protocol_PROFINET_Slave, Protocol_MQTT_Broker};
// The field default is a position in this list, not a text: "3" counted from 0 falls on "57600".
// Moving an entry shifts what the default selects.
constexpr const char* Items_Baudrate[] = {"9600", "19200", "38400", "57600", "76800", "115200"};
constexpr const char* Items_Parity[] = {"NONE", "ODD", "EVEN"};

Value_Source lit(const char* text) { return {Value_Source::Kind::Literal, text, 0}; }
// Only the octet number, 1 to 4, is recorded here; the address itself is not copied into the
// table.
Value_Source dns(int octet) { return {Value_Source::Kind::Public_DNS, "", octet}; }
Value_Source dns2(int octet) { return {Value_Source::Kind::Second_Public_DNS, "", octet}; }
const Value_Source off = lit("0");
const Value_Source empty = lit("");

// The element and control names of the octet edits are built from a prefix
// and the octet number; the strings live as long as the catalogue.
struct Catalogue {
    std::vector<Field> fields;
    // Each string has its own heap allocation because keep() hands out c_str() pointers into it.
    // In a plain vector of strings, growth could move short texts stored inside the string object
    // and leave those pointers dangling.
    std::vector<std::unique_ptr<std::string>> names;
    // One entry more than there are groups: entry i is the first field of group i and entry i + 1
    // its end.
    std::array<std::size_t, Group_Count + 1> group_start{};

    const char* keep(std::string s)
    {
        names.push_back(std::make_unique<std::string>(std::move(s)));
        return names.back()->c_str();
    }

    Group g = Group::Product_Code;

    void add(Field f) { fields.push_back(f); }

    void box(const char* el, const char* ctl, Value_Source fb = off, Value_Source fa = off)
    {
        add({el, ctl, g, Form::Box, Kind::Check, {}, fb, fa});
    }
    // The reference lets the caller set limits on the field just added. Use it before the next
    // add, because growth of the vector may invalidate it.
    Field& text(const char* el, const char* ctl, Value_Source fb, Value_Source fa, Kind kind = Kind::Edit)
    {
        add({el, ctl, g, Form::Text, kind, {}, fb, fa});
        return fields.back();
    }
    void choice(const char* el, const char* ctl, std::span<const char* const> items, Value_Source fb,
                Value_Source fa)
    {
        add({el, ctl, g, Form::Choice, Kind::Combo, items, fb, fa});
    }
    void index(const char* el, const char* ctl, std::span<const char* const> items, const char* fb)
    {
        add({el, ctl, g, Form::Index, Kind::Combo, items, lit(fb), lit(fb)});
    }
    // Four octet edits: element prefix + "1".."4", control prefix + "1".."4".
    void octets(const std::string& el, const std::string& ctl, std::array<Value_Source, 4> fb,
                std::array<Value_Source, 4> fa)
    {
        // For "Ethernet_Interfaces_Eth0_IP" this adds four fields ending in IP1 to IP4, taking
        // fb[0] to fb[3] in turn. The check builds the same names from the same prefix, so the
        // numbering must stay 1 to 4.
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i + 1);
            Field f{keep(el + n), keep(ctl + n), g, Form::Text, Kind::Octet, {}, fb[i], fa[i]};
            f.chars = Chars::No_Dot;
            add(f);
        }
    }
    void octets(const std::string& el, const std::string& ctl, std::array<const char*, 4> both)
    {
        octets(el, ctl, {lit(both[0]), lit(both[1]), lit(both[2]), lit(both[3])},
               {lit(both[0]), lit(both[1]), lit(both[2]), lit(both[3])});
    }
    void begin(Group next)
    {
        // Must be called once per group, in the order of the Group values. Group_Fields ends a
        // group where the next value starts, so a skipped or swapped call would give wrong slices.
        g = next;
        group_start[static_cast<std::size_t>(next)] = fields.size();
    }

    void ethernet(const char* n /* "0" or "1" */, const char* ip4_fb, const char* ip4_fa)
    {
        const std::string e = std::string("Ethernet_Interfaces_Eth") + n;
        const std::string c = std::string("Ethernet_Eth") + n;
        box(keep(e + "_En_DHCP"), keep("CB_" + c + "_Enable_DHCP"));
        octets(e + "_IP", "E_" + c + "_IP", {lit("192"), lit("168"), lit("0"), lit(ip4_fb)},
               {lit("192"), lit("168"), lit("2"), lit(ip4_fa)});
        octets(e + "_SM", "E_" + c + "_SM", {"255", "255", "255", "0"});
        octets(e + "_GAT", "E_" + c + "_GAT", {lit("192"), lit("168"), lit("0"), lit("1")},
               {lit("192"), lit("168"), lit("2"), lit("1")});
        box(keep(e + "_En_GAT"), keep("CB_" + c + "_En_GAT"));
        octets(e + "_DNS", "E_" + c + "_DNS", {dns(1), dns(2), dns(3), dns(4)},
               {dns(1), dns(2), dns(3), dns(4)});
        box(keep(e + "_En_DNS"), keep("CB_" + c + "_En_DNS"));
        const char* host = keep(std::string("Host_Eth") + n);
        text(keep(e + "_HostName"), keep("E_" + c + "_HostName"), lit(host), lit(host));
    }

    // Serves both broker groups. The element suffixes are spelled again in the check's broker(),
    // so a renamed suffix must change in both places. The control names do not always follow the
    // element: "_Client_Certificate" goes with "_Client_Cert".
    void broker(const char* el /* "MQTT_Broker" / "MQTT_Broker2" */)
    {
        const std::string e = el;
        text(keep(e + "_Port"), keep("E_" + e + "_Port"), lit("1883"), lit("1883"));
        choice(keep(e + "_Associated_Interface"), keep("CB_" + e + "_Interface"), Items_Broker_Interface,
               lit("All"), lit("All"));
        text(keep(e + "_Client_Certificate"), keep("E_" + e + "_Client_Cert"), empty, empty,
             Kind::File_Name)
            .file_name = true;
        text(keep(e + "_Client_Key"), keep("E_" + e + "_Client_Cert_Key"), empty, empty, Kind::File_Name)
            .file_name = true;
        text(keep(e + "_CA_Certificate"), keep("E_" + e + "_CA_Cert"), empty, empty, Kind::File_Name)
            .file_name = true;
        text(keep(e + "_Client_Persistence"), keep("E_" + e + "_Client_Persistence"), lit("10000"),
             lit("10000"));
    }

    Catalogue()
    {
        // Exactly the number of fields added below, so the vector never reallocates while it is
        // filled. A count that falls behind costs only a reallocation, since each reference from
        // text() is used before the next field is added.
        fields.reserve(182);

        begin(Group::Product_Code);
        // The code list is not part of the table: the items stay empty and both sources are
        // First_Code instead of a literal.
        add({"Select_Product_Code", "CB_ProductCode", g, Form::Choice, Kind::Combo, {},
             {Value_Source::Kind::First_Code}, {Value_Source::Kind::First_Code}});

        begin(Group::Ethernet_Interfaces);
        // The two sources differ here: separate interfaces in the first, a single one in the
        // second. With the second, the check leaves out Ethernet 1.
        choice("Ethernet_Interfaces_Configuration", "CB_Ethernet_Interfaces_Conf", Items_Interfaces_Conf,
               lit(Separate_Interfaces), lit(Single_Interface));
        choice("Ethernet_Interfaces_Internet", "CB_Ethernet_Internet_Interface", Items_Ethernet,
               lit("Ethernet 0"), lit("Ethernet 0"));
        ethernet("0", "10", "206");
        ethernet("1", "11", "207");

        begin(Group::MQTT_Broker);
        broker("MQTT_Broker");

        begin(Group::HTTP_REST_Server);
        box("HTTP_REST_En_User_Pass", "CB_HTTPREST_Enable_User_Pass");
        text("HTTP_REST_Username", "E_HTTPREST_User", empty, empty).max_length = 100;
        {
            Field& f = text("HTTP_REST_Password", "E_HTTPREST_Pass", empty, empty);
            f.max_length = 100;
            f.masked = true;
        }
        choice("HTTP_REST_Protocol", "CB_HTTPREST_Prot", Items_HTTP_Protocol, lit("HTTPS"), lit("HTTPS"));
        box("HTTP_REST_Use_Custom_Cert", "CB_HTTPREST_En_Custom_TLS");
        text("HTTP_REST_TLS_Certificate", "RE_HTTPREST_TLS_Cert", empty, empty, Kind::File_Name).file_name =
            true;
        text("HTTP_REST_TLS_Key", "RE_HTTPREST_TLS_Key", empty, empty, Kind::File_Name).file_name = true;

        begin(Group::HTTP_REST_Client);
        box("HTTP_REST_Client_En_Diagnostic", "CB_HTTP_REST_Client_Diagnostic");
        text("HTTP_REST_Client_Diagnostic", "E_HTTP_REST_Client_Diagnostic", empty, empty).max_length = 100;

        begin(Group::SandBox);
        text("SandBox_Public_SSH_Key", "RE_SandBox_Public_Key", empty, empty, Kind::Memo);
        box("SandBox_Init_Script", "CB_SandBox_Run_Init");

        begin(Group::NTP);
        text("NTP_Server_URL", "E_NTP_Server_URL", {Value_Source::Kind::NTP_Host},
             {Value_Source::Kind::NTP_Host});

        begin(Group::Mobile_Internet);
        // The first pass makes the physical SIM fields and the second the eSIM ones. The marker
        // sits inside the element but at the end of the control: "GSM_GPRS_E_SIM_PIN" goes with
        // "E_GSM_GPRS_PIN_eSIM". The two enable boxes do not fit that pattern and are written out
        // whole.
        for (const char* sim : {"", "_E_SIM"}) {
            const bool esim = *sim != '\0';
            const std::string e = std::string("GSM_GPRS") + sim;
            const std::string c_suffix = esim ? "_eSIM" : "";
            box(esim ? "GSM_GPRS_ENABLE_E_SIM" : "GSM_GPRS_ENABLE_PHYSICAL_SIM",
                esim ? "CB_GSM_GPRS_En_E_SIM" : "CB_GSM_GPRS_En_Physical_SIM");
            {
                Field& f = text(keep(e + "_PIN"), keep("E_GSM_GPRS_PIN" + c_suffix), empty, empty);
                f.max_length = 8;
                f.chars = Chars::Digits;
                f.masked = true;
            }
            text(keep(e + "_APN"), keep("E_GSM_GPRS_APN" + c_suffix), empty, empty);
            text(keep(e + "_USERNAME"), keep("E_GSM_GPRS_UserName" + c_suffix), empty, empty).max_length = 32;
            {
                Field& f = text(keep(e + "_PASSWORD"), keep("E_GSM_GPRS_Password" + c_suffix), empty, empty);
                f.max_length = 32;
                f.masked = true;
            }
            choice(keep(e + "_NETWORK_MODE"), keep("CB_GSM_GPRS_NetWork_Mode" + c_suffix), Items_Network_Mode,
                   lit("All"), lit("All"));
        }

        begin(Group::VPN);
        box("VPN_Enable", "CB_VPN_Enable");
        choice("VPN_Associated_Interface", "CB_VPN_Associate_Interface", Items_Ethernet, lit("Ethernet 0"),
               lit("Ethernet 0"));

        begin(Group::Ethernet_Connection);
        text("Eth_Conn_Device_Name", "E_EthConn_Device_Name", empty, empty).max_length = 31;
        box("Eth_Conn_DHCP_Cable", "CB_EthConn_En_DHCP_Cable");
        box("Eth_Conn_DHCP_WiFi", "CB_EthConn_En_DHCP_WiFi");
        // Applies to the WiFi box added just above, so nothing may be added between the two lines.
        fields.back().read = false;
        box("Eth_Conn_Enable_DNS", "CB_EthConn_Enable_DNS");
        octets("Eth_Conn_Primary_DNS", "E_EthConn_Pri_DNS_IP", {dns(1), dns(2), dns(3), dns(4)},
               {dns(1), dns(2), dns(3), dns(4)});
        octets("Eth_Conn_Secondary_DNS", "E_EthConn_Sec_DNS_IP", {dns(1), dns(2), dns(3), dns(4)},
               {dns2(1), dns2(2), dns2(3), dns2(4)});

        begin(Group::Modbus_TCP_Master);
        octets("Modbus_TCP_Master_IP", "E_ModbusTCPMaster_IP", {"192", "168", "0", "5"});
        octets("Modbus_TCP_Master_SM", "E_ModbusTCPMaster_SM", {"255", "255", "255", "0"});
        octets("Modbus_TCP_Master_GAT", "E_ModbusTCPMaster_GAT", {"192", "168", "0", "1"});
        box("Modbus_TCP_Master_EN_GAT", "CB_ModbusTCPMaster_En_GAT");
        text("Modbus_TCP_Master_TimeOut", "E_ModbusTCPMaster_TimeOut", lit("1000"), lit("1000"));
        text("Modbus_TCP_Master_Cyclic", "E_ModbusTCPMaster_CyclicDelay", lit("100"), lit("100"));

        begin(Group::Modbus_TCP_Slave);
        octets("Modbus_TCP_Slave_IP", "E_ModbusTCPSlave_IP", {"192", "168", "0", "5"});
        octets("Modbus_TCP_Slave_SM", "E_ModbusTCPSlave_SM", {"255", "255", "255", "0"});
        octets("Modbus_TCP_Slave_GAT", "E_ModbusTCPSlave_GAT", {"192", "168", "0", "1"});
        box("Modbus_TCP_Slave_EN_GAT", "CB_ModbusTCPSlave_En_GAT");
        text("Modbus_TCP_Slave_Port", "E_ModbusTCPSlave_Port", lit("502"), lit("502"));
        box("Modbus_TCP_Slave_Read_Input_Register", "CB_ModbusTCPSlave_ReadInput");

        // Fields for both variants are always listed; the check picks the plain or the
        // "BACnet_Ser_" set from the product code.
        begin(Group::BACnet_Slave);
        octets("BACnet_IP", "E_BACnet_IP_Slave_IP", {"192", "168", "0", "5"});
        octets("BACnet_SM", "E_BACnet_IP_Slave_SM", {"255", "255", "255", "0"});
        octets("BACnet_GAT", "E_BACnet_IP_Slave_GAT", {"192", "168", "0", "1"});
        box("BACnet_EN_GAT", "CB_BACnet_IP_Slave_GAT");
        text("BACnet_PORT", "E_BACnet_IP_Slave_Port", lit("47808"), lit("47808"));
        lower15(text("BACnet_NAME_STA", "E_BACnet_IP_Slave_Device_Name", lit("devicename1"), lit("devicename1")));
        text("BACnet_DEV_IDE", "E_BACnet_IP_Slave_Device_Identifier", lit("1"), lit("1"));
        index("BACnet_Ser_Baudrate", "CB_BACnet_MSTP_Slave_Baudrate", Items_Baudrate, "3");
        index("BACnet_Ser_Parity", "CB_BACnet_MSTP_Slave_Parity", Items_Parity, "0");
        text("BACnet_Ser_ID", "E_BACnet_MSTP_Slave_MAC_Address", lit("0"), lit("0"));
        lower15(text("BACnet_Ser_NAME_STA", "E_BACnet_MSTP_Slave_Device_Name", lit("devicename1"),
                     lit("devicename1")));
        lower15(text("BACnet_Ser_Max_Master", "E_BACnet_MSTP_Slave_Max_Master", lit("1"), lit("1")));
        text("BACnet_Ser_Max_Info_Frames", "E_BACnet_MSTP_Slave_Max_Info_Frame", lit("1"), lit("1"));
        lower15(text("BACnet_Ser_DEV_IDE", "E_BACnet_MSTP_Slave_Device_Instance", lit("1"), lit("1")));
        text("BACnet_Ser_Network", "E_BACnet_MSTP_Slave_Network", lit("1"), lit("1"));
        box("BACnet_Desc_Chars_Limit", "CB_BACnet_Slave_Desc_32_Chars");

        begin(Group::PROFINET);
        octets("PROFINET_IP", "E_PROFINET_IP", {"192", "168", "0", "5"});
        octets("PROFINET_SM", "E_PROFINET_SM", {"255", "255", "255", "0"});
        octets("PROFINET_GAT", "E_PROFINET_GAT", {"192", "168", "0", "1"});
        box("PROFINET_EN_GAT", "CB_PROFINET_GAT");
        text("PROFINET_PORT", "E_PROFINET_TunnelPort", lit("2000"), lit("2000"));
        lower15(text("PROFINET_NAME_STA", "E_PROFINET_NameStation", lit("devicename1"), lit("devicename1")));
        // 1438 is also the largest count the check accepts.
        text("PROFINET_NB_IN", "E_PROFINET_NByte_In", lit("1438"), lit("1438"));
        text("PROFINET_NB_OUT", "E_PROFINET_NByte_Out", lit("1438"), lit("1438"));
        box("PROFINET_ENABLE_DIAGNOSTIC", "CB_PROFINET_Diagnostic");
        text("PROFINET_DIAGNOSTIC_ADDRESS", "E_PROFINET_Diagnostic", lit("0"), lit("0"));

        begin(Group::PROFINET_Master);
        octets("PROFINET_Master_IP", "E_PROFINET_Master_IP", {"192", "168", "0", "10"});
        octets("PROFINET_Master_SM", "E_PROFINET_Master_SM", {"255", "255", "255", "0"});
        octets("PROFINET_Master_GAT", "E_PROFINET_Master_GAT", {"192", "168", "0", "1"});
        box("PROFINET_Master_EN_GAT", "CB_PROFINET_Master_GAT");
        {
            Field& f = text("PROFINET_Master_NAME_STA", "E_PROFINET_Master_NameStation", lit("devicename1"),
                            lit("devicename1"));
            // This name may have 31 characters, so lower15() does not fit. The check accepts only
            // lower-case letters, digits, '-' and '.', and refuses an empty name.
            f.max_length = 31;
            f.chars = Chars::Lower_Case;
        }

        begin(Group::Select_Protocol);
        choice("Select_Protocol_Name", "CB_Select_Protocol", Items_Protocol, lit(Protocol_None),
               lit(Protocol_None));

        begin(Group::MQTT_Broker2);
        broker("MQTT_Broker2");

        // Closes the last group, so it must follow the last added field. Here it becomes 182.
        group_start[Group_Count] = fields.size();
    }

    static void lower15(Field& f)
    {
        f.max_length = 15;
        f.chars = Chars::Lower_Case;
    }
};

const Catalogue& catalogue()
{
    // A local static is built on the first call, and C++ makes concurrent first calls wait until
    // it is complete.
    static const Catalogue c;
    return c;
}

} // namespace

std::span<const Field> Fields() { return catalogue().fields; }

// A linear search for the exact, case-sensitive name; a name that is not in the table gives -1.
int Field_Index(std::string_view element)
{
    const auto& f = catalogue().fields;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (element == f[i].element)
            return static_cast<int>(i);
    return -1;
}

const Field* Find_Field(std::string_view element)
{
    int i = Field_Index(element);
    return i < 0 ? nullptr : &catalogue().fields[static_cast<std::size_t>(i)];
}

const Field* Find_Field_By_Control(std::string_view control)
{
    for (const Field& f : catalogue().fields)
        if (control == f.control)
            return &f;
    return nullptr;
}

std::span<const Field> Group_Fields(Group g)
{
    const auto& c = catalogue();
    const auto i = static_cast<std::size_t>(g);
    // Product_Code starts at 0 and Ethernet_Interfaces at 1, so the first slice has one field; the
    // next group starts at 43, which gives Ethernet_Interfaces 42. Group_Count itself is no valid
    // argument, since entry i + 1 would lie past the array.
    return std::span<const Field>(c.fields).subspan(c.group_start[i], c.group_start[i + 1] - c.group_start[i]);
}

const char* Group_Name(Group g)
{
    // Indexed by the Group value, so the order must follow the enum. An extra name fails to
    // compile, but a missing one leaves a null pointer at the end.
    static constexpr const char* names[Group_Count] = {
        "Product code",     "Ethernet interfaces", "MQTT broker",         "HTTP/REST server",
        "HTTP/REST client", "SandBox",             "NTP",                 "Mobile internet",
        "VPN",              "Ethernet connection", "Modbus TCP master",   "Modbus TCP slave",
        "BACnet slave",     "PROFINET",            "PROFINET master",     "Protocol of the programmable unit",
        "Second MQTT broker"};
    return names[static_cast<std::size_t>(g)];
}

} // namespace pargen
