/*
 * Turns the publish and subscribe rows of the MQTT topic file into the JSON file for the gateway's
 * client converter. Create_MQTT_Client_Json drives it: Read_MQTT_Client fills two lists,
 * MQTT_Client_Json builds the tree from them, and the tree is then saved. Numeric attributes stay
 * text in the lists and become JSON numbers only while the tree is built, where a bad one can be
 * reported with its table and row. A project without the topic file gets empty rule lists, but a
 * file that is present and malformed ends the step unwritten.
 */
#include "devicefiles/MqttClientFile.h"

#include "platform/Strings.h"
#include "platform/Xml.h"

namespace tx::devicefiles {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Rule_File = "MQTT_Set_Topic.xml";

// An attribute that must be there; false ends the reader.
bool required(pugi::xml_node row, const char* name, std::string& out)
{
    const pugi::xml_attribute a = row.attribute(name);
    if (!a)
        return false;
    out = a.value();
    return true;
}

// The fallback replaces only an absent attribute. One that is present but empty comes back as an
// empty string, which for a numeric field is then judged by Numbers::add.
std::string text_or(pugi::xml_node row, const char* name, const char* fallback)
{
    const pugi::xml_attribute a = row.attribute(name);
    return a ? a.value() : fallback;
}

// pugixml gives an empty string for an absent attribute, so a missing flag reads as off. Both "y"
// and "Y" switch it on.
bool flag(pugi::xml_node row, const char* name)
{
    return upper_ascii(row.attribute(name).value()) == "Y";
}

// Stops at the first row that lacks a required attribute, with the earlier rows already in out.
// Read_MQTT_Client then discards the whole client, so no partial list gets any further.
bool read_publish(pugi::xml_node list, std::vector<TMQTT_Publish>& out)
{
    int n = 0;
    for (pugi::xml_node row = list.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        TMQTT_Publish p;
        // Only elements are counted, so comments and stray text between rows do not shift the
        // numbers used in messages.
        p.row = ++n;
        std::string retained;
        if (!required(row, "Topic", p.Topic) || !required(row, "Retained", retained) ||
            !required(row, "QoS", p.QoS))
            return false;
        p.Retained = upper_ascii(retained) == "Y";
        // A missing type name goes through the same lookup as an unknown one and ends as code "0".
        p.DataType = Data_Type_Code(text_or(row, "DataType", ""));
        p.Size = text_or(row, "Dimension", "4");
        p.Position = text_or(row, "Position", "0");
        p.Template = text_or(row, "Template", "$VALUE$");
        p.OnChange = flag(row, "OnChange");
        p.OnCommand = flag(row, "OnCMD");
        // Folds the switch and the period into one text. OnTimer="Y" with Time="500" gives "500",
        // and with the switch off the result is "0" whatever Time says, so a bad Time is harmless
        // while timed sending is off.
        p.OnTimer = flag(row, "OnTimer") ? text_or(row, "Time", "0") : "0";
        out.push_back(std::move(p));
    }
    return true;
}

bool read_subscribe(pugi::xml_node list, std::vector<TMQTT_Subscribe>& out)
{
    int n = 0;
    for (pugi::xml_node row = list.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        TMQTT_Subscribe s;
        s.row = ++n;
        if (!required(row, "Topic", s.Topic) || !required(row, "QoS", s.QoS))
            return false;
        s.DataType = Data_Type_Code(text_or(row, "DataType", ""));
        s.Size = text_or(row, "Dimension", "4");
        s.Position = text_or(row, "Position", "0");
        // Only subscribe rows have this attribute. Like the other optional ones it has a fallback,
        // so its absence does not reject the file.
        s.TemplateType = text_or(row, "TemplateType", "raw");
        s.Template = text_or(row, "Template", "$VALUE$");
        out.push_back(std::move(s));
    }
    return true;
}

// A number of a rule, checked and added to the rule object.
struct Numbers {
    // A reference to the rule object owned by the tree, so a Numbers must not outlive that object.
    // MQTT_Client_Json makes a new one for each row.
    json::Value& object;
    const char* table;
    int row;
    Status status = Status::success();

    void add(const char* key, const std::string& text, const char* field)
    {
        // The first failure sticks: later calls do nothing, so its message is not overwritten.
        // That lets value() make four calls in a row and leave one check of status to the caller.
        if (!status)
            return;
        json::Value v;
        status = Json_Number_From_Text(text, Rule_File,
                                       std::string(field) + " of " + table + " row " + std::to_string(row), v);
        if (status)
            object.add(key, std::move(v));
    }

    // The QoS and the value's type, size and position, alike in both kinds of rule.
    template <class Rule>
    void value(const Rule& r)
    {
        add("qos", r.QoS, "QoS");
        add("data_type", r.DataType, "DataType");
        add("size", r.Size, "Dimension");
        add("position", r.Position, "Position");
    }
};

// The settings take nothing from the project. The empty texts and the tls members are written out
// so that the object has the same shape in each file.
json::Value client_settings()
{
    json::Value s = json::Value::object();
    s.add("broker_address", json::Value::string(""));
    s.add("client_id", json::Value::string(""));
    s.add("username", json::Value::string(""));
    s.add("password", json::Value::string(""));
    s.add("keepalive_seconds", json::Value::integer(30));
    s.add("clean_session", json::Value::boolean(false));
    json::Value& will = s.add("will", json::Value::object());
    will.add("topic_name", json::Value::string("test"));
    will.add("payload", json::Value::string("test payload"));
    will.add("retained", json::Value::boolean(false));
    will.add("qos", json::Value::integer(0));
    json::Value& tls = s.add("tls", json::Value::object());
    for (const char* key : {"server_certificate", "client_certificate", "client_key", "client_key_password"})
        tls.add(key, json::Value::string(""));
    return s;
}

} // namespace

// Returns the code as text because it is converted by Numbers::add along with the other numeric
// fields. For example "float" is raised to "FLOAT" and gives "2", while a name not in the table
// gives "0".
std::string Data_Type_Code(std::string_view name)
{
    const std::string up = upper_ascii(name);
    static const std::pair<const char*, const char*> codes[] = {
        {"SINT", "1"}, {"FLOAT", "2"}, {"STRING", "3"}, {"BINARY", "4"}, {"HEX", "5"}, {"BASE64", "6"}};
    for (const auto& [n, code] : codes)
        if (up == n)
            return code;
    return "0";
}

std::optional<TMQTT_Client> Read_MQTT_Client(const fs::path& path)
{
    pugi::xml_document doc;
    if (!xml::load_file(doc, path))
        return std::nullopt;
    const pugi::xml_node root = xml::root(doc);
    const pugi::xml_node pub = root.child("MQTT_Publish");
    const pugi::xml_node sub = root.child("MQTT_Subscribe");
    // Both tables must be present even if one has no rows. An empty table is fine and gives an
    // empty list.
    if (!pub || !sub)
        return std::nullopt;
    TMQTT_Client client;
    if (!read_publish(pub, client.Publish_List) || !read_subscribe(sub, client.Subscribe_List))
        return std::nullopt;
    return client;
}

// Starts out afresh and fills it in place, so after a failure it holds a partly built tree that
// must not be saved.
Status MQTT_Client_Json(const TMQTT_Client& client, json::Value& out)
{
    out = json::Value::object();
    json::Value& c = out.add("clients", json::Value::array()).push(json::Value::object());
    c.add("client_settings", client_settings());
    json::Value& pubs = c.add("publish_rules", json::Value::array());
    for (const TMQTT_Publish& p : client.Publish_List) {
        json::Value& o = pubs.push(json::Value::object());
        Numbers n{o, "MQTT_Publish", p.row};
        o.add("topic", json::Value::string(p.Topic));
        o.add("retained", json::Value::boolean(p.Retained));
        n.value(p);
        if (!n.status)
            return n.status;
        o.add("template_string", json::Value::string(p.Template));
        o.add("send_on_change", json::Value::boolean(p.OnChange));
        o.add("send_on_command", json::Value::boolean(p.OnCommand));
        n.add("send_on_timer", p.OnTimer, "Time");
        // A second check is needed because the period is converted after the first one. Without it
        // a bad Time would leave send_on_timer out of the rule and go unreported.
        if (!n.status)
            return n.status;
    }
    json::Value& subs = c.add("subscribe_rules", json::Value::array());
    for (const TMQTT_Subscribe& s : client.Subscribe_List) {
        json::Value& o = subs.push(json::Value::object());
        Numbers n{o, "MQTT_Subscribe", s.row};
        o.add("topic", json::Value::string(s.Topic));
        n.value(s);
        if (!n.status)
            return n.status;
        o.add("template_string", json::Value::string(s.Template));
        o.add("template_type", json::Value::string(s.TemplateType));
    }
    return Status::success();
}

WriterOutcome Create_MQTT_Client_Json(const ComposeContext& ctx)
{
    std::error_code ec;
    // Starts as an empty client, not as an empty optional. That keeps a missing topic file, which
    // is written with no rules, apart from a failed read, which resets it to nullopt.
    std::optional<TMQTT_Client> client = TMQTT_Client{};
    // With the error code overload a failed lookup gives false instead of throwing, so it is
    // handled like a missing file.
    if (!ctx.mqtt_set_topic_file.empty() && fs::exists(ctx.mqtt_set_topic_file, ec))
        client = Read_MQTT_Client(ctx.mqtt_set_topic_file);
    if (!client)
        return WriterOutcome::read_failed();
    json::Value root;
    if (Status st = MQTT_Client_Json(*client, root); !st)
        return WriterOutcome::failed(st.message);
    if (Status st = Save_Device_Json(ctx, "mqttClientConverter.json", root); !st)
        return WriterOutcome::failed(st.message);
    return WriterOutcome::written();
}

} // namespace tx::devicefiles
