// The compile step's dispatch by product type, and what its writers share.
#include "devicefiles/USaveBincc.h"

#include "devicefiles/Bank2.h"
#include "devicefiles/HttpFiles.h"
#include "devicefiles/MqttClientFile.h"
#include "devicefiles/ParGenReader.h"
#include "devicefiles/UMQTT_Broker_Json.h"

#include "core/UComon.h"
#include "pargen/NetworkDefaults.h"
#include "platform/AtomicSave.h"
#include "platform/Folders.h"
#include "platform/Integers.h"
#include "platform/Text.h"

namespace tx::devicefiles {

namespace fs = std::filesystem;

DeviceFileDefaults DeviceFileDefaults::current()
{
    const pargen::Network_Defaults& n = pargen::Current_Network_Defaults();
    auto dotted = [](const std::array<std::string, 4>& o) { return o[0] + "." + o[1] + "." + o[2] + "." + o[3]; };
    DeviceFileDefaults d;
    d.ntp_server = n.ntp_host;
    d.primary_dns = dotted(n.public_dns);
    d.secondary_dns = dotted(n.second_public_dns);
    return d;
}

namespace {

// Adapts a writer that returns a plain Status to the slot type. Such a writer can end only as
// Written or Failed, so plugged() needs no error box text for it.
JsonWriter own_writer(Status (*create)(const ComposeContext&))
{
    // The function pointer is captured by value, because the parameter is gone when the writer is
    // called later.
    return [create](const ComposeContext& ctx) {
        Status st = create(ctx);
        return st ? WriterOutcome::written() : WriterOutcome::failed(std::move(st.message));
    };
}

} // namespace

// The two MQTT writers tell a broken project file apart from other failures and fit their slots
// directly; the three HTTP ones go through own_writer. A slot left empty is not skipped by the
// compile step but fails it with a message.
DeviceFileWriters built_writers()
{
    DeviceFileWriters w;
    w.mqtt_broker = Create_MQTT_Broker_Json;
    w.mqtt_client = Create_MQTT_Client_Json;
    w.http_server = own_writer(Create_HTTP_Server_Json);
    w.webserver = own_writer(Create_Webserver_Json);
    w.http_client = own_writer(Create_HTTP_Client_Json);
    w.modbus_rules = Build_Modbus_Bank2;
    w.bacnet_objects = Build_BACnet_Bank2;
    return w;
}

// Derives each path from the project folder by fixed file names, without checking that the files
// exist. Defaults and reporter are not set here, in contrast to from_globals.
ComposeContext ComposeContext::for_project(int product_type, const fs::path& project_dir)
{
    ComposeContext c;
    c.product_type = product_type;
    c.project_dir = project_dir;
    c.pargen_file = project_dir / "ParGen.xml";
    c.mqtt_broker_file = project_dir / "MQTTBroker.xml";
    c.mqtt_set_topic_file = project_dir / "MQTT_Set_Topic.xml";
    c.mqtt_bridges_file = project_dir / "MQTT_Bridges.xml";
    c.http_rest_server_file = project_dir / "HTTP_REST_Server.xml";
    c.http_rest_client_file = project_dir / "HTTP_REST_Client.xml";
    c.modbus_tcpm_file = project_dir / "ModbusTCPM_SetAccess.xml";
    c.bacnet_slave_file = project_dir / "BACnet_Slave.xml";
    return c;
}

// Takes the paths the running program holds in its globals. The reporter may be null, in which
// case no error box is shown; otherwise it must live as long as the context is used.
ComposeContext ComposeContext::from_globals(ComposeReporter* reporter)
{
    ComposeContext c;
    c.product_type = ::Product_Type;
    c.project_dir = ::Project_Dir;
    c.pargen_file = ::ParGen_File;
    c.mqtt_broker_file = ::MQTTBroker_File;
    c.mqtt_set_topic_file = ::MQTT_Set_Topic_File;
    c.mqtt_bridges_file = ::MQTT_Bridges_File;
    c.http_rest_server_file = ::HTTP_REST_Server_File;
    c.http_rest_client_file = ::HTTP_REST_Client_File;
    c.modbus_tcpm_file = ::ModbusTCPM_SetAccess_File;
    c.bacnet_slave_file = ::BACnet_Slave_File;
    c.defaults = DeviceFileDefaults::current();
    c.reporter = reporter;
    return c;
}

// ---- shared by the writers ------------------------------------------------------

Status Save_Device_Json(const ComposeContext& ctx, std::string_view name, const json::Value& root)
{
    std::string text = json::to_compact(root);
    text += "\r\n";
    // Readable by the owner only, since these files can hold passwords and private keys:
    // mqttBroker.json carries both.
    return atomic_save(ctx.bin_dir() / name, text, FileAccess::OwnerOnly);
}

Status Json_Number_From_Text(std::string_view text, std::string_view file, std::string_view field,
                             json::Value& out)
{
    // Leading zeros ("08883") are dropped: JSON does not allow them.
    const std::optional<std::string> token = json::integer_token_of(trim(text));
    // The token was taken from the trimmed text, but the message quotes the text as it was given,
    // blanks included.
    if (!token)
        return Status::failure(std::string(file) + ": the value \"" + std::string(text) + "\" of \"" +
                               std::string(field) + "\" is not a whole number");
    // The digits go into the tree as a token and are not converted to an integer type here. No
    // range is checked either, so a port of 70000 passes.
    out = json::Value::raw_number(*token);
    return Status::success();
}

namespace {

// Lines as a text file reader splits them (CR LF, LF or CR end a line; a last
// line without an end still counts), each followed by backslash-"n".
std::string lines_with_escaped_ends(std::string_view text)
{
    // "A", CR LF, "B" comes out as A, backslash-n, B, backslash-n: the last line gets an end
    // although the input had none. Empty input gives empty output.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            out.append(text.substr(i));
            out += "\\n";
            break;
        }
        out.append(text.substr(i, end - i));
        out += "\\n";
        // Continues after the line end. When that was a CR directly followed by LF, the LF is
        // stepped over as well; otherwise CR LF would count as two ends and add an empty line.
        i = end + 1;
        if (text[end] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    return out;
}

// The text as given: CRs dropped, LFs as backslash-"n".
std::string passed_through(std::string_view ref)
{
    // In contrast to lines_with_escaped_ends no end is added after the last line, and a CR
    // standing alone disappears without ending a line.
    std::string out;
    for (char c : ref) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

} // namespace

// Turns a certificate reference into the text for the device file. An empty reference gives empty
// text; text with line breaks is passed through if `kind` allows it; a plain name is looked up in
// the Certificates folder and replaced by the file's content. The status tells failure from an
// empty result, so callers must test it before using the text.
CertificateText Load_Certificate(const ComposeContext& ctx, std::string_view ref, CertificateRef kind)
{
    if (ref.empty())
        return {Status::success(), {}};
    const bool has_line_break = ref.find_first_of("\r\n") != std::string_view::npos;
    if (kind == CertificateRef::NameOrText && has_line_break)
        return {Status::success(), passed_through(ref)};
    // Must stand before the path is joined: with std::filesystem an absolute right-hand side
    // replaces the folder on its left, so the file would be looked for outside the Certificates
    // folder.
    if (!folders::is_bare_file_name(ref)) {
        // Key text in a name field is not repeated in the message.
        if (has_line_break)
            return {Status::failure("A certificate or key field holds text where a file name of the project's "
                                    "Certificates folder belongs"),
                    {}};
        return {Status::failure("The certificate or key name \"" + std::string(ref) +
                                "\" is not a plain file name of the project's Certificates folder"),
                {}};
    }
    const fs::path path = ctx.certificates_dir() / fs::path(std::string(ref));
    std::error_code ec;
    // A plain name with no file behind it is no error: the name itself becomes the text. The
    // overload with an error code does not throw, and a failed lookup is treated like a missing
    // file.
    if (!fs::is_regular_file(path, ec))
        return {Status::success(), passed_through(ref)};
    auto bytes = read_file(path);
    if (!bytes)
        return {Status::failure("Cannot read " + path.string()), {}};
    return {Status::success(), lines_with_escaped_ends(text::decode(*bytes, text::Fallback::Ansi))};
}

// ---- the compose routines -------------------------------------------------------

namespace {

// One run of the step: what was written, and how it ended.
class Run {
public:
    // Only a reference is kept, so the context must outlive the run.
    explicit Run(const ComposeContext& ctx) : ctx_(ctx) {}

    const ComposeContext& ctx() const { return ctx_; }
    // Success needs both a true result and no recorded message. The result is moved out, so this
    // is the last call on a run.
    ComposeResult finish(bool ok)
    {
        result_.ok = ok && result_.message.empty();
        return std::move(result_);
    }

    // A writer of this build. False ends the routine.
    bool own(std::string_view name, Status st)
    {
        if (!st) {
            fail(st.message);
            return false;
        }
        result_.written.emplace_back(name);
        return true;
    }

    // A writer that plugs in. `box` is the error box shown when it could not
    // read its project files (empty for writers without one).
    bool plugged(std::string_view name, const JsonWriter& writer, std::string_view box = {})
    {
        if (!writer)
            return missing(name);
        return outcome(name, writer(ctx_), box);
    }

    // Turns a writer's ending into the go-on flag of the routines. Written records the name, the
    // other endings return false and stop the sequence.
    bool outcome(std::string_view name, const WriterOutcome& o, std::string_view box = {})
    {
        switch (o.kind) {
        case WriterOutcome::Kind::Written:
            result_.written.emplace_back(name);
            return true;
        case WriterOutcome::Kind::ReadFailed:
            // With a box text the box stands in for the message: the result is then not ok
            // although its message is empty. Without a box text the failure is recorded as a
            // message.
            if (!box.empty()) {
                if (ctx_.reporter)
                    ctx_.reporter->error_box(box);
            } else {
                fail(std::string(name) + ": a project file could not be read");
            }
            return false;
        case WriterOutcome::Kind::Failed:
            fail(o.message.empty() ? std::string(name) + " could not be written" : o.message);
            return false;
        }
        return false;
    }

    // A step that writes no file itself.
    bool check(const Status& st)
    {
        if (!st)
            fail(st.message);
        return st.ok;
    }

    bool missing(std::string_view name)
    {
        fail(std::string(name) + " cannot be made by this version of the program");
        return false;
    }

    void fail(std::string message)
    {
        // The first message is kept, so a later failure cannot hide the one that came first.
        if (result_.message.empty())
            result_.message = std::move(message);
    }

private:
    const ComposeContext& ctx_;
    ComposeResult result_;
};

// The && chain fixes the order and stops at the first failure. Files written before that point
// stay on disk and in the list of written names.
bool Create_MQTT_Jsons(Run& run)
{
    const auto& w = run.ctx().writers;
    return run.own("network.json", Create_Network_Json(run.ctx())) &&
           run.plugged("mqttBroker.json", w.mqtt_broker, kMQTT_Broker_Error) &&
           run.plugged("mqttClientConverter.json", w.mqtt_client, kMQTT_Client_Error);
}

bool Create_HTTP_Server_Jsons(Run& run)
{
    const auto& w = run.ctx().writers;
    return run.own("network.json", Create_Network_Json(run.ctx())) &&
           run.plugged("httpServerConverter.json", w.http_server) &&
           run.plugged("webserver.json", w.webserver);
}

bool Create_HTTP_Client_Jsons(Run& run)
{
    const auto& w = run.ctx().writers;
    return run.own("network.json", Create_Network_Json(run.ctx())) &&
           run.plugged("httpClientConverter.json", w.http_client);
}

bool Create_Programmable_Unit_Jsons(Run& run, const std::string& protocol)
{
    if (!run.own("network.json", Create_Network_Json(run.ctx())) ||
        !run.own("SandBox.json", Create_SandBox_Json(run.ctx())))
        return false;
    // Compared exactly, letter case included. Any other protocol, the empty text too, ends here
    // with the two files above.
    if (protocol == "MQTT Broker")
        return run.plugged("mqttBroker.json", run.ctx().writers.mqtt_broker, kMQTT_Broker_Error);
    return true;
}

bool write_bank1(Run& run, TBank1& bank)
{
    std::vector<std::uint8_t> buffer;
    // Reserves room only; the buffer is still empty when Bank1_To_Buffer gets it. The returned
    // count is passed on with the buffer as the length to write.
    buffer.reserve(kBank1_Buffer_Size);
    const std::size_t count = Bank1_To_Buffer(bank, 0, buffer);
    return run.own("bank1.bin", Write_Bin_File(run.ctx(), count, buffer, "bin/bank1.bin"));
}

// Types 7, 23, 222 and 300: the bank1 image alone.
bool bank1_only(Run& run)
{
    TBank1 bank;
    Init_Bank1(bank);
    // The image is written only if the parameters were read; a failed read has already left its
    // message in the run.
    return run.check(Read_Bank1_Par(run.ctx(), bank)) && write_bank1(run, bank);
}

// Types 9 and 103: bank1 with the load address of the rule table, then the
// table itself in bank2.
bool bank1_and_bank2(Run& run, const Bank2Builder& table, std::size_t address_offset)
{
    // Tested before anything is read, so a build without this table leaves no bank1.bin that
    // points to a missing bank2.
    if (!table)
        return run.missing("bank2.bin");
    TBank1 bank;
    Init_Bank1(bank);
    if (!run.check(Read_Bank1_Par(run.ctx(), bank)))
        return false;
    // The same address is used for both tables, but its place in bank1 depends on the product
    // type: offset 248 for type 9 and 196 for type 103. It must be set before bank1 is written.
    bank.put_u32(address_offset, 0x80000);
    std::vector<std::uint8_t> bank2;
    // The builder gets bank1 as well as the buffer of the table, so it runs before either image is
    // written. If it fails, neither file is touched.
    const WriterOutcome read = table(run.ctx(), bank, bank2);
    // No box text is given here, so a project file that cannot be read ends as a message naming
    // bank2.bin.
    if (read.kind != WriterOutcome::Kind::Written)
        return run.outcome("bank2.bin", read);
    if (!write_bank1(run, bank))
        return false;
    return run.own("bank2.bin", Write_Bin_File(run.ctx(), bank2.size(), bank2, "bin/bank2.bin"));
}

bool Compose_Type_0(Run& run)
{
    return Create_MQTT_Jsons(run);
}

bool Compose_Type_7(Run& run)
{
    return Create_MQTT_Jsons(run) && bank1_only(run);
}

bool Compose_Type_9(Run& run)
{
    return Create_MQTT_Jsons(run) && bank1_and_bank2(run, run.ctx().writers.bacnet_objects, 248);
}

bool Compose_Type_23(Run& run)
{
    return Create_MQTT_Jsons(run) && bank1_only(run);
}

bool Compose_Type_103(Run& run)
{
    return Create_HTTP_Server_Jsons(run) && bank1_and_bank2(run, run.ctx().writers.modbus_rules, 196);
}

bool Compose_Type_222(Run& run)
{
    return Create_HTTP_Client_Jsons(run) && bank1_only(run);
}

// The protocol of the programmable unit, read as the parameter editor stored
// it; a missing file or element gives the empty text.
bool protocol_of(Run& run, std::string& protocol)
{
    protocol.clear();
    // A missing file is no failure here: the protocol stays empty, and no mqttBroker.json is made
    // for the unit.
    if (!project_file_exists(run.ctx().pargen_file))
        return true;
    ParGenReader r;
    if (!run.check(r.load(run.ctx().pargen_file)))
        return false;
    protocol = r.text_or("Select_Protocol_Name", "");
    return true;
}

bool Compose_Type_300(Run& run)
{
    std::string protocol;
    // The protocol is filled by the first call and used by the second, so the order matters. The
    // bank1 image comes last and is left out if a JSON file fails.
    return protocol_of(run, protocol) && Create_Programmable_Unit_Jsons(run, protocol) && bank1_only(run);
}

} // namespace

// Entry point of the compile step: the product type picks one routine, which reports each file and
// the first failure to the run. All files belong to one run, so the result lists what was written
// even when a later file failed.
ComposeResult Compose_Device_Files(const ComposeContext& ctx)
{
    Run run(ctx);
    bool ok = false;
    switch (ctx.product_type) {
    case 0: ok = Compose_Type_0(run); break;
    case 7: ok = Compose_Type_7(run); break;
    case 9: ok = Compose_Type_9(run); break;
    case 23: ok = Compose_Type_23(run); break;
    case 103: ok = Compose_Type_103(run); break;
    case 222: ok = Compose_Type_222(run); break;
    case 300: ok = Compose_Type_300(run); break;
    default:
        // Said, so that Update Device does not end without a word.
        run.fail("Product type " + std::to_string(ctx.product_type) + " has no device files to build");
        break;
    }
    return run.finish(ok);
}

} // namespace tx::devicefiles
