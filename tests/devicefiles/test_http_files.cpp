// httpServerConverter.json, webserver.json and httpClientConverter.json of
// small hand-made projects, compared byte by byte with files worked out by
// hand, and the ways their compile fails.
#include "ProjectFixture.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "devicefiles/HttpFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace tx::devicefiles;
using dftest::Project;

std::vector<std::string> names(std::initializer_list<const char*> list)
{
    return {list.begin(), list.end()};
}

// A row of HTTP_REST_Server.xml; nullptr leaves the attribute out.
std::string server_row(const char* enable, const char* endpoint, const char* method, const char* templ)
{
    // Values go into the XML as they are given, so a caller writes &quot; for a quote. Leaving an
    // attribute out is different from giving it empty: an empty Template is valid in an enabled
    // row, a missing one is an error.
    std::string s = "  <row";
    if (enable)
        s += std::string(" Enable=\"") + enable + "\"";
    if (endpoint)
        s += std::string(" Endpoint=\"") + endpoint + "\"";
    if (method)
        s += std::string(" Method=\"") + method + "\"";
    if (templ)
        s += std::string(" Template=\"") + templ + "\"";
    return s + " Mnemonic=\"m\"/>\n";
}

std::string server_file(const std::vector<std::string>& rows)
{
    std::string s = "<HTTP_REST_Server>\n";
    for (const auto& r : rows)
        s += r;
    return s + "</HTTP_REST_Server>\n<!--SW_VERSION = 1.001-->\n";
}

// ---- httpServerConverter.json

struct ServerCase {
    const char* name;
    dftest::Elements pargen;  // empty: no ParGen.xml
    bool with_rules;
    int product_type;
    // Given without the final carriage return and line feed, which the test adds.
    const char* expected;
};

class HttpServerConverter : public ::testing::TestWithParam<ServerCase> {};

TEST_P(HttpServerConverter, FileAsWorkedOut)
{
    const ServerCase& c = GetParam();
    Project project;
    if (!c.pargen.empty())
        project.pargen(c.pargen);
    // Of the six rows the first and the fifth reach the file. N, a lower-case y and a missing
    // Enable all switch a row off, and the last row shows that a disabled row may lack its other
    // attributes.
    if (c.with_rules)
        project.write("HTTP_REST_Server.xml",
                      server_file({server_row("Y", "/a", "GET", "{&quot;v&quot;:$VALUE$}"),
                                   server_row("N", "/off", "GET", "x"), server_row("y", "/lower", "GET", "x"),
                                   server_row(nullptr, "/none", "GET", "x"), server_row("Y", "/b/c", "POST", ""),
                                   server_row("N", nullptr, nullptr, nullptr)}));
    ASSERT_TRUE(Create_HTTP_Server_Json(project.context(c.product_type)).ok);
    EXPECT_EQ(project.bin("httpServerConverter.json"), std::string(c.expected) + "\r\n");
}

// The password passes two notations: pa/ss&quot;w in the XML is read as pa/ss"w, which JSON writes
// as pa\/ss\"w. With the switch at 1 the basic_auth object is written, and HTTPS alone makes
// https_only true.
const dftest::Elements kAuthOnHttpsOnly = {{"HTTP_REST_En_User_Pass", "1"},
                                           {"HTTP_REST_Username", "admin"},
                                           {"HTTP_REST_Password", "pa/ss&quot;w"},
                                           {"HTTP_REST_Protocol", "HTTPS"}};
// The user name and password are filled in on purpose: with the switch at 0 they must stay out of
// the file. HTTP + HTTPS leaves https_only false.
const dftest::Elements kAuthOffBoth = {{"HTTP_REST_En_User_Pass", "0"},
                                       {"HTTP_REST_Username", "admin"},
                                       {"HTTP_REST_Password", "secret"},
                                       {"HTTP_REST_Protocol", "HTTP + HTTPS"}};

// NoFiles shows that missing input files are no error but give the defaults. ProtocolCaseCounts
// shows that the protocol is compared with case, so https does not count as HTTPS.
INSTANTIATE_TEST_SUITE_P(
    Projects, HttpServerConverter,
    ::testing::Values(
        ServerCase{"NoFiles", {}, false, 103, R"({"https_only":false,"rules":[]})"},
        ServerCase{"AuthOnHttpsOnly", kAuthOnHttpsOnly, true, 103,
                   R"({"basic_auth":{"username":"admin","password":"pa\/ss\"w"},"https_only":true,"rules":[)"
                   R"({"endpoint":"\/a","method":"GET","template_string":"{\"v\":$VALUE$}"},)"
                   R"({"endpoint":"\/b\/c","method":"POST","template_string":""}]})"},
        ServerCase{"AuthOffHttpAndHttps", kAuthOffBoth, true, 103,
                   R"({"https_only":false,"rules":[)"
                   R"({"endpoint":"\/a","method":"GET","template_string":"{\"v\":$VALUE$}"},)"
                   R"({"endpoint":"\/b\/c","method":"POST","template_string":""}]})"},
        ServerCase{"ProtocolCaseCounts", {{"HTTP_REST_Protocol", "https"}}, false, 103,
                   R"({"https_only":false,"rules":[]})"},
        // The server settings belong to the types 100 to 199 only.
        ServerCase{"OtherTypeReadsNoSettings", kAuthOnHttpsOnly, false, 222, R"({"https_only":false,"rules":[]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpServerConverterFailures, EnabledRowWithoutAnAttributeFailsNamingTheRow)
{
    for (const char* missing : {"Endpoint", "Method", "Template"}) {
        Project project;
        project.write("HTTP_REST_Server.xml",
                      server_file({server_row("Y", "/a", "GET", "t"),
                                   server_row("Y", missing == std::string("Endpoint") ? nullptr : "/e",
                                              missing == std::string("Method") ? nullptr : "GET",
                                              missing == std::string("Template") ? nullptr : "t")}));
        project.write("bin/httpServerConverter.json", "old");
        const tx::Status st = Create_HTTP_Server_Json(project.context(103));
        EXPECT_FALSE(st.ok) << missing;
        // Rows are counted from 1: the first row is complete, the second lacks the attribute.
        EXPECT_NE(st.message.find("row 2"), std::string::npos) << st.message;
        EXPECT_NE(st.message.find(missing), std::string::npos) << st.message;
        EXPECT_EQ(project.bin("httpServerConverter.json"), "old") << "the older copy stays";
    }
    Project project;
    project.write("HTTP_REST_Server.xml", server_file({server_row("N", nullptr, nullptr, nullptr)}));
    EXPECT_TRUE(Create_HTTP_Server_Json(project.context(103)).ok) << "a disabled row is not read";
    // The text ends inside a tag, so parsing itself fails; this must not be taken for a file
    // without rows.
    project.write("HTTP_REST_Server.xml", "<HTTP_REST_Server><row");
    EXPECT_FALSE(Create_HTTP_Server_Json(project.context(103)).ok);
}

// ---- webserver.json

TEST(Webserver, CertificateAndKeyByCustomCertificateSetting)
{
    // The result with empty certificate and key, which three of the cases below share although
    // they get there in different ways.
    const std::string plain = R"({"certificate":"","key":"","port":443,"insecure_port":80,"bind_local":false})"
                              "\r\n";
    {
        Project project;
        ASSERT_TRUE(Create_Webserver_Json(project.context(103)).ok);
        EXPECT_EQ(project.bin("webserver.json"), plain) << "no ParGen.xml";
    }
    {
        Project project;
        // The certificate file exists here, so the empty result must come from the switch at 0 and
        // not from a missing file.
        project.write("Certificates/web.pem", "A\r\nB");
        project.pargen({{"HTTP_REST_Use_Custom_Cert", "0"},
                        {"HTTP_REST_TLS_Certificate", "web.pem"},
                        {"HTTP_REST_TLS_Key", "web.key"}});
        ASSERT_TRUE(Create_Webserver_Json(project.context(103)).ok);
        EXPECT_EQ(project.bin("webserver.json"), plain) << "custom certificate off";
    }
    {
        Project project;
        // Each line break of the PEM file passes two steps: carriage return and line feed become
        // the two characters \n, and JSON then escapes the backslash, giving \\n in the output. A
        // reader of the JSON thus gets a backslash and an n, not a line feed.
        project.write("Certificates/web.pem", "-----BEGIN-----\r\nAB/C\r\n-----END-----\r\n");
        project.pargen({{"HTTP_REST_Use_Custom_Cert", "1"},
                        {"HTTP_REST_TLS_Certificate", "web.pem"},
                        {"HTTP_REST_TLS_Key", "missing.key"}});
        ASSERT_TRUE(Create_Webserver_Json(project.context(103)).ok);
        EXPECT_EQ(project.bin("webserver.json"),
                  R"({"certificate":"-----BEGIN-----\\nAB\/C\\n-----END-----\\n","key":"missing.key",)"
                  R"("port":443,"insecure_port":80,"bind_local":false})"
                  "\r\n")
            << "a key whose file is missing is written as its name";
    }
    {
        Project project;
        // Turning the switch on without naming files is allowed and gives the same output as
        // leaving it off.
        project.pargen({{"HTTP_REST_Use_Custom_Cert", "1"}});
        ASSERT_TRUE(Create_Webserver_Json(project.context(103)).ok);
        EXPECT_EQ(project.bin("webserver.json"), plain) << "names missing from ParGen.xml";
    }
    {
        Project project;
        // A name with path parts would point outside the Certificates folder, so the step fails
        // before it writes anything.
        project.pargen({{"HTTP_REST_Use_Custom_Cert", "1"}, {"HTTP_REST_TLS_Certificate", "../../etc/passwd"}});
        const tx::Status st = Create_Webserver_Json(project.context(103));
        EXPECT_FALSE(st.ok) << "a certificate name must be a bare name";
        EXPECT_FALSE(project.has_bin("webserver.json"));
    }
}

// ---- httpClientConverter.json

const char* const kClientFile =
    "<HTTP_REST_Client>\n"
    " <Clients_List>\n"
    "  <Client Enable=\"Y\" URL=\"https://api.example.com:8443/v1\" EnableTLS=\"Y\" ServerCert=\"ca.pem\" "
    "ClientCert=\"\" ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"m\">\n"
    "   <Rules_List>\n"
    "    <Rule Enable=\"Y\" Read=\" rEaD \" Method=\"GET\" Path=\"/temp\" TimeOut=\" 5 \" OnChange=\"Y\" "
    "OnCommand=\"N\" OnTimer=\"Y\" Time=\"60\" Template=\"$VALUE$\" Mnemonic=\"\">\n"
    "     <Headers_List>\n"
    "      <Header Enable=\"Y\" Key=\"Accept\" Value=\"text/plain\" Mnemonic=\"\"/>\n"
    "      <Header Enable=\"N\" Key=\"Connection\" Value=\"close\" Mnemonic=\"\"/>\n"
    "      <Header Enable=\"Y\" Key=\"Accept\" Value=\"application/json\" Mnemonic=\"\"/>\n"
    "     </Headers_List>\n"
    "     <Parameters_List>\n"
    "      <Parameter Enable=\"Y\" Key=\"id\" Value=\"7\" Mnemonic=\"\"/>\n"
    "     </Parameters_List>\n"
    "    </Rule>\n"
    "    <Rule Enable=\"N\" Read=\"Read\" Method=\"GET\" Path=\"/off\" TimeOut=\"x\" OnChange=\"N\" "
    "OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"\" Mnemonic=\"\"><Headers_List/><Parameters_List/></Rule>\n"
    "    <Rule Enable=\"Y\" Read=\"\" Method=\"\" Path=\"\" TimeOut=\"\" OnChange=\"N\" "
    "OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"\" Mnemonic=\"\"><Headers_List/><Parameters_List/></Rule>\n"
    "    <Rule Enable=\"Y\" Read=\"Write\" Method=\"POST\" Path=\"/set\" TimeOut=\"100000\" OnChange=\"N\" "
    "OnCommand=\"Y\" OnTimer=\"N\" Time=\"60\" Template=\"{&quot;v&quot;:$VALUE$}\" Mnemonic=\"\"/>\n"
    "   </Rules_List>\n"
    "  </Client>\n"
    "  <Client Enable=\"N\" URL=\"http://off.example.com\" EnableTLS=\"N\" ServerCert=\"\" ClientCert=\"\" "
    "ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"\"/>\n"
    "  <Client Enable=\"Y\" URL=\"http://10.0.0.2\" EnableTLS=\"Y\" ServerCert=\"\" ClientCert=\"\" "
    "ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"\"/>\n"
    "  <Client Enable=\"Y\" URL=\"http://10.0.0.3\" EnableTLS=\"Y\" ServerCert=\"s\" ClientCert=\"c.pem\" "
    "ClientKey=\"k.pem\" ClientKeyPass=\"pw\" Mnemonic=\"\"/>\n"
    "  <Client Enable=\"Y\" URL=\"http://10.0.0.4\" EnableTLS=\"N\" ServerCert=\"/not/bare\" ClientCert=\"\" "
    "ClientKey=\"\" ClientKeyPass=\"pw\" Mnemonic=\"\"/>\n"
    " </Clients_List>\n"
    "</HTTP_REST_Client>\n";

// Worked out from kClientFile. Client 2 is disabled and dropped. In client 1, rule 2 is off, so
// its TimeOut of x is not looked at, and rule 3 is on but empty and is skipped without an error.
// In rule 1, Read is trimmed and compared without case, so " rEaD " gives true, and " 5 " gives 5.
// Both Accept headers stay, in their order, although the JSON object then holds the same name
// twice; the disabled Connection header goes. The tests compare text because a JSON parser would
// usually keep one of the two.
const std::string kClientJson =
    R"({"clients":[)"
    R"({"url":"https:\/\/api.example.com:8443\/v1","tls":{"server_certificate":"CA1\\nCA2\\n"},"rules":[)"
    R"({"read":true,"method":"GET","path":"\/temp","headers":{"Accept":"text\/plain","Accept":"application\/json"},)"
    R"("parameters":{"id":"7"},"timeout":5,"send_on_change":true,"send_on_command":false,"send_on_timer":60,)"
    R"("template_string":"$VALUE$"},)"
    R"({"read":false,"method":"POST","path":"\/set","headers":{},"parameters":{},"timeout":100000,)"
    R"("send_on_change":false,"send_on_command":true,"send_on_timer":0,"template_string":"{\"v\":$VALUE$}"}]},)"
    R"({"url":"http:\/\/10.0.0.2","tls":{"server_certificate":""},"rules":[]},)"
    R"({"url":"http:\/\/10.0.0.3","tls":{"server_certificate":"s","client_certificate":"c.pem",)"
    R"("client_key":"k.pem","client_key_password":"pw"},"rules":[]},)"
    R"({"url":"http:\/\/10.0.0.4","rules":[]}]})";

class HttpClientConverter : public ::testing::Test {
protected:
    void SetUp() override { Init_Lang_Default(); }
    void TearDown() override { Lang_Texts.clear(); }
};

TEST_F(HttpClientConverter, NoFileGivesAnEmptyObjectEvenWithTheDiagnosticOn)
{
    Project project;
    project.pargen({{"HTTP_REST_Client_En_Diagnostic", "1"}, {"HTTP_REST_Client_Diagnostic", "40"}});
    ASSERT_TRUE(Create_HTTP_Client_Json(project.context(222)).ok);
    // No file gives {} with no clients member, while a file with an empty list gives an empty
    // clients array; the diagnostic setting is not written in the first case even when on.
    EXPECT_EQ(project.bin("httpClientConverter.json"), "{}\r\n");
}

TEST_F(HttpClientConverter, FileAsWorkedOut)
{
    Project project;
    project.write("HTTP_REST_Client.xml", kClientFile);
    // Client 1 names ca.pem and the file is here, so its content goes in with each line break as
    // \\n. Client 4 names s, c.pem and k.pem, for which there are no files, so the names
    // themselves are written.
    project.write("Certificates/ca.pem", "CA1\r\nCA2\r\n");
    ASSERT_TRUE(Create_HTTP_Client_Json(project.context(222)).ok);
    // The tls object follows EnableTLS: client 3 has it on with all names empty and gets just an
    // empty server_certificate, client 5 has it off and gets no tls member, and its /not/bare is
    // not checked. send_on_timer is 60 for the rule with OnTimer at Y and 0 for the one at N,
    // although both give a Time of 60.
    EXPECT_EQ(project.bin("httpClientConverter.json"), kClientJson + "\r\n");
}

TEST_F(HttpClientConverter, DiagnosticPosition)
{
    // The switch decides whether diagnostic_position appears; the value decides its number. A text
    // that is no number and a missing value both give 0, and with the switch at 0 the given 12 is
    // ignored.
    const std::pair<dftest::Elements, const char*> cases[] = {
        {{{"HTTP_REST_Client_En_Diagnostic", "1"}, {"HTTP_REST_Client_Diagnostic", "12"}},
         R"({"diagnostic_position":12,"clients":[]})"},
        {{{"HTTP_REST_Client_En_Diagnostic", "1"}, {"HTTP_REST_Client_Diagnostic", "twelve"}},
         R"({"diagnostic_position":0,"clients":[]})"},
        {{{"HTTP_REST_Client_En_Diagnostic", "1"}}, R"({"diagnostic_position":0,"clients":[]})"},
        {{{"HTTP_REST_Client_En_Diagnostic", "0"}, {"HTTP_REST_Client_Diagnostic", "12"}}, R"({"clients":[]})"},
        {{}, R"({"clients":[]})"},
    };
    for (const auto& [elements, expected] : cases) {
        Project project;
        if (!elements.empty())
            project.pargen(elements);
        project.write("HTTP_REST_Client.xml", "<HTTP_REST_Client><Clients_List/></HTTP_REST_Client>");
        ASSERT_TRUE(Create_HTTP_Client_Json(project.context(222)).ok);
        EXPECT_EQ(project.bin("httpClientConverter.json"), std::string(expected) + "\r\n");
    }
}

TEST_F(HttpClientConverter, AFileWithoutItsListsGivesNoClients)
{
    // A foreign root element and a root without Clients_List are both accepted as a file with
    // nothing in it, unlike XML that cannot be parsed, which fails the step.
    for (const char* text : {"<Other/>", "<HTTP_REST_Client/>"}) {
        Project project;
        project.write("HTTP_REST_Client.xml", text);
        ASSERT_TRUE(Create_HTTP_Client_Json(project.context(222)).ok) << text;
        EXPECT_EQ(project.bin("httpClientConverter.json"), "{\"clients\":[]}\r\n") << text;
    }
}

// One rule of an enabled client, changed by the case; the step must fail with
// the message that names the client and the rule, and write nothing.
struct ClientFailure {
    const char* name;
    // Attribute text pasted into the second client's tag as it is, so it must be valid XML;
    // rule_attrs does the same for the second rule.
    const char* client_attrs;
    const char* rule_attrs;
    const char* message_part;
};

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second ::testing::Test base beside the one that loads the language texts.
class HttpClientConverterFailures : public HttpClientConverter,
                                    public ::testing::WithParamInterface<ClientFailure> {};

TEST_P(HttpClientConverterFailures, StepFailsNamingClientAndRule)
{
    const ClientFailure& c = GetParam();
    Project project;
    // A disabled client and a good rule stand before the ones under test. Both count in the
    // numbering, so the messages must say client 2 and rule 2; counting only enabled clients would
    // give client 1.
    project.write("HTTP_REST_Client.xml",
                  std::string("<HTTP_REST_Client><Clients_List>"
                              "<Client Enable=\"N\" URL=\"\" EnableTLS=\"N\" ServerCert=\"\" ClientCert=\"\" "
                              "ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"\"/>"
                              "<Client Enable=\"Y\" ") +
                      c.client_attrs +
                      " Mnemonic=\"\"><Rules_List>"
                      "<Rule Enable=\"Y\" Read=\"Read\" Method=\"GET\" Path=\"/a\" TimeOut=\"1\" OnChange=\"N\" "
                      "OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"t\" Mnemonic=\"\"/>"
                      "<Rule Enable=\"Y\" " +
                      c.rule_attrs +
                      " Mnemonic=\"\"/></Rules_List></Client></Clients_List></HTTP_REST_Client>");
    project.write("bin/httpClientConverter.json", "old");
    const tx::Status st = Create_HTTP_Client_Json(project.context(222));
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find(c.message_part), std::string::npos) << st.message;
    EXPECT_EQ(project.bin("httpClientConverter.json"), "old");
}

// A client that passes its own checks, so that the rule of the case is what fails. The two
// adjacent literals join into one string.
#define GOOD_CLIENT "URL=\"http://a.example.com\" EnableTLS=\"N\" ServerCert=\"\" ClientCert=\"\" ClientKey=\"\" " \
                    "ClientKeyPass=\"\""

// In TimeOutOfRange it is the timer that makes Time count: OnTimer is Y and 0 is below 1, while
// the other cases leave Time empty with OnTimer at N and are not stopped by it. LineBreakInPath
// uses character references because an XML parser turns a plain line break in an attribute into a
// space. The last two cases have a valid rule, so the fault lies in the client: a port of 99999,
// and a certificate name with a folder in it, checked because EnableTLS is Y.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientConverterFailures,
    ::testing::Values(
        ClientFailure{"TimeoutNoNumber", GOOD_CLIENT,
                      "Read=\"Read\" Method=\"GET\" Path=\"/b\" TimeOut=\"abc\" OnChange=\"N\" OnCommand=\"N\" "
                      "OnTimer=\"N\" Time=\"\" Template=\"t\"",
                      "Error in Clietn Row 2 and in Rule Row 2! Timeout must between 1 and 100000 seconds"},
        ClientFailure{"TimeOutOfRange", GOOD_CLIENT,
                      "Read=\"Read\" Method=\"GET\" Path=\"/b\" TimeOut=\"5\" OnChange=\"N\" OnCommand=\"N\" "
                      "OnTimer=\"Y\" Time=\"0\" Template=\"t\"",
                      "Error in Clietn Row 2 and in Rule Row 2! Time must between 1 and 10000000 milliseconds"},
        ClientFailure{"NoTemplate", GOOD_CLIENT,
                      "Read=\"Read\" Method=\"GET\" Path=\"/b\" TimeOut=\"5\" OnChange=\"N\" OnCommand=\"N\" "
                      "OnTimer=\"N\" Time=\"\" Template=\"\"",
                      "Rule Row 2! Template cannot be empty"},
        ClientFailure{"LineBreakInPath", GOOD_CLIENT,
                      "Read=\"Read\" Method=\"GET\" Path=\"/b&#13;&#10;X: 1\" TimeOut=\"5\" OnChange=\"N\" "
                      "OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"t\"",
                      "Error in Client Row 2 and in Rule Row 2! Path, Header"},
        ClientFailure{"MissingAttribute", GOOD_CLIENT,
                      "Read=\"Read\" Method=\"GET\" Path=\"/b\" OnChange=\"N\" OnCommand=\"N\" OnTimer=\"N\" "
                      "Time=\"\" Template=\"t\"",
                      "Client 2, Rule 2: TimeOut"},
        ClientFailure{"PortOutOfRange",
                      "URL=\"http://a.example.com:99999\" EnableTLS=\"N\" ServerCert=\"\" ClientCert=\"\" "
                      "ClientKey=\"\" ClientKeyPass=\"\"",
                      "Read=\"Read\" Method=\"GET\" Path=\"/b\" TimeOut=\"5\" OnChange=\"N\" OnCommand=\"N\" "
                      "OnTimer=\"N\" Time=\"\" Template=\"t\"",
                      "client 2 names a port outside 1 to 65535"},
        ClientFailure{"CertificateNameNotBare",
                      "URL=\"http://a.example.com\" EnableTLS=\"Y\" ServerCert=\"../ca.pem\" ClientCert=\"\" "
                      "ClientKey=\"\" ClientKeyPass=\"\"",
                      "Read=\"Read\" Method=\"GET\" Path=\"/b\" TimeOut=\"5\" OnChange=\"N\" OnCommand=\"N\" "
                      "OnTimer=\"N\" Time=\"\" Template=\"t\"",
                      "\"../ca.pem\" is not a plain file name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientConverter, BrokenFileFailsTheStep)
{
    Project project;
    // Both elements are left open, so the parser fails; the message still has to name the output
    // file that the step could not make.
    project.write("HTTP_REST_Client.xml", "<HTTP_REST_Client><Clients_List>");
    const tx::Status st = Create_HTTP_Client_Json(project.context(222));
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find("httpClientConverter.json"), std::string::npos) << st.message;
    EXPECT_FALSE(project.has_bin("httpClientConverter.json"));
}

// ---- whole compile runs

TEST_F(HttpClientConverter, ProductType222CompilesCompletely)
{
    Project project;
    project.write("HTTP_REST_Client.xml", kClientFile);
    project.write("Certificates/ca.pem", "CA1\r\nCA2\r\n");
    auto ctx = project.context(222);
    ctx.writers = built_writers();
    const ComposeResult result = Compose_Device_Files(ctx);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written, names({"network.json", "httpClientConverter.json", "bank1.bin"}));
    EXPECT_EQ(project.bin("httpClientConverter.json"), kClientJson + "\r\n");
}

TEST_F(HttpClientConverter, ProductType222StopsAtABadRuleAndMakesNoImage)
{
    Project project;
    std::string text = kClientFile;
    // TimeOut="100000" is 16 characters long, and the new text raises the value to one above the
    // limit. The search hits rule 4, the one place with this value; if the text were gone from
    // kClientFile, replace would throw std::out_of_range.
    text.replace(text.find("TimeOut=\"100000\""), 16, "TimeOut=\"100001\"");
    project.write("HTTP_REST_Client.xml", text);
    auto ctx = project.context(222);
    ctx.writers = built_writers();
    const ComposeResult result = Compose_Device_Files(ctx);
    EXPECT_FALSE(result.ok);
    // Rule 4 is named although rule 2 is off and rule 3 is empty, since skipped rules still count.
    // The name of the output file stands before the text.
    EXPECT_EQ(result.message, "httpClientConverter.json: Error in Clietn Row 1 and in Rule Row 4! Timeout must "
                              "between 1 and 100000 seconds");
    EXPECT_EQ(result.written, names({"network.json"}));
    EXPECT_FALSE(project.has_bin("bank1.bin"));
}

TEST(ComposeHttpServer, ProductType103WritesBothHttpFilesThenNeedsTheModbusTable)
{
    Project project;
    project.pargen(kAuthOnHttpsOnly);
    project.write("HTTP_REST_Server.xml", server_file({server_row("Y", "/a", "GET", "t")}));
    auto ctx = project.context(103);
    ctx.writers = built_writers();
    // The stub fills the table for bank 2 with the single byte 9, so the test needs no Modbus
    // input files.
    ctx.writers.modbus_rules = [](const ComposeContext&, TBank1&, std::vector<std::uint8_t>& out) {
        out.assign({9});
        return WriterOutcome::written();
    };
    const ComposeResult result = Compose_Device_Files(ctx);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written,
              names({"network.json", "httpServerConverter.json", "webserver.json", "bank1.bin", "bank2.bin"}));
    EXPECT_EQ(project.bin("httpServerConverter.json"),
              R"({"basic_auth":{"username":"admin","password":"pa\/ss\"w"},"https_only":true,"rules":[)"
              R"({"endpoint":"\/a","method":"GET","template_string":"t"}]})"
              "\r\n");
}

} // namespace
