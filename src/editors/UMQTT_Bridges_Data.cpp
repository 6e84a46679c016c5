/*
 * Moves bridges and their topics between an XML file, a list of TBridge objects and two grids, and
 * checks the list before it is saved. The objects are the middle stage: loading fills them, the
 * Show functions draw them, the Save functions for the grids read the cells back, and Check_Data
 * and build work on the objects alone. Bridges_Session keeps the list and both grids together and
 * fixes the order of these steps. Edits still in the grids reach the check or the file only after
 * being taken back, which Check does and Save does not.
 */
#include "editors/UMQTT_Bridges_Data.h"

#include "core/UComon.h"
#include "platform/Folders.h"
#include "platform/Integers.h"
#include "platform/Strings.h"

#include <algorithm>

using tx::ui::CellAlign;
using tx::ui::CellKind;
using tx::ui::GridColumn;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace mqtt_bridges {

// These words are both the choices in the grid and the values written to the file, so changing one
// also changes what is saved.
const std::vector<std::string> Versioni_SL = {"MQTTV31", "MQTTV311", "MQTTV50"};

namespace {

constexpr const char* Root = "MQTT_Bridges_Topics";

constexpr std::uint32_t Orange = 0xFFD8B0;
constexpr std::uint32_t Blue = 0xE0FAFE;
constexpr std::uint32_t Green = 0xA8FFA8;
constexpr std::uint32_t Yellow = 0xFFFFA8;
constexpr std::uint32_t White = 0xFFFFFF;

// A refused certificate or key name: not a bare file name.
constexpr int Text_Not_Bare_Name = 904;

const char* flag_text(bool on)
{
    return on ? "TRUE" : "FALSE";
}

// Unlike empty(), this also catches text made up only of blanks or control characters.
bool blank(const std::string& s)
{
    return tx::trim_controls(s).empty();
}

// Grid check cells use Y and N while the file uses TRUE and FALSE. The two must not be mixed: the
// grid readers compare with "Y", and Bridge_Flag accepts only TRUE.
std::string yn(bool on)
{
    return on ? "Y" : "N";
}

} // namespace

// " true " gives true; "Y", "1" and an empty or absent value give false.
bool Bridge_Flag(const std::string& text)
{
    return tx::upper_ascii(tx::trim_controls(text)) == "TRUE";
}

// ------------------------------------------------------------------ the file

Load_Report Load_Configuration(const std::filesystem::path& path, Bridge_List& bridges)
{
    bridges.clear();
    // This entry keeps the list from being empty when the file is absent or has no bridge
    // elements.
    bridges.emplace_back();
    rule_file::Reader r(path);
    if (!r.exists())
        return {};
    pugi::xml_node list = r.open(Root, "MQTT_Bridges");
    int index = 0;
    for (pugi::xml_node e : rule_file::elements(list)) {
        // The first element reuses the entry made above, so a file with two bridges gives a list
        // of two and not three.
        if (index > 0)
            bridges.emplace_back();
        TBridge& b = bridges.back();
        // Counting up here makes the place name start at "bridge 1", and it also turns on the test
        // above from the second element onwards.
        const std::string where = "bridge " + std::to_string(++index);
        b.Address = r.attr(e, "Address", where);
        b.Port = r.attr(e, "Port", where);
        b.Version = r.attr(e, "Version", where);
        b.CleanSession = Bridge_Flag(r.attr(e, "CleanSession", where));
        b.KeepAlive = r.attr(e, "KeepAlive", where);
        b.Retain = Bridge_Flag(r.attr(e, "Retain", where));
        b.RemoteIDClient = r.attr(e, "RemoteIDClient", where);
        b.User = r.attr(e, "User", where);
        b.Password = r.attr(e, "Password", where);
        b.EnTLS = Bridge_Flag(r.attr(e, "EnTLS", where));
        b.Unsecure = Bridge_Flag(r.attr(e, "Unsecure", where));
        b.CACert = r.attr(e, "CACert", where);
        b.ClientCert = r.attr(e, "ClientCert", where);
        b.PrivateKey = r.attr(e, "PrivateKey", where);
        b.Mnemonic = r.attr(e, "Mnemonic", where);
        pugi::xml_node topics = r.child(e, "MQTT_Topics", where);
        int t = 0;
        for (pugi::xml_node n : rule_file::elements(topics)) {
            // Topic 512 is the last one loaded. From 513 on, each element is reported through
            // drop_row and the loop goes on, so the report covers all the surplus topics and not
            // just the first.
            if (++t > Topic_Rows) {
                r.drop_row(where);
                continue;
            }
            const std::string at = where + ", topic " + std::to_string(t);
            TBridgeTopic topic;
            topic.Enable = Bridge_Flag(r.attr(n, "Enable", at));
            topic.LocalTopic = r.attr(n, "LocalTopic", at);
            topic.RemoteTopic = r.attr(n, "RemoteTopic", at);
            topic.Direction = r.attr(n, "Direction", at);
            topic.QoS = r.attr(n, "QoS", at);
            topic.Mnemonic = r.attr(n, "Mnemonic", at);
            b.Topics_List.push_back(std::move(topic));
        }
    }
    return r.report();
}

namespace {

// File_Text and Save_Configuration both build their document here, so the text and the saved file
// hold the same content.
void build(const Bridge_List& bridges, int product_type, pugi::xml_document& doc)
{
    rule_file::start_document(doc, Root, product_type);
    pugi::xml_node list = doc.child(Root).append_child("MQTT_Bridges");
    for (const TBridge& b : bridges) {
        // This is the same empty() test that Check_Data uses to skip a bridge, so what goes
        // unchecked also goes unwritten. An address of blanks only is not skipped here; Check_Data
        // refuses it with 1859.
        if (b.Address.empty())
            continue;
        pugi::xml_node e = list.append_child("MQTT_Bridge");
        e.append_attribute("Address") = b.Address.c_str();
        e.append_attribute("Port") = b.Port.c_str();
        e.append_attribute("Version") = b.Version.c_str();
        e.append_attribute("CleanSession") = flag_text(b.CleanSession);
        e.append_attribute("KeepAlive") = b.KeepAlive.c_str();
        e.append_attribute("Retain") = flag_text(b.Retain);
        e.append_attribute("Unsecure") = flag_text(b.Unsecure);
        e.append_attribute("RemoteIDClient") = b.RemoteIDClient.c_str();
        e.append_attribute("User") = b.User.c_str();
        e.append_attribute("Password") = b.Password.c_str();
        e.append_attribute("EnTLS") = flag_text(b.EnTLS);
        e.append_attribute("CACert") = b.CACert.c_str();
        e.append_attribute("ClientCert") = b.ClientCert.c_str();
        e.append_attribute("PrivateKey") = b.PrivateKey.c_str();
        e.append_attribute("Mnemonic") = b.Mnemonic.c_str();
        // Added even for a bridge without topics, because Load_Configuration asks each bridge
        // element for this child.
        pugi::xml_node topics = e.append_child("MQTT_Topics");
        for (const TBridgeTopic& t : b.Topics_List) {
            pugi::xml_node n = topics.append_child("MQTT_Topic");
            n.append_attribute("Enable") = flag_text(t.Enable);
            n.append_attribute("LocalTopic") = t.LocalTopic.c_str();
            n.append_attribute("RemoteTopic") = t.RemoteTopic.c_str();
            n.append_attribute("Direction") = t.Direction.c_str();
            n.append_attribute("QoS") = t.QoS.c_str();
            n.append_attribute("Mnemonic") = t.Mnemonic.c_str();
        }
    }
}

} // namespace

std::string File_Text(const Bridge_List& bridges, int product_type)
{
    pugi::xml_document doc;
    build(bridges, product_type, doc);
    return rule_file::to_text(doc);
}

tx::Status Save_Configuration(const std::filesystem::path& path, const Bridge_List& bridges, int product_type)
{
    pugi::xml_document doc;
    build(bridges, product_type, doc);
    return rule_file::save(doc, path);
}

// ------------------------------------------------------------------ the checks

namespace {

// The allowed certificate combinations: all three, none, or the CA alone.
bool certificates_fit(const TBridge& b)
{
    const bool ca = !blank(b.CACert);
    const bool cert = !blank(b.ClientCert);
    const bool key = !blank(b.PrivateKey);
    // With a CA, the client certificate and the key must be both present or both absent; without
    // one, neither may be given. So CA plus certificate but no key fails, and so does certificate
    // plus key without a CA.
    return ca ? cert == key : !cert && !key;
}

} // namespace

// Stops at the first failure, taking each bridge's own fields before its topics, and a bridge's
// topics before the next bridge. Bridges with an empty address are passed over but still count in
// the numbering, so the number in a message matches the grid row.
std::optional<Refusal> Check_Data(const Bridge_List& bridges)
{
    for (std::size_t i = 0; i < bridges.size(); ++i) {
        const TBridge& b = bridges[i];
        if (b.Address.empty())
            continue;
        const std::string number = std::to_string(i + 1);
        // Messages count from 1 while the Refusal carries indexes from 0: for i = 1 and topic = 2
        // the text gets "2" and "3", and the result holds 1 and 2. A topic of -1 marks a fault in
        // the bridge itself and leaves the second argument out.
        auto fail = [&](int text, int topic = -1) {
            std::string message = topic < 0 ? tx::fill_args(Lang(text), {number})
                                            : tx::fill_args(Lang(text), {number, std::to_string(topic + 1)});
            return Refusal{text, std::move(message), static_cast<int>(i), topic};
        };
        const int port = tx::to_int_def(b.Port);
        const int keep_alive = tx::to_int_def(b.KeepAlive);
        // Empty addresses were skipped above, so this refuses those holding only blanks or control
        // characters.
        if (blank(b.Address))
            return fail(1859);
        // Both ends are allowed: 0 and 65535 pass, 65536 is refused.
        if (port < 0 || port > 65535)
            return fail(1860);
        if (blank(b.Version))
            return fail(1861);
        if (keep_alive < 0 || keep_alive > 1000000000)
            return fail(1862);
        if (blank(b.RemoteIDClient))
            return fail(1863);
        // A user without a password is accepted; only a password without a user is refused.
        if (blank(b.User) && !blank(b.Password))
            return fail(1864);
        if (b.EnTLS && !certificates_fit(b))
            return fail(1865);
        // Certificate names count only under TLS, so names left in a bridge with TLS off do not
        // block saving. This refusal is built without fail because its message takes the offending
        // name and not the bridge number.
        if (b.EnTLS)
            for (const std::string* name : {&b.CACert, &b.ClientCert, &b.PrivateKey})
                if (!blank(*name) && !tx::folders::is_bare_file_name(*name))
                    return Refusal{Text_Not_Bare_Name, tx::fill_args(Lang(Text_Not_Bare_Name), {*name}),
                                   static_cast<int>(i), -1};
        for (std::size_t t = 0; t < b.Topics_List.size(); ++t) {
            const TBridgeTopic& topic = b.Topics_List[t];
            // A disabled topic may stay incomplete; it is still written to the file.
            if (!topic.Enable)
                continue;
            const int ti = static_cast<int>(t);
            if (blank(topic.LocalTopic))
                return fail(1868, ti);
            if (blank(topic.RemoteTopic))
                return fail(1869, ti);
            // Direction and QoS are tested only for being filled in, not for being one of the
            // words in the grid's lists.
            if (blank(topic.Direction))
                return fail(1870, ti);
            if (blank(topic.QoS))
                return fail(1871, ti);
        }
    }
    return std::nullopt;
}

// ------------------------------------------------------------------ the grids

namespace {

GridColumn column(int header, CellKind kind, int width, std::uint32_t colour)
{
    GridColumn c;
    c.header_text = header;
    c.kind = kind;
    c.width = width;
    c.colour = colour;
    if (kind == CellKind::Check)
        c.align = CellAlign::Center;
    return c;
}

} // namespace

bool Certificate_Column(int col)
{
    // These must stay the three columns that Bridges_Description marks with double_click_picks.
    return col == BCol_CACert || col == BCol_ClientCert || col == BCol_PrivateKey;
}

GridDescription Bridges_Description()
{
    GridDescription d;
    // Only a starting size; ShowBridgesTable sets the row count to the number of bridges.
    d.rows = 1;
    d.key_column = BCol_Address;
    d.columns.push_back(tx::ui::row_number_column(1814, 40));
    d.columns.push_back(column(1815, CellKind::Text, 200, Blue));
    d.columns.push_back(column(1816, CellKind::Text, 60, Blue));
    GridColumn version = column(1817, CellKind::List, 80, Blue);
    version.items = Versioni_SL;
    d.columns.push_back(version);
    d.columns.push_back(column(1818, CellKind::Check, 90, Blue));
    d.columns.push_back(column(1819, CellKind::Text, 64, Blue));
    d.columns.push_back(column(1820, CellKind::Check, 45, Blue));
    d.columns.push_back(column(1822, CellKind::Text, 110, Blue));
    d.columns.push_back(column(1823, CellKind::Text, 64, Green));
    d.columns.push_back(column(1824, CellKind::MaskedText, 64, Green));
    d.columns.push_back(column(1825, CellKind::Check, 40, Yellow));
    // Its header text is out of numeric sequence because the columns follow Bridges_Col, where
    // this one is 11. The push order has to match that enum, as cells are read and written by its
    // numbers.
    d.columns.push_back(column(1821, CellKind::Check, 64, Yellow));
    for (int header : {1826, 1827, 1828}) {
        GridColumn file = column(header, CellKind::Text, 110, Yellow);
        file.double_click_picks = true;
        d.columns.push_back(file);
    }
    d.columns.push_back(column(1829, CellKind::Text, 100, White));
    return d;
}

GridDescription Topics_Description()
{
    GridDescription d;
    d.rows = Topic_Rows;
    d.key_column = TCol_LocalTopic;
    d.enable_column = TCol_Enable;
    d.columns.push_back(tx::ui::row_number_column(1845, 40));
    d.columns.push_back(column(1846, CellKind::Check, 45, Orange));
    d.columns.push_back(column(1847, CellKind::Text, 200, Blue));
    d.columns.push_back(column(1848, CellKind::Text, 200, Green));
    GridColumn direction = column(1849, CellKind::List, 100, Yellow);
    // The chosen word is stored in the topic and written to the file as it stands, so these
    // strings are part of the file format; the same holds for the QoS words below.
    direction.items = {"IN", "OUT", "BOTH"};
    d.columns.push_back(direction);
    GridColumn qos = column(1850, CellKind::List, 100, Yellow);
    qos.items = {"QoS0", "QoS1", "QoS2"};
    d.columns.push_back(qos);
    d.columns.push_back(column(1851, CellKind::Text, 430, White));
    return d;
}

void ShowBridgesTable(const Bridge_List& bridges, GridTable& grid)
{
    GridTable::Batch batch(grid);
    // The grid is sized first so that each bridge has a row to be written into: the bridge at
    // index 0 goes to row 1.
    grid.set_data_rows(static_cast<int>(bridges.size()));
    for (std::size_t i = 0; i < bridges.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const TBridge& b = bridges[i];
        grid.set_cell(r, BCol_N, std::to_string(r));
        // The row number was set separately, so this list starts at column 1 and its 15 values
        // must follow Bridges_Col from BCol_Address to BCol_Mnemonic.
        grid.set_row_texts(r, {b.Address, b.Port, b.Version, yn(b.CleanSession), b.KeepAlive, yn(b.Retain),
                               b.RemoteIDClient, b.User, b.Password, yn(b.EnTLS), yn(b.Unsecure), b.CACert,
                               b.ClientCert, b.PrivateKey, b.Mnemonic});
    }
}

void Save_Bridges(const GridTable& grid, Bridge_List& bridges)
{
    // The smaller count keeps the loop inside both the grid and the list; bridges beyond it stay
    // unchanged. Topics_List is not touched here, since topics come back through SaveBridgeTopics.
    const int rows = std::min(grid.data_rows(), static_cast<int>(bridges.size()));
    for (int r = 1; r <= rows; ++r) {
        TBridge& b = bridges[static_cast<std::size_t>(r - 1)];
        b.Address = grid.cell(r, BCol_Address);
        b.Port = grid.cell(r, BCol_Port);
        b.Version = grid.cell(r, BCol_Version);
        b.CleanSession = grid.cell(r, BCol_CleanSession) == "Y";
        b.KeepAlive = grid.cell(r, BCol_KeepAlive);
        b.Retain = grid.cell(r, BCol_Retain) == "Y";
        b.RemoteIDClient = grid.cell(r, BCol_RemoteIDClient);
        b.User = grid.cell(r, BCol_User);
        b.Password = grid.cell(r, BCol_Password);
        b.EnTLS = grid.cell(r, BCol_TLS) == "Y";
        b.Unsecure = grid.cell(r, BCol_Insecure) == "Y";
        b.CACert = grid.cell(r, BCol_CACert);
        b.ClientCert = grid.cell(r, BCol_ClientCert);
        b.PrivateKey = grid.cell(r, BCol_PrivateKey);
        b.Mnemonic = grid.cell(r, BCol_Mnemonic);
    }
}

void DeleteBridgeTopicsTable(GridTable& grid, int start_row)
{
    GridTable::Batch batch(grid);
    // Starting no lower than 1 keeps the header row out of reach. Enable is set to Y, so a topic
    // typed into a cleared row starts out enabled.
    for (int r = std::max(start_row, 1); r < grid.row_count(); ++r) {
        grid.set_cell(r, TCol_N, std::to_string(r));
        grid.set_row_texts(r, {"Y", "", "", "", "", ""});
    }
}

void ShowBridgeTopicsTable(const TBridge& bridge, GridTable& grid)
{
    GridTable::Batch batch(grid);
    const int shown = std::min(static_cast<int>(bridge.Topics_List.size()), grid.data_rows());
    for (int r = 1; r <= shown; ++r) {
        const TBridgeTopic& t = bridge.Topics_List[static_cast<std::size_t>(r - 1)];
        grid.set_cell(r, TCol_N, std::to_string(r));
        grid.set_row_texts(r, {yn(t.Enable), t.LocalTopic, t.RemoteTopic, t.Direction, t.QoS, t.Mnemonic});
    }
    // Clears the rest of the grid: with 3 topics, rows 4 to 512 are emptied. Otherwise rows of the
    // bridge shown before would remain and be taken back into this one.
    DeleteBridgeTopicsTable(grid, shown + 1);
}

// Rebuilds the whole list from the grid and closes the gaps: if only rows 1 and 4 have a local
// topic, they become indexes 0 and 1. Anything typed in a row without a local topic is dropped.
void SaveBridgeTopics(const GridTable& grid, TBridge& bridge)
{
    bridge.DeleteTopicList();
    for (int r = 1; r < grid.row_count(); ++r) {
        if (grid.cell(r, TCol_LocalTopic).empty())
            continue;
        TBridgeTopic t;
        t.Enable = grid.cell(r, TCol_Enable) == "Y";
        t.LocalTopic = grid.cell(r, TCol_LocalTopic);
        t.RemoteTopic = grid.cell(r, TCol_RemoteTopic);
        t.Direction = grid.cell(r, TCol_Direction);
        t.QoS = grid.cell(r, TCol_QoS);
        t.Mnemonic = grid.cell(r, TCol_Mnemonic);
        bridge.Topics_List.push_back(std::move(t));
    }
}

std::optional<int> Topic_Of_Row(const GridTable& grid, int row)
{
    return rule_file::index_of_row(grid, row, TCol_LocalTopic);
}

} // namespace mqtt_bridges

// ------------------------------------------------------------------ the editor

namespace mqtt_bridges {

Bridges_Session::Bridges_Session() : Master_Detail(Bridges_Description(), Topics_Description())
{
    // Gives the session its one empty bridge even before a file has been shown.
    items_.emplace_back();
    Loaded();
}

Load_Report Bridges_Session::Show(const std::filesystem::path& path)
{
    Load_Report report = Load_Configuration(path, items_);
    Loaded();
    ShowBridgesTable(items_, master_);
    // Needs the rows already drawn, because the TLS state is read from the grid cells and not from
    // the bridges.
    for (int r = 1; r <= master_.data_rows(); ++r)
        Update_Certificate_Cells(r);
    // Row 1 exists because loading leaves at least one bridge. The selection is set before
    // Show_Selected, which draws the topics of the selected row.
    master_.set_current(1, BCol_Address);
    Show_Selected();
    return report;
}

// Only locks or unlocks the cells. Names already in them stay when TLS is cleared and are there
// again when it is ticked.
void Bridges_Session::Update_Certificate_Cells(int row)
{
    const bool tls = master_.cell(row, BCol_TLS) == "Y";
    for (int col : {BCol_CACert, BCol_ClientCert, BCol_PrivateKey})
        master_.set_cell_read_only(row, col, !tls);
}

bool Bridges_Session::Certificate_Pick_Allowed(int row, int col) const
{
    // The row range is tested first, so the TLS cell is read only for a row that holds a bridge.
    return row >= 1 && row <= master_.data_rows() && Certificate_Column(col) && master_.cell(row, BCol_TLS) == "Y";
}

std::optional<Refusal> Bridges_Session::Check()
{
    // Brings in edits still in the grids; without this the check would run on older values than
    // the user sees.
    Take_Back();
    auto r = Check_Data(items_);
    if (r)
        Select(r->bridge, r->topic);
    return r;
}

tx::Status Bridges_Session::Save(const std::filesystem::path& path, int product_type) const
{
    // Writes the objects as they are, without taking the grids back or checking. The caller runs
    // Check first, as the form's OK does.
    return Save_Configuration(path, items_, product_type);
}

} // namespace mqtt_bridges
