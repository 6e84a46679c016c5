/*
 * Holds the slave table's layout, row checks and XML output, working on a GridTable without any
 * form. Table_Description fixes the column order and attribute names that loading and saving
 * share. Check and build use the same Row_In_Use test, so a row that Check treats as empty is also
 * one that build leaves out. Callers run Check before Save, because Save writes whatever the table
 * holds.
 */
#include "profinet/UPROFINET_Master_Access_Table.h"

#include "core/UChecks.h"
#include "core/UComon.h"
#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Xml.h"
#include "ui/GridXml.h"

#include <filesystem>

using tx::ui::CellKind;
using tx::ui::GridColumn;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace tx::profinet::master_access {

namespace {

constexpr const char* Root = "EtherNetIP_Master_Access";

GridColumn column(int header, int hint, CellKind kind, const char* attribute, int width)
{
    GridColumn c = tx::ui::data_column(header, hint, kind, attribute, width);
    // Every attribute of a row is optional: an absent one is an empty cell.
    c.has_fallback = true;
    return c;
}

// Blanks around the digits are trimmed first, so " 12 " reads as 12.
int number(const GridTable& t, int row, int col) { return tx::to_int_def(tx::trim(t.cell(row, col))); }

} // namespace

GridDescription Table_Description()
{
    GridDescription d;
    d.rows = Slave_Rows;
    d.key_column = Col_IP_Address;
    d.enable_column = Col_Enable;
    d.list_element = Root;
    d.row_element = "row";
    // The push order must follow enum Col, because cells are addressed by those values: this
    // column is index 0 (Col_N) and Mnemonic, pushed last, is 11.
    d.columns.push_back(tx::ui::row_number_column(1914, 40, 0xEDEDED));
    GridColumn enable = column(1915, 1926, CellKind::Check, "Enable", 55);
    enable.align = tx::ui::CellAlign::Center;
    d.columns.push_back(enable);
    d.columns.push_back(column(1916, 1927, CellKind::Text, "IP_Address", 120));
    d.columns.push_back(column(1917, 1928, CellKind::Text, "Start_Input", 80));
    d.columns.push_back(column(1918, 1929, CellKind::Text, "Num_Input", 80));
    d.columns.push_back(column(1919, 1930, CellKind::Text, "Start_Output", 80));
    d.columns.push_back(column(1920, 1931, CellKind::Text, "Num_Output", 80));
    d.columns.push_back(column(1921, 1932, CellKind::Text, "Time_Poll", 80));
    d.columns.push_back(column(1922, 1933, CellKind::Text, "PROFINET_Name_of_Station", 200));
    d.columns.push_back(column(1923, 1934, CellKind::Text, "PROFINET_Num_Input", 80));
    d.columns.push_back(column(1924, 1935, CellKind::Text, "PROFINET_Num_Output", 80));
    d.columns.push_back(column(1925, 1936, CellKind::Text, "Mnemonic", 200));
    return d;
}

std::string Load(GridTable& table, const std::string& path)
{
    return tx::ui::load_grid_file(table, path, nullptr, "slaves");
}

bool Row_In_Use(const GridTable& table, int row) { return !tx::trim(table.cell(row, Col_IP_Address)).empty(); }

std::optional<Check_Error> Check(const GridTable& table)
{
    // Row 3 with text 1939 gives Lang(1937), then "3", then Lang(1939).
    auto fail = [](int row, int text) {
        return Check_Error{row, text, Lang(1937) + std::to_string(row) + Lang(text)};
    };
    long long total_in = 0;
    long long total_out = 0;
    // Data rows start at 1. The second condition covers a shorter table: a row_count of 6 checks
    // rows 1 to 5.
    for (int r = 1; r <= Slave_Rows && r < table.row_count(); ++r) {
        // The scan below starts after Enable, which a reset sets to "Y" even in an empty row;
        // counting it would refuse every blank row.
        if (!Row_In_Use(table, r)) {
            // A row without an address is not saved: one that holds values
            // would lose them, so it is refused rather than dropped.
            for (int c = Col_Start_Input; c <= Col_Mnemonic; ++c)
                if (!tx::trim(table.cell(r, c)).empty())
                    return fail(r, 1938);
            continue;
        }
        // A disabled row skips the range checks and adds nothing to the totals, but build still
        // writes it if it has an address.
        if (tx::upper_ascii(table.cell(r, Col_Enable)) != "Y")
            continue;
        std::string o[4];
        // The four parts are required by the call but not used afterwards; only the result counts.
        if (!Check_IP_Address(table.cell(r, Col_IP_Address), o[0], o[1], o[2], o[3]))
            return fail(r, 1938);
        // Each column is paired with the text of its own error, so 70000 in Col_Num_Input reports
        // 1940.
        const std::pair<int, int> counts[] = {
            {Col_Start_Input, 1939}, {Col_Num_Input, 1940}, {Col_Start_Output, 1941}, {Col_Num_Output, 1942}};
        for (const auto& [col, text] : counts) {
            const int v = number(table, r, col);
            if (v < 0 || v > 65535)
                return fail(r, text);
        }
        const int poll = number(table, r, Col_Time_Poll);
        // Both limits are allowed: 1 and 100000000 pass, 0 fails.
        if (poll < 1 || poll > 100000000)
            return fail(r, 1943);
        const std::string& station = table.cell(r, Col_Name_of_Station);
        if (station.empty())
            return fail(r, 1944);
        // size() counts bytes, not characters; 31 pass and 32 fail.
        if (station.size() > 31)
            return fail(r, 1945);
        for (const auto& [col, text] : {std::pair{Col_PROFINET_Num_Input, 1946}, std::pair{Col_PROFINET_Num_Output, 1947}}) {
            const int v = number(table, r, col);
            if (v < 0 || v > 65535)
                return fail(r, text);
        }
        // The totals add Num_Input and Num_Output, not the PROFINET_ counts checked just above.
        // Three enabled rows with 500 inputs each make 1500, which exceeds 1438 and reports text
        // 1948.
        total_in += number(table, r, Col_Num_Input);
        total_out += number(table, r, Col_Num_Output);
    }
    // The totals are tested after the loop, so an error in a single row is reported first.
    if (total_in > Num_Byte_In)
        return Check_Error{0, 1948, Lang(1948) + std::to_string(Num_Byte_In)};
    if (total_out > Num_Byte_Out)
        return Check_Error{0, 1949, Lang(1949) + std::to_string(Num_Byte_Out)};
    return std::nullopt;
}

namespace {

void build(const GridTable& table, pugi::xml_document& doc)
{
    // Clears earlier content, so a document passed in twice does not end up with two roots.
    doc.reset();
    pugi::xml_node root = doc.append_child(Root);
    // Appended to the document rather than to the root, so the comment stands after the root
    // element.
    doc.append_child(pugi::node_comment).set_value(("SW_VERSION = " + Conf_Version).c_str());
    const std::vector<int> columns = tx::ui::stored_columns(table.description());
    for (int r = 1; r <= Slave_Rows && r < table.row_count(); ++r) {
        if (!Row_In_Use(table, r))
            continue;
        // An attribute is written for each stored column, even when its cell is empty, and the
        // cell text goes out untrimmed.
        pugi::xml_node row = root.append_child("row");
        for (int c : columns)
            row.append_attribute(table.column(c).attribute.c_str()).set_value(table.cell(r, c).c_str());
    }
}

} // namespace

// Uses the same build as Save, so both produce the same document from the same table.
std::string File_Text(const GridTable& table)
{
    pugi::xml_document doc;
    build(table, doc);
    return tx::xml::to_string(doc);
}

tx::Status Save(const GridTable& table, const std::string& path)
{
    pugi::xml_document doc;
    build(table, doc);
    // The path is put in front of the reason because the caller shows this message to the user.
    if (tx::Status st = tx::xml::save_file(doc, path); !st)
        return tx::Status::failure(path + ": " + st.message);
    return tx::Status::success();
}

} // namespace tx::profinet::master_access
