/*
 * Moves rows between a GridTable and XML, one child element per table row and one attribute per
 * stored column. load_grid_file empties the table, opens the file and passes its list element to
 * read_grid_rows, which fills the cells and notes in a GridReadReport what did not fit; describe()
 * turns that into text for the user. Writing goes the other way through write_grid_rows, with
 * either a given column list or the one stored_columns takes from the description. Both directions
 * pair columns and attributes by the description's attribute names.
 */
#include "ui/GridXml.h"

#include "platform/Xml.h"

#include <filesystem>

#include <algorithm>

namespace tx::ui {

std::string GridReadReport::describe() const
{
    std::string out;
    if (rows_dropped > 0)
        out += std::to_string(rows_dropped) + " row(s) beyond the last row of the table were not loaded.\n";
    // At most ten entries are listed: with 12 missing, ten appear and then ", ...".
    if (!missing.empty()) {
        out += "Missing attributes (read as empty):";
        const std::size_t shown = std::min<std::size_t>(missing.size(), 10);
        for (std::size_t i = 0; i < shown; ++i)
            out += (i ? ", " : " ") + missing[i];
        if (missing.size() > shown)
            out += ", ...";
        out += "\n";
    }
    if (!unknown_attributes.empty()) {
        out += "Attributes this table does not keep (they will not be saved):";
        for (std::size_t i = 0; i < unknown_attributes.size(); ++i)
            out += (i ? ", " : " ") + unknown_attributes[i];
        out += "\n";
    }
    if (rows_with_content > 0)
        out += std::to_string(rows_with_content) +
               " row(s) hold child elements or text, which will not be saved.\n";
    return out;
}

// Column 0 holds row numbers, so the search starts at 1; a column without an attribute name is
// shown but not stored.
std::vector<int> stored_columns(const GridDescription& desc)
{
    std::vector<int> cols;
    for (int c = 1; c < static_cast<int>(desc.columns.size()); ++c)
        if (!desc.columns[static_cast<std::size_t>(c)].attribute.empty())
            cols.push_back(c);
    return cols;
}

// Does not clear the table first: rows after the last element read keep their old cells, so
// callers reusing a table call clear_rows() before this.
GridReadReport read_grid_rows(GridTable& table, pugi::xml_node list)
{
    GridReadReport report;
    GridTable::Batch batch(table);
    int row = 1;
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element)
            continue;
        // Extra elements are only counted, not inspected. With 5 data rows and 7 elements, 5 are
        // read, 2 dropped, and 7 is set as the loaded count.
        if (row > table.data_rows()) {
            ++report.rows_dropped;
            continue;
        }
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            bool known = false;
            // Columns with `read` off match too, so their attributes are not reported as unknown.
            for (int c = 1; c < table.column_count() && !known; ++c)
                known = table.column(c).attribute == a.name();
            if (!known && std::find(report.unknown_attributes.begin(), report.unknown_attributes.end(),
                                    a.name()) == report.unknown_attributes.end())
                report.unknown_attributes.emplace_back(a.name());
        }
        // The break counts a row once however many children it has; comments do not count.
        for (pugi::xml_node child = e.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata ||
                child.type() == pugi::node_cdata) {
                ++report.rows_with_content;
                break;
            }
        for (int c = 1; c < table.column_count(); ++c) {
            const GridColumn& col = table.column(c);
            if (col.attribute.empty())
                continue;
            if (!col.read) {
                table.set_cell(row, c, col.unread_value);
                continue;
            }
            // An attribute that is present but empty counts as present: neither the fallback nor
            // the missing list applies.
            pugi::xml_attribute a = e.attribute(col.attribute.c_str());
            if (a)
                table.set_cell(row, c, a.value());
            else if (col.has_fallback)
                table.set_cell(row, c, col.fallback);
            else {
                table.set_cell(row, c, std::string());
                report.missing.push_back("row " + std::to_string(row) + ": " + col.attribute);
            }
        }
        ++report.rows_read;
        ++row;
    }
    table.set_loaded_rows(report.rows_read + report.rows_dropped);
    return report;
}

// Appends after whatever `list` already holds. Empty cells are written as empty attributes, so
// reading them back does not report them missing.
void write_grid_rows(const GridTable& table, pugi::xml_node list, const std::vector<int>& columns)
{
    const int used = table.used_rows();
    const std::string& name = table.description().row_element;
    for (int r = 1; r <= used; ++r) {
        pugi::xml_node e = list.append_child(name.c_str());
        for (int c : columns) {
            if (c < 1 || c >= table.column_count() || table.column(c).attribute.empty())
                continue;
            e.append_attribute(table.column(c).attribute.c_str()).set_value(table.cell(r, c).c_str());
        }
    }
}

void write_grid_rows(const GridTable& table, pugi::xml_node list)
{
    write_grid_rows(table, list, stored_columns(table.description()));
}

// Returns the message for the user, empty when there is nothing to tell. A null `root` takes the
// document's root element as the list.
std::string load_grid_file(GridTable& table, const std::string& path, const char* root, const char* what)
{
    table.clear_rows();
    std::error_code ec;
    // No file is not an error: the table just stays empty. Passing `ec` keeps the check from
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return {};
    pugi::xml_document doc;
    if (Status st = xml::load_file(doc, path); !st)
        return "The file " + path + " could not be read; the table shows no " + what + ".\n" + st.message;
    const pugi::xml_node list = root ? doc.child(root) : xml::root(doc);
    if (!list)
        return "The file " + path + " holds no element " + root + "; the table shows no " + what + ".";
    const GridReadReport report = read_grid_rows(table, list);
    if (report.clean())
        return {};
    return "The file " + path + " was read with these findings:\n" + report.describe();
}

} // namespace tx::ui
