#pragma once
// Reading and writing the rows of a rule table as XML elements, one element
// per row with one attribute per column, driven by the table's description.
#include "ui/GridTable.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace tx::ui {

// What a reader met that the table's own writer never produces.
struct GridReadReport {
    int rows_read = 0;
    int rows_dropped = 0;  // elements beyond the table's last row
    // "row 3: Endpoint" for every attribute without a fallback that was missing.
    std::vector<std::string> missing;
    // Names of attributes no column takes (each once, in the order met) and
    // the rows that hold child elements or text: the writer drops both.
    std::vector<std::string> unknown_attributes;
    int rows_with_content = 0;

    bool clean() const
    {
        return rows_dropped == 0 && missing.empty() && unknown_attributes.empty() && rows_with_content == 0;
    }
    // One English line a finding, for a message box; empty when clean.
    std::string describe() const;
};

// Fills the table from the child elements of `list`, in document order and
// whatever their names: element i fills row i + 1. Each column with an
// attribute takes it as it stands; a missing one gives the column's fallback,
// or the empty text (reported) when the column has none. Columns marked as
// not read get their fixed value. Rows are not cleared first. The table's
// loaded_rows() becomes the number of row elements met.
GridReadReport read_grid_rows(GridTable& table, pugi::xml_node list);

// Appends one row element (the description's row_element) to `list` for each
// rule of the table (rows 1 to used_rows()), with the attributes of
// `columns` in that order, each the cell text unchanged.
void write_grid_rows(const GridTable& table, pugi::xml_node list, const std::vector<int>& columns);
// The same with every column that has an attribute, in column order.
void write_grid_rows(const GridTable& table, pugi::xml_node list);

// Clears the table and fills it from the rows of the file `path` when it
// exists: the children of the element `root` (nullptr: of the document
// element). The result is a warning for the user that names the file and
// ends with "the table shows no <what>" when nothing could be read; empty
// when there is nothing to say.
std::string load_grid_file(GridTable& table, const std::string& path, const char* root, const char* what);

// The columns that have an attribute, in column order.
std::vector<int> stored_columns(const GridDescription& desc);

} // namespace tx::ui
