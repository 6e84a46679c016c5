// network.json from small ParGen.xml files, and the two decoders it uses.
#include "ProjectFixture.h"

#include "pargen/NetworkDefaults.h"

#include <gtest/gtest.h>

namespace {

using namespace tx::devicefiles;
using dftest::Elements;
using dftest::Project;

// One product code with the three flags the decoder must report for it.
struct OptionsCase {
    const char* code;
    bool sim, esim, vpn;
};

// Runs the same check once for each row of the Codes list below.
class ProductOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ProductOptions, DecodesModemEsimAndVpn)
{
    // The code is printed with each failed check, because the rows carry no names of their own.
    const auto& c = GetParam();
    bool sim = false, esim = false, vpn = false;
    Decode_Product_Options(c.code, sim, esim, vpn);
    EXPECT_EQ(sim, c.sim) << c.code;
    EXPECT_EQ(esim, c.esim) << c.code;
    EXPECT_EQ(vpn, c.vpn) << c.code;
}

// The rows fix how the flags depend on each other. The eSIM and VPN parts count only together with
// M4Y, so GWK9H98-VPN-Y8 reports nothing at all, while GWK9H98-M4Y-VPN-Y8 reports modem and VPN.
// Letter case and outer blanks do not matter, the closing Y8 may be absent, and an empty code
// gives three times false.
INSTANTIATE_TEST_SUITE_P(Codes, ProductOptions,
                         ::testing::Values(OptionsCase{"GWK9H98-M4Y-E-VPN-Y8", true, true, true},
                                           OptionsCase{"GWK9H98-M4Y-VPN-Y8", true, false, true},
                                           OptionsCase{"GWK9H98-M4Y-E-Y8", true, true, false},
                                           OptionsCase{"GWK9H98-M4Y-Y8", true, false, false},
                                           OptionsCase{"GWK9H98-Y8", false, false, false},
                                           OptionsCase{"  gwk9h98-m4y-e-vpn-y8 ", true, true, true},
                                           OptionsCase{"GWK9H98-VPN-Y8", false, false, false},
                                           OptionsCase{"GWK9H98", false, false, false},
                                           OptionsCase{"GWK9H98-M4Y", true, false, false},
                                           OptionsCase{"", false, false, false}));

// Zero is reserved for the one exact phrase, compared without regard to letter case and outer
// white space. Dropping only the last letter already gives 1, and so does an empty text, so an
// unset element means a single interface.
TEST(InterfaceConf, OnlySeparateInterfacesGiveZero)
{
    EXPECT_EQ(Decode_Interface_Conf("Separate Ethernet Interfaces"), 0);
    EXPECT_EQ(Decode_Interface_Conf("  separate ETHERNET interfaces\t"), 0);
    EXPECT_EQ(Decode_Interface_Conf("Separate Ethernet Interface"), 1);
    EXPECT_EQ(Decode_Interface_Conf("Single Ethernet Interface"), 1);
    EXPECT_EQ(Decode_Interface_Conf(""), 1);
}

// One small ParGen.xml, given as element names and values, and the network.json text it must lead
// to.
struct NetworkCase {
    const char* name;
    Elements elements;
    std::string expected;  // without the closing CR LF
};

class NetworkJson : public ::testing::TestWithParam<NetworkCase> {};

// Every case gets a project of its own, so no file of an earlier case can influence the next one.
TEST_P(NetworkJson, MatchesTheHandWrittenFile)
{
    Project project;
    // The parameter file has to exist before the writer runs, since the writer takes its values
    // from it.
    project.pargen(GetParam().elements);
    // A failed writer ends the case here, before its output file is read.
    ASSERT_TRUE(Create_Network_Json(project.context(300)));
    // The comparison is byte for byte, so key order, the absence of blanks and the closing CR LF
    // are part of the contract, not only the JSON values.
    EXPECT_EQ(project.bin("network.json"), GetParam().expected + "\r\n");
}

// Without separate interfaces both ports share one entry with br0; with them eth0, eth1 and the
// cellular usb0 each get one. The eth0 entry has a plain null for cellular but eth1 has the string
// "null", and both must stay. With DHCP on, ip_addresses is empty and the address moves to
// ip_if_no_lease: IP3 = 7 gives 192.168.7.10. An element that is present but empty stays empty, as
// the NTP server shows, while a missing one takes its default. Octets are copied with their
// blanks, hence "255.255. 0 .0".
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkJson,
    ::testing::Values(
        NetworkCase{"ModemWithBothSimsOff",
                    {{"Select_Product_Code", "GWK9H98-M4Y-Y8"}},
                    R"({"interface_combination":{"interfaces":{"eth0-eth1":{"dhcp":false,"gateway_metric":5,)"
                    R"("hostname":"","if_name":"br0","dns":"","gateway":"",)"
                    R"("ip_addresses":[{"ip":"192.168.0.10","sm":"255.255.255.0"}],"name":"Ethernet",)"
                    R"("type":"ethernet"}},"name":"Mobile Internet"},"ntp_server":"ntp.example.org"})"},
        NetworkCase{"SeparateWithCardOnly",
                    {{"Select_Product_Code", "gwk9h98-m4y-vpn-y8"},
                     {"Ethernet_Interfaces_Configuration", "Separate Ethernet Interfaces"},
                     {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "1"},
                     {"GSM_GPRS_APN", "apn"},
                     {"GSM_GPRS_NETWORK_MODE", "All"},
                     // no eSIM in the code: these are not read
                     {"GSM_GPRS_ENABLE_E_SIM", "1"},
                     {"GSM_GPRS_E_SIM_APN", "never"}},
                    R"({"interface_combination":{"interfaces":{)"
                    R"("eth0":{"address_methods":[],"cellular":null,"dhcp":false,"dns":"","gateway":"",)"
                    R"("gateway_metric":5,"hostname":"","if_name":"eth0",)"
                    R"("ip_addresses":[{"ip":"192.168.0.10","sm":"255.255.255.0"}],"name":"Ethernet 0","type":"ethernet"},)"
                    R"("eth1":{"address_methods":[],"cellular":"null","dhcp":false,"dns":"","gateway":"",)"
                    R"("gateway_metric":5,"hostname":"","if_name":"eth1",)"
                    R"("ip_addresses":[{"ip":"192.168.0.11","sm":"255.255.255.0"}],"name":"Ethernet 1","type":"ethernet"},)"
                    R"("usb0":{"name":"Cellular","type":"cellular","if_name":"usb0","ip_addresses":[],"dhcp":true,)"
                    R"("cellular":{"active_sim":0,"sim":[{"type":"card","apn":"apn","pin":"","username":"",)"
                    R"("password":""}],"network_mode":"all"},"gateway_metric":5}},"name":"Mobile Internet"},)"
                    R"("ntp_server":"ntp.example.org"})"},
        NetworkCase{"DhcpTakesTheDefaultHostName",
                    {{"Ethernet_Interfaces_Eth0_En_DHCP", "1"},
                     {"Ethernet_Interfaces_Eth0_IP3", "7"},
                     {"Ethernet_Interfaces_Eth0_En_DNS", "1"},
                     {"NTP_Server_URL", ""}},
                    R"({"interface_combination":{"interfaces":{"eth0-eth1":{"dhcp":true,"gateway_metric":5,)"
                    R"("hostname":"Host_Eth0","if_name":"br0","dns":"8.8.8.8","gateway":"","ip_addresses":[],)"
                    R"("ip_if_no_lease":{"ip":"192.168.7.10","sm":"255.255.255.0"},"name":"Ethernet",)"
                    R"("type":"ethernet"}},"name":"Single Ethernet interface"},"ntp_server":""})"},
        NetworkCase{"OneMissingOctetTakesItsDefault",
                    {{"Ethernet_Interfaces_Eth0_IP1", "10"},
                     {"Ethernet_Interfaces_Eth0_IP2", "20"},
                     {"Ethernet_Interfaces_Eth0_IP4", "40"},
                     {"Ethernet_Interfaces_Eth0_SM3", " 0 "}},
                    R"({"interface_combination":{"interfaces":{"eth0-eth1":{"dhcp":false,"gateway_metric":5,)"
                    R"("hostname":"","if_name":"br0","dns":"","gateway":"",)"
                    R"("ip_addresses":[{"ip":"10.20.0.40","sm":"255.255. 0 .0"}],"name":"Ethernet",)"
                    R"("type":"ethernet"}},"name":"Single Ethernet interface"},"ntp_server":"ntp.example.org"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The key covers the three characters that need escaping: a slash becomes \/, a backslash is
// doubled and a quote gets a backslash. The script element "0" turns into the JSON value false,
// not into a number or a string.
TEST(SandBoxJson, KeyAndInitFlagFromParGen)
{
    Project project;
    project.pargen({{"SandBox_Public_SSH_Key", "ssh-ed25519 AAAAC3/x\\y \"me\""}, {"SandBox_Init_Script", "0"}});
    ASSERT_TRUE(Create_SandBox_Json(project.context(300)));
    EXPECT_EQ(project.bin("SandBox.json"),
              R"({"ssh_public_key":"ssh-ed25519 AAAAC3\/x\\y \"me\"","run_init":false})"
              "\r\n");
}

// A missing element falls back to what the parameter editor gives a new
// project: both take the same DNS and NTP settings.
TEST(DeviceFileDefaults, AreTheParameterEditorsDefaults)
{
    // The defaults are shared by the whole process, so the current ones are kept to be put back.
    const pargen::Network_Defaults saved = pargen::Current_Network_Defaults();
    pargen::Network_Defaults d;
    d.public_dns = {"9", "9", "9", "9"};
    d.second_public_dns = {"149", "112", "112", "112"};
    d.ntp_host = "time.example.net";
    pargen::Set_Network_Defaults(d);
    // The context is built while the changed defaults are in force.
    const ComposeContext ctx = ComposeContext::from_globals(nullptr);
    // Restoring comes before the checks, so the other tests find the usual defaults, and the
    // checks also prove that the context holds its own values and does not look them up later.
    pargen::Set_Network_Defaults(saved);

    EXPECT_EQ(ctx.defaults.ntp_server, "time.example.net");
    EXPECT_EQ(ctx.defaults.primary_dns, "9.9.9.9");
    EXPECT_EQ(ctx.defaults.secondary_dns, "149.112.112.112");
}

} // namespace
