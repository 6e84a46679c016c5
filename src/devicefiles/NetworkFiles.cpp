// network.json and SandBox.json.
#include "devicefiles/ParGenReader.h"
#include "devicefiles/USaveBincc.h"

#include "platform/Integers.h"
#include "platform/Strings.h"

#include <algorithm>
#include <cctype>

namespace tx::devicefiles {

namespace {

// Drops everything up to and including the next '-' and trims; unchanged when
// there is none.
std::string_view after_dash(std::string_view s)
{
    const std::size_t dash = s.find('-');
    if (dash == std::string_view::npos)
        return s;
    return trim(s.substr(dash + 1));
}

// Only the exact text "4G Only" restricts the mode. A missing element or any other text gives
// "all".
std::string net_mode(const std::optional<std::string>& text)
{
    return text && *text == "4G Only" ? "lte_only" : "all";
}

void read_ethernet(const ParGenReader& r, const std::string& eth, const std::string& ip4,
                   const DeviceFileDefaults& defaults, TEthernet& e)
{
    const std::string p = "Ethernet_Interfaces_" + eth + "_";
    e.EnDHCP = r.flag(p + "En_DHCP");
    e.IP = r.dotted(p + "IP", {"192", "168", "0", ip4});
    e.SM = r.dotted(p + "SM", {"255", "255", "255", "0"});
    e.EnGAT = r.flag(p + "En_GAT");
    // Gateway and DNS are left empty when their switch is off, so a stale address in the project
    // does not get through.
    e.GAT = e.EnGAT ? r.dotted(p + "GAT", {"192", "168", "0", "1"}) : std::string();
    e.EnDNS = r.flag(p + "En_DNS");
    e.DNS = e.EnDNS ? r.dotted(p + "DNS", octet_texts(defaults.primary_dns)) : std::string();
    e.HostName = r.text_or(p + "HostName", "Host_" + eth);
}

// The enable element is passed in full because it does not follow the prefix: the eSIM uses
// GSM_GPRS_ENABLE_E_SIM, but its PIN is in GSM_GPRS_E_SIM_PIN.
void read_sim(const ParGenReader& r, const std::string& enable, const std::string& p, TSimStruct& s)
{
    s.EnabledSim = r.flag(enable);
    s.Pin = r.text_or(p + "PIN", "");
    s.APN = r.text_or(p + "APN", "");
    s.User = r.text_or(p + "USERNAME", "");
    s.Password = r.text_or(p + "PASSWORD", "");
    s.NetMode = net_mode(r.text(p + "NETWORK_MODE"));
}

json::Value address(const TEthernet& e)
{
    json::Value a = json::Value::object();
    a.add("ip", json::Value::string(e.IP));
    a.add("sm", json::Value::string(e.SM));
    return a;
}

// The fixed address goes to one of two places. Without DHCP it is the single entry here; with DHCP
// this list is empty and the callers write the same address as ip_if_no_lease.
json::Value ip_addresses(const TEthernet& e)
{
    json::Value list = json::Value::array();
    if (!e.EnDHCP)
        list.push(address(e));
    return list;
}

json::Value separate_interface(const TEthernet& e, bool first)
{
    using json::Value;
    Value o = Value::object();
    o.add("address_methods", Value::array());
    // The two interfaces differ here: eth0 gets a JSON null and eth1 a string holding the word
    // null.
    o.add("cellular", first ? Value::null() : Value::string("null"));
    o.add("dhcp", Value::boolean(e.EnDHCP));
    o.add("dns", Value::string(e.EnDNS ? e.DNS : ""));
    o.add("gateway", Value::string(e.EnGAT ? e.GAT : ""));
    o.add("gateway_metric", Value::integer(5));
    // The host name is written only with DHCP on. The member itself stays, with an empty text,
    // when DHCP is off.
    o.add("hostname", Value::string(e.EnDHCP ? e.HostName : ""));
    o.add("if_name", Value::string(first ? "eth0" : "eth1"));
    o.add("ip_addresses", ip_addresses(e));
    if (e.EnDHCP)
        o.add("ip_if_no_lease", address(e));
    o.add("name", Value::string(first ? "Ethernet 0" : "Ethernet 1"));
    o.add("type", Value::string("ethernet"));
    return o;
}

// Describes both ports as one bridge, br0, using a single set of settings. Network_Json passes
// Eth0, so the values read for Eth1 have no effect in this mode.
json::Value bridge_interface(const TEthernet& e)
{
    using json::Value;
    Value o = Value::object();
    o.add("dhcp", Value::boolean(e.EnDHCP));
    o.add("gateway_metric", Value::integer(5));
    o.add("hostname", Value::string(e.EnDHCP ? e.HostName : ""));
    o.add("if_name", Value::string("br0"));
    o.add("dns", Value::string(e.EnDNS ? e.DNS : ""));
    o.add("gateway", Value::string(e.EnGAT ? e.GAT : ""));
    o.add("ip_addresses", ip_addresses(e));
    if (e.EnDHCP)
        o.add("ip_if_no_lease", address(e));
    o.add("name", Value::string("Ethernet"));
    o.add("type", Value::string("ethernet"));
    return o;
}

json::Value sim_object(const char* type, const TSimStruct& s)
{
    json::Value o = json::Value::object();
    o.add("type", json::Value::string(type));
    o.add("apn", json::Value::string(s.APN));
    o.add("pin", json::Value::string(s.Pin));
    o.add("username", json::Value::string(s.User));
    o.add("password", json::Value::string(s.Password));
    return o;
}

json::Value cellular_interface(const TNetwork& n)
{
    using json::Value;
    Value o = Value::object();
    o.add("name", Value::string("Cellular"));
    o.add("type", Value::string("cellular"));
    o.add("if_name", Value::string("usb0"));
    o.add("ip_addresses", Value::array());
    o.add("dhcp", Value::boolean(true));
    Value& cell = o.add("cellular", Value::object());
    // Matches the order of the sim array below, where the card is entry 0 and the eSIM entry 1.
    // The eSIM wins when both are enabled, and without an eSIM the value is 0.
    cell.add("active_sim", Value::integer(n.eSimPresent && n.eSim.EnabledSim ? 1 : 0));
    Value& sims = cell.add("sim", Value::array());
    sims.push(sim_object("card", n.Sim));
    if (n.eSimPresent)
        sims.push(sim_object("esim", n.eSim));
    cell.add("network_mode", Value::string(n.Sim.NetMode));
    o.add("gateway_metric", Value::integer(5));
    return o;
}

} // namespace

// Walks the code part by part between dashes. "GW-M4Y-E-VPN" leaves "M4Y-E-VPN", which sets
// SimPresent, then "E-VPN", which sets eSimPresent, then "VPN", which sets VPNPresent. In
// "GW-M4Y-VPN" the E step is skipped. The flags are only ever set, not cleared, so the caller must
// pass them in as false. Without M4Y right after the first dash nothing is set, VPN included.
void Decode_Product_Options(std::string_view code, bool& SimPresent, bool& eSimPresent, bool& VPNPresent)
{
    const std::string up = tx::upper_ascii(code);
    // A view into up, as are the later values of rest, so up has to stay alive and unchanged until
    // the end.
    std::string_view rest = trim(up);
    if (rest.find('-') == std::string_view::npos)
        return;
    rest = after_dash(rest);
    if (!rest.starts_with("M4Y"))
        return;
    SimPresent = true;
    rest = after_dash(rest);
    if (rest.starts_with("E")) {
        eSimPresent = true;
        rest = after_dash(rest);
    }
    if (rest.starts_with("VPN"))
        VPNPresent = true;
}

// Returns 0 for separate interfaces and 1 for the bridge. Case and outer blanks are ignored, and
// any unknown text counts as the bridge.
int Decode_Interface_Conf(std::string_view text)
{
    return trim(tx::upper_ascii(text)) == "SEPARATE ETHERNET INTERFACES" ? 0 : 1;
}

TNetwork Default_Network(const DeviceFileDefaults& defaults)
{
    TNetwork n;
    n.Interface_Conf = 1;
    n.Eth0.IP = "192.168.2.206";
    n.Eth0.SM = "255.255.255.0";
    n.Eth0.DNS = defaults.primary_dns;
    n.Eth0.GAT = "192.168.2.1";
    // Copied once mask, DNS and gateway are set, so that only the address has to be changed for
    // the second port.
    n.Eth1 = n.Eth0;
    n.Eth1.IP = "192.168.2.207";
    n.Ntp_Server = defaults.ntp_server;
    return n;
}

Status Read_Network(const std::filesystem::path& pargen_file, const DeviceFileDefaults& defaults, TNetwork& n)
{
    ParGenReader r;
    if (Status st = r.load(pargen_file); !st)
        return st;
    // Clears the values of Default_Network, so from here on each missing element takes its own
    // fallback. It comes after the load, which leaves n untouched when it fails, and before the
    // product code, because Decode_Product_Options needs the flags cleared.
    n = TNetwork{};
    if (auto code = r.text("Select_Product_Code"))
        Decode_Product_Options(*code, n.SimPresent, n.eSimPresent, n.VPNPresent);
    n.Ntp_Server = r.text_or("NTP_Server_URL", defaults.ntp_server);
    n.Interface_Conf = Decode_Interface_Conf(r.text_or("Ethernet_Interfaces_Configuration", "Single Ethernet Interface"));
    read_ethernet(r, "Eth0", "10", defaults, n.Eth0);
    read_ethernet(r, "Eth1", "11", defaults, n.Eth1);
    // The product code decides what is read at all. SIM or eSIM settings left in the project are
    // ignored when the code does not include that option, and VPN settings likewise.
    if (n.SimPresent) {
        read_sim(r, "GSM_GPRS_ENABLE_PHYSICAL_SIM", "GSM_GPRS_", n.Sim);
        if (n.eSimPresent)
            read_sim(r, "GSM_GPRS_ENABLE_E_SIM", "GSM_GPRS_E_SIM_", n.eSim);
    }
    if (n.VPNPresent) {
        n.VPN.Enable_VPN = r.flag("VPN_Enable");
        n.VPN.Associate_Interface = r.text_or("VPN_Associated_Interface", "");
    }
    return Status::success();
}

json::Value Network_Json(const TNetwork& n)
{
    using json::Value;
    Value root = Value::object();
    Value& combination = root.add("interface_combination", Value::object());
    Value& interfaces = combination.add("interfaces", Value::object());
    if (n.Interface_Conf == 0) {
        interfaces.add("eth0", separate_interface(n.Eth0, true));
        interfaces.add("eth1", separate_interface(n.Eth1, false));
    } else {
        interfaces.add("eth0-eth1", bridge_interface(n.Eth0));
    }
    // A product with a SIM slot but no SIM enabled gets no usb0 entry.
    if (n.SimPresent && (n.Sim.EnabledSim || n.eSim.EnabledSim))
        interfaces.add("usb0", cellular_interface(n));
    // A SIM option takes precedence over the Ethernet mode, and it is the option that counts, not
    // an enabled SIM. The name can therefore be "Mobile Internet" while the interfaces hold no
    // usb0.
    const char* name = n.SimPresent              ? "Mobile Internet"
                       : n.Interface_Conf == 0   ? "Separate Ethernet interfaces"
                                                 : "Single Ethernet interface";
    combination.add("name", Value::string(name));
    root.add("ntp_server", Value::string(n.Ntp_Server));
    return root;
}

Status Create_Network_Json(const ComposeContext& ctx)
{
    // Used as it stands only when the project has no ParGen file. The result is then a bridge at
    // 192.168.2.206.
    TNetwork n = Default_Network(ctx.defaults);
    if (project_file_exists(ctx.pargen_file)) {
        if (Status st = Read_Network(ctx.pargen_file, ctx.defaults, n); !st)
            return st;
    }
    return Save_Device_Json(ctx, "network.json", Network_Json(n));
}

Status Create_SandBox_Json(const ComposeContext& ctx)
{
    // These values are written when there is no ParGen file: an empty key and no init script. A
    // file that exists but fails to load returns before the save.
    std::string key;
    bool run_init = false;
    if (project_file_exists(ctx.pargen_file)) {
        ParGenReader r;
        if (Status st = r.load(ctx.pargen_file); !st)
            return st;
        key = r.text_or("SandBox_Public_SSH_Key", "");
        run_init = r.flag("SandBox_Init_Script");
    }
    json::Value root = json::Value::object();
    root.add("ssh_public_key", json::Value::string(key));
    root.add("run_init", json::Value::boolean(run_init));
    return Save_Device_Json(ctx, "SandBox.json", root);
}

} // namespace tx::devicefiles
