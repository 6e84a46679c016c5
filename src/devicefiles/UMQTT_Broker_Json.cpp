// mqttBroker.json.
#include "devicefiles/UMQTT_Broker_Json.h"

#include "devicefiles/ParGenReader.h"

#include "platform/Strings.h"
#include "platform/Xml.h"

namespace tx::devicefiles {

namespace {

// Walks a rule file the way the compile step reads it: every value it looks
// at must be there; the first one missing ends the reader.
class StrictRows {
public:
    // Once set it stays set, so a reader can walk the whole file and test it a single time at the
    // end.
    bool broken = false;

    // A missing attribute gives the empty text and sets the flag. An attribute that is present but
    // empty is accepted.
    std::string attr(pugi::xml_node node, const char* name)
    {
        pugi::xml_attribute a = node.attribute(name);
        if (!a)
            broken = true;
        return a.value();
    }
    // A missing element gives a null node. Looking up children or attributes on a null node is
    // harmless in pugixml, so calls can be chained without a test in between.
    pugi::xml_node child(pugi::xml_node node, const char* name)
    {
        pugi::xml_node c = node.child(name);
        if (!c)
            broken = true;
        return c;
    }
};

// Comments and text between the elements are left out. Read_MQTT_Broker relies on this, since it
// gives the first entry a special meaning.
std::vector<pugi::xml_node> element_children(pugi::xml_node node)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
}

// Loads `file` and returns its list element under the top-level `root`.
pugi::xml_node open_list(pugi::xml_document& doc, const std::filesystem::path& file, const char* root,
                         const char* list, StrictRows& rows)
{
    if (!xml::load_file(doc, file)) {
        // The null node returned here has no children, so the caller's loop does nothing and its
        // test of the flag reports the failure.
        rows.broken = true;
        return {};
    }
    return rows.child(rows.child(doc, root), list);
}

// Users and their topics: "TRUE" in any letter case, nothing trimmed.
bool user_flag(const std::string& text)
{
    return upper_ascii(text) == "TRUE";
}

// Bridges and their topics: trimmed as well.
bool bridge_flag(const std::string& text)
{
    return upper_ascii(trim_controls(text)) == "TRUE";
}

// "Enable" is read first: a disabled topic is skipped before its other attributes are looked at,
// so their absence does not break the file. A user without an MQTT_Topics element does break it,
// while an empty one is fine.
void read_user_topics(pugi::xml_node user, StrictRows& rows, std::vector<TMQTT_Broker_Topic>& out)
{
    for (pugi::xml_node t : element_children(rows.child(user, "MQTT_Topics"))) {
        if (!user_flag(rows.attr(t, "Enable")))
            continue;
        TMQTT_Broker_Topic topic;
        topic.Topic = rows.attr(t, "Topic");
        topic.Permission = lower_ascii(rows.attr(t, "AccessType"));
        out.push_back(std::move(topic));
    }
}

} // namespace

// The comparison is exact apart from letter case. "Ethernet 0" becomes "ethernet 0" and gives
// "eth0", but a leading blank makes the name unknown.
std::string Bind_Interface_Name(std::string_view text)
{
    const std::string t = lower_ascii(text);
    if (t == "eth0" || t == "ethernet 0")
        return "eth0";
    if (t == "eth1" || t == "ethernet 1")
        return "eth1";
    return {};
}

// "QoS1" becomes "QOS1" and gives "1". "QoS0" has no case of its own: it takes the last return
// together with unknown texts.
std::string QoS_Code(std::string_view text)
{
    const std::string t = upper_ascii(text);
    if (t == "QOS1")
        return "1";
    if (t == "QOS2")
        return "2";
    return "0";
}

WriterOutcome Read_MQTT_ParGen(const ComposeContext& ctx, TMQTT_ParGen& out)
{
    // Without a ParGen file the defaults stand and count as success: port 1883, no interface, no
    // certificates and 10000 hours.
    out = TMQTT_ParGen{};
    if (!project_file_exists(ctx.pargen_file))
        return WriterOutcome::written();
    ParGenReader r;
    // A load error ends as Failed with its own text, not as ReadFailed as in the two rule file
    // readers.
    if (Status st = r.load(ctx.pargen_file); !st)
        return WriterOutcome::failed(st.message);
    // Product type 300 keeps its broker parameters under a second prefix, so the port is read from
    // MQTT_Broker2_Port there and from MQTT_Broker_Port for the other types.
    const std::string p = ctx.product_type == 300 ? "MQTT_Broker2_" : "MQTT_Broker_";
    out.Port = r.text_or(p + "Port", "1883");
    out.BindInterface = Bind_Interface_Name(r.text_or(p + "Associated_Interface", ""));
    // Each parameter name is paired with the field its text goes to, so one loop loads all three.
    const std::pair<const char*, std::string*> certificates[] = {
        {"Client_Certificate", &out.CertFile}, {"Client_Key", &out.KeyFile}, {"CA_Certificate", &out.CAFile}};
    for (const auto& [name, field] : certificates) {
        // The parameter holds a reference, and the field receives the text it stands for. A
        // failure returns at once and leaves the fields filled so far in `out`, so the caller must
        // not use it then.
        CertificateText c = Load_Certificate(ctx, r.text_or(p + name, ""));
        if (!c.status)
            return WriterOutcome::failed("mqttBroker.json: " + c.status.message);
        *field = std::move(c.text);
    }
    out.PersistentClient = r.text_or(p + "Client_Persistence", "10000");
    return WriterOutcome::written();
}

WriterOutcome Read_MQTT_Broker(const std::filesystem::path& file, TMQTT_Broker& out)
{
    out = TMQTT_Broker{};
    pugi::xml_document doc;
    StrictRows rows;
    pugi::xml_node list = open_list(doc, file, "MQTT_Users_Topics", "MQTT_Users", rows);
    // Position alone marks the anonymous access: the first element under MQTT_Users is taken for
    // it, whatever its name or attributes say.
    bool first = true;
    for (pugi::xml_node u : element_children(list)) {
        if (first) {
            // Only the anonymous access's topics; its own attributes are not looked at.
            read_user_topics(u, rows, out.AnonymousUser.Topic_List);
            first = false;
            continue;
        }
        // As with topics, a disabled user is skipped before name, password and topics are
        // required.
        if (!user_flag(rows.attr(u, "Enable")))
            continue;
        TMQTT_Broker_User user;
        user.Username = rows.attr(u, "UserName");
        user.Password = rows.attr(u, "Password");
        read_user_topics(u, rows, user.Topic_List);
        // A user without an enabled topic is dropped, so the device file does not list that user
        // at all.
        if (!user.Topic_List.empty())
            out.User_List.push_back(std::move(user));
    }
    // Tested after the walk. The entries gathered from a broken file are thrown away, so the
    // caller gets either the complete lists or empty ones.
    if (rows.broken) {
        out = TMQTT_Broker{};
        return WriterOutcome::read_failed();
    }
    return WriterOutcome::written();
}

WriterOutcome Read_MQTT_Bridges(const ComposeContext& ctx, const std::filesystem::path& file, TMQTT_Bridges& out)
{
    out = TMQTT_Bridges{};
    pugi::xml_document doc;
    StrictRows rows;
    pugi::xml_node list = open_list(doc, file, "MQTT_Bridges_Topics", "MQTT_Bridges", rows);
    // A bridge has no "Enable" of its own. All its attributes must be present, and whether it is
    // kept depends on its topics alone.
    for (pugi::xml_node e : element_children(list)) {
        TMQTT_Bridges_Bridge b;
        b.Address = rows.attr(e, "Address");
        b.Port = rows.attr(e, "Port");
        b.Version = lower_ascii(rows.attr(e, "Version"));
        b.CleanSession = bridge_flag(rows.attr(e, "CleanSession"));
        b.KeepAliveInterval = rows.attr(e, "KeepAlive");
        b.Retain = bridge_flag(rows.attr(e, "Retain"));
        b.Unsecure = bridge_flag(rows.attr(e, "Unsecure"));
        b.RemoteIDClient = rows.attr(e, "RemoteIDClient");
        b.Username = rows.attr(e, "User");
        b.Password = rows.attr(e, "Password");
        b.EnableTLS = bridge_flag(rows.attr(e, "EnTLS"));
        const std::pair<const char*, std::string*> certificates[] = {
            {"CACert", &b.CAFile}, {"ClientCert", &b.CertFile}, {"PrivateKey", &b.KeyFile}};
        for (const auto& [name, field] : certificates) {
            // Read even without TLS, because a missing attribute breaks the file in either case.
            const std::string ref = rows.attr(e, name);
            // Without TLS the file carries none of them: they are not opened.
            if (!b.EnableTLS || rows.broken)
                continue;
            // Reached only while the file is still whole. Once something is missing no further
            // certificate is opened, and the walk goes on to end as ReadFailed.
            CertificateText c = Load_Certificate(ctx, ref);
            // The number counts the bridges kept so far plus this one. If the first bridge of the
            // file was dropped for lack of topics, the second is reported as bridge 1, which is
            // also how MQTT_Broker_Json numbers them.
            if (!c.status)
                return WriterOutcome::failed("mqttBroker.json: bridge " + std::to_string(out.Bridge_List.size() + 1) +
                                             ": " + c.status.message);
            *field = std::move(c.text);
        }
        for (pugi::xml_node t : element_children(rows.child(e, "MQTT_Topics"))) {
            if (!bridge_flag(rows.attr(t, "Enable")))
                continue;
            TMQTT_Bridges_Topic topic;
            topic.LocalTopic = rows.attr(t, "LocalTopic");
            topic.RemoteTopic = rows.attr(t, "RemoteTopic");
            topic.Direction = lower_ascii(rows.attr(t, "Direction"));
            topic.QoS = QoS_Code(rows.attr(t, "QoS"));
            topic.Description = rows.attr(t, "Mnemonic");
            b.Topic_List.push_back(std::move(topic));
        }
        // A bridge without an enabled topic is dropped, though its certificates were loaded before
        // this is known. A bad certificate reference therefore fails the step even for such a
        // bridge.
        if (!b.Topic_List.empty())
            out.Bridge_List.push_back(std::move(b));
    }
    if (rows.broken) {
        out = TMQTT_Bridges{};
        return WriterOutcome::read_failed();
    }
    return WriterOutcome::written();
}

namespace {

// Serves both as the name of the saved file and as the prefix of the number errors.
constexpr std::string_view File_Name = "mqttBroker.json";

// One topic "a/b" with "read" gives {"topic_list":[{"permission":"read","topic":"a/b"}]}. Without
// topics the list is present but empty.
json::Value acl(const std::vector<TMQTT_Broker_Topic>& topics)
{
    json::Value list = json::Value::array();
    for (const TMQTT_Broker_Topic& t : topics) {
        json::Value o = json::Value::object();
        o.add("permission", json::Value::string(t.Permission));
        o.add("topic", json::Value::string(t.Topic));
        list.push(std::move(o));
    }
    json::Value a = json::Value::object();
    a.add("topic_list", std::move(list));
    return a;
}

} // namespace

// The tree grows in local values and `out` is assigned in the last step, so a number that fails to
// parse leaves the caller's value as it was.
Status MQTT_Broker_Json(const TMQTT_ParGen& listener, const TMQTT_Broker& broker, const TMQTT_Bridges& bridges,
                        json::Value& out)
{
    using json::Value;
    // One value serves all the number fields. It is moved into the tree after each use and must be
    // filled again by a successful parse before the next one.
    Value number;
    Value l = Value::object();
    if (Status st = Json_Number_From_Text(listener.Port, File_Name, "port", number); !st)
        return st;
    l.add("port", std::move(number));
    // No interface is written as null, not as an empty string.
    l.add("bind_interface",
          listener.BindInterface.empty() ? Value::null() : Value::string(listener.BindInterface));
    l.add("cert_file", Value::string(listener.CertFile));
    l.add("key_file", Value::string(listener.KeyFile));
    l.add("client_ca_file", Value::string(listener.CAFile));
    l.add("anonymous_user_acl", acl(broker.AnonymousUser.Topic_List));
    Value users = Value::array();
    for (const TMQTT_Broker_User& u : broker.User_List) {
        Value o = Value::object();
        o.add("username", Value::string(u.Username));
        o.add("password", Value::string(u.Password));
        o.add("acl", acl(u.Topic_List));
        users.push(std::move(o));
    }
    l.add("user_list", std::move(users));

    Value root = Value::object();
    // The device file holds an array of listeners, and this writer puts exactly one into it.
    root.add("listeners", Value::array()).push(std::move(l));
    if (Status st = Json_Number_From_Text(listener.PersistentClient, File_Name, "persistent_client_expiration_hours",
                                          number);
        !st)
        return st;
    root.add("persistent_client_expiration_hours", std::move(number));

    Value list = Value::array();
    // Counted from 1 for the messages: a bad port in the second bridge is reported under "bridge 2
    // port".
    int n = 0;
    for (const TMQTT_Bridges_Bridge& b : bridges.Bridge_List) {
        const std::string which = "bridge " + std::to_string(++n) + " ";
        Value o = Value::object();
        o.add("address", Value::string(b.Address));
        if (Status st = Json_Number_From_Text(b.Port, File_Name, which + "port", number); !st)
            return st;
        o.add("port", std::move(number));
        o.add("bridge_protocol_version", Value::string(b.Version));
        o.add("cleansession", Value::boolean(b.CleanSession));
        if (Status st = Json_Number_From_Text(b.KeepAliveInterval, File_Name, which + "keepalive_interval", number);
            !st)
            return st;
        o.add("keepalive_interval", std::move(number));
        o.add("remote_clientid", Value::string(b.RemoteIDClient));
        o.add("remote_username", Value::string(b.Username));
        o.add("remote_password", Value::string(b.Password));
        o.add("bridge_outgoing_retain", Value::boolean(b.Retain));
        o.add("bridge_insecure", Value::boolean(b.Unsecure));
        // The three certificate members are written in any case. Without TLS they are empty
        // strings, even if the structure was filled with texts by another caller.
        o.add("bridge_cafile", Value::string(b.EnableTLS ? b.CAFile : ""));
        o.add("bridge_certfile", Value::string(b.EnableTLS ? b.CertFile : ""));
        o.add("bridge_keyfile", Value::string(b.EnableTLS ? b.KeyFile : ""));
        Value topics = Value::array();
        for (const TMQTT_Bridges_Topic& t : b.Topic_List) {
            Value to = Value::object();
            to.add("description", Value::string(t.Description));
            // The topic itself stays empty: the local and remote names go into the two prefixes
            // below.
            to.add("topic", Value::string(""));
            to.add("direction", Value::string(t.Direction));
            to.add("qos", Value::string(t.QoS));
            to.add("local_prefix", Value::string(t.LocalTopic));
            to.add("remote_prefix", Value::string(t.RemoteTopic));
            topics.push(std::move(to));
        }
        o.add("topic_list", std::move(topics));
        list.push(std::move(o));
    }
    root.add("bridges", std::move(list));
    out = std::move(root);
    return Status::success();
}

// Reads the three project files, builds the tree and saves it. Nothing is saved unless every
// reader and every number succeeded, so a failure before the save leaves an earlier
// mqttBroker.json in place.
WriterOutcome Create_MQTT_Broker_Json(const ComposeContext& ctx)
{
    // All three readers run before any result is looked at.
    TMQTT_Broker broker;
    TMQTT_Bridges bridges;
    TMQTT_ParGen listener;
    // A rule file that does not exist counts as read and leaves its structure empty. A project
    // without users and bridges thus still gets a file with a listener.
    const WriterOutcome users = project_file_exists(ctx.mqtt_broker_file)
                                    ? Read_MQTT_Broker(ctx.mqtt_broker_file, broker)
                                    : WriterOutcome::written();
    const WriterOutcome links = project_file_exists(ctx.mqtt_bridges_file)
                                    ? Read_MQTT_Bridges(ctx, ctx.mqtt_bridges_file, bridges)
                                    : WriterOutcome::written();
    const WriterOutcome pargen = Read_MQTT_ParGen(ctx, listener);
    // A rule file that could not be read takes precedence over a failure with a message. It goes
    // out as ReadFailed, which the compile step turns into the error box.
    for (const WriterOutcome* o : {&users, &links, &pargen})
        if (o->kind == WriterOutcome::Kind::ReadFailed)
            return *o;
    // What is left here is Failed, and the first in the order users, bridges, listener is
    // returned.
    for (const WriterOutcome* o : {&users, &links, &pargen})
        if (o->kind != WriterOutcome::Kind::Written)
            return *o;
    json::Value root;
    if (Status st = MQTT_Broker_Json(listener, broker, bridges, root); !st)
        return WriterOutcome::failed(st.message);
    if (Status st = Save_Device_Json(ctx, File_Name, root); !st)
        return WriterOutcome::failed(st.message);
    return WriterOutcome::written();
}

} // namespace tx::devicefiles
