/*
 * Runs Controllo_Dati on parameter sets that differ from a product type's factory values by a few
 * edits, and compares the number of the text it stops at with the number the row expects. A
 * CheckCase row passes through make_values, which applies its edits to a ParGen_Values, and the
 * result goes into the check together with the row's layout. Check_Message then turns the result
 * into a sentence, which is compared where the row gives one. The texts live in the global
 * Lang_Texts, so the fixture resets the globals and fills that table before a row runs, and resets
 * them again afterwards. The last test stands outside the fixture and does this by hand, because
 * it needs a table without the English texts.
 */
#include "pargen/ParGenCheck.h"

#include "core/UComon.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace pargen;

// The English messages, as the language table holds them ("%d" unfilled).
const std::map<int, std::string>& english()
{
    // The lambda builds the map on the first call; later calls return a reference to the same
    // object. The keys are the numbers that Check_Result::text carries. A number without an entry
    // here stays a single blank in Lang_Texts.
    static const std::map<int, std::string> t = [] {
        std::map<int, std::string> m;
        // Fills four consecutive numbers, one per octet of a dotted address. octets(489, e0, "IP
        // Address") writes 489 to 492, and since i + 1 goes into the text, 492 reads "IP Address 4
        // must be between 0 and 255". A caller therefore has to keep first to first + 3 free.
        auto octets = [&m](int first, const std::string& head, const std::string& what) {
            for (int i = 0; i < 4; ++i)
                m[first + i] = head + what + " " + std::to_string(i + 1) + " must be between 0 and 255";
        };
        // Both heads end in a blank because the field name is appended straight after them, here
        // and inside octets.
        const std::string e0 = "Error Ethernet Interfaces!! (Ethernet 0) ";
        const std::string e1 = "Error Ethernet Interfaces!! (Ethernet 1) ";
        octets(489, e0, "IP Address");
        octets(493, e0, "SubNet Mask");
        octets(497, e0, "GATEWAY IP");
        octets(501, e0, "DNS");
        // 505 follows directly on the DNS run 501 to 504, and 506 opens the Ethernet 1 block. A
        // run started one number off would overwrite its neighbour silently, since operator[] just
        // assigns again.
        m[505] = e0 + "HostName cannot be empty";
        octets(506, e1, "IP Address");
        octets(510, e1, "SubNet Mask");
        octets(514, e1, "GATEWAY IP");
        octets(518, e1, "DNS");
        m[522] = e1 + "HostName cannot be empty";
        m[766] = e0 + "IP Address and Gateway must be in the same SubNet Mask";
        m[767] = e1 + "IP Address and Gateway must be in the same SubNet Mask";
        m[523] = "Error MQTT Broker!! Port must be between 0 and 65535";
        m[765] = "Error MQTT Broker!! Error in TLS Certificate, TLS Key and Client Authentication CA Certificate. "
                 "The allowed combinations are, either all, or none, or TLS Certificate and TLS Key presents";
        m[524] = "Error MQTT Broker!! Client Persistance must be between 0 and 2000000000";
        // 843 has no entry between these, so its slot stays blank. The row password_empty expects
        // that number and for this reason gives no message to compare.
        m[842] = "Error HTTP/REST!! Username cannot be empty";
        m[844] = "Error HTTP/REST!! TLS Certificate cannot be empty";
        m[845] = "Error HTTP/REST!! TLS Key cannot be empty";
        // The placeholder stays in the table and is filled when the message is made: the row
        // client_diag_too_big expects this text to end in 1438.
        m[873] = "Error HTTP/REST Client!! Diagnostic Position must be between 0 and %d";
        m[903] = "Error SandBox!! Public SSH key cannot be empty, use the Generate New SSH Keys to generete them";
        octets(811, "Error Modbus TCP Master!! ", "IP Address");
        octets(815, "Error Modbus TCP Master!! ", "SUBNET Mask");
        octets(819, "Error Modbus TCP Master!! ", "GATEWAY IP");
        m[823] = "Error Modbus TCP Master!! TimeOut must be between 0 and 100000ms";
        m[824] = "Error Modbus TCP Master!! Cyclic Delay must be between 0 and 10000ms";
        octets(546, "Error Modbus TCP Slave!! ", "IP Address");
        // 768 lies far from the address run 546 to 549, yet the check reaches it before the mask
        // run at 550: slave_clash_before_mask leaves SM1 empty as well and still expects 768. The
        // numbers identify texts and say nothing about the order of the tests.
        m[768] = "Error Modbus TCP Slave!! IP Address must be different from MQTT Broker IP Addresses";
        octets(550, "Error Modbus TCP Slave!! ", "SUBNET Mask");
        octets(554, "Error Modbus TCP Slave!! ", "GATEWAY IP");
        m[558] = "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 10000";
        octets(846, "Error BACnet!! ", "IP Address");
        octets(850, "Error BACnet!! ", "SubNet Mask");
        octets(854, "Error BACnet!! ", "Gateway IP");
        m[858] = "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001";
        m[859] = "Error BACnet!! BACnet Device Name is not correct (allowed characters are 'a'..'z' and '0'..'1')";
        m[860] = "Error BACnet!! Device Identifier must be between 0 and 4194303";
        // Copies the entry set above, so it has to come after 859. Placed earlier, operator[]
        // would create an empty 859 and copy that.
        m[861] = m[859];
        m[862] = "Error BACnet!! MAC Address must be between 0 and 127";
        m[863] = "Error BACnet!! Max Master must be between 1 and 127";
        m[864] = "Error BACnet!! Max Info Frames must be between 1 and 100";
        m[865] = "Error BACnet!! Device Instance must be between 0 and 4194303";
        m[866] = "Error BACnet!! Network must be between 1 and 65534";
        octets(749, "Error PROFINET!! ", "IP Address");
        m[868] = "Error PROFINET!! IP Address must be different form the IP Addresses used in Ethernet Interfaces";
        octets(753, "Error PROFINET!! ", "SUBNET Mask");
        octets(757, "Error PROFINET!! ", "GATEWAY IP");
        m[761] = "Error PROFINET!! Tunneling PORT must be different to 0 or 34962 or 34963 or 34964 or 10000 or "
                 "10001";
        // The limits are filled in per result. The rows expect 1438 for both byte counts, but 8
        // for the diagnosis address when 16 output bytes are configured, so that last limit
        // depends on another field.
        m[762] = "Error PROFINET!! Number Bytes Input must be between 0 and %d";
        m[763] = "Error PROFINET!! Number Bytes Output must be between 0 and %d";
        m[764] = "Error PROFINET!! Diagnosis Address must be between 0 and %d";
        octets(776, "Error PROFINET Master!! ", "IP Address");
        octets(780, "Error PROFINET Master!! ", "SubNet Mask");
        octets(784, "Error PROFINET Master!! ", "Gateway IP");
        m[788] = "Error PROFINET Master!! Name of Station cannot be empty";
        m[789] = "Error PROFINET Master!! Name of Station must be used only \"0\"..\"9\", \"a\"..\"z\", \"-\" and "
                 "\".\" characters";
        return m;
    }();
    return t;
}

using Edits = std::vector<std::pair<const char*, const char*>>;

// One row of the tables below. It is an aggregate filled by position, so most rows stop after text
// and take the defaults for the rest, while a row that needs a layout but has no message must
// write nullptr in between. A new member belongs at the end, or the existing rows would shift.
struct CheckCase {
    // Becomes the last part of the test's name through the lambda at the end of each suite.
    // GoogleTest accepts letters, digits and underscores there and requires the names within one
    // suite to be unique.
    const char* name;
    int type;
    // Applied from left to right, so the later of two edits to one element wins. The order does
    // not decide which fault is reported: eth0_ip_first_octet_first breaks IP4 and then IP1, and
    // still expects 489, the number of the first octet.
    Edits edits;  // element = value; boxes take "1"/"0", lists their item text
    int text;     // 0: every check passes
    const char* message = nullptr;  // the English message; nullptr: not given by the Parts
    // The default layout leaves the tunnelling port and the diagnosis address of PROFINET
    // untested, as tunnel_port_hidden and diagnostic_hidden show: both hold values that fail under
    // Visible and pass here.
    Check_Layout layout = {};
};
// GoogleTest finds this overload through the argument's namespace, so it must stay in the same
// namespace as CheckCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// With both flags on, the PROFINET rows for the tunnelling port and the diagnosis address are
// really tested; a row about those fields that forgets this argument would pass whatever value it
// sets.
const Check_Layout Visible{true, true};

// Starts from the factory values of the row's product type and applies the edits on top, so a row
// names just what differs. The function returns a value, which rules out the ASSERT macros;
// problems are recorded with EXPECT and the remaining edits still run.
ParGen_Values make_values(const CheckCase& c)
{
    ParGen_Values v{Product_Profile(c.type)};
    // A blank key ends the check with 903, so type 300 is given one here and rows about its other
    // fields are not stopped by it. It has to precede the loop, because sandbox_key_blank
    // overwrites it with blanks.
    if (c.type == 300)
        v.set_text("SandBox_Public_SSH_Key", "ssh-ed25519 AAAAC3Nza sandbox");
    for (const auto& [el, value] : c.edits) {
        const Field* f = Find_Field(el);
        // A misspelt element name fails the row and is then skipped, since the switch below would
        // dereference the null pointer.
        EXPECT_NE(f, nullptr) << el;
        if (!f)
            continue;
        // Starts as false so that a form without a case below is reported as a refused edit. The
        // form decides the setter, and the row's text is converted to suit it: "1" ticks a box and
        // other text clears it, while an index goes through std::stoi, which throws on text that
        // does not begin with a number.
        bool set = false;
        switch (f->form) {
        case Form::Box: set = v.set_box(el, std::string(value) == "1"); break;
        case Form::Text: set = v.set_text(el, value); break;
        case Form::Choice: set = v.set_choice(el, value); break;
        case Form::Index: set = v.set_index(el, std::stoi(value)); break;
        }
        // Without this a refused edit, such as a list item spelt wrongly, would leave the old
        // value in place, and a row expecting 0 would pass without having tested anything.
        EXPECT_TRUE(set) << el << " = " << value;
    }
    return v;
}

// Gives the rows of the five suites below the same starting state of the globals. GoogleTest
// constructs a new fixture for each row, but Lang_Texts outlives it, hence the reset on both
// sides.
class Validation : public ::testing::TestWithParam<CheckCase> {
protected:
    // The order matters: the reset comes first, then assign sizes the table to 3300 blanks, which
    // makes the indices 0 to 3299 valid, and then the English texts overwrite their slots. The
    // highest number in english() is 903, so 904, the text for certificate names, is still a blank
    // when a row runs.
    void SetUp() override
    {
        Reset_Globals();
        Lang_Texts.assign(3300, " ");
        for (const auto& [n, text] : english())
            Lang_Texts[static_cast<std::size_t>(n)] = text;
    }
    void TearDown() override { Reset_Globals(); }
};

// The number is what tells one failed test from another, so a row proves both that its field is
// tested and that nothing before it fails. A passing row must report ok together with text 0.
TEST_P(Validation, StopsAtTheFirstFailingField)
{
    const CheckCase& c = GetParam();
    const Check_Result r = Controllo_Dati(make_values(c), c.layout);
    EXPECT_EQ(r.ok, c.text == 0);
    EXPECT_EQ(r.text, c.text);
    // Compares the finished sentence with its placeholders filled, which covers the text table and
    // the argument the check stored, not just the number.
    if (c.message) {
        EXPECT_EQ(Check_Message(r), c.message);
    }
}

// Macros rather than constants, because the rows rely on the joining of adjacent string literals:
// ETH0 "IP1" becomes "Ethernet_Interfaces_Eth0_IP1" while compiling.
#define ETH0 "Ethernet_Interfaces_Eth0_"
#define ETH1 "Ethernet_Interfaces_Eth1_"
// The edit that makes the Ethernet 1 fields count. In the single configuration they are not
// tested, so eth1_single_not_tested passes with an empty IP1 and a mask octet of 999, while
// eth1_ip1_empty adds this edit and stops at 506.
const std::pair<const char*, const char*> Separate{"Ethernet_Interfaces_Configuration",
                                                   "Separate Ethernet Interfaces"};

// DHCP switches the host name test on and the gateway and DNS tests off, but the address octets
// are tested either way. The subnet test compares the address and gateway under the mask: the
// factory third octets are both 2, so setting GAT3 to 3 gives 766, and clearing SM3 as well lets
// the same gateway pass, because 2 & 0 equals 3 & 0. Octets must be plain decimal numbers, so a
// leading blank and "0xC0" are refused. Ethernet 0 is finished before Ethernet 1 begins: with
// faults in both, 493 is reported and not 506.
INSTANTIATE_TEST_SUITE_P(
    EthernetInterfaces, Validation,
    ::testing::Values(
        CheckCase{"factory_values_pass", 7, {}, 0},
        CheckCase{"eth0_ip1_empty", 7, {{ETH0 "IP1", ""}}, 489,
                  "Error Ethernet Interfaces!! (Ethernet 0) IP Address 1 must be between 0 and 255"},
        CheckCase{"eth0_ip2_negative", 7, {{ETH0 "IP2", "-1"}}, 490,
                  "Error Ethernet Interfaces!! (Ethernet 0) IP Address 2 must be between 0 and 255"},
        CheckCase{"eth0_ip4_256", 7, {{ETH0 "IP4", "256"}}, 492,
                  "Error Ethernet Interfaces!! (Ethernet 0) IP Address 4 must be between 0 and 255"},
        CheckCase{"eth0_ip_first_octet_first", 7, {{ETH0 "IP4", "x"}, {ETH0 "IP1", "x"}}, 489},
        CheckCase{"eth0_ip_blank_is_no_number", 7, {{ETH0 "IP1", " 192"}}, 489},
        CheckCase{"eth0_ip_hex_is_no_number", 7, {{ETH0 "IP1", "0xC0"}}, 489},
        CheckCase{"eth0_sm3_text", 7, {{ETH0 "SM3", "x"}}, 495,
                  "Error Ethernet Interfaces!! (Ethernet 0) SubNet Mask 3 must be between 0 and 255"},
        CheckCase{"eth0_dhcp_skips_gateway", 7,
                  {{ETH0 "En_DHCP", "1"}, {ETH0 "En_GAT", "1"}, {ETH0 "GAT3", "3"}, {ETH0 "DNS1", ""},
                   {ETH0 "En_DNS", "1"}},
                  0},
        CheckCase{"eth0_dhcp_host_empty", 7, {{ETH0 "En_DHCP", "1"}, {ETH0 "HostName", "  "}}, 505,
                  "Error Ethernet Interfaces!! (Ethernet 0) HostName cannot be empty"},
        CheckCase{"eth0_dhcp_still_tests_ip", 7, {{ETH0 "En_DHCP", "1"}, {ETH0 "IP3", "300"}}, 491},
        CheckCase{"eth0_host_empty_without_dhcp", 7, {{ETH0 "HostName", ""}}, 0},
        CheckCase{"eth0_gateway_octet", 7, {{ETH0 "En_GAT", "1"}, {ETH0 "GAT2", "300"}}, 498,
                  "Error Ethernet Interfaces!! (Ethernet 0) GATEWAY IP 2 must be between 0 and 255"},
        CheckCase{"eth0_gateway_off_not_tested", 7, {{ETH0 "GAT2", "300"}}, 0},
        CheckCase{"eth0_gateway_other_subnet", 7, {{ETH0 "En_GAT", "1"}, {ETH0 "GAT3", "3"}}, 766,
                  "Error Ethernet Interfaces!! (Ethernet 0) IP Address and Gateway must be in the same SubNet "
                  "Mask"},
        CheckCase{"eth0_gateway_wider_mask", 7, {{ETH0 "En_GAT", "1"}, {ETH0 "GAT3", "3"}, {ETH0 "SM3", "0"}}, 0},
        CheckCase{"eth0_dns_octet", 7, {{ETH0 "En_DNS", "1"}, {ETH0 "DNS4", ""}}, 504,
                  "Error Ethernet Interfaces!! (Ethernet 0) DNS 4 must be between 0 and 255"},
        CheckCase{"eth0_dns_off_not_tested", 7, {{ETH0 "DNS4", ""}}, 0},
        CheckCase{"eth1_single_not_tested", 7, {{ETH1 "IP1", ""}, {ETH1 "SM1", "999"}}, 0},
        CheckCase{"eth1_ip1_empty", 7, {Separate, {ETH1 "IP1", ""}}, 506,
                  "Error Ethernet Interfaces!! (Ethernet 1) IP Address 1 must be between 0 and 255"},
        CheckCase{"eth1_sm1", 7, {Separate, {ETH1 "SM1", "256"}}, 510,
                  "Error Ethernet Interfaces!! (Ethernet 1) SubNet Mask 1 must be between 0 and 255"},
        CheckCase{"eth1_dhcp_host_empty", 7, {Separate, {ETH1 "En_DHCP", "1"}, {ETH1 "HostName", ""}}, 522,
                  "Error Ethernet Interfaces!! (Ethernet 1) HostName cannot be empty"},
        CheckCase{"eth1_gateway_octet", 7, {Separate, {ETH1 "En_GAT", "1"}, {ETH1 "GAT4", "-5"}}, 517,
                  "Error Ethernet Interfaces!! (Ethernet 1) GATEWAY IP 4 must be between 0 and 255"},
        CheckCase{"eth1_gateway_other_subnet", 7, {Separate, {ETH1 "En_GAT", "1"}, {ETH1 "GAT1", "10"}}, 767,
                  "Error Ethernet Interfaces!! (Ethernet 1) IP Address and Gateway must be in the same SubNet "
                  "Mask"},
        CheckCase{"eth1_dns_octet", 7, {Separate, {ETH1 "En_DNS", "1"}, {ETH1 "DNS1", "a"}}, 518,
                  "Error Ethernet Interfaces!! (Ethernet 1) DNS 1 must be between 0 and 255"},
        CheckCase{"eth0_before_eth1", 7, {Separate, {ETH1 "IP1", ""}, {ETH0 "SM1", ""}}, 493}),
    [](const auto& info) { return std::string(info.param.name); });

// A certificate of blanks counts as empty: alone it passes, but next to a key it gives 765. The
// certificate fields take a bare file name, so a slash, a backslash or ".." gives 904, for which
// the fixture has no text and the rows no message. The port is tested before the persistence,
// whatever the order of the edits. On type 300 the second broker uses the same numbers as the
// first and is tested when the protocol is "MQTT Broker"; with "PROFINET Slave" a port of 70000
// goes unnoticed, as does one in the first broker's field.
INSTANTIATE_TEST_SUITE_P(
    Brokers, Validation,
    ::testing::Values(
        CheckCase{"port_too_big", 7, {{"MQTT_Broker_Port", "65536"}}, 523,
                  "Error MQTT Broker!! Port must be between 0 and 65535"},
        CheckCase{"port_empty", 0, {{"MQTT_Broker_Port", ""}}, 523},
        CheckCase{"port_limits", 7, {{"MQTT_Broker_Port", "65535"}}, 0},
        CheckCase{"port_plus_sign", 7, {{"MQTT_Broker_Port", "+1883"}}, 0},
        CheckCase{"cert_without_key", 7, {{"MQTT_Broker_Client_Certificate", "c.pem"}}, 765,
                  "Error MQTT Broker!! Error in TLS Certificate, TLS Key and Client Authentication CA Certificate. "
                  "The allowed combinations are, either all, or none, or TLS Certificate and TLS Key presents"},
        CheckCase{"key_without_cert", 7, {{"MQTT_Broker_Client_Key", "k.pem"}, {"MQTT_Broker_Client_Certificate", " "}},
                  765},
        CheckCase{"blank_cert_counts_empty", 7, {{"MQTT_Broker_Client_Certificate", "  "}}, 0},
        CheckCase{"ca_alone", 7, {{"MQTT_Broker_CA_Certificate", "ca.pem"}}, 0},
        CheckCase{"all_three", 7,
                  {{"MQTT_Broker_CA_Certificate", "ca.pem"}, {"MQTT_Broker_Client_Certificate", "c.pem"},
                   {"MQTT_Broker_Client_Key", "k.pem"}},
                  0},
        CheckCase{"persistence_too_big", 7, {{"MQTT_Broker_Client_Persistence", "2000000001"}}, 524,
                  "Error MQTT Broker!! Client Persistance must be between 0 and 2000000000"},
        CheckCase{"persistence_limit", 7, {{"MQTT_Broker_Client_Persistence", "2000000000"}}, 0},
        CheckCase{"port_before_persistence", 7,
                  {{"MQTT_Broker_Client_Persistence", "-1"}, {"MQTT_Broker_Port", "-1"}}, 523},
        // Certificate fields name a file of the Certificates folder.
        CheckCase{"cert_leaves_folder", 7,
                  {{"MQTT_Broker_Client_Certificate", "../c.pem"}, {"MQTT_Broker_Client_Key", "k.pem"}}, 904},
        CheckCase{"key_with_folder", 7,
                  {{"MQTT_Broker_Client_Certificate", "c.pem"}, {"MQTT_Broker_Client_Key", "keys/k.pem"}}, 904},
        CheckCase{"ca_absolute", 7, {{"MQTT_Broker_CA_Certificate", "/etc/ssl/ca.pem"}}, 904},
        CheckCase{"ca_backslash", 7, {{"MQTT_Broker_CA_Certificate", "..\\ca.pem"}}, 904},
        CheckCase{"ca_dot_dot", 7, {{"MQTT_Broker_CA_Certificate", ".."}}, 904},
        CheckCase{"second_broker_port", 300,
                  {{"Select_Protocol_Name", "MQTT Broker"}, {"MQTT_Broker2_Port", "70000"}}, 523},
        CheckCase{"second_broker_cert", 300,
                  {{"Select_Protocol_Name", "MQTT Broker"}, {"MQTT_Broker2_Client_Key", "k.pem"}}, 765},
        CheckCase{"second_broker_persistence", 300,
                  {{"Select_Protocol_Name", "MQTT Broker"}, {"MQTT_Broker2_Client_Persistence", ""}}, 524},
        CheckCase{"second_broker_bare_name", 300,
                  {{"Select_Protocol_Name", "MQTT Broker"}, {"MQTT_Broker2_CA_Certificate", "a/b"}}, 904},
        CheckCase{"second_broker_unused", 300,
                  {{"Select_Protocol_Name", "PROFINET Slave"}, {"MQTT_Broker2_Port", "70000"}}, 0},
        CheckCase{"first_broker_unused_on_300", 300, {{"MQTT_Broker_Port", "70000"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The login, certificate and diagnostic fields are tested when their box is ticked:
// client_diag_off keeps "abc" and passes. Both limits of the diagnostic position are pinned by
// neighbours, 1438 passing and 1439 giving 873. A password or key made of blanks or line breaks
// counts as empty. tls_key_not_bare fills both TLS fields, so it gets past 844 and 845 and reaches
// the file name test, 904.
INSTANTIATE_TEST_SUITE_P(
    HttpAndSandBox, Validation,
    ::testing::Values(
        CheckCase{"user_empty", 103, {{"HTTP_REST_En_User_Pass", "1"}, {"HTTP_REST_Password", "pw"}}, 842,
                  "Error HTTP/REST!! Username cannot be empty"},
        CheckCase{"password_empty", 103, {{"HTTP_REST_En_User_Pass", "1"}, {"HTTP_REST_Username", "u"},
                                          {"HTTP_REST_Password", "   "}}, 843},
        CheckCase{"login_filled", 103,
                  {{"HTTP_REST_En_User_Pass", "1"}, {"HTTP_REST_Username", "u"}, {"HTTP_REST_Password", "p"}}, 0},
        CheckCase{"login_off", 103, {}, 0},
        CheckCase{"tls_cert_empty", 103, {{"HTTP_REST_Use_Custom_Cert", "1"}, {"HTTP_REST_TLS_Key", "k.pem"}}, 844,
                  "Error HTTP/REST!! TLS Certificate cannot be empty"},
        CheckCase{"tls_key_empty", 103, {{"HTTP_REST_Use_Custom_Cert", "1"}, {"HTTP_REST_TLS_Certificate", "c.pem"}},
                  845, "Error HTTP/REST!! TLS Key cannot be empty"},
        CheckCase{"tls_key_not_bare", 103,
                  {{"HTTP_REST_Use_Custom_Cert", "1"}, {"HTTP_REST_TLS_Certificate", "c.pem"},
                   {"HTTP_REST_TLS_Key", "/home/u/k.pem"}},
                  904},
        CheckCase{"client_diag_too_big", 200,
                  {{"HTTP_REST_Client_En_Diagnostic", "1"}, {"HTTP_REST_Client_Diagnostic", "1439"}}, 873,
                  "Error HTTP/REST Client!! Diagnostic Position must be between 0 and 1438"},
        CheckCase{"client_diag_empty", 231,
                  {{"HTTP_REST_Client_En_Diagnostic", "1"}, {"HTTP_REST_Client_Diagnostic", ""}}, 873},
        CheckCase{"client_diag_limit", 200,
                  {{"HTTP_REST_Client_En_Diagnostic", "1"}, {"HTTP_REST_Client_Diagnostic", "1438"}}, 0},
        CheckCase{"client_diag_off", 200, {{"HTTP_REST_Client_Diagnostic", "abc"}}, 0},
        CheckCase{"sandbox_key_blank", 300, {{"SandBox_Public_SSH_Key", " \n "}}, 903,
                  "Error SandBox!! Public SSH key cannot be empty, use the Generate New SSH Keys to generete them"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Modbus, Validation,
    ::testing::Values(
        CheckCase{"master_ip3", 103, {{"Modbus_TCP_Master_IP3", ""}}, 813,
                  "Error Modbus TCP Master!! IP Address 3 must be between 0 and 255"},
        CheckCase{"master_sm1", 6, {{"Modbus_TCP_Master_SM1", "256"}}, 815,
                  "Error Modbus TCP Master!! SUBNET Mask 1 must be between 0 and 255"},
        CheckCase{"master_gat4", 103, {{"Modbus_TCP_Master_EN_GAT", "1"}, {"Modbus_TCP_Master_GAT4", "256"}}, 822,
                  "Error Modbus TCP Master!! GATEWAY IP 4 must be between 0 and 255"},
        CheckCase{"master_no_subnet_test", 103,
                  {{"Modbus_TCP_Master_EN_GAT", "1"}, {"Modbus_TCP_Master_GAT1", "10"}}, 0},
        CheckCase{"master_no_clash_test", 103,
                  {{"Modbus_TCP_Master_IP3", "2"}, {"Modbus_TCP_Master_IP4", "206"}}, 0},
        CheckCase{"master_timeout", 103, {{"Modbus_TCP_Master_TimeOut", "100001"}}, 823,
                  "Error Modbus TCP Master!! TimeOut must be between 0 and 100000ms"},
        CheckCase{"master_cyclic", 103, {{"Modbus_TCP_Master_Cyclic", "10001"}}, 824,
                  "Error Modbus TCP Master!! Cyclic Delay must be between 0 and 10000ms"},
        CheckCase{"slave_ip1", 7, {{"Modbus_TCP_Slave_IP1", "256"}}, 546,
                  "Error Modbus TCP Slave!! IP Address 1 must be between 0 and 255"},
        CheckCase{"slave_equals_eth0", 7, {{"Modbus_TCP_Slave_IP3", "2"}, {"Modbus_TCP_Slave_IP4", "206"}}, 768,
                  "Error Modbus TCP Slave!! IP Address must be different from MQTT Broker IP Addresses"},
        CheckCase{"slave_broadcast_single", 104,
                  {{"Modbus_TCP_Slave_IP1", "255"}, {"Modbus_TCP_Slave_IP2", "255"}, {"Modbus_TCP_Slave_IP3", "255"},
                   {"Modbus_TCP_Slave_IP4", "255"}},
                  768},
        CheckCase{"slave_equals_eth1_separate", 7,
                  {Separate, {"Modbus_TCP_Slave_IP3", "2"}, {"Modbus_TCP_Slave_IP4", "207"}}, 768},
        CheckCase{"slave_equals_eth1_single", 7, {{"Modbus_TCP_Slave_IP3", "2"}, {"Modbus_TCP_Slave_IP4", "207"}}, 0},
        CheckCase{"slave_clash_before_mask", 7,
                  {{"Modbus_TCP_Slave_IP3", "2"}, {"Modbus_TCP_Slave_IP4", "206"}, {"Modbus_TCP_Slave_SM1", ""}},
                  768},
        CheckCase{"slave_sm4", 7, {{"Modbus_TCP_Slave_SM4", ""}}, 553,
                  "Error Modbus TCP Slave!! SUBNET Mask 4 must be between 0 and 255"},
        CheckCase{"slave_gat1", 7, {{"Modbus_TCP_Slave_EN_GAT", "1"}, {"Modbus_TCP_Slave_GAT1", "x"}}, 554,
                  "Error Modbus TCP Slave!! GATEWAY IP 1 must be between 0 and 255"},
        CheckCase{"slave_port_10000", 7, {{"Modbus_TCP_Slave_Port", "10000"}}, 558,
                  "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 10000"},
        CheckCase{"slave_port_too_big", 7, {{"Modbus_TCP_Slave_Port", "65536"}}, 558},
        CheckCase{"slave_port_limit", 7, {{"Modbus_TCP_Slave_Port", "65535"}}, 0},
        CheckCase{"type0_has_no_field_side", 0,
                  {{"Modbus_TCP_Slave_IP1", ""}, {"Modbus_TCP_Master_IP1", ""}, {"PROFINET_IP1", ""},
                   {"BACnet_IP1", ""}, {"PROFINET_Master_IP1", ""}, {"HTTP_REST_En_User_Pass", "1"},
                   {"NTP_Server_URL", ""}, {"Eth_Conn_Primary_DNS1", "999"}, {"GSM_GPRS_PIN", "x"}},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// An edit that selects a serial product code of type 9. It expands to a bare braced pair and so
// fits just where a pair is expected, as inside an Edits list. A code belongs to one product type,
// which is why the row for type 106 spells out its own.
#define MSTP {"Select_Product_Code", "GWK9C09-MSTP-Y8"}
// The product code decides which half of the fields is tested. With an MSTP code a missing IP
// octet and port 10000 pass, and without one a serial network of 0 passes. The ranges are pinned
// at their edges: 4194303 is the largest number of 22 bits, so 4194304 is refused for both the
// identifier and the instance, and network 65534 passes where 65535 does not. A device name may be
// empty or hold capitals, but an underscore or a blank is refused.
INSTANTIATE_TEST_SUITE_P(
    BACnet, Validation,
    ::testing::Values(
        CheckCase{"ip_ip2", 9, {{"BACnet_IP2", ""}}, 847, "Error BACnet!! IP Address 2 must be between 0 and 255"},
        CheckCase{"ip_sm1", 106, {{"BACnet_SM1", "256"}}, 850, "Error BACnet!! SubNet Mask 1 must be between 0 and 255"},
        CheckCase{"ip_gat3", 9, {{"BACnet_EN_GAT", "1"}, {"BACnet_GAT3", "-1"}}, 856,
                  "Error BACnet!! Gateway IP 3 must be between 0 and 255"},
        CheckCase{"ip_no_clash_test", 9, {{"BACnet_IP3", "2"}, {"BACnet_IP4", "206"}}, 0},
        CheckCase{"ip_port_10000", 9, {{"BACnet_PORT", "10000"}}, 858,
                  "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001"},
        CheckCase{"ip_port_10001", 9, {{"BACnet_PORT", "10001"}}, 858},
        CheckCase{"ip_port_limit", 9, {{"BACnet_PORT", "65535"}}, 0},
        CheckCase{"ip_name_underscore", 9, {{"BACnet_NAME_STA", "dev_1"}}, 859,
                  "Error BACnet!! BACnet Device Name is not correct (allowed characters are 'a'..'z' and '0'..'1')"},
        CheckCase{"ip_name_empty", 9, {{"BACnet_NAME_STA", ""}}, 0},
        CheckCase{"ip_name_upper_case", 9, {{"BACnet_NAME_STA", "Device1"}}, 0},
        CheckCase{"ip_identifier", 9, {{"BACnet_DEV_IDE", "4194304"}}, 860,
                  "Error BACnet!! Device Identifier must be between 0 and 4194303"},
        CheckCase{"mstp_skips_ip_rows", 9, {MSTP, {"BACnet_IP1", ""}, {"BACnet_PORT", "10000"}}, 0},
        CheckCase{"ip_skips_mstp_rows", 9, {{"BACnet_Ser_Network", "0"}}, 0},
        CheckCase{"mstp_name", 9, {MSTP, {"BACnet_Ser_NAME_STA", "a b"}}, 861},
        CheckCase{"mstp_mac", 9, {MSTP, {"BACnet_Ser_ID", "128"}}, 862,
                  "Error BACnet!! MAC Address must be between 0 and 127"},
        CheckCase{"mstp_max_master_zero", 9, {MSTP, {"BACnet_Ser_Max_Master", "0"}}, 863,
                  "Error BACnet!! Max Master must be between 1 and 127"},
        CheckCase{"mstp_info_frames", 9, {MSTP, {"BACnet_Ser_Max_Info_Frames", "101"}}, 864,
                  "Error BACnet!! Max Info Frames must be between 1 and 100"},
        CheckCase{"mstp_instance", 9, {MSTP, {"BACnet_Ser_DEV_IDE", "4194304"}}, 865,
                  "Error BACnet!! Device Instance must be between 0 and 4194303"},
        CheckCase{"mstp_network_65535", 9, {MSTP, {"BACnet_Ser_Network", "65535"}}, 866,
                  "Error BACnet!! Network must be between 1 and 65534"},
        CheckCase{"mstp_network_65534", 9, {MSTP, {"BACnet_Ser_Network", "65534"}}, 0},
        CheckCase{"mstp_on_type_106", 106, {{"Select_Product_Code", "GWK9G16-MSTP-M4Y-Y8"},
                                            {"BACnet_Ser_Max_Master", "128"}}, 863}),
    [](const auto& info) { return std::string(info.param.name); });

// Turns the PROFINET group on for type 300, whose fields are skipped under its factory protocol:
// unit_without_profinet has an empty IP1 and passes, and the same fault with this edit gives 749.
#define PN {"Select_Protocol_Name", "PROFINET Slave"}
// The tunnelling port is refused at 0, 5000, 10000, 10001, 34962 to 34964 and 65536, while the
// neighbours 34961 and 34965 pass. With 16 output bytes a diagnosis address of 8 passes and 9
// gives 764, provided that the box is ticked and the layout shows the field. The master's station
// name is not trimmed before the test for empty: "" gives 788, but a single blank counts as a
// wrong character and gives 789, as do capitals and the underscore.
INSTANTIATE_TEST_SUITE_P(
    PROFINET, Validation,
    ::testing::Values(
        CheckCase{"ip4_empty", 23, {{"PROFINET_IP4", ""}}, 752, "Error PROFINET!! IP Address 4 must be between 0 and 255"},
        CheckCase{"unit_with_profinet", 300, {PN, {"PROFINET_IP1", ""}}, 749},
        CheckCase{"unit_without_profinet", 300, {{"PROFINET_IP1", ""}}, 0},
        CheckCase{"clash_eth0", 122, {{"PROFINET_IP3", "2"}, {"PROFINET_IP4", "206"}}, 868,
                  "Error PROFINET!! IP Address must be different form the IP Addresses used in Ethernet Interfaces"},
        CheckCase{"clash_broadcast_single", 222,
                  {{"PROFINET_IP1", "255"}, {"PROFINET_IP2", "255"}, {"PROFINET_IP3", "255"}, {"PROFINET_IP4", "255"}},
                  868},
        CheckCase{"clash_eth1_separate", 300, {PN, Separate, {"PROFINET_IP3", "2"}, {"PROFINET_IP4", "207"}}, 868},
        CheckCase{"sm2", 23, {{"PROFINET_SM2", "x"}}, 754, "Error PROFINET!! SUBNET Mask 2 must be between 0 and 255"},
        CheckCase{"gat1", 23, {{"PROFINET_EN_GAT", "1"}, {"PROFINET_GAT1", "256"}}, 757,
                  "Error PROFINET!! GATEWAY IP 1 must be between 0 and 255"},
        CheckCase{"tunnel_port_hidden", 23, {{"PROFINET_PORT", "0"}}, 0},
        CheckCase{"tunnel_port_0", 23, {{"PROFINET_PORT", "0"}}, 761,
                  "Error PROFINET!! Tunneling PORT must be different to 0 or 34962 or 34963 or 34964 or 10000 or "
                  "10001",
                  Visible},
        CheckCase{"tunnel_port_5000", 23, {{"PROFINET_PORT", "5000"}}, 761, nullptr, Visible},
        CheckCase{"tunnel_port_10000", 23, {{"PROFINET_PORT", "10000"}}, 761, nullptr, Visible},
        CheckCase{"tunnel_port_10001", 23, {{"PROFINET_PORT", "10001"}}, 761, nullptr, Visible},
        CheckCase{"tunnel_port_34962", 23, {{"PROFINET_PORT", "34962"}}, 761, nullptr, Visible},
        CheckCase{"tunnel_port_34963", 23, {{"PROFINET_PORT", "34963"}}, 761, nullptr, Visible},
        CheckCase{"tunnel_port_34964", 23, {{"PROFINET_PORT", "34964"}}, 761, nullptr, Visible},
        CheckCase{"tunnel_port_65536", 23, {{"PROFINET_PORT", "65536"}}, 761, nullptr, Visible},
        CheckCase{"tunnel_port_34961", 23, {{"PROFINET_PORT", "34961"}}, 0, nullptr, Visible},
        CheckCase{"tunnel_port_34965", 23, {{"PROFINET_PORT", "34965"}}, 0, nullptr, Visible},
        CheckCase{"bytes_in", 23, {{"PROFINET_NB_IN", "1439"}}, 762,
                  "Error PROFINET!! Number Bytes Input must be between 0 and 1438"},
        CheckCase{"bytes_out", 23, {{"PROFINET_NB_OUT", ""}}, 763,
                  "Error PROFINET!! Number Bytes Output must be between 0 and 1438"},
        CheckCase{"diagnostic_9_of_16", 23,
                  {{"PROFINET_NB_OUT", "16"}, {"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "9"}},
                  764, "Error PROFINET!! Diagnosis Address must be between 0 and 8", Visible},
        CheckCase{"diagnostic_8_of_16", 23,
                  {{"PROFINET_NB_OUT", "16"}, {"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "8"}},
                  0, nullptr, Visible},
        CheckCase{"diagnostic_off", 23, {{"PROFINET_NB_OUT", "16"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "9"}}, 0, nullptr,
                  Visible},
        CheckCase{"diagnostic_hidden", 23,
                  {{"PROFINET_NB_OUT", "16"}, {"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "9"}},
                  0},
        CheckCase{"master_ip2", 27, {{"PROFINET_Master_IP2", "256"}}, 777,
                  "Error PROFINET Master!! IP Address 2 must be between 0 and 255"},
        CheckCase{"master_sm4", 121, {{"PROFINET_Master_SM4", ""}}, 783,
                  "Error PROFINET Master!! SubNet Mask 4 must be between 0 and 255"},
        CheckCase{"master_gat1", 27, {{"PROFINET_Master_EN_GAT", "1"}, {"PROFINET_Master_GAT1", "a"}}, 784,
                  "Error PROFINET Master!! Gateway IP 1 must be between 0 and 255"},
        CheckCase{"master_name_empty", 27, {{"PROFINET_Master_NAME_STA", ""}}, 788,
                  "Error PROFINET Master!! Name of Station cannot be empty"},
        CheckCase{"master_name_blank", 27, {{"PROFINET_Master_NAME_STA", " "}}, 789,
                  "Error PROFINET Master!! Name of Station must be used only \"0\"..\"9\", \"a\"..\"z\", \"-\" and "
                  "\".\" characters"},
        CheckCase{"master_name_upper", 27, {{"PROFINET_Master_NAME_STA", "Station"}}, 789},
        CheckCase{"master_name_underscore", 27, {{"PROFINET_Master_NAME_STA", "st_1"}}, 789},
        CheckCase{"master_name_ok", 27, {{"PROFINET_Master_NAME_STA", "plc-1.line.2"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one refused file name from the field into the message, first with a blank table entry
// and then with a translated one. It is a plain TEST, so it has to prepare and reset the globals
// itself.
TEST(ValidationMessage, CertificateMessageNamesTheText)
{
    Reset_Globals();
    // The English texts are left out on purpose of this test: slot 904 holds a blank, and the
    // message must still come out complete.
    Lang_Texts.assign(3300, " ");
    ParGen_Values v{Product_Profile(7)};
    v.set_text("MQTT_Broker_CA_Certificate", "../../etc/ca.pem");
    const Check_Result r = Controllo_Dati(v);
    // An ASSERT, because the argument and the message below mean something just for this result.
    ASSERT_EQ(r.text, Text_Certificate_Not_Bare_Name);
    EXPECT_EQ(r.argument, "../../etc/ca.pem");
    const std::string m = Check_Message(r);
    // The blank slot is not used as the message. The text that takes its place shows the refused
    // name in quotes and leaves no placeholder behind.
    EXPECT_NE(m.find("\"../../etc/ca.pem\""), std::string::npos) << m;
    EXPECT_EQ(m.find("%s"), std::string::npos) << m;
    // A translated text takes precedence; the name is put in literally, never as a format.
    Lang_Texts[904] = "Zertifikat %s ungültig (%d)";
    // The slash makes this name fail the check again, and its "%s" and "%n" would be read as
    // conversions if it ever became part of a format string. The expected text has the name in
    // place of the template's own "%s", while both the "%s" inside the name and the template's
    // "%d" stand unchanged.
    v.set_text("MQTT_Broker_CA_Certificate", "%s%n/x");
    EXPECT_EQ(Check_Message(Controllo_Dati(v)), "Zertifikat %s%n/x ungültig (%d)");
    Reset_Globals();
}

} // namespace
