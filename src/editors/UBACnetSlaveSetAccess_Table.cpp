/*
 * Holds the rules of the BACnet object pages apart from the form: column layout, loading, checking
 * and writing. Load fills the two tables from the XML lists, Check looks through the read page,
 * the write page and then the sum of both, and Save and File_Text produce their document through
 * the same build function. Cells are addressed by the Col numbers throughout, so the column order,
 * the attribute names and the checks have to change together.
 */
#include "editors/UBACnetSlaveSetAccess_Table.h"

#include "core/UComon.h"
#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Xml.h"
#include "ui/GridXml.h"

#include <filesystem>
#include <utility>

using rule_tables::check_column;
using rule_tables::column;
using rule_tables::Row_Error;
using tx::ui::CellKind;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace bacnet_slave {

namespace {

constexpr const char* Root = "BACnet_to_Modbus";
// The two list names serve the page descriptions, Load and build alike, so that Load finds what
// Save wrote. The EDE export looks for the same names with its own literals.
constexpr const char* Read_List = "BACnet_in_Read";
constexpr const char* Write_List = "BACnet_in_Write";

// Attributes a row must carry, by column; Swap and SwapWord read "N" when missing.
constexpr std::pair<int, const char*> Required[] = {{C_Data_Type, "Data_Type"}, {C_Eng_Unit, "Eng_Unit"},
                                                    {C_Position, "Position"},   {C_Bit, "Bit"},
                                                    {C_Length, "Length"},       {C_Mnemonic, "Mnemonic"}};

} // namespace

int Object_Rows(bool desc_lenght) { return desc_lenght ? 1000 : 2000; }

// The row checks compare these texts exactly, case included, with Length_Rules and is_binary. A
// new spelling here needs the same change there, or the row loses its range check.
const std::vector<std::string>& Read_Data_Types()
{
    static const std::vector<std::string> types = {
        "Analog Input",      "Analog Value",      "Binary Input",      "Binary Value",      "Positive Integer Value",
        "Large Analog Value", "Integer Value",    "Multi State Input", "Multi State Value", "Life Safety Point",
        "Life Safety Zone",  "Access Door",       "Accumulator"};
    return types;
}

const std::vector<std::string>& Write_Data_Types()
{
    static const std::vector<std::string> types = {
        "Analog Out",         "Analog Value",  "Binary Out",         "Binary Value",      "Positive Integer Value",
        "Large Analog Value", "Integer Value", "Multi State Output", "Multi State Value", "Access Door"};
    return types;
}

GridDescription Page_Description(bool write, int rows)
{
    GridDescription d;
    d.rows = rows;
    d.key_column = C_Data_Type;
    d.enable_column = -1;
    d.list_element = write ? Write_List : Read_List;
    d.row_element = "row";
    // First text number of the page. The columns count up from it, so on the write page Data_Type
    // has 2625 and Mnemonic 2631; only SwapWord has a number outside that run.
    const int h = write ? 2624 : 2616;
    tx::ui::GridColumn type = column(h + 1, CellKind::List, "Data_Type", 150);
    type.items = write ? Write_Data_Types() : Read_Data_Types();
    tx::ui::GridColumn unit = column(h + 2, CellKind::Text, "Eng_Unit", 100);
    unit.double_click_picks = true;
    tx::ui::GridColumn position = column(h + 3, CellKind::List, "Position", 64);
    // The last item is the last valid byte: 1500 bytes give the positions 0 to 1499.
    position.items = rule_tables::number_items(0, (write ? NByte_OUT : NByte_IN) - 1);
    tx::ui::GridColumn bit = column(h + 4, CellKind::List, "Bit", 64);
    bit.items = rule_tables::number_items(0, 7);
    // The order must follow enum Col, because Load and the checks reach the cells by those
    // numbers.
    d.columns = tx::ui::make_columns(
        tx::ui::row_number_column(h, 40),
        std::move(type),
        std::move(unit),
        std::move(position),
        std::move(bit),
        column(h + 5, CellKind::Text, "Length", 64),
        check_column(h + 6, "Swap", 40, 0xFFFFFF, "N"),
        check_column(write ? 2662 : 2661, "SwapWord", 75, 0xFFFFFF, "N"),
        column(h + 7, CellKind::Text, "Mnemonic", 215));
    return d;
}

bool Read_Desc_Lenght(const std::string& pargen_file)
{
    if (!rule_tables::File_Exists(pargen_file))
        return false;
    pugi::xml_document doc;
    if (!tx::xml::load_file(doc, pargen_file))
        return false;
    auto text = tx::xml::child_text(tx::xml::root(doc), "BACnet_Desc_Chars_Limit");
    return text && *text == "1";
}

std::optional<std::string> Write_Length_Default(std::string_view data_type)
{
    // The names must stay in upper case, since the argument is raised to upper case before
    // comparing: "Binary Out" becomes "BINARY OUT" and gives "1".
    static const std::pair<const char*, const char*> lengths[] = {
        {"ANALOG OUT", "4"},        {"ANALOG VALUE", "4"},       {"BINARY OUT", "1"},
        {"BINARY VALUE", "1"},      {"POSITIVE INTEGER VALUE", "4"}, {"LARGE ANALOG VALUE", "8"},
        {"INTEGER VALUE", "4"},     {"MULTI STATE OUTPUT", "4"}, {"MULTI STATE VALUE", "4"},
        {"ACCESS DOOR", "1"}};
    const std::string t = tx::upper_ascii(data_type);
    for (const auto& [type, length] : lengths)
        if (t == type)
            return std::string(length);
    return std::nullopt;
}

rule_tables::Load_Report Load(GridTable& read, GridTable& write, const std::string& path)
{
    // Cleared before the file is looked at, so a missing file leaves two empty pages and no rows
    // of an earlier load.
    read.clear_rows();
    write.clear_rows();
    rule_tables::Load_Report out;
    if (!rule_tables::File_Exists(path))
        return out;
    // Ends the load early while keeping the rows already set; the report is marked partial and the
    // warning tells where reading stopped.
    auto stopped = [&](const std::string& why) {
        out.partial = true;
        out.warning = "The file " + path + " was not read to its end: " + why +
                      ".\nThe objects read until then are shown.";
        return out;
    };
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, path); !st)
        return stopped("it is not a readable XML file (" + st.message + ")");
    pugi::xml_node root = tx::xml::root(doc);
    std::string dropped;
    for (auto [table, name] : {std::pair<GridTable*, const char*>{&read, Read_List}, {&write, Write_List}}) {
        pugi::xml_node list = root.child(name);
        if (!list)
            return stopped(std::string("the element ") + name + " is missing");
        GridTable::Batch batch(*table);
        int row = 0;
        int beyond = 0;
        for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling()) {
            if (e.type() != pugi::node_element)
                continue;
            // Counts elements only, so comments between the rows do not shift the numbers. It
            // starts at 1 because grid row 0 is the heading.
            ++row;
            // All required attributes are tested before a cell is set, so a faulty row is never
            // half filled. Rows beyond the page's end are tested too and can also stop the load.
            for (const auto& [col, attr] : Required)
                if (!e.attribute(attr))
                    return stopped(std::string(name) + " row " + std::to_string(row) + " has no attribute " + attr);
            // Counting goes on past the end to report the number: 1003 elements on a page of 1000
            // rows load 1000 and leave beyond at 3.
            if (row > table->data_rows()) {
                ++beyond;
                continue;
            }
            for (const auto& [col, attr] : Required)
                table->set_cell(row, col, e.attribute(attr).value());
            for (auto [col, attr] : {std::pair{C_Swap, "Swap"}, {C_SwapWord, "SwapWord"}}) {
                pugi::xml_attribute a = e.attribute(attr);
                table->set_cell(row, col, a ? a.value() : "N");
            }
            // Updated after each complete row, so the count is right even when a later row stops
            // the load.
            table->set_loaded_rows(row);
        }
        if (beyond > 0)
            dropped += std::string(name) + ": " + std::to_string(beyond) + " object(s) beyond the last row (" +
                       std::to_string(table->data_rows()) + ") of the page were not loaded.\n";
    }
    if (!dropped.empty()) {
        out.partial = true;
        out.warning = "The file " + path + " holds more objects than the pages have rows:\n" + dropped;
    }
    return out;
}

bool Breaks_Export(std::string_view name)
{
    for (char ch : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass as a control
        // character; the cast keeps accented names allowed.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ';' || c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

namespace {

// The allowed Length of one data type, in bytes, with the message number for each page. "Analog
// Input" has 0 for the write page, whose list does not offer it.
struct Length_Rule {
    const char* type;
    int min, max;
    int read_text, write_text;  // 0: no range on that page
};

constexpr Length_Rule Length_Rules[] = {
    {"Analog Input", 1, 4, 2635, 0},           {"Analog Out", 1, 4, 0, 2649},
    {"Analog Value", 1, 4, 2638, 2650},        {"Positive Integer Value", 1, 4, 2636, 2651},
    {"Large Analog Value", 1, 8, 2637, 2652},  {"Integer Value", 1, 4, 0, 2653},
    {"Multi State Input", 1, 4, 2639, 0},      {"Multi State Output", 1, 4, 0, 2654},
    {"Multi State Value", 1, 4, 2640, 2655},   {"Life Safety Point", 1, 2, 2641, 0},
    {"Life Safety Zone", 1, 2, 2642, 0},       {"Access Door", 1, 1, 2643, 2656},
    {"Accumulator", 1, 4, 2644, 0},
};

// What differs between the pages when checking: the page index for the error, the size of the byte
// area and the message numbers.
struct Page {
    int page;
    bool write;
    int nbyte;
    int t_unit, t_position, t_bit, t_bytes, t_name;
};

constexpr Page Read_Page{0, false, NByte_IN, 2633, 2634, 2645, 2646, 2663};
constexpr Page Write_Page{1, true, NByte_OUT, 2647, 2648, 2657, 2658, 2664};

// Binary objects are checked by their Bit cell instead of Length and take up just the byte at
// Position.
bool is_binary(const Page& p, const std::string& type)
{
    if (type == "Binary Value")
        return true;
    return p.write ? type == "Binary Out" : type == "Binary Input";
}

// Goes down the used rows and returns the first error found, so the user is led to one cell at a
// time.
std::optional<Row_Error> check_page(const Page& p, const GridTable& g)
{
    const int used = g.used_rows();
    for (int r = 1; r <= used; ++r) {
        auto fail = [&](int col, int text, const std::string& suffix = {}) {
            return Row_Error{p.page, r, col, text, rule_tables::Row_Message(2632, r, text, suffix)};
        };
        // The default -1 lies outside the range, so an empty or non-numeric unit fails just like a
        // number above 65535.
        if (int v = tx::to_int_def(g.cell(r, C_Eng_Unit), -1); v < 0 || v > 65535)
            return fail(C_Eng_Unit, p.t_unit);
        const int position = tx::to_int_def(g.cell(r, C_Position), -1);
        if (position < 0 || position >= p.nbyte)
            return fail(C_Position, p.t_position, std::to_string(p.nbyte - 1));
        const std::string& type = g.cell(r, C_Data_Type);
        // Last byte the object occupies. It is a long long because a type without a range on this
        // page can carry a Length near the int limit, and adding Position would overflow an int.
        long long last = position;
        if (is_binary(p, type)) {
            if (g.cell(r, C_Bit).empty())
                return fail(C_Bit, p.t_bit);
        } else {
            // An empty or non-numeric Length becomes 0, which is below every minimum in the table.
            const int length = tx::to_int_def(g.cell(r, C_Length), 0);
            for (const Length_Rule& rule : Length_Rules) {
                const int text = p.write ? rule.write_text : rule.read_text;
                if (type == rule.type && text != 0 && (length < rule.min || length > rule.max))
                    return fail(C_Length, text);
            }
            last = static_cast<long long>(position) + length - 1;
        }
        // Position 1496 with Length 4 ends at byte 1499 and passes; Position 1498 ends at 1501 and
        // is refused, although Position alone was in range.
        if (last >= p.nbyte)
            return fail(C_Position, p.t_bytes);
        // The EDE export refuses the same characters, so they are caught here before the file is
        // saved.
        if (Breaks_Export(g.cell(r, C_Mnemonic)))
            return fail(C_Mnemonic, p.t_name);
    }
    return std::nullopt;
}

void build(const GridTable& read, const GridTable& write, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child(Root);
    // Appended to the document after the root element, so the comment stands at the end of the
    // file and not inside the root.
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.000");
    tx::ui::write_grid_rows(read, root.append_child(Read_List));
    tx::ui::write_grid_rows(write, root.append_child(Write_List));
}

} // namespace

std::optional<Row_Error> Check(const GridTable& read, const GridTable& write, bool desc_lenght)
{
    if (auto e = check_page(Read_Page, read))
        return e;
    if (auto e = check_page(Write_Page, write))
        return e;
    // Each page may hold this many rows, but so may both together: with a limit of 1000, 600 read
    // and 401 write objects fail. The error carries row 0 because no single row is at fault.
    const int limit = Object_Rows(desc_lenght);
    if (read.used_rows() + write.used_rows() > limit)
        return Row_Error{1, 0, C_Data_Type, 2659, Lang(2659) + std::to_string(limit)};
    return std::nullopt;
}

std::string File_Text(const GridTable& read, const GridTable& write)
{
    return rule_tables::Document_Text([&](pugi::xml_document& doc) { build(read, write, doc); });
}

tx::Status Save(const GridTable& read, const GridTable& write, const std::string& path)
{
    // Does not check the rows; Check has to pass before this is called.
    return rule_tables::Save_Document([&](pugi::xml_document& doc) { build(read, write, doc); }, path);
}

} // namespace bacnet_slave
