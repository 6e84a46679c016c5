// mqttBroker.json for small hand-made projects, compared byte by byte with
// what was worked out by hand, and how the writer fails.
#include "devicefiles/UMQTT_Broker_Json.h"

#include "ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tx::devicefiles;
using dftest::Project;

// Expected access list when no topic is enabled: the topic_list key stays and holds an empty
// array, so it is neither null nor left out.
const std::string kEmptyAcl = R"({"topic_list":[]})";

// The arguments are pasted in as ready JSON, so the caller supplies the quotes: bind is either
// null or "\"eth1\"", and port stays bare because the file holds it as a number. key_file and
// client_ca_file are fixed to empty strings, so a test that sets either of them needs another
// helper.
std::string listener(const std::string& port, const std::string& bind, const std::string& cert,
                     const std::string& anonymous, const std::string& users)
{
    return R"({"port":)" + port + R"(,"bind_interface":)" + bind + R"(,"cert_file":)" + cert +
           R"(,"key_file":"","client_ca_file":"","anonymous_user_acl":)" + anonymous + R"(,"user_list":)" + users +
           "}";
}

// Wraps exactly one listener. The closing CR LF belongs to the expected bytes; since whole files
// are compared, a writer that ended with a plain LF would fail all the content tests.
std::string file(const std::string& listener, const std::string& hours, const std::string& bridges)
{
    return R"({"listeners":[)" + listener + R"(],"persistent_client_expiration_hours":)" + hours +
           R"(,"bridges":)" + bridges + "}\r\n";
}

// The comment after the root element is deliberate input: the reader has to accept content that
// follows the closing root tag.
std::string users_file(const std::string& users)
{
    return "<MQTT_Users_Topics><MQTT_Users>" + users + "</MQTT_Users></MQTT_Users_Topics><!--SW_VERSION = 1.000-->";
}

// Values go into the attributes unescaped, so a caller who wants a quote in a password has to
// write &quot; himself. The position in the list matters too: the first entry supplies the
// anonymous access list, and later entries are named users.
std::string user(const char* enable, const char* name, const char* password, const std::string& topics)
{
    return std::string("<MQTT_User Enable=\"") + enable + "\" UserName=\"" + name + "\" Password=\"" + password +
           "\" Mnemonic=\"\"><MQTT_Topics>" + topics + "</MQTT_Topics></MQTT_User>";
}

// The Mnemonic "m" has no counterpart in the expected output, so it would show up as a difference
// if the writer began to copy it. Bridge topics differ here, as their Mnemonic becomes the
// description.
std::string utopic(const char* enable, const char* topic, const char* access)
{
    return std::string("<MQTT_Topic Enable=\"") + enable + "\" Topic=\"" + topic + "\" AccessType=\"" + access +
           "\" Mnemonic=\"m\"/>";
}

// Unlike the users file, this one has no trailing comment. The list element inside the root is
// required; a root without it is one of the failing cases below.
std::string bridges_file(const std::string& bridges)
{
    return "<MQTT_Bridges_Topics><MQTT_Bridges>" + bridges + "</MQTT_Bridges></MQTT_Bridges_Topics>";
}

// Attribute values of one bridge, with defaults that compile. A test overrides just the fields it
// is about. Everything is text, even numbers and flags, so that malformed values can be passed as
// well. The members are bare pointers and should be given string literals, or other text that
// outlives the call to bridge().
struct B {
    const char* address = "remote.example.org";
    const char* port = "8883";
    const char* version = "MQTTV311";
    const char* clean = "TRUE";
    const char* keep_alive = "60";
    const char* retain = "FALSE";
    const char* insecure = "FALSE";
    // Decides whether the three names below are used: with FALSE they are ignored and the output
    // holds empty strings in their place.
    const char* tls = "FALSE";
    // A plain file name looked up in the project's Certificates folder; the output carries the
    // content of the file, not its name.
    const char* ca = "";
    const char* cert = "";
    const char* key = "";
};

// With with_insecure false the Unsecure attribute is left out altogether, which is not the same
// input as an empty value: it produces the missing-attribute failure. The password contains a
// slash so that each expected bridge also checks the escaping, p/w becoming p\/w.
std::string bridge(const B& b, const std::string& topics, bool with_insecure = true)
{
    std::string s = std::string("<MQTT_Bridge Address=\"") + b.address + "\" Port=\"" + b.port + "\" Version=\"" +
                    b.version + "\" CleanSession=\"" + b.clean + "\" KeepAlive=\"" + b.keep_alive + "\" Retain=\"" +
                    b.retain + "\"";
    if (with_insecure)
        s += std::string(" Unsecure=\"") + b.insecure + "\"";
    s += std::string(" RemoteIDClient=\"gw-1\" User=\"u\" Password=\"p/w\" EnTLS=\"") + b.tls + "\" CACert=\"" + b.ca +
         "\" ClientCert=\"" + b.cert + "\" PrivateKey=\"" + b.key + "\" Mnemonic=\"x\"><MQTT_Topics>" + topics +
         "</MQTT_Topics></MQTT_Bridge>";
    return s;
}

// Mnemonic "d" comes back as "description":"d". The two topic names end up in local_prefix and
// remote_prefix, while the "topic" key of the output stays empty.
std::string btopic(const char* enable, const char* local, const char* remote, const char* direction,
                   const char* qos)
{
    return std::string("<MQTT_Topic Enable=\"") + enable + "\" LocalTopic=\"" + local + "\" RemoteTopic=\"" + remote +
           "\" Direction=\"" + direction + "\" QoS=\"" + qos + "\" Mnemonic=\"d\"/>";
}

// Runs the writer alone, without the compile step around it. Tests that need the whole step build
// their own context and call Compose_Device_Files.
class MqttBrokerJson : public ::testing::Test {
protected:
    // Takes a new context on each call, so a test may change the project and write again. The
    // reporter has to be attached after that assignment, which would otherwise overwrite the
    // pointer.
    WriterOutcome write(int product_type = 0)
    {
        ctx_ = project_.context(product_type);
        ctx_.reporter = &reporter_;
        return Create_MQTT_Broker_Json(ctx_);
    }
    std::string written() const { return project_.bin("mqttBroker.json"); }

    Project project_;
    ComposeContext ctx_;
    dftest::RecordingReporter reporter_;
};

} // namespace

TEST(MqttBrokerNames, BindInterfaceAndQoS)
{
    // Letter case is ignored but the rest must match exactly: "ETHERNET 1" gives eth1, while "
    // eth0" with a leading blank and the unknown "eth2" both give an empty name. In the file an
    // empty name appears as null, as the tests with "All" show.
    const std::pair<const char*, const char*> interfaces[] = {
        {"eth0", "eth0"}, {"ETH0", "eth0"}, {"eth1", "eth1"}, {"Ethernet 0", "eth0"}, {"Ethernet 1", "eth1"},
        {"ETHERNET 1", "eth1"}, {"All", ""}, {"", ""}, {"eth2", ""}, {" eth0", ""}, {"Ethernet 2", ""}};
    for (const auto& [text, name] : interfaces)
        EXPECT_EQ(Bind_Interface_Name(text), name) << text;
    // Text that is not recognised falls back to "0" instead of failing. Blanks are not trimmed, so
    // " QoS1" yields 0 and not 1.
    const std::pair<const char*, const char*> qos[] = {{"QoS0", "0"}, {"QoS1", "1"}, {"qos2", "2"},
                                                       {"QOS1", "1"}, {"", "0"},     {"QoS3", "0"},
                                                       {" QoS1", "0"}};
    for (const auto& [text, code] : qos)
        EXPECT_EQ(QoS_Code(text), code) << text;
}

// Absent input files are not an error. This pins the defaults: port 1883, no bound interface,
// 10000 hours, no users and no bridges.
TEST_F(MqttBrokerJson, NoFilesAtAll)
{
    ASSERT_EQ(write().kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(written(), file(listener("1883", "null", "\"\"", kEmptyAcl, "[]"), "10000", "[]"));
    EXPECT_TRUE(reporter_.boxes.empty());
}

// The first user's Enable, UserName and Password have no effect: the entry is disabled here and
// its topics still form the anonymous list. Of the four topics two survive. "true" counts as
// enabled because case is ignored, but " TRUE" does not, since this flag is compared without
// trimming, unlike the flags of a bridge.
TEST_F(MqttBrokerJson, AnonymousOnly)
{
    project_.write("MQTTBroker.xml",
                   users_file(user("FALSE", "ignored", "ignored",
                                   utopic("TRUE", "plant/#", "Read") + utopic("FALSE", "off", "Write") +
                                       utopic("true", "a/b", "ReadWrite") + utopic(" TRUE", "blank", "Read"))));
    ASSERT_EQ(write().kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(written(),
              file(listener("1883", "null", "\"\"",
                            R"({"topic_list":[{"permission":"read","topic":"plant\/#"},)"
                            R"({"permission":"readwrite","topic":"a\/b"}]})",
                            "[]"),
                   "10000", "[]"));
}

// Of four entries only alice reaches user_list. The first is taken as the anonymous one, bob is
// disabled, and carol is enabled but has no enabled topic, which drops her as a whole.
TEST_F(MqttBrokerJson, TwoUsersOneDisabledWithTheListenerOfTheParameterFile)
{
    // Product type 0 reads the MQTT_Broker_ names. The 9999 under MQTT_Broker2_Port is a decoy
    // that must not appear in the output.
    project_.pargen({{"MQTT_Broker_Port", "8883"},
                     {"MQTT_Broker_Associated_Interface", "Ethernet 1"},
                     {"MQTT_Broker_Client_Certificate", "srv.pem"},
                     {"MQTT_Broker_Client_Persistence", "24"},
                     {"MQTT_Broker2_Port", "9999"}});
    // The source has CR LF breaks and none after the last line. In the output each line, the last
    // included, ends in two backslashes and an n, so a JSON reader gets the two characters
    // backslash and n rather than a line feed.
    project_.write("Certificates/srv.pem", "-----BEGIN-----\r\nAB/C\r\n-----END-----");
    project_.write("MQTTBroker.xml",
                   users_file(user("TRUE", "", "", "") +
                              user("TRUE", "alice", "s\xC3\xA9" "cret&quot;", utopic("TRUE", "t", "Deny") +
                                                                           utopic("FALSE", "u", "Read")) +
                              user("FALSE", "bob", "pw", utopic("TRUE", "t", "Write")) +
                              user("TRUE", "carol", "pw", utopic("FALSE", "t", "Write"))));
    ASSERT_EQ(write(0).kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(written(),
              file(listener("8883", "\"eth1\"", R"("-----BEGIN-----\\nAB\/C\\n-----END-----\\n")", kEmptyAcl,
                            R"([{"username":"alice","password":"s\u00E9cret\"",)"
                            R"("acl":{"topic_list":[{"permission":"deny","topic":"t"}]}}])"),
                   "24", "[]"));
}

// Mirror image of the decoy above: type 300 reads the MQTT_Broker2_ names and ignores the 8883
// under MQTT_Broker_Port.
TEST_F(MqttBrokerJson, TheProgrammableUnitReadsItsOwnBrokerPanel)
{
    project_.pargen({{"MQTT_Broker_Port", "8883"},
                     {"MQTT_Broker2_Port", "1884"},
                     {"MQTT_Broker2_Associated_Interface", "eth0"},
                     {"MQTT_Broker2_Client_Persistence", "1"}});
    ASSERT_EQ(write(300).kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(written(), file(listener("1884", "\"eth0\"", "\"\"", kEmptyAcl, "[]"), "1", "[]"));

    // This call replaces the earlier elements rather than adding to them, hence port and expiry
    // return to 1883 and 10000. "All" gives null, the same as no interface at all.
    project_.pargen({{"MQTT_Broker2_Associated_Interface", "All"}});
    ASSERT_EQ(write(300).kind, WriterOutcome::Kind::Written);
    EXPECT_EQ(written(), file(listener("1883", "null", "\"\"", kEmptyAcl, "[]"), "10000", "[]"));
}

// Three bridges, two of them expected. The flags are trimmed and compared without case, so " true
// " switches TLS on and " TRUE " enables a topic.
TEST_F(MqttBrokerJson, BridgesWithAndWithoutTls)
{
    project_.write("Certificates/ca.pem", "CA\n");
    B tls;
    tls.tls = " true ";
    tls.ca = "ca.pem";
    tls.retain = "TRUE";
    tls.version = "MQTTV50";
    // Names certificates but leaves TLS off. The expected fields are empty, and "../outside.pem",
    // which would be refused with TLS on, causes no failure.
    B plain;
    plain.address = "10.0.0.2";
    plain.port = "1883";
    plain.clean = "FALSE";
    plain.insecure = "TRUE";
    plain.ca = "ca.pem";
    plain.cert = "../outside.pem";  // not opened without TLS
    // Its single topic is disabled, so the whole bridge is left out, just as a user without
    // enabled topics is.
    B silent;
    silent.address = "no-topics";
    project_.write("MQTT_Bridges.xml",
                   bridges_file(bridge(tls, btopic(" TRUE ", "local/a", "remote/a", "BOTH", "QoS2") +
                                                btopic("FALSE", "off", "off", "IN", "QoS0")) +
                                bridge(plain, btopic("TRUE", "l", "r", "OUT", "qos1")) +
                                bridge(silent, btopic("FALSE", "l", "r", "IN", "QoS0"))));
    ASSERT_EQ(write().kind, WriterOutcome::Kind::Written);
    // Version and direction are turned to lower case and QoS2 is cut to "2", still a string,
    // whereas port and keep-alive are numbers. The CA file already ends in a line break, so no
    // second one is added.
    const std::string first =
        R"({"address":"remote.example.org","port":8883,"bridge_protocol_version":"mqttv50","cleansession":true,)"
        R"("keepalive_interval":60,"remote_clientid":"gw-1","remote_username":"u","remote_password":"p\/w",)"
        R"("bridge_outgoing_retain":true,"bridge_insecure":false,"bridge_cafile":"CA\\n","bridge_certfile":"",)"
        R"("bridge_keyfile":"","topic_list":[{"description":"d","topic":"","direction":"both","qos":"2",)"
        R"("local_prefix":"local\/a","remote_prefix":"remote\/a"}]})";
    const std::string second =
        R"({"address":"10.0.0.2","port":1883,"bridge_protocol_version":"mqttv311","cleansession":false,)"
        R"("keepalive_interval":60,"remote_clientid":"gw-1","remote_username":"u","remote_password":"p\/w",)"
        R"("bridge_outgoing_retain":false,"bridge_insecure":true,"bridge_cafile":"","bridge_certfile":"",)"
        R"("bridge_keyfile":"","topic_list":[{"description":"d","topic":"","direction":"out","qos":"1",)"
        R"("local_prefix":"l","remote_prefix":"r"}]})";
    EXPECT_EQ(written(), file(listener("1883", "null", "\"\"", kEmptyAcl, "[]"), "10000",
                              "[" + first + "," + second + "]"));
}

// Goes through the complete compile step, since what matters is how it reacts when the writer
// cannot read a rule file: one box, an empty message and no further files.
TEST_F(MqttBrokerJson, BrokenRuleFilesGiveTheErrorBoxAndNoFile)
{
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
    };
    // The password case places an anonymous entry first so that the faulty one is a named user.
    // The topic cases omit UserName and Password from the first entry; the fault they test lies in
    // the topic.
    const Case cases[] = {
        {"users file without its root", "MQTTBroker.xml", "<Other><MQTT_Users/></Other>"},
        {"users file not well-formed", "MQTTBroker.xml", "<MQTT_Users_Topics><MQTT_Users>"},
        {"an enabled user without password", "MQTTBroker.xml",
         users_file(user("TRUE", "", "", "") +
                    "<MQTT_User Enable=\"TRUE\" UserName=\"u\"><MQTT_Topics/></MQTT_User>")},
        {"a topic without Enable", "MQTTBroker.xml",
         users_file("<MQTT_User><MQTT_Topics><MQTT_Topic Topic=\"t\" AccessType=\"Read\"/></MQTT_Topics></MQTT_User>")},
        {"an enabled topic without access type", "MQTTBroker.xml",
         users_file("<MQTT_User><MQTT_Topics><MQTT_Topic Enable=\"TRUE\" Topic=\"t\"/></MQTT_Topics></MQTT_User>")},
        {"a user without topic list", "MQTTBroker.xml", users_file("<MQTT_User/>")},
        {"a bridge without Unsecure", "MQTT_Bridges.xml",
         bridges_file(bridge(B{}, btopic("TRUE", "l", "r", "IN", "QoS0"), false))},
        {"a bridge topic without remote topic", "MQTT_Bridges.xml",
         bridges_file(bridge(B{}, "<MQTT_Topic Enable=\"TRUE\" LocalTopic=\"l\" Direction=\"IN\" QoS=\"QoS0\" "
                                  "Mnemonic=\"\"/>"))},
        {"bridges file without its list", "MQTT_Bridges.xml", "<MQTT_Bridges_Topics/>"},
    };
    for (const auto& c : cases) {
        Project project;
        project.write(c.name, c.bytes);
        project.write("bin/mqttBroker.json", "older");
        auto ctx = project.context(300);
        dftest::RecordingReporter reporter;
        ctx.reporter = &reporter;
        project.pargen({{"Select_Protocol_Name", "MQTT Broker"}});
        const ComposeResult result = Compose_Device_Files(ctx);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, "") << c.what << ": the box says it";
        EXPECT_EQ(reporter.boxes, std::vector<std::string>{"Error in MQTT Broker JSon"}) << c.what;
        // The files finished before the broker step stay listed; nothing is rolled back.
        EXPECT_EQ(result.written, (std::vector<std::string>{"network.json", "SandBox.json"})) << c.what;
        // The output is not touched until the input has been read completely, so the previous file
        // survives a failure.
        EXPECT_EQ(project.bin("mqttBroker.json"), "older") << c.what;
        EXPECT_FALSE(project.has_bin("bank1.bin")) << c.what;
    }
}

// Readable files with unacceptable values take the other failure route: no box, but a message that
// names mqttBroker.json together with the field or the value.
TEST_F(MqttBrokerJson, RefusedValuesEndTheStepWithAMessage)
{
    struct Case {
        const char* what;
        dftest::Elements pargen;
        std::string bridges;
        const char* says;
    };
    // An empty keep-alive is refused rather than defaulted. The bridge case with a folder in its
    // certificate name has to set TLS to TRUE, because the name is not looked at otherwise. The
    // lambdas are called on the spot and return a B with just the tested fields changed.
    const Case cases[] = {
        {"a port that is not a number", {{"MQTT_Broker2_Port", "18 83"}}, "", "port"},
        {"an expiry that is not a number", {{"MQTT_Broker2_Client_Persistence", "ten"}}, "",
         "persistent_client_expiration_hours"},
        {"a certificate name with a folder", {{"MQTT_Broker2_CA_Certificate", "../ca.pem"}}, "", "../ca.pem"},
        {"a bridge keep-alive that is not a number", {},
         bridges_file(bridge([] {
             B b;
             b.keep_alive = "";
             return b;
         }(),
                             btopic("TRUE", "l", "r", "IN", "QoS0"))),
         "keepalive_interval"},
        {"a bridge certificate with a folder", {},
         bridges_file(bridge([] {
             B b;
             b.tls = "TRUE";
             b.ca = "/etc/ssl/ca.pem";
             return b;
         }(),
                             btopic("TRUE", "l", "r", "IN", "QoS0"))),
         "/etc/ssl/ca.pem"},
    };
    for (const auto& c : cases) {
        Project project;
        dftest::Elements elements = c.pargen;
        elements.push_back({"Select_Protocol_Name", "MQTT Broker"});
        project.pargen(elements);
        // Empty text means that no bridges file is written at all. Writing it anyway would give a
        // file that is not well-formed, and the parameter cases would then fail for the wrong
        // reason.
        if (!c.bridges.empty())
            project.write("MQTT_Bridges.xml", c.bridges);
        auto ctx = project.context(300);
        dftest::RecordingReporter reporter;
        ctx.reporter = &reporter;
        const ComposeResult result = Compose_Device_Files(ctx);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find("mqttBroker.json"), std::string::npos) << c.what << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << c.what << ": " << result.message;
        EXPECT_TRUE(reporter.boxes.empty()) << c.what;
        EXPECT_FALSE(project.has_bin("mqttBroker.json")) << c.what;
        EXPECT_FALSE(project.has_bin("bank1.bin")) << c.what;
    }
}

// The successful counterpart of the failure tests: bank1.bin, absent there, is now written after
// the broker file.
TEST_F(MqttBrokerJson, TheProgrammableUnitWithBrokerCompilesCompletely)
{
    project_.pargen({{"Select_Protocol_Name", "MQTT Broker"}});
    project_.write("MQTTBroker.xml", users_file(user("TRUE", "", "", utopic("TRUE", "#", "Read"))));
    auto ctx = project_.context(300);
    ctx.reporter = &reporter_;
    const ComposeResult result = Compose_Device_Files(ctx);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written,
              (std::vector<std::string>{"network.json", "SandBox.json", "mqttBroker.json", "bank1.bin"}));
    EXPECT_EQ(written(), file(listener("1883", "null", "\"\"",
                                       R"({"topic_list":[{"permission":"read","topic":"#"}]})", "[]"),
                              "10000", "[]"));
}

TEST(MqttBrokerCompose, BrokerTypesCompileCompletelyWithTheBuiltWriters)
{
    struct Case {
        int type;
        std::vector<std::string> written;
    };
    // The lists are compared in order, so they also fix the sequence of the steps. Type 0 has no
    // bank1.bin; type 300 has SandBox.json but no client converter file.
    const Case cases[] = {
        {0, {"network.json", "mqttBroker.json", "mqttClientConverter.json"}},
        {7, {"network.json", "mqttBroker.json", "mqttClientConverter.json", "bank1.bin"}},
        {23, {"network.json", "mqttBroker.json", "mqttClientConverter.json", "bank1.bin"}},
        {300, {"network.json", "SandBox.json", "mqttBroker.json", "bank1.bin"}},
    };
    for (const auto& c : cases) {
        Project project;
        project.pargen({{"Select_Protocol_Name", "MQTT Broker"}});
        auto ctx = project.context(c.type);
        ctx.writers = built_writers();
        const ComposeResult result = Compose_Device_Files(ctx);
        EXPECT_TRUE(result.ok) << c.type << ": " << result.message;
        EXPECT_EQ(result.written, c.written) << c.type;
        EXPECT_TRUE(project.has_bin("mqttBroker.json")) << c.type;
    }
}
