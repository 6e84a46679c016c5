// Hand-made projects compiled by the compile step; every file is compared
// byte by byte with what was worked out by hand for that project.
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

using namespace tx::devicefiles;
using dftest::Elements;
using dftest::Field;
using dftest::Project;

// The whole network.json expected when a project has no ParGen.xml: both Ethernet ports joined as
// br0 with a fixed address and with DHCP, DNS and gateway unset. The file is a single line of JSON
// closed by a real CR LF, which stands outside the raw strings because \r\n inside them would be
// plain characters.
const std::string kDefaultNetwork =
    R"({"interface_combination":{"interfaces":{"eth0-eth1":{"dhcp":false,"gateway_metric":5,"hostname":"",)"
    R"("if_name":"br0","dns":"","gateway":"","ip_addresses":[{"ip":"192.168.2.206","sm":"255.255.255.0"}],)"
    R"("name":"Ethernet","type":"ethernet"}},"name":"Single Ethernet interface"},"ntp_server":"ntp.example.org"})"
    "\r\n";

// The bank1.bin image of a project that changes nothing. The last four bytes, at 2044, hold the
// sum of the bytes before them, low byte first: 4B 0B is 0x0B4B, or 2891. Whoever changes an
// initial field must work out this sum again, and those of the tests that build on the same
// fields.
std::string initial_image()
{
    auto fields = dftest::initial_fields();
    fields.push_back({2044, {0x4B, 0x0B, 0x00, 0x00}});
    return dftest::image(fields);
}

// Turns a braced list into the vector type of result.written, so that the two can be compared
// inside EXPECT_EQ. The comparison covers the order of the files as well as their names.
std::vector<std::string> names(std::initializer_list<const char*> list)
{
    return {list.begin(), list.end()};
}

// Returns the permission bits alone, without the file type that st_mode also carries. A file that
// cannot be read by stat gives 0, which never equals the expected 0600, so a missing file fails
// the check too.
mode_t mode_of(const std::filesystem::path& p)
{
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

TEST(ComposeProgrammableUnit, WithoutParGenUsesTheDefaultsEverywhere)
{
    Project project;
    // An older copy that others could read is replaced by an owner-only file.
    project.write("bin/network.json", "old");
    // Writing into an existing file leaves its mode as it was, so a plain overwrite would keep
    // 0644 and fail the mode check at the end.
    std::filesystem::permissions(project.path() / "bin" / "network.json", std::filesystem::perms(0644));
    auto result = Compose_Device_Files(project.context(300));

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written, names({"network.json", "SandBox.json", "bank1.bin"}));
    EXPECT_EQ(project.bin("network.json"), kDefaultNetwork);
    EXPECT_EQ(project.bin("SandBox.json"), "{\"ssh_public_key\":\"\",\"run_init\":false}\r\n");
    EXPECT_EQ(project.bin("bank1.bin"), initial_image());
    EXPECT_FALSE(project.has_bin("mqttBroker.json"));
    // Covers the files that are new as well as the one that replaced an older copy.
    for (const char* f : {"network.json", "SandBox.json", "bank1.bin"})
        EXPECT_EQ(mode_of(project.path() / "bin" / f), 0600u) << f;
}

TEST(ComposeProgrammableUnit, SeparateInterfacesWithDhcpModemAndEsim)
{
    Project project;
    // The two Ethernet ports are set up in opposite ways: eth0 has DHCP on with gateway and DNS
    // off, eth1 has DHCP off with both on. Values are also given for the parts switched off, such
    // as the eth0 gateway and the eth1 host name, to prove that they stay out of the files.
    project.pargen({
        {"Select_Product_Code", "GWK9H98-M4Y-E-VPN-Y8"},
        {"Select_Protocol_Name", "PROFINET Slave"},
        {"NTP_Server_URL", "pool.example.org"},
        {"Ethernet_Interfaces_Configuration", "Separate Ethernet Interfaces"},
        {"Ethernet_Interfaces_Eth0_En_DHCP", "1"},
        {"Ethernet_Interfaces_Eth0_IP1", "10"},
        {"Ethernet_Interfaces_Eth0_IP2", "1"},
        {"Ethernet_Interfaces_Eth0_IP3", "2"},
        {"Ethernet_Interfaces_Eth0_IP4", "3"},
        {"Ethernet_Interfaces_Eth0_SM1", "255"},
        {"Ethernet_Interfaces_Eth0_SM2", "255"},
        {"Ethernet_Interfaces_Eth0_SM3", "255"},
        {"Ethernet_Interfaces_Eth0_SM4", "0"},
        {"Ethernet_Interfaces_Eth0_En_GAT", "0"},
        {"Ethernet_Interfaces_Eth0_GAT1", "10"},
        {"Ethernet_Interfaces_Eth0_GAT2", "1"},
        {"Ethernet_Interfaces_Eth0_GAT3", "2"},
        {"Ethernet_Interfaces_Eth0_GAT4", "254"},
        {"Ethernet_Interfaces_Eth0_En_DNS", "0"},
        {"Ethernet_Interfaces_Eth0_HostName", "gw-\xC3\xA9"},
        {"Ethernet_Interfaces_Eth1_En_DHCP", "0"},
        {"Ethernet_Interfaces_Eth1_IP1", "172"},
        {"Ethernet_Interfaces_Eth1_IP2", "16"},
        {"Ethernet_Interfaces_Eth1_IP3", "0"},
        {"Ethernet_Interfaces_Eth1_IP4", "9"},
        {"Ethernet_Interfaces_Eth1_SM1", "255"},
        {"Ethernet_Interfaces_Eth1_SM2", "255"},
        {"Ethernet_Interfaces_Eth1_SM3", "0"},
        {"Ethernet_Interfaces_Eth1_SM4", "0"},
        {"Ethernet_Interfaces_Eth1_En_GAT", "1"},
        {"Ethernet_Interfaces_Eth1_GAT1", "172"},
        {"Ethernet_Interfaces_Eth1_GAT2", "16"},
        {"Ethernet_Interfaces_Eth1_GAT3", "0"},
        {"Ethernet_Interfaces_Eth1_GAT4", "1"},
        {"Ethernet_Interfaces_Eth1_En_DNS", "1"},
        {"Ethernet_Interfaces_Eth1_DNS1", "1"},
        {"Ethernet_Interfaces_Eth1_DNS2", "1"},
        {"Ethernet_Interfaces_Eth1_DNS3", "1"},
        {"Ethernet_Interfaces_Eth1_DNS4", "1"},
        {"Ethernet_Interfaces_Eth1_HostName", "unused"},
        {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "0"},
        {"GSM_GPRS_PIN", "1234"},
        {"GSM_GPRS_APN", "internet.example"},
        {"GSM_GPRS_USERNAME", "user"},
        {"GSM_GPRS_PASSWORD", "p\"w/d"},
        {"GSM_GPRS_NETWORK_MODE", "4G Only"},
        {"GSM_GPRS_ENABLE_E_SIM", "1"},
        {"GSM_GPRS_E_SIM_PIN", "0000"},
        {"GSM_GPRS_E_SIM_APN", "esim.apn"},
        {"GSM_GPRS_E_SIM_USERNAME", ""},
        {"GSM_GPRS_E_SIM_PASSWORD", "pw2"},
        {"GSM_GPRS_E_SIM_NETWORK_MODE", "All"},
        {"VPN_Enable", "1"},
        {"VPN_Associated_Interface", "Ethernet 1"},
        {"SandBox_Public_SSH_Key", "ssh-rsa AAAA/B+C== user@host&#13;&#10;"},
        {"SandBox_Init_Script", "1"},
        {"Eth_Conn_Device_Name", "Gateway-1"},
        {"Eth_Conn_DHCP_Cable", "1"},
        {"Eth_Conn_DHCP_WiFi", "0"},
        {"Eth_Conn_Enable_DNS", "1"},
        {"Eth_Conn_Primary_DNS1", "9"},
        {"Eth_Conn_Primary_DNS2", "9"},
        {"Eth_Conn_Primary_DNS3", "9"},
        {"Eth_Conn_Primary_DNS4", "9"},
        {"Eth_Conn_Secondary_DNS1", "149"},
        {"Eth_Conn_Secondary_DNS2", "112"},
        {"Eth_Conn_Secondary_DNS3", "112"},
        {"Eth_Conn_Secondary_DNS4", "112"},
        {"PROFINET_IP1", "192"},
        {"PROFINET_IP2", "168"},
        {"PROFINET_IP3", "1"},
        {"PROFINET_IP4", "50"},
        {"PROFINET_SM1", "255"},
        {"PROFINET_SM2", "255"},
        {"PROFINET_SM3", "255"},
        {"PROFINET_SM4", "0"},
        {"PROFINET_GAT1", "192"},
        {"PROFINET_GAT2", "168"},
        {"PROFINET_GAT3", "1"},
        {"PROFINET_GAT4", "1"},
        {"PROFINET_EN_GAT", "0"},
        {"PROFINET_NAME_STA", "abcdefghijklmnopqrstuvwxyz0123456789ABCD"},
        {"PROFINET_NB_IN", "100"},
    });

    // Collects the boxes the compile step would show; a clean run must leave it empty. It has to
    // outlive the call below, as the context holds only a pointer to it.
    dftest::RecordingReporter reporter;
    auto ctx = project.context(300);
    ctx.reporter = &reporter;
    auto result = Compose_Device_Files(ctx);

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_EQ(result.written, names({"network.json", "SandBox.json", "bank1.bin"}));
    // With DHCP on, the fixed address of eth0 moves to ip_if_no_lease and ip_addresses stays
    // empty; eth1 lists its address as usual. The host name appears only for the DHCP port. The
    // card SIM is off and the e-SIM is on, so active_sim is 1, the place of the esim entry counted
    // from 0. The mode "4G Only" is written as lte_only.
    EXPECT_EQ(project.bin("network.json"),
              R"({"interface_combination":{"interfaces":{)"
              R"("eth0":{"address_methods":[],"cellular":null,"dhcp":true,"dns":"","gateway":"","gateway_metric":5,)"
              R"("hostname":"gw-\u00E9","if_name":"eth0","ip_addresses":[],)"
              R"("ip_if_no_lease":{"ip":"10.1.2.3","sm":"255.255.255.0"},"name":"Ethernet 0","type":"ethernet"},)"
              R"("eth1":{"address_methods":[],"cellular":"null","dhcp":false,"dns":"1.1.1.1","gateway":"172.16.0.1",)"
              R"("gateway_metric":5,"hostname":"","if_name":"eth1","ip_addresses":[{"ip":"172.16.0.9","sm":"255.255.0.0"}],)"
              R"("name":"Ethernet 1","type":"ethernet"},)"
              R"("usb0":{"name":"Cellular","type":"cellular","if_name":"usb0","ip_addresses":[],"dhcp":true,)"
              R"("cellular":{"active_sim":1,"sim":[)"
              R"({"type":"card","apn":"internet.example","pin":"1234","username":"user","password":"p\"w\/d"},)"
              R"({"type":"esim","apn":"esim.apn","pin":"0000","username":"","password":"pw2"}],)"
              R"("network_mode":"lte_only"},"gateway_metric":5}},)"
              R"("name":"Mobile Internet"},"ntp_server":"pool.example.org"})"
              "\r\n");
    // The character references &#13;&#10; in the project are read as CR and LF and then leave as
    // the JSON escapes \r\n. The last line of the expected text is the real line end of the file.
    EXPECT_EQ(project.bin("SandBox.json"),
              R"({"ssh_public_key":"ssh-rsa AAAA\/B+C== user@host\r\n","run_init":true})"
              "\r\n");

    // Only what differs from the initial image is added. The 40-character station name is cut to
    // 32, and 1256 holds 1 because just the cable has DHCP. The primary DNS goes to 1420 and the
    // secondary to 1340. The gateway is switched off, so its octets add no field. The added bytes
    // sum to 5162, and 2891 + 5162 = 8053, which is 0x1F75, stored as 75 1F.
    auto fields = dftest::initial_fields();
    fields.push_back({40, {192, 168, 1, 50}});
    fields.push_back({116, {100, 0, 0, 0, 0x9E, 0x05, 0, 0}});
    fields.push_back(dftest::text_field(1012, "abcdefghijklmnopqrstuvwxyz012345"));
    fields.push_back({1256, {1, 0}});
    fields.push_back(dftest::text_field(1300, "Gateway-1"));
    fields.push_back({1340, {149, 112, 112, 112}});
    fields.push_back({1420, {9, 9, 9, 9}});
    fields.push_back({2044, {0x75, 0x1F, 0x00, 0x00}});
    EXPECT_EQ(project.bin("bank1.bin"), dftest::image(fields));
}

TEST(ComposeProgrammableUnit, BlankOnlyLoginTextsReachTheDeviceAsTheyStand)
{
    Project project;
    // The three texts have one, two and three blanks, so that trimming or mixing them up would
    // show. No PIN is given, and it comes out as an empty text.
    project.pargen({
        {"Select_Product_Code", "GWK9H98-M4Y-E-VPN-Y8"},
        {"Select_Protocol_Name", "PROFINET Slave"},
        {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "1"},
        {"GSM_GPRS_APN", " "},
        {"GSM_GPRS_USERNAME", "  "},
        {"GSM_GPRS_PASSWORD", "   "},
    });
    auto ctx = project.context(300);
    auto result = Compose_Device_Files(ctx);
    ASSERT_TRUE(result.ok) << result.message;
    const std::string network = project.bin("network.json");
    // Looks only for the SIM entry, since the rest of the file is covered by the tests that
    // compare it whole; the file is printed when the search fails.
    EXPECT_NE(network.find(R"("apn":" ","pin":"","username":"  ","password":"   ")"), std::string::npos) << network;
}

TEST(ComposeProgrammableUnit, SingleInterfaceWithDns)
{
    Project project;
    // The configuration name has outer blanks and lower case and must still be recognized. The
    // eth0 entries feed the joined br0 interface, and the host name is left out because DHCP is
    // off. DNS3 is missing on purpose.
    project.pargen({
        {"Select_Product_Code", "GWK9H98-Y8"},
        {"Select_Protocol_Name", "None"},
        {"NTP_Server_URL", "ntp.example.org/pool"},
        {"Ethernet_Interfaces_Configuration", " single ethernet interface "},
        {"Ethernet_Interfaces_Eth0_En_DHCP", "0"},
        {"Ethernet_Interfaces_Eth0_IP1", "192"},
        {"Ethernet_Interfaces_Eth0_IP2", "168"},
        {"Ethernet_Interfaces_Eth0_IP3", "10"},
        {"Ethernet_Interfaces_Eth0_IP4", "20"},
        {"Ethernet_Interfaces_Eth0_SM1", "255"},
        {"Ethernet_Interfaces_Eth0_SM2", "255"},
        {"Ethernet_Interfaces_Eth0_SM3", "255"},
        {"Ethernet_Interfaces_Eth0_SM4", "0"},
        {"Ethernet_Interfaces_Eth0_En_GAT", "1"},
        {"Ethernet_Interfaces_Eth0_GAT1", "192"},
        {"Ethernet_Interfaces_Eth0_GAT2", "168"},
        {"Ethernet_Interfaces_Eth0_GAT3", "10"},
        {"Ethernet_Interfaces_Eth0_GAT4", "1"},
        {"Ethernet_Interfaces_Eth0_En_DNS", "1"},
        {"Ethernet_Interfaces_Eth0_DNS1", "8"},
        {"Ethernet_Interfaces_Eth0_DNS2", "26"},
        {"Ethernet_Interfaces_Eth0_DNS4", "4"},
        {"Ethernet_Interfaces_Eth0_HostName", "host0"},
        {"Eth_Conn_Device_Name", "skipped for this protocol"},
        {"Eth_Conn_DHCP_Cable", "1"},
    });
    auto ctx = project.context(300);
    // The missing third DNS octet is taken from the same place in this default: 8, 26, nothing, 4
    // becomes 8.26.3.4. Octets are filled in one by one, so the ones that were given stay.
    ctx.defaults.primary_dns = "1.2.3.4";
    auto result = Compose_Device_Files(ctx);

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written, names({"network.json", "SandBox.json", "bank1.bin"}));
    EXPECT_EQ(project.bin("network.json"),
              R"({"interface_combination":{"interfaces":{"eth0-eth1":{"dhcp":false,"gateway_metric":5,"hostname":"",)"
              R"("if_name":"br0","dns":"8.26.3.4","gateway":"192.168.10.1",)"
              R"("ip_addresses":[{"ip":"192.168.10.20","sm":"255.255.255.0"}],"name":"Ethernet","type":"ethernet"}},)"
              R"("name":"Single Ethernet interface"},"ntp_server":"ntp.example.org\/pool"})"
              "\r\n");
    EXPECT_EQ(project.bin("SandBox.json"), "{\"ssh_public_key\":\"\",\"run_init\":false}\r\n");
    // "None": the common block is skipped, so only the initial values.
    EXPECT_EQ(project.bin("bank1.bin"), initial_image());
}

// The MQTT writers are not part of this test: stand-ins that write a marker
// file and answer as told.
JsonWriter stand_in(const char* name, WriterOutcome outcome)
{
    // Captures by value, because the writer is called after stand_in() has returned. The name is
    // kept as a bare pointer, so it must be a string literal or something else that lives as long.
    return [name, outcome](const ComposeContext& ctx) {
        // An outcome other than Written leaves no file behind, and the compile step learns of it
        // from the returned value alone.
        if (outcome.kind == WriterOutcome::Kind::Written) {
            tx::json::Value v = tx::json::Value::object();
            v.add("stand_in", tx::json::Value::boolean(true));
            EXPECT_TRUE(Save_Device_Json(ctx, name, v));
        }
        return outcome;
    };
}

TEST(ComposeModbusSlave, Bank1FieldsAndChecksumAfterTheThreeJsonFiles)
{
    Project project;
    // Mixes good entries with ones that are too long, out of range, unreadable or padded with
    // blanks, and adds a PROFINET entry that this product type must ignore. The mask and the
    // secondary DNS are left out, so their defaults show.
    project.pargen({
        {"Eth_Conn_Device_Name", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"},
        {"Eth_Conn_DHCP_Cable", "1"},
        {"Eth_Conn_DHCP_WiFi", "1"},
        {"Eth_Conn_Enable_DNS", "1"},
        {"Eth_Conn_Primary_DNS1", "9"},
        {"Eth_Conn_Primary_DNS2", "9"},
        {"Eth_Conn_Primary_DNS3", "9"},
        {"Eth_Conn_Primary_DNS4", "abc"},
        {"Modbus_TCP_Slave_IP1", "10"},
        {"Modbus_TCP_Slave_IP2", "0"},
        {"Modbus_TCP_Slave_IP3", "0"},
        {"Modbus_TCP_Slave_IP4", "300"},
        {"Modbus_TCP_Slave_GAT1", "10"},
        {"Modbus_TCP_Slave_GAT2", "0"},
        {"Modbus_TCP_Slave_GAT3", "0"},
        {"Modbus_TCP_Slave_GAT4", "1"},
        {"Modbus_TCP_Slave_EN_GAT", "1"},
        {"Modbus_TCP_Slave_Port", " 1502 "},
        {"Modbus_TCP_Slave_Read_Input_Register", "1"},
        {"PROFINET_NAME_STA", "not for this type"},
    });
    auto ctx = project.context(7);
    // Only the two MQTT writers are replaced; the network file and bank1.bin still come from the
    // real code.
    ctx.writers.mqtt_broker = stand_in("mqttBroker.json", WriterOutcome::written());
    ctx.writers.mqtt_client = stand_in("mqttClientConverter.json", WriterOutcome::written());
    auto result = Compose_Device_Files(ctx);

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written,
              names({"network.json", "mqttBroker.json", "mqttClientConverter.json", "bank1.bin"}));

    // The complete image, written out without the initial fields. Numbers are stored low byte
    // first: port 1502 is 0x05DE, so DE 05, and it stands twice. 300 is 0x12C, whose low byte is
    // 0x2C, or 44. Both DHCP switches are on, which gives 1 + 2 = 3 at 1256. The bytes before 2044
    // sum to 5154, or 0x1422, hence 22 14; a change to any field here changes that sum.
    std::vector<Field> fields = {
        {0, {0x90, 0xD0, 0x03, 0x00, 0x90, 0xD0, 0x03, 0x00}},
        {12, {0x80, 0x25, 0x00, 0x00}},
        {40, {10, 0, 0, 44}},               // "300" keeps its low 8 bits
        {44, {0xFF, 0xFF, 0xFF, 0x00}},
        {48, {10, 0, 0, 1}},
        {52, {0x10, 0x27, 0xDE, 0x05, 0xDE, 0x05}},
        {97, {0x40}},
        {436, {8, 8, 8, 8, 8, 8, 8, 8}},
        {1256, {3, 0}},
        dftest::text_field(1300, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"),  // 31 characters, then 0
        {1340, {8, 8, 4, 4}},               // secondary DNS: the default
        {1420, {9, 9, 9, 8}},               // octet 4 does not read: the default's
        dftest::text_field(1644, "1.001"),
        {2044, {0x22, 0x14, 0x00, 0x00}},
    };
    EXPECT_EQ(project.bin("bank1.bin"), dftest::image(fields));
}

// One row per product type and protocol. The written list is in the order of writing, and it also
// decides which files may exist at all.
struct OrderCase {
    const char* name;
    int product_type;
    const char* protocol;  // nullptr: no ParGen.xml
    std::vector<std::string> written;
};

// Adds nothing to the base class; it only gives the parameterized tests their name and row type.
class ComposeOrder : public ::testing::TestWithParam<OrderCase> {};

// With every writer present, each product type writes its files in its order.
TEST_P(ComposeOrder, WritesItsFilesInOrder)
{
    const auto& c = GetParam();
    Project project;
    // Without a protocol no project file is written at all, which is a different case from a file
    // with an empty protocol.
    if (c.protocol)
        project.pargen({{"Select_Protocol_Name", c.protocol}});
    auto ctx = project.context(c.product_type);
    ctx.writers.mqtt_broker = stand_in("mqttBroker.json", WriterOutcome::written());
    ctx.writers.mqtt_client = stand_in("mqttClientConverter.json", WriterOutcome::written());
    ctx.writers.http_server = stand_in("httpServerConverter.json", WriterOutcome::written());
    ctx.writers.webserver = stand_in("webserver.json", WriterOutcome::written());
    ctx.writers.http_client = stand_in("httpClientConverter.json", WriterOutcome::written());
    // Serves for both kinds of table. It changes bank 1 and fills the bytes of bank 2, so the test
    // can tell whether a change made by a table writer still gets into bank1.bin; that needs bank
    // 1 to be saved after the writer has run.
    auto table = [](const ComposeContext&, TBank1& bank, std::vector<std::uint8_t>& out) {
        bank.put_u32(72, 1);
        out.assign({1, 2, 3});
        return WriterOutcome::written();
    };
    ctx.writers.modbus_rules = table;
    ctx.writers.bacnet_objects = table;

    auto result = Compose_Device_Files(ctx);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written, c.written);
    // Goes through every file name used in the rows, not only the listed ones. Each writer is
    // present, so a file that a product type must not produce would turn up here.
    for (const char* f : {"network.json", "SandBox.json", "mqttBroker.json", "mqttClientConverter.json",
                          "httpServerConverter.json", "webserver.json", "httpClientConverter.json", "bank1.bin",
                          "bank2.bin"}) {
        const bool listed = std::find(c.written.begin(), c.written.end(), f) != c.written.end();
        EXPECT_EQ(project.has_bin(f), listed) << f;
    }
    if (project.has_bin("bank2.bin")) {
        EXPECT_EQ(project.bin("bank2.bin"), std::string("\1\2\3"));
        const std::string bank1 = project.bin("bank1.bin");
        // Stops the test on a wrong size, because the reads below use fixed offsets.
        ASSERT_EQ(bank1.size(), 2048u);
        // put_u32() stored 1 at this offset, and the low byte comes first.
        EXPECT_EQ(bank1[72], '\1');
        // The load address of the table: 0x80000 at 248 (BACnet) or 196 (Modbus).
        const std::size_t at = c.product_type == 9 ? 248 : 196;
        // The length 4 is needed because the text starts with a zero byte; without it the string
        // would be empty. 0x80000 with the low byte first is 00 00 08 00.
        EXPECT_EQ(bank1.substr(at, 4), std::string("\x00\x00\x08\x00", 4));
    }
}

// The two MQTT rows for type 300 show that the protocol name is compared with its case: "mqtt
// broker" gets no mqttBroker.json. Type 0 is the one row without a bank1.bin. The last argument
// names each test after its row, so the names must be unique and made of letters and digits, as
// GoogleTest asks.
INSTANTIATE_TEST_SUITE_P(
    Types, ComposeOrder,
    ::testing::Values(
        OrderCase{"Broker", 0, nullptr, {"network.json", "mqttBroker.json", "mqttClientConverter.json"}},
        OrderCase{"BACnet", 9, nullptr,
                  {"network.json", "mqttBroker.json", "mqttClientConverter.json", "bank1.bin", "bank2.bin"}},
        OrderCase{"Profinet", 23, nullptr,
                  {"network.json", "mqttBroker.json", "mqttClientConverter.json", "bank1.bin"}},
        OrderCase{"HttpServer", 103, nullptr,
                  {"network.json", "httpServerConverter.json", "webserver.json", "bank1.bin", "bank2.bin"}},
        OrderCase{"HttpClient", 222, nullptr, {"network.json", "httpClientConverter.json", "bank1.bin"}},
        OrderCase{"UnitMqtt", 300, "MQTT Broker", {"network.json", "SandBox.json", "mqttBroker.json", "bank1.bin"}},
        OrderCase{"UnitMqttOtherCase", 300, "mqtt broker", {"network.json", "SandBox.json", "bank1.bin"}},
        OrderCase{"UnitProfinet", 300, "PROFINET Slave", {"network.json", "SandBox.json", "bank1.bin"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
