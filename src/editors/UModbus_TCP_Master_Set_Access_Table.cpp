/*
 * Describes the read and write polling tables, loads them from one XML file, checks them and saves
 * them. Check and the two Page constants tie the tables together: a single routine, check_page,
 * tests both, and each Page supplies the columns, limits and message texts. File_Text and Save
 * share build, so the text and the saved file have the same content. The topic index is a column
 * of its own kind: it is not loaded, and build fills it in after the rows are written.
 */
#include "editors/UModbus_TCP_Master_Set_Access_Table.h"

#include "core/UComon.h"
#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Xml.h"
#include "ui/GridXml.h"

#include <filesystem>

using rule_tables::check_column;
using rule_tables::column;
using rule_tables::Row_Error;
using tx::ui::CellKind;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace modbus_master {

namespace {

constexpr const char* Root = "PROFINET_Master_to_Modbus_TCP_Master";
constexpr const char* Read_List = "Modbus_Read";
constexpr const char* Write_List = "Modbus_Write";

constexpr std::uint32_t Orange = 0xFFD8B0;
constexpr std::uint32_t Blue = 0xE0FAFE;
constexpr std::uint32_t Green = 0xA8FFA8;
constexpr std::uint32_t Pink = 0xFCD6F4;
constexpr std::uint32_t Yellow = 0xFFFFA8;
constexpr std::uint32_t Lilac = 0xD5D5FF;

// The settings common to both tables. Columns 1 and 2 must therefore be Enable and IP_Address in
// each description; check_page also reads column 1 directly.
GridDescription base(const char* list)
{
    GridDescription d;
    d.rows = Rule_Rows;
    d.key_column = 2;
    d.enable_column = 1;
    d.list_element = list;
    d.row_element = "row";
    return d;
}

tx::ui::GridColumn list_column(int header, const char* attribute, int width, std::uint32_t colour,
                               tx::ui::Item_List items)
{
    tx::ui::GridColumn c = column(header, CellKind::List, attribute, width, colour);
    c.items = std::move(items);
    return c;
}

} // namespace

GridDescription Read_Description()
{
    GridDescription d = base(Read_List);
    // The R_ constants address these columns by position, here and in Read_Page, so a column
    // inserted or moved needs the constants changed with it. The Position list ends at NByte_IN -
    // 1, the same bound that check_page applies.
    d.columns = tx::ui::make_columns(
        tx::ui::row_number_column(2308, 40),
        check_column(2309, "Enable", 50, Orange, "Y"),
        column(2310, CellKind::Text, "IP_Address", 101, Blue),
        column(2311, CellKind::Text, "Port", 45, Blue),
        column(2312, CellKind::Text, "Slave_ID", 55, Blue),
        list_column(2313, "Type", 100, Blue, {"Coil Status", "Input Status", "Holding Register", "Input Register"}),
        column(2314, CellKind::Text, "Address", 55, Blue),
        column(2315, CellKind::Text, "NPoint", 45, Blue),
        column(2316, CellKind::Text, "PollTime", 60, Green),
        column(2317, CellKind::Text, "MaxError", 64, Green),
        list_column(2318, "Position", 60, Pink, rule_tables::number_items(0, NByte_IN - 1)),
        list_column(2319, "Bit", 60, Pink, rule_tables::number_items(0, 7)),
        check_column(2320, "Swap", 40, Yellow, "N"),
        check_column(2400, "SwapWord", 80, Yellow, "N"),
        list_column(2362, "Index_Topic", 120, Lilac, {}),
        column(2321, CellKind::Text, "Mnemonic", 140));
    // The topic index is read as a number and turned back into a topic of the
    // (empty) topic list, so the cell always stays empty.
    d.columns[R_Topic].hidden = true;
    d.columns[R_Topic].read = false;
    return d;
}

GridDescription Write_Description()
{
    GridDescription d = base(Write_List);
    // The W_ constants depend on this order in the same way. Unlike the read table it offers only
    // the two writable types and has OnChange and OnCMD, but no topic index.
    d.columns = tx::ui::make_columns(
        tx::ui::row_number_column(2322, 40),
        check_column(2323, "Enable", 50, Orange, "Y"),
        column(2324, CellKind::Text, "IP_Address", 101, Blue),
        column(2325, CellKind::Text, "Port", 45, Blue),
        column(2326, CellKind::Text, "Slave_ID", 55, Blue),
        list_column(2327, "Type", 100, Blue, {"Coil Status", "Holding Register"}),
        column(2328, CellKind::Text, "Address", 55, Blue),
        column(2329, CellKind::Text, "NPoint", 45, Blue),
        column(2330, CellKind::Text, "PollTime", 60, Green),
        check_column(2331, "OnChange", 66, Green, ""),
        check_column(2332, "OnCMD", 56, Green, "N"),
        column(2333, CellKind::Text, "MaxError", 62, Green),
        list_column(2334, "Position", 55, Pink, rule_tables::number_items(0, NByte_OUT - 1)),
        list_column(2335, "Bit", 55, Pink, rule_tables::number_items(0, 7)),
        check_column(2336, "Swap", 40, Yellow, "N"),
        check_column(2401, "SwapWord", 80, Yellow, "N"),
        column(2337, CellKind::Text, "Mnemonic", 150));
    return d;
}

const std::vector<std::string>& List_Publish_Topic()
{
    // Constant and empty, so Get_Index_From_Topic gives -1 for every topic and
    // Get_Topic_From_Index an empty text for every index.
    static const std::vector<std::string> topics;
    return topics;
}

int Get_Index_From_Topic(const std::string& topic)
{
    const auto& list = List_Publish_Topic();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == topic)
            return static_cast<int>(i);
    return -1;
}

// Accepts any index, including the -1 that Get_Index_From_Topic returns for an unknown topic.
std::string Get_Topic_From_Index(int index)
{
    const auto& list = List_Publish_Topic();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

bool Check_IP_Address(std::string_view text)
{
    if (text.empty())
        return true;
    for (int part = 0; part < 4; ++part) {
        std::string_view piece;
        if (part < 3) {
            const std::size_t dot = text.find('.');
            if (dot == std::string_view::npos)
                return true;
            piece = text.substr(0, dot);
            text.remove_prefix(dot + 1);
        } else {
            // The last part is all the remaining text, so in "1.2.3.4.5" it is "4.5" and the dot
            // fails the digit test below.
            piece = text;
        }
        if (piece.empty() || piece.size() > 3)
            return true;
        for (char c : piece)
            if (c < '0' || c > '9')
                return true;
        if (!tx::parse_int(piece, 0, 255))
            return true;
    }
    return false;
}

rule_tables::Load_Report Load(GridTable& read, GridTable& write, const std::string& path)
{
    // Both tables are emptied first, so a missing or unreadable file never leaves old rules on
    // show. A missing file is not partial; an unreadable one is.
    read.clear_rows();
    write.clear_rows();
    rule_tables::Load_Report out;
    if (!rule_tables::File_Exists(path))
        return out;
    pugi::xml_document doc;
    if (tx::Status st = tx::xml::load_file(doc, path); !st) {
        out.partial = true;
        out.warning = "The file " + path + " could not be read; the tables show no rules.\n" + st.message;
        return out;
    }
    pugi::xml_node root = tx::xml::root(doc);
    std::string findings;
    // A missing list is noted and the loop goes on, so one damaged half of the file does not cost
    // the other its rules.
    for (auto [table, name] : {std::pair<GridTable*, const char*>{&read, Read_List}, {&write, Write_List}}) {
        pugi::xml_node list = root.child(name);
        if (!list) {
            findings += std::string("The element ") + name + " is missing; its table shows no rules.\n";
            continue;
        }
        tx::ui::GridReadReport report = tx::ui::read_grid_rows(*table, list);
        if (!report.clean())
            findings += std::string(name) + ": " + report.describe();
    }
    if (!findings.empty()) {
        out.partial = true;
        out.warning = "The file " + path + " was read with these findings:\n" + findings;
    }
    return out;
}

namespace {

// The checks of one table, with its columns, bounds and texts.
struct Page {
    // Both constants below fill this struct by position, and nearly all fields are int. A field
    // added or moved here must be changed in both, as a mix-up would still compile.
    int page;
    int ip, port, slave, type, address, npoint, polltime, maxerror, position, bit;
    int nbyte;
    int npoint_bit_max, npoint_reg_max;
    int poll_min;
    bool read;
    int t_ip, t_port, t_slave, t_type, t_address, t_npoint, t_poll, t_maxerror, t_position, t_bit, t_bytes;
};

// One rule may read up to 2000 bits or 125 registers, the Modbus limits for a single read request.
// PollTime must be at least 1.
constexpr Page Read_Page{0,    R_IP_Address, R_Port,     R_Slave_ID, R_Type,  R_Address, R_NPoint, R_PollTime,
                         R_MaxError, R_Position, R_Bit, NByte_IN, 2000, 125, 1, true,
                         2339, 2340, 2341, 2342, 2343, 2344, 2399, 2346, 2347, 2348, 2349};
// Writing has the lower Modbus limits of 1968 bits and 123 registers, and PollTime may be 0.
constexpr Page Write_Page{1,    W_IP_Address, W_Port,     W_Slave_ID, W_Type,  W_Address, W_NPoint, W_PollTime,
                          W_MaxError, W_Position, W_Bit, NByte_OUT, 1968, 123, 0, false,
                          2350, 2351, 2352, 2353, 2354, 2355, 2356, 2357, 2358, 2359, 2360};

bool is_bit_type(const Page& p, std::string_view type)
{
    // Decides whether NPoint counts bits or 16-bit registers, which changes its limit, the need
    // for a Bit and the size in bytes. Case does not matter.
    const std::string t = tx::upper_ascii(tx::trim_controls(type));
    return t == "COIL STATUS" || (p.read && t == "INPUT STATUS");
}

std::optional<Row_Error> check_page(const Page& p, const GridTable& g)
{
    const int used = g.used_rows();
    for (int r = 1; r <= used; ++r) {
        // Rows that are not enabled are skipped, so unfinished rules can be kept in the table and
        // saved.
        if (tx::trim_controls(g.cell(r, 1)) != "Y")
            continue;
        auto fail = [&](int col, int text, const std::string& suffix = {}) {
            return Row_Error{p.page, r, col, text, rule_tables::Row_Message(2338, r, text, suffix)};
        };
        // Text that is not a number becomes -1, which lies below every lower bound used here and
        // so fails the range test of its cell.
        auto num = [&](int col) { return tx::to_int_def(g.cell(r, col), -1); };
        if (Check_IP_Address(g.cell(r, p.ip)))
            return fail(p.ip, p.t_ip);
        if (int v = num(p.port); v < 0 || v > 65535)
            return fail(p.port, p.t_port);
        if (int v = num(p.slave); v < 1 || v > 247)
            return fail(p.slave, p.t_slave);
        if (tx::trim_controls(g.cell(r, p.type)).empty())
            return fail(p.type, p.t_type);
        if (int v = num(p.address); v < 0 || v > 65535)
            return fail(p.address, p.t_address);
        // Must come after the test for an empty type, which would otherwise be taken for a
        // register type.
        const bool bits = is_bit_type(p, g.cell(r, p.type));
        const int max = bits ? p.npoint_bit_max : p.npoint_reg_max;
        const int npoint = num(p.npoint);
        if (npoint < 1 || npoint > max)
            return fail(p.npoint, p.t_npoint, std::to_string(max));
        if (int v = num(p.polltime); v < p.poll_min || v > 100000000)
            return fail(p.polltime, p.t_poll);
        if (int v = num(p.maxerror); v < 0 || v > 100000000)
            return fail(p.maxerror, p.t_maxerror);
        const int position = num(p.position);
        if (position < 0 || position > p.nbyte - 1)
            return fail(p.position, p.t_position, std::to_string(p.nbyte - 1));
        // Registers start on a whole byte, so an empty Bit is an error for bit types only.
        if (bits && g.cell(r, p.bit).empty())
            return fail(p.bit, p.t_bit);
        const int start_bit = tx::to_int_def(g.cell(r, p.bit), 0);
        // The last byte the rule touches. 14 bits from position 10, bit 3, give 10 + (14 + 3 - 1)
        // / 8 = 12. Registers take two bytes each: 2 of them from position 10 end at 10 + 4 - 1 =
        // 13.
        const long long last =
            bits ? position + (static_cast<long long>(npoint) + start_bit - 1) / 8 : position + 2LL * npoint - 1;
        // The start was checked above, but the data can still run past the end: with 1500 bytes,
        // one register at 1498 ends at 1499 and fits, two end at 1501 and fail.
        if (last >= p.nbyte)
            return fail(p.position, p.t_bytes);
    }
    return std::nullopt;
}

void build(const GridTable& read, const GridTable& write, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child(Root);
    // Appended to the document after the root, so the comment follows the root element. Its text
    // depends on Product_Type, which is not a parameter.
    doc.append_child(pugi::node_comment)
        .set_value(Product_Type == 103 ? "SW_VERSION = 1.001" : "SW_VERSION = 1.000");
    pugi::xml_node r = root.append_child(Read_List);
    tx::ui::write_grid_rows(read, r);
    // Pairs the written elements with table rows by counting, so it holds only while the elements
    // stand in table order from row 1. Each index is -1 as long as the topic list is empty.
    int row = 1;
    for (pugi::xml_node e : r.children())
        e.attribute("Index_Topic").set_value(std::to_string(Get_Index_From_Topic(read.cell(row++, R_Topic))).c_str());
    tx::ui::write_grid_rows(write, root.append_child(Write_List));
}

} // namespace

std::optional<Row_Error> Check(const GridTable& read, const GridTable& write)
{
    // The read table is checked first; the write table is reached only when it has no error.
    if (auto e = check_page(Read_Page, read))
        return e;
    return check_page(Write_Page, write);
}

std::string File_Text(const GridTable& read, const GridTable& write)
{
    return rule_tables::Document_Text([&](pugi::xml_document& doc) { build(read, write, doc); });
}

tx::Status Save(const GridTable& read, const GridTable& write, const std::string& path)
{
    // Writes without running Check, so the caller has to do that beforehand.
    return rule_tables::Save_Document([&](pugi::xml_document& doc) { build(read, write, doc); }, path);
}

} // namespace modbus_master
