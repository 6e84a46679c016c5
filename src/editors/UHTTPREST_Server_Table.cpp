/*
 * Sets up the endpoint grid, fills it from an XML file, checks its rows and turns it back into
 * XML. Nothing is kept between calls: the GridTable passed in holds all the data. Check reads the
 * rows from the top and reports the first bad one, while File_Text and Save both go through build,
 * so the text and the saved file come from the same tree. Neither of them calls Check, so a caller
 * that wants bad rows kept out runs it first.
 */
#include "editors/UHTTPREST_Server_Table.h"

#include "core/UComon.h"
#include "platform/Xml.h"
#include "ui/GridXml.h"
#include "platform/Strings.h"

#include <filesystem>

using tx::ui::CellAlign;
using tx::ui::CellKind;
using tx::ui::GridColumn;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace httprest_server {

namespace {

constexpr const char* Root = "HTTP_REST_Server";

GridColumn column(int header, int hint, CellKind kind, const char* attribute, int width)
{
    return tx::ui::data_column(header, hint, kind, attribute, width);
}

// Fills only the first %d, so "Row %d" with row 7 becomes "Row 7"; a text without the mark comes
// back unchanged.
std::string replace_row(std::string text, int row)
{
    const auto at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(row));
    return text;
}

} // namespace

GridDescription Table_Description()
{
    GridDescription s;
    s.rows = Endpoint_Rows;
    s.key_column = Col_Endpoint;
    s.enable_column = Col_Enable;
    s.list_element = Root;
    s.row_element = "row";
    // The columns are pushed in the order of the Col numbers 0 to 5, because Check and build
    // address cells by those numbers.
    s.columns.push_back(tx::ui::row_number_column(2514, 40, 0xEDEDED));
    GridColumn enable = column(2515, 2520, CellKind::Check, "Enable", 55);
    enable.has_fallback = true;
    enable.fallback = "Y";
    enable.align = CellAlign::Center;
    s.columns.push_back(enable);
    s.columns.push_back(column(2516, 2521, CellKind::Text, "Endpoint", 300));
    GridColumn method = column(2517, 2522, CellKind::List, "Method", 80);
    method.items = {"GET", "POST"};
    s.columns.push_back(method);
    s.columns.push_back(column(2518, 2523, CellKind::Text, "Template", 420));
    s.columns.push_back(column(2519, 2524, CellKind::Text, "Mnemonic", 230));
    return s;
}

std::string Load(GridTable& table, const std::string& path)
{
    return tx::ui::load_grid_file(table, path, Root, "endpoints");
}

bool Endpoint_Char(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    static constexpr std::string_view marks = "!$%&'()*+,-./:;=@_~";
    // Bytes outside ASCII match neither the ranges nor the marks, so an accented letter in UTF-8
    // is refused at its first byte.
    return marks.find(static_cast<char>(c)) != std::string_view::npos;
}

std::optional<Row_Error> Check(const GridTable& table)
{
    for (int r = 1; r < table.row_count(); ++r) {
        const std::string_view endpoint = tx::trim_controls(table.cell(r, Col_Endpoint));
        // A blank endpoint ends the check of the whole table, whereas a row whose Enable is not Y
        // is only passed over.
        if (endpoint.empty())
            return std::nullopt;
        if (tx::trim_controls(table.cell(r, Col_Enable)) != "Y")
            continue;
        int text = 0;
        if (endpoint.front() == '\\')
            text = 2526;
        else {
            for (char c : endpoint)
                if (!Endpoint_Char(c)) {
                    text = 2527;
                    break;
                }
        }
        if (text == 0 && tx::trim_controls(table.cell(r, Col_Method)).empty())
            text = 2528;
        if (text != 0)
            return Row_Error{r, text, replace_row(Lang(text), r)};
    }
    return std::nullopt;
}

namespace {

void build(const GridTable& table, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child(Root);
    // Appended to the document and not to root, so it follows the root element and is not among
    // the children the loop below walks.
    doc.append_child(pugi::node_comment)
        .set_value(Product_Type == 103 ? "SW_VERSION = 1.001" : "SW_VERSION = 1.000");
    tx::ui::write_grid_rows(table, root, {Col_Enable, Col_Endpoint, Col_Method, Col_Template, Col_Mnemonic});
    for (pugi::xml_node row : root.children()) {
        pugi::xml_attribute a = row.attribute("Endpoint");
        // The trimmed view points into the attribute's own text and need not end in a null, so it
        // is copied to a string before set_value replaces that text.
        a.set_value(std::string(tx::trim_controls(a.value())).c_str());
    }
}

} // namespace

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
    return tx::xml::save_file(doc, path);
}

} // namespace httprest_server
