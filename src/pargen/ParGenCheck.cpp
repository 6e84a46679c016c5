/*
 * Validates the parameter values field by field and reports the first one that breaks a rule, then
 * turns that report into a message. A short-lived Checker carries the result in failed_; its field
 * helpers do nothing once a failure is recorded, so callers can chain them and the first failure
 * survives. The Ethernet interfaces go first, because their addresses are kept for the later clash
 * tests of the Modbus slave and PROFINET groups. The remaining groups run only when the product
 * profile validates them for the chosen protocol.
 */
#include "pargen/ParGenCheck.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "platform/Folders.h"
#include "platform/Strings.h"

#include <array>

namespace pargen {

namespace {

using Octets = std::array<int, 4>;

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again: a file named "a%s" is inserted once. The pattern must not be empty, or
// the loop would never end.
void replace_all(std::string& s, std::string_view what, std::string_view with)
{
    for (std::size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + with.size()))
        s.replace(pos, what.size(), with);
}

// One run of the checks; `failed` holds the first failure.
class Checker {
public:
    Checker(const ParGen_Values& v, const Check_Layout& layout) : v_(v), layout_(layout) {}

    Check_Result run()
    {
        const Product_Profile& p = v_.profile();
        const std::string& protocol = v_.protocol();
        eth0_ = ethernet("Ethernet_Interfaces_Eth0", 489, 493, 497, 501, 505, 766);
        if (!ok())
            return failed_;
        // With a single interface this address takes the place of Ethernet 1, so clash() has
        // something to compare with that is not the initial 0.0.0.0.
        eth1_ = {255, 255, 255, 255};
        if (v_.get("Ethernet_Interfaces_Configuration") == Separate_Interfaces) {
            eth1_ = ethernet("Ethernet_Interfaces_Eth1", 506, 510, 514, 518, 522, 767);
            if (!ok())
                return failed_;
        }
        // No ok() test is needed here, since both interface checks above return on failure.
        if (p.validates(Group::MQTT_Broker, protocol))
            broker("MQTT_Broker");
        if (ok() && p.validates(Group::HTTP_REST_Server, protocol))
            http_server();
        if (ok() && p.validates(Group::HTTP_REST_Client, protocol))
            http_client();
        if (ok() && p.validates(Group::SandBox, protocol))
            not_blank("SandBox_Public_SSH_Key", 903);
        if (ok() && p.validates(Group::Modbus_TCP_Master, protocol))
            modbus_master();
        if (ok() && p.validates(Group::Modbus_TCP_Slave, protocol))
            modbus_slave();
        if (ok() && p.validates(Group::BACnet_Slave, protocol))
            bacnet();
        if (ok() && p.validates(Group::PROFINET, protocol))
            profinet();
        if (ok() && p.validates(Group::PROFINET_Master, protocol))
            profinet_master();
        if (ok() && p.validates(Group::MQTT_Broker2, protocol))
            broker("MQTT_Broker2");
        return failed_;
    }

private:
    bool ok() const { return failed_.ok; }
    void fail(int text, std::string argument = {}, std::string element = {})
    {
        if (ok())
            failed_ = Check_Result::fail(text, std::move(argument), std::move(element));
    }

    int num(const std::string& element) const { return v_.number(element); }

    // Four octets prefix1..prefix4, each 0 to 255; texts first_text..first_text+3.
    Octets octets(const std::string& prefix, int first_text)
    {
        // Starts at zero, so octets not reached after a failure read as 0. With prefix
        // "Ethernet_Interfaces_Eth0_IP" and first_text 489, a third octet of 300 fails with text
        // 491 and element "Ethernet_Interfaces_Eth0_IP3".
        Octets o{};
        for (int i = 0; i < 4 && ok(); ++i) {
            o[static_cast<std::size_t>(i)] = num(prefix + std::to_string(i + 1));
            if (!in_range(o[static_cast<std::size_t>(i)], 0, 255))
                fail(first_text + i, {}, prefix + std::to_string(i + 1));
        }
        return o;
    }

    void range(const std::string& element, int lo, int hi, int text, std::string argument = {})
    {
        if (ok() && !in_range(num(element), lo, hi))
            fail(text, std::move(argument), element);
    }

    void not_blank(const std::string& element, int text)
    {
        if (ok() && tx::trim_controls(v_.get(element)).empty())
            fail(text, {}, element);
    }

    // A certificate or key field names a file of the project's Certificates
    // folder by its bare name; empty means none.
    void bare_name(const std::string& element)
    {
        if (!ok())
            return;
        const std::string& name = v_.get(element);
        if (!tx::trim_controls(name).empty() && !tx::folders::is_bare_file_name(name))
            fail(Text_Certificate_Not_Bare_Name, name, element);
    }

    // An Ethernet interface; returns its address as read.
    Octets ethernet(const std::string& e, int ip_text, int sm_text, int gat_text, int dns_text, int host_text,
                    int subnet_text)
    {
        const Octets ip = octets(e + "_IP", ip_text);
        const Octets sm = ok() ? octets(e + "_SM", sm_text) : Octets{};
        if (!ok())
            return ip;
        // Address and mask are checked even under DHCP; gateway and DNS are not, and a host name
        // becomes mandatory. The address also still takes part in clash().
        if (v_.box(e + "_En_DHCP")) {
            not_blank(e + "_HostName", host_text);
            return ip;
        }
        if (v_.box(e + "_En_GAT")) {
            const Octets gat = octets(e + "_GAT", gat_text);
            if (!ok())
                return ip;
            for (std::size_t i = 0; i < 4; ++i)
                if ((ip[i] & sm[i]) != (gat[i] & sm[i])) {
                    fail(subnet_text, {}, e + "_GAT1");
                    return ip;
                }
        }
        if (v_.box(e + "_En_DNS"))
            octets(e + "_DNS", dns_text);
        return ip;
    }

    void broker(const std::string& b)
    {
        range(b + "_Port", 0, 65535, 523);
        // Certificate and key go together: both filled or both blank. The failure belongs to two
        // fields, so no element is named.
        if (ok() && tx::trim_controls(v_.get(b + "_Client_Certificate")).empty() !=
                        tx::trim_controls(v_.get(b + "_Client_Key")).empty())
            fail(765);
        bare_name(b + "_Client_Certificate");
        bare_name(b + "_Client_Key");
        bare_name(b + "_CA_Certificate");
        range(b + "_Client_Persistence", 0, 2000000000, 524);
    }

    void http_server()
    {
        if (v_.box("HTTP_REST_En_User_Pass")) {
            not_blank("HTTP_REST_Username", 842);
            not_blank("HTTP_REST_Password", 843);
        }
        if (v_.box("HTTP_REST_Use_Custom_Cert")) {
            not_blank("HTTP_REST_TLS_Certificate", 844);
            not_blank("HTTP_REST_TLS_Key", 845);
        }
        // These two run even with the custom certificate box off, so a leftover path in an unused
        // field still stops the check.
        bare_name("HTTP_REST_TLS_Certificate");
        bare_name("HTTP_REST_TLS_Key");
    }

    void http_client()
    {
        if (v_.box("HTTP_REST_Client_En_Diagnostic"))
            range("HTTP_REST_Client_Diagnostic", 0, 1438, 873, "1438");
    }

    void modbus_master()
    {
        octets("Modbus_TCP_Master_IP", 811);
        if (ok())
            octets("Modbus_TCP_Master_SM", 815);
        if (ok() && v_.box("Modbus_TCP_Master_EN_GAT"))
            octets("Modbus_TCP_Master_GAT", 819);
        range("Modbus_TCP_Master_TimeOut", 0, 100000, 823);
        range("Modbus_TCP_Master_Cyclic", 0, 10000, 824);
    }

    // The address of a field-side interface must differ from both Ethernet
    // interfaces.
    void clash(const Octets& ip, int text)
    {
        // All four octets must match for a clash. After an earlier failure ip may be partly zero,
        // which is why ok() is tested first.
        if (ok() && (ip == eth0_ || ip == eth1_))
            fail(text);
    }

    void modbus_slave()
    {
        const Octets ip = octets("Modbus_TCP_Slave_IP", 546);
        clash(ip, 768);
        if (ok())
            octets("Modbus_TCP_Slave_SM", 550);
        if (ok() && v_.box("Modbus_TCP_Slave_EN_GAT"))
            octets("Modbus_TCP_Slave_GAT", 554);
        if (ok()) {
            const int port = num("Modbus_TCP_Slave_Port");
            // Port 10000 is refused although it lies in the range; both cases share text 558.
            if (!in_range(port, 0, 65535) || port == 10000)
                fail(558);
        }
    }

    void bacnet()
    {
        // The product code decides which of two separate field sets is checked; the fields of the
        // other set are left unread.
        if (v_.product_code().find("-IP-") != std::string::npos) {
            octets("BACnet_IP", 846);
            if (ok())
                octets("BACnet_SM", 850);
            if (ok() && v_.box("BACnet_EN_GAT"))
                octets("BACnet_GAT", 854);
            if (ok()) {
                const int port = num("BACnet_PORT");
                if (!in_range(port, 0, 65535) || port == 10000 || port == 10001)
                    fail(858);
            }
            if (ok() && Check_Invalid_Chars(tx::trim_controls(v_.get("BACnet_NAME_STA"))))
                fail(859);
            range("BACnet_DEV_IDE", 0, 4194303, 860);
        } else {
            if (Check_Invalid_Chars(tx::trim_controls(v_.get("BACnet_Ser_NAME_STA"))))
                fail(861);
            range("BACnet_Ser_ID", 0, 127, 862);
            range("BACnet_Ser_Max_Master", 1, 127, 863);
            range("BACnet_Ser_Max_Info_Frames", 1, 100, 864);
            range("BACnet_Ser_DEV_IDE", 0, 4194303, 865);
            range("BACnet_Ser_Network", 1, 65534, 866);
        }
    }

    void profinet()
    {
        const Octets ip = octets("PROFINET_IP", 749);
        clash(ip, 868);
        if (ok())
            octets("PROFINET_SM", 753);
        if (ok() && v_.box("PROFINET_EN_GAT"))
            octets("PROFINET_GAT", 757);
        // Rows the layout hides are skipped, so their values cannot raise an error about a field
        // the user does not see.
        if (ok() && layout_.profinet_tunnel_port_visible) {
            const int port = num("PROFINET_PORT");
            if (!in_range(port, 1, 65535) || port == 5000 || port == 10000 || port == 10001 ||
                port == 34962 || port == 34963 || port == 34964)
                fail(761);
        }
        range("PROFINET_NB_IN", 0, 1438, 762, "1438");
        range("PROFINET_NB_OUT", 0, 1438, 763, "1438");
        if (ok() && layout_.profinet_diagnostic_visible && v_.box("PROFINET_ENABLE_DIAGNOSTIC")) {
            // The highest address lies 8 below the output byte count: 1438 gives 1430, which also
            // fills the message. A count under 8 makes the limit negative, and every address
            // fails.
            const int top = num("PROFINET_NB_OUT") - 8;
            range("PROFINET_DIAGNOSTIC_ADDRESS", 0, top, 764, std::to_string(top));
        }
    }

    void profinet_master()
    {
        octets("PROFINET_Master_IP", 776);
        if (ok())
            octets("PROFINET_Master_SM", 780);
        if (ok() && v_.box("PROFINET_Master_EN_GAT"))
            octets("PROFINET_Master_GAT", 784);
        if (!ok())
            return;
        const std::string& name = v_.get("PROFINET_Master_NAME_STA");  // not trimmed
        if (name.empty()) {
            fail(788);
            return;
        }
        // Lower-case letters, digits, '-' and '.' only; a blank or a capital anywhere gives text
        // 789.
        for (char c : name)
            if (!(c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) {
                fail(789);
                return;
            }
    }

    const ParGen_Values& v_;
    const Check_Layout& layout_;
    Check_Result failed_;
    // Written by run() before any group check and read by clash().
    Octets eth0_{};
    Octets eth1_{};
};

} // namespace

Check_Result Controllo_Dati(const ParGen_Values& values, const Check_Layout& layout)
{
    return Checker(values, layout).run();
}

std::string Check_Message(const Check_Result& r)
{
    if (r.ok)
        return {};
    std::string text = Lang(r.text);
    // The certificate text has its gap marked "%s", the others "%d". An empty argument deletes the
    // marker, and a text without one stays unchanged.
    replace_all(text, r.text == Text_Certificate_Not_Bare_Name ? "%s" : "%d", r.argument);
    return text;
}

} // namespace pargen
