/*
 * Describes the publish and subscribe tables, fills them from XML, checks their rows and writes
 * them back. The product type steers all of this through Has_Swap, Has_Channel and Has_Subscribe,
 * so the Rules constructor, Check and Save must be given the same one. Load fills a Rules and
 * reports whether the file was read completely; Check stops at the first bad cell; File_Text and
 * Save share build and so produce the same document. The column enums index the descriptions, the
 * cells and the lists of saved columns alike. Read_Broker_Topics stands apart and touches no
 * Rules.
 */
#include "editors/UMQTT_Set_Topic_Table.h"

#include "core/UComon.h"
#include "editors/URuleFile.h"
#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Xml.h"
#include "ui/GridXml.h"

#include <algorithm>
#include <filesystem>

using tx::ui::CellAlign;
using tx::ui::CellKind;
using tx::ui::GridColumn;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace mqtt_set_topic {

namespace {

constexpr const char* Root = "MQTT_Set_Topic";
// Load finds the lists and the option by the same names that build writes. A list element under
// another name gives an empty table and a finding; an option under another name just reads as
// false.
constexpr const char* Publish = "MQTT_Publish";
constexpr const char* Subscribe = "MQTT_Subscribe";
constexpr const char* Options = "MQTT_Options";
constexpr const char* Allow_CR_LF = "Option_Allow_CR_LF";

constexpr std::uint32_t Orange = 0xFFD8B0;
constexpr std::uint32_t Blue = 0xE0FAFE;
constexpr std::uint32_t Violet = 0xD5D5FF;
constexpr std::uint32_t Green = 0xA8FFA8;
constexpr std::uint32_t Pink = 0xFCD6F4;
constexpr std::uint32_t Yellow = 0xFFFFA8;
constexpr std::uint32_t White = 0xFFFFFF;

const std::vector<std::string> QoS_Items = {"0", "1", "2"};
const std::vector<std::string> Data_Type_Items = {"Int", "SInt", "Float", "String", "Base64"};

// A column with its texts, editor, attribute and width. Without a call to
// `fallback` a missing attribute is reported.
struct Col {
    // The setters return *this so that a column can be written as one chain; the trailing .c takes
    // the finished GridColumn out of it.
    GridColumn c;
    Col(int header, int hint, CellKind kind, const char* attribute, int width, std::uint32_t colour)
    {
        c.header_text = header;
        c.hint_text = hint;
        c.kind = kind;
        c.attribute = attribute;
        c.width = width;
        c.colour = colour;
        if (kind == CellKind::Check)
            c.align = CellAlign::Center;
    }
    Col& items(tx::ui::Item_List i)
    {
        c.items = std::move(i);
        return *this;
    }
    Col& fallback(std::string f)
    {
        c.has_fallback = true;
        c.fallback = std::move(f);
        return *this;
    }
    Col& hidden(bool h = true)
    {
        c.hidden = h;
        return *this;
    }
    // Stored only by some product types: the others neither read it (the
    // cell gets `value`) nor write it.
    Col& read_when(bool stored, std::string value)
    {
        // Swap with "N" as the value: product type 4 reads the attribute and takes "N" when it is
        // missing, while product type 5 ignores the attribute even if the file has it and puts "N"
        // in the cell.
        if (stored) {
            fallback(value);
        } else {
            c.read = false;
            c.unread_value = std::move(value);
        }
        return *this;
    }
    // Templates hold line breaks (the template editor puts them in).
    Col& breaks()
    {
        c.line_breaks = true;
        return *this;
    }
    Col& picks()
    {
        c.double_click_picks = true;
        return *this;
    }
};

// The channels 0..63, All and the tables TAB001..TAB256, made once.
const tx::ui::Item_List& channel_items()
{
    static const tx::ui::Item_List items = tx::ui::Item_List::made_when_read([] {
        std::vector<std::string> v;
        v.reserve(64 + 1 + 256);
        for (int i = 0; i <= 63; ++i)
            v.push_back(std::to_string(i));
        v.emplace_back("All");
        for (int i = 1; i <= 256; ++i) {
            std::string n = std::to_string(i);
            // Pads to three digits: 7 gives TAB007, 256 gives TAB256. The subtraction is unsigned,
            // so numbers of four digits would wrap it.
            v.push_back("TAB" + std::string(3 - n.size(), '0') + n);
        }
        return v;
    });
    return items;
}

GridColumn channel_column(int product_type)
{
    // The Channel is checked and stored only where the device uses it, so it
    // is shown there.
    const bool channel = Has_Channel(product_type);
    return Col(1590, 1591, CellKind::List, "Channel", 90, Green)
        .items(channel_items())
        .hidden(!channel)
        .read_when(channel, "")
        .c;
}

// Cell texts are compared in this form, so "int" and "Int" in a file count as the same type.
std::string upper_trimmed(std::string_view text)
{
    return tx::upper_ascii(tx::trim_controls(text));
}

// The parts are joined without separators, so any space around the row number or before the
// argument has to come from the language texts.
std::string row_message(int row, int text, const std::string& argument)
{
    return Lang(1551) + std::to_string(row) + Lang(text) + argument;
}

} // namespace

// Swap and Swap_Word stay hidden for these product types too. Their values only travel from the
// file through the table and back, and Check does not look at them.
bool Has_Swap(int product_type)
{
    return product_type == 4 || product_type == 17 || product_type == 24;
}

bool Has_Channel(int product_type)
{
    return product_type == 11;
}

// For product type 14 Load still fills the subscribe table, but Check passes over it and build
// writes its list element without rows.
bool Has_Subscribe(int product_type)
{
    return product_type != 14;
}

bool Template_Editor_Opens(int product_type, bool subscribe)
{
    // Sub_Description asks the same question before it marks its Template column with picks(), so
    // the column and the double click agree.
    return !subscribe || (product_type != 1 && product_type != 11);
}

GridDescription Pub_Description(int product_type)
{
    const bool swap = Has_Swap(product_type);
    GridDescription d;
    d.rows = Topic_Rows;
    d.key_column = Pub_Topic;
    d.list_element = Publish;
    d.row_element = "row";
    // The columns must stand in the order of Pub_Col, because cells are addressed by those enum
    // values; a new column needs its enum entry at the same place. Topic, Retained, QoS and
    // Mnemonic have no fallback, so a row lacking one of them makes the load partial.
    d.columns = tx::ui::make_columns(
        tx::ui::row_number_column(1514, 40, Orange),
        Col(1515, 1519, CellKind::EditableList, "Topic", 300, Blue).c,
        Col(1516, 1520, CellKind::Check, "Retained", 60, Violet).c,
        Col(1517, 1521, CellKind::List, "QoS", 80, Violet).items(QoS_Items).c,
        Col(1537, 1540, CellKind::List, "DataType", 80, Green).items(Data_Type_Items).fallback("").c,
        Col(1538, 1541, CellKind::Text, "Dimension", 80, Green).fallback("").c,
        Col(1539, 1542, CellKind::Text, "Position", 80, Pink).fallback("").c,
        Col(1562, 1564, CellKind::Text, "IPAddress", 100, Green).fallback("").hidden().c,
        Col(1600, 1602, CellKind::Check, "FormatHex", 40, Green).fallback("N").hidden().c,
        Col(1563, 1565, CellKind::Text, "InputTemplate", 120, Green).fallback("").hidden().c,
        Col(1535, 1536, CellKind::EditableList, "Template", 130, Yellow).items({"$VALUE$"}).fallback("").picks().breaks().c,
        Col(1581, 1582, CellKind::Check, "OnChange", 75, Orange).fallback("N").c,
        Col(1583, 1586, CellKind::Check, "OnCMD", 55, Orange).fallback("N").c,
        Col(1584, 1587, CellKind::Check, "OnTimer", 64, Orange).fallback("N").c,
        Col(1585, 1588, CellKind::Text, "Time", 70, Orange).fallback("").c,
        channel_column(product_type),
        Col(1593, 1595, CellKind::Check, "Swap", 40, White).hidden().read_when(swap, "N").c,
        Col(1594, 1596, CellKind::Check, "Swap_Word", 80, White).hidden().read_when(swap, "N").c,
        Col(1518, 1522, CellKind::Text, "Mnemonic", 170, White).c);
    d.columns[0].align = CellAlign::Center;
    return d;
}

GridDescription Sub_Description(int product_type)
{
    const bool swap = Has_Swap(product_type);
    // Kept in a variable because picks() is added only for some product types; it goes into its
    // place in the list below.
    Col templ = Col(1546, 1550, CellKind::EditableList, "Template", 130, Yellow).items({"$VALUE$"}).fallback("").breaks();
    if (Template_Editor_Opens(product_type, true))
        templ.picks();
    GridDescription d;
    d.rows = Topic_Rows;
    d.key_column = Sub_Topic;
    d.list_element = Subscribe;
    d.row_element = "row";
    // Same rule as for the publish table, here with the order of Sub_Col. Retained is hidden yet
    // has no fallback, so its absence from a row is still reported.
    d.columns = tx::ui::make_columns(
        tx::ui::row_number_column(1524, 40, Orange),
        Col(1525, 1529, CellKind::EditableList, "Topic", 300, Blue).c,
        Col(1526, 1530, CellKind::Check, "Retained", 60, Violet).hidden().c,
        Col(1527, 1531, CellKind::List, "QoS", 80, Violet).items(QoS_Items).c,
        Col(1543, 1547, CellKind::List, "DataType", 80, Green).items(Data_Type_Items).fallback("").c,
        Col(1544, 1548, CellKind::Text, "Dimension", 80, Green).fallback("").c,
        Col(1545, 1549, CellKind::Text, "Position", 80, Pink).fallback("").c,
        Col(1566, 1570, CellKind::Text, "IPAddress", 100, Green).fallback("").hidden().c,
        Col(1567, 1571, CellKind::Text, "Port", 50, Green).fallback("").hidden().c,
        Col(1568, 1572, CellKind::List, "EthType", 64, Green).items({"TCP", "UDP"}).fallback("").hidden().c,
        Col(1569, 1573, CellKind::Text, "InputTemplate", 130, Green).fallback("").hidden().c,
        Col(1601, 1603, CellKind::Check, "FormatHex", 40, Green).fallback("N").hidden().c,
        Col(1604, 1605, CellKind::List, "TemplateType", 110, Yellow).items({"raw", "json"}).fallback("raw").c,
        templ.c,
        Col(1593, 1597, CellKind::Check, "Swap", 40, White).hidden().read_when(swap, "N").c,
        Col(1594, 1598, CellKind::Check, "Swap_Word", 80, White).hidden().read_when(swap, "N").c,
        Col(1528, 1532, CellKind::Text, "Mnemonic", 220, White).c);
    d.columns[0].align = CellAlign::Center;
    return d;
}

// Which columns are read is fixed here. After a change of product type a new Rules is needed, or
// Load would go on reading by the old one.
Rules::Rules(int product_type) : pub(Pub_Description(product_type)), sub(Sub_Description(product_type)) {}

rule_tables::Load_Report Load(Rules& rules, const std::string& path)
{
    // Cleared before anything can fail, so that every early return leaves empty tables and not the
    // rules of an earlier load.
    rules.pub.clear_rows();
    rules.sub.clear_rows();
    rules.allow_cr_lf = false;
    rule_tables::Load_Report result;
    std::error_code ec;
    // No file is a normal start: the tables are empty and the report is not partial. The
    // error_code overload keeps a failing file query from throwing; it then counts as no file.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return result;
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, path); !st) {
        // The tables are empty now although the file may hold rules, so partial has to be set
        // before returning.
        result.partial = true;
        result.warning = "The file " + path + " could not be read; the tables show no rules.\n" + st.message;
        return result;
    }
    const pugi::xml_node root = tx::xml::root(doc);
    std::string findings;
    // A missing list is recorded and does not end the load, so the other table and the option are
    // still read. Findings of both tables collect in one text.
    auto table = [&](GridTable& t, const char* element, const char* what) {
        const pugi::xml_node list = root.child(element);
        if (!list) {
            findings += "No element " + std::string(element) + ": the " + what + " table is empty.\n";
            return;
        }
        const tx::ui::GridReadReport report = tx::ui::read_grid_rows(t, list);
        if (!report.clean())
            findings += std::string("In the ") + what + " rules (" + element + "):\n" + report.describe();
    };
    table(rules.pub, Publish, "publish");
    table(rules.sub, Subscribe, "subscribe");
    // Only an exact "Y" switches the option on. A missing element leaves the false set above and
    // is not a finding.
    if (const pugi::xml_node option = root.child(Options).child(Allow_CR_LF))
        rules.allow_cr_lf = std::string_view(option.text().get()) == "Y";
    if (!findings.empty()) {
        result.partial = true;
        result.warning = "The file " + path + " was read with these findings:\n" + findings;
    }
    return result;
}

Broker_Topics Read_Broker_Topics(const std::string& path)
{
    // `warning` stays empty when there is no broker file; only a file that cannot be parsed or
    // lacks the users element sets it.
    Broker_Topics out;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return out;
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, path); !st) {
        out.warning = "The broker file " + path + " could not be read; no topics are offered.\n" + st.message;
        return out;
    }
    const pugi::xml_node users = doc.child("MQTT_Users_Topics").child("MQTT_Users");
    if (!users) {
        out.warning = "The broker file " + path + " holds no MQTT_Users_Topics/MQTT_Users; no topics are offered.";
        return out;
    }
    // Used for users and topics alike. A missing Enable attribute yields an empty text in pugixml
    // and so counts as not enabled.
    auto is_true = [](pugi::xml_node n) { return tx::upper_ascii(n.attribute("Enable").value()) == "TRUE"; };
    bool first = true;
    for (pugi::xml_node user = users.first_child(); user; user = user.next_sibling()) {
        if (user.type() != pugi::node_element)
            continue;
        // The first user element is taken whatever its Enable says, but its topics must still be
        // enabled themselves. `first` is cleared before the continue, so the exception covers one
        // element and no comment or text node uses it up.
        const bool taken = first || is_true(user);
        first = false;
        if (!taken)
            continue;
        for (pugi::xml_node topic = user.child("MQTT_Topics").first_child(); topic; topic = topic.next_sibling()) {
            if (topic.type() != pugi::node_element || !is_true(topic))
                continue;
            const pugi::xml_attribute name = topic.attribute("Topic");
            if (!name)
                continue;
            // The two tests are independent: READWRITE puts the name into both lists, READ only
            // into `pub`, WRITE only into `sub`, and any other text into neither.
            const std::string access = tx::upper_ascii(topic.attribute("AccessType").value());
            if (access == "READ" || access == "READWRITE")
                out.pub.emplace_back(name.value());
            if (access == "WRITE" || access == "READWRITE")
                out.sub.emplace_back(name.value());
        }
    }
    return out;
}

namespace {

// What a row check knows of its failure: the cell's column, the language text and what to put
// after it. Check adds the table and the row.
struct Failure {
    int col;
    int text;
    std::string argument;
};

// The Data Type, Dimension and Position steps shared by both tables; `texts`
// are the table's texts for empty type, Int, Float, other, position and the
// value's end.
std::optional<Failure> check_value(const GridTable& t, int r, int c_type, int c_dim, int c_pos, int area,
                                   const int (&texts)[6])
{
    // The order of the steps decides which message appears when several cells of a row are wrong:
    // type, then dimension, then position.
    const std::string type = upper_trimmed(t.cell(r, c_type));
    const int dim = tx::to_int_def(t.cell(r, c_dim));
    if (type.empty())
        return Failure{c_type, texts[0], {}};
    // An Int may have 1, 2, 4 or 8 bytes and a Float 4 or 8. SInt, String and Base64 have no fixed
    // sizes and only need the minimum of 1 tested below.
    if (type == "INT" && dim != 1 && dim != 2 && dim != 4 && dim != 8)
        return Failure{c_dim, texts[1], {}};
    if (type == "FLOAT" && dim != 4 && dim != 8)
        return Failure{c_dim, texts[2], {}};
    if (dim < 1)
        return Failure{c_dim, texts[3], {}};
    const int pos = tx::to_int_def(t.cell(r, c_pos));
    if (pos < 0 || pos > area - 1)
        return Failure{c_pos, texts[4], std::to_string(area - 1)};
    // The whole value must lie in the data area, not only its first byte.
    if (static_cast<long long>(pos) + dim - 1 > area - 1)
        return Failure{c_pos, texts[5], {}};
    return std::nullopt;
}

std::optional<Failure> check_pub_row(const GridTable& t, int r, int product_type, int byte_in)
{
    // The order is fixed by check_value, which picks these texts by index.
    static constexpr int texts[6] = {1552, 1553, 1554, 1555, 1556, 1574};
    if (auto f = check_value(t, r, Pub_DataType, Pub_Dimension, Pub_Position, byte_in, texts))
        return f;
    if (Error_In_Topic_Template(std::string(tx::trim_controls(t.cell(r, Pub_Template)))))
        return Failure{Pub_Template, 1578, {}};
    // Time counts only while OnTimer is "Y"; otherwise whatever stands in the cell passes. The
    // valid range is 1 to 1000000000.
    if (upper_trimmed(t.cell(r, Pub_OnTimer)) == "Y") {
        const int time = tx::to_int_def(t.cell(r, Pub_Time));
        if (time < 1 || time > 1000000000)
            return Failure{Pub_Time, 1589, {}};
    }
    // Without this condition every row of the other product types would fail, as their Channel
    // cell is left empty and hidden.
    if (Has_Channel(product_type) && upper_trimmed(t.cell(r, Pub_Channel)).empty())
        return Failure{Pub_Channel, 1592, {}};
    return std::nullopt;
}

std::optional<Failure> check_sub_row(const GridTable& t, int r, int byte_out)
{
    static constexpr int texts[6] = {1557, 1558, 1559, 1560, 1561, 1575};
    if (auto f = check_value(t, r, Sub_DataType, Sub_Dimension, Sub_Position, byte_out, texts))
        return f;
    // Compared as it stands, without trimming or change of case: "JSON" fails here. A row without
    // the attribute passes, since its fallback is "raw".
    const std::string& type = t.cell(r, Sub_TemplateType);
    if (type != "raw" && type != "json")
        return Failure{Sub_TemplateType, 1606, {}};
    if (Error_In_Topic_Template(std::string(tx::trim_controls(t.cell(r, Sub_Template)))))
        return Failure{Sub_Template, 1580, {}};
    return std::nullopt;
}

} // namespace

std::optional<Row_Error> Check(const Rules& rules, int product_type, int byte_in, int byte_out)
{
    // Turns a Failure into the public error and builds the finished message, so a caller can show
    // it without knowing the texts.
    auto error = [](bool subscribe, int row, const Failure& f) {
        return Row_Error{subscribe, row, f.col, f.text, f.argument, row_message(row, f.text, f.argument)};
    };
    // Row numbers start at 1. Every row up to used_rows() is checked, so a row in between with an
    // empty data type is an error and is not skipped. The publish table goes first, and its
    // failure hides those of the subscribe table.
    for (int r = 1, n = rules.pub.used_rows(); r <= n; ++r)
        if (auto f = check_pub_row(rules.pub, r, product_type, byte_in))
            return error(false, r, *f);
    if (!Has_Subscribe(product_type))
        return std::nullopt;
    for (int r = 1, n = rules.sub.used_rows(); r <= n; ++r)
        if (auto f = check_sub_row(rules.sub, r, byte_out))
            return error(true, r, *f);
    return std::nullopt;
}

namespace {

void build(const Rules& rules, int product_type, pugi::xml_document& doc)
{
    rule_file::start_document(doc, Root, product_type);
    pugi::xml_node root = doc.child(Root);
    std::vector<int> pub;
    // Relies on Pub_Topic to Pub_Time being consecutive in the enum. Hidden columns in this range,
    // such as IPAddress, are written too, so their values survive a save. A column added after
    // Pub_Time must be pushed by hand.
    for (int c = Pub_Topic; c <= Pub_Time; ++c)
        pub.push_back(c);
    if (Has_Channel(product_type))
        pub.push_back(Pub_Channel);
    if (Has_Swap(product_type)) {
        pub.push_back(Pub_Swap);
        pub.push_back(Pub_Swap_Word);
    }
    pub.push_back(Pub_Mnemonic);
    tx::ui::write_grid_rows(rules.pub, root.append_child(Publish), pub);

    // Appended even when no rows follow, because Load reports a missing list element as a finding
    // and would call the saved file partial.
    pugi::xml_node sub_list = root.append_child(Subscribe);
    if (Has_Subscribe(product_type)) {
        std::vector<int> sub;
        for (int c = Sub_Topic; c <= Sub_Template; ++c)
            sub.push_back(c);
        if (Has_Swap(product_type)) {
            sub.push_back(Sub_Swap);
            sub.push_back(Sub_Swap_Word);
        }
        sub.push_back(Sub_Mnemonic);
        tx::ui::write_grid_rows(rules.sub, sub_list, sub);
    }
    root.append_child(Options).append_child(Allow_CR_LF).text().set(rules.allow_cr_lf ? "Y" : "N");
}

} // namespace

std::string File_Text(const Rules& rules, int product_type)
{
    pugi::xml_document doc;
    build(rules, product_type, doc);
    return tx::xml::to_string(doc);
}

// Does no checking of its own: the caller runs Check first and, after a partial load, asks the
// user.
tx::Status Save(const Rules& rules, int product_type, const std::string& path)
{
    pugi::xml_document doc;
    build(rules, product_type, doc);
    return tx::xml::save_file(doc, path);
}

} // namespace mqtt_set_topic
