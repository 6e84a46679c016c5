// How the compile step fails: it never reports True for files it did not
// write, stops at the first failure and keeps what was written before.
#include "ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tx::devicefiles;
using dftest::Project;

// Turns literals into the vector form of result.written. Vectors compare element by element, so
// each list built here pins the order of the files as well as their names.
std::vector<std::string> names(std::initializer_list<const char*> list)
{
    return {list.begin(), list.end()};
}

struct MissingWriterCase {
    const char* name;
    int product_type;
    std::vector<std::string> written;
    const char* missing;  // the file named in the message
};

class ComposeWithoutLaterWriters : public ::testing::TestWithParam<MissingWriterCase> {};

TEST_P(ComposeWithoutLaterWriters, FailsWithAMessageInsteadOfReportingSuccess)
{
    const auto& c = GetParam();
    Project project;
    if (c.product_type == 300)
        project.pargen({{"Select_Protocol_Name", "MQTT Broker"}});
    auto ctx = project.context(c.product_type);
    // The full set goes in first and the two slots are emptied after it; in the other order the
    // assignment would fill them again.
    ctx.writers = built_writers();
    // Every file of the build has its writer now; an empty slot still stops
    // the step with a message.
    ctx.writers.modbus_rules = nullptr;
    // Emptying both slots lets one body serve both product types: type 103 needs modbus_rules for
    // its second image, for instance.
    ctx.writers.bacnet_objects = nullptr;
    auto result = Compose_Device_Files(ctx);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(c.missing), std::string::npos) << result.message;
    EXPECT_EQ(result.written, c.written);
    // The message names bank2.bin, yet bank1.bin must be absent too: the content of the second
    // image has to be ready before the first image is written.
    EXPECT_FALSE(project.has_bin("bank1.bin"));
    EXPECT_FALSE(project.has_bin(c.missing));
}

INSTANTIATE_TEST_SUITE_P(
    Types, ComposeWithoutLaterWriters,
    ::testing::Values(MissingWriterCase{"BACnet", 9,
                                        names({"network.json", "mqttBroker.json", "mqttClientConverter.json"}),
                                        "bank2.bin"},
                      MissingWriterCase{"HttpServer", 103,
                                        names({"network.json", "httpServerConverter.json", "webserver.json"}),
                                        "bank2.bin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeFailures, ProductTypeWithoutComposeRoutineWritesNothingAndSaysSo)
{
    for (int type : {1, 5, 8, 27, 100, 131, 200, 231, 301, -1}) {
        Project project;
        auto result = Compose_Device_Files(project.context(type));
        EXPECT_FALSE(result.ok) << type;
        EXPECT_EQ(result.message, "Product type " + std::to_string(type) + " has no device files to build") << type;
        EXPECT_TRUE(result.written.empty()) << type;
        EXPECT_TRUE(std::filesystem::is_empty(project.path() / "bin")) << type;
    }
}

TEST(ComposeFailures, MissingBinFolderEndsTheStepAtTheFirstFile)
{
    Project project;
    // network.json is the first file of a type 300 build, so with its folder gone nothing can have
    // been written when the step stops.
    std::filesystem::remove_all(project.path() / "bin");
    auto result = Compose_Device_Files(project.context(300));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("network.json"), std::string::npos) << result.message;
    EXPECT_TRUE(result.written.empty());
    EXPECT_FALSE(std::filesystem::exists(project.path() / "bin"));
}

TEST(ComposeFailures, BrokenParGenEndsTheStepWithTheParserMessage)
{
    Project project;
    // Select_Protocol_Name is closed by the tag of its parent, which is not well-formed XML.
    project.write("ParGen.xml", "<Par_Gen><Select_Protocol_Name>None</Par_Gen>");
    // The old content is a marker: if ParGen.xml were read after the first write, network.json
    // would have been replaced by the time the error came.
    project.write("bin/network.json", "old");
    auto result = Compose_Device_Files(project.context(300));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("ParGen.xml"), std::string::npos) << result.message;
    EXPECT_TRUE(result.written.empty());
    EXPECT_EQ(project.bin("network.json"), "old");
    EXPECT_FALSE(project.has_bin("SandBox.json"));
}

TEST(ComposeFailures, FailedBank1WriteFailsTheStep)
{
    Project project;
    project.pargen({{"Select_Protocol_Name", "PROFINET Slave"}});
    // A folder where the image belongs: the file cannot be put in its place.
    std::filesystem::create_directories(project.path() / "bin" / "bank1.bin");
    auto result = Compose_Device_Files(project.context(300));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("bank1.bin"), std::string::npos) << result.message;
    EXPECT_EQ(result.written, names({"network.json", "SandBox.json"}));
    EXPECT_TRUE(std::filesystem::is_directory(project.path() / "bin" / "bank1.bin"));
    // No temporary file is left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(project.path() / "bin"))
        ++entries;
    // network.json, SandBox.json and the folder named bank1.bin make three; a leftover temporary
    // file would make four.
    EXPECT_EQ(entries, 3u);
}

// Makes a stub writer with a fixed outcome. The lambda keeps the bare pointer, so name must
// outlive it, as the string literals passed here do.
JsonWriter answering(const char* name, WriterOutcome outcome)
{
    return [name, outcome](const ComposeContext& ctx) {
        // A failing stub touches no file, which is what lets the tests check that an older copy
        // stays.
        if (outcome.kind == WriterOutcome::Kind::Written) {
            // EXPECT and not ASSERT: a fatal assertion returns without a value, and this lambda
            // must return an outcome.
            EXPECT_TRUE(Save_Device_Json(ctx, name, tx::json::Value::object()));
        }
        return outcome;
    };
}

struct MqttFailureCase {
    const char* name;
    int product_type;
    bool broker_fails;  // else the client fails
    const char* box;
    std::vector<std::string> written;
};

class ComposeMqttFailure : public ::testing::TestWithParam<MqttFailureCase> {};

TEST_P(ComposeMqttFailure, ShowsOneBoxReturnsFalseAndMakesNoImage)
{
    const auto& c = GetParam();
    Project project;
    project.pargen({{"Select_Protocol_Name", "MQTT Broker"}});
    project.write("bin/mqttBroker.json", "older broker");
    project.write("bin/mqttClientConverter.json", "older client");
    dftest::RecordingReporter reporter;
    auto ctx = project.context(c.product_type);
    ctx.reporter = &reporter;
    // One stub fails and the other succeeds in each row, so the box can be traced to a single
    // writer.
    ctx.writers.mqtt_broker =
        answering("mqttBroker.json", c.broker_fails ? WriterOutcome::read_failed() : WriterOutcome::written());
    ctx.writers.mqtt_client =
        answering("mqttClientConverter.json", c.broker_fails ? WriterOutcome::written() : WriterOutcome::read_failed());

    auto result = Compose_Device_Files(ctx);
    EXPECT_FALSE(result.ok);
    // A read_failed outcome is told to the user through the reporter, so the result carries no
    // text that a caller might show a second time.
    EXPECT_TRUE(result.message.empty()) << result.message;
    EXPECT_EQ(reporter.boxes, names({c.box}));
    EXPECT_EQ(result.written, c.written);
    EXPECT_FALSE(project.has_bin("bank1.bin"));
    // The file that failed keeps its older copy.
    if (c.broker_fails) {
        EXPECT_EQ(project.bin("mqttBroker.json"), "older broker");
    }
    // Holds for both kinds of row: either the client stub failed, or the broker failed and the
    // client was not reached.
    EXPECT_EQ(project.bin("mqttClientConverter.json"), "older client");
}

// The written lists show where the broker comes: right after network.json for type 7, but after
// SandBox.json too for type 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeMqttFailure,
    ::testing::Values(
        MqttFailureCase{"BrokerOfType7", 7, true, "Error in MQTT Broker JSon", names({"network.json"})},
        MqttFailureCase{"ClientOfType0", 0, false, "Error in MQTT Client JSon",
                        names({"network.json", "mqttBroker.json"})},
        MqttFailureCase{"ClientOfType23", 23, false, "Error in MQTT Client JSon",
                        names({"network.json", "mqttBroker.json"})},
        MqttFailureCase{"BrokerOfUnit", 300, true, "Error in MQTT Broker JSon",
                        names({"network.json", "SandBox.json"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeFailures, WriterErrorMessageReachesTheCaller)
{
    Project project;
    auto ctx = project.context(222);
    // Unlike read_failed, failed carries its own text, which must arrive unchanged as
    // result.message.
    ctx.writers.http_client = answering("httpClientConverter.json",
                                        WriterOutcome::failed("httpClientConverter.json: bad time-out"));
    auto result = Compose_Device_Files(ctx);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "httpClientConverter.json: bad time-out");
    EXPECT_EQ(result.written, names({"network.json"}));
    EXPECT_FALSE(project.has_bin("bank1.bin"));
}

TEST(ComposeFailures, Bank2TableFailureWritesNeitherImage)
{
    Project project;
    auto ctx = project.context(103);
    ctx.writers.http_server = answering("httpServerConverter.json", WriterOutcome::written());
    ctx.writers.webserver = answering("webserver.json", WriterOutcome::written());
    // Both JSON stubs succeed, so the table for bank 2 is the first thing to fail; an image
    // written before this call would be caught below.
    ctx.writers.modbus_rules = [](const ComposeContext&, TBank1&, std::vector<std::uint8_t>&) {
        return WriterOutcome::failed("ModbusTCPM_SetAccess.xml: row 1 has no Port");
    };
    auto result = Compose_Device_Files(ctx);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "ModbusTCPM_SetAccess.xml: row 1 has no Port");
    EXPECT_FALSE(project.has_bin("bank1.bin"));
    EXPECT_FALSE(project.has_bin("bank2.bin"));
}

} // namespace

#include "devicefiles/UiComposeReporter.h"
#include "ui/MessageBox.h"

namespace {

TEST(ComposeFailures, BrokerBoxIsAnErrorMessageBox)
{
    tx::ui::testing::clear();
    // Keeps the message box from waiting for a click, which would hang an unattended run.
    tx::ui::testing::set_never_block(true);
    dftest::Project project;
    tx::devicefiles::UiComposeReporter reporter;
    auto ctx = project.context(0);
    ctx.reporter = &reporter;
    ctx.writers.mqtt_broker = [](const tx::devicefiles::ComposeContext&) {
        return tx::devicefiles::WriterOutcome::read_failed();
    };
    EXPECT_FALSE(tx::devicefiles::Compose_Device_Files(ctx).ok);
    // This is a reference into the shared log, so it has to be read before the clear below.
    const auto& shown = tx::ui::testing::shown_messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, tx::ui::MsgKind::Error);
    EXPECT_EQ(shown[0].text, QString("Error in MQTT Broker JSon"));
    // The log and the never-block switch outlive the test, so they are put back for the tests that
    // follow.
    tx::ui::testing::clear();
    tx::ui::testing::set_never_block(false);
}

} // namespace
