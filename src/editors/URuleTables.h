#pragma once
// What the rule editors over two-page tables share: building column
// descriptions, the first failing row check, and what a load met.
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rule_tables {

// A column with its header text, editor, attribute, width and colour.
tx::ui::GridColumn column(int header, tx::ui::CellKind kind, const char* attribute, int width,
                          std::uint32_t colour = 0xFFFFFF);
// A check column whose missing attribute reads as `fallback` (empty: none).
tx::ui::GridColumn check_column(int header, const char* attribute, int width, std::uint32_t colour,
                                const char* fallback);
// The texts "first" to "last", made once and shared by every column that
// lists them.
tx::ui::Item_List number_items(int first, int last);

// The first failing row check of a table pair.
struct Row_Error {
    int page = 0;  // 0 the first (read) table, 1 the second (write) table
    int row = 0;   // 0: not about one row
    int col = 1;   // the cell to show
    int text = 0;  // language text of the message
    std::string message;
};

// "Error row " (text `prefix`) with the row number, the text and a suffix.
std::string Row_Message(int prefix, int row, int text, const std::string& suffix = {});

// What loading a rule file met. A partial load is one that left out part of
// the file (it stopped early, or rows did not fit); saving then replaces the
// file with less, which the editor asks about first.
struct Load_Report {
    std::string warning;  // for the user; empty when there is nothing to say
    bool partial = false;
};

// The file-exists test of the readers: a project file that is missing (or
// no path at all) means the editor's defaults, with no message.
bool File_Exists(const std::string& path);

// A rule file built fresh by `build`: its text, or saved atomically to `path`.
using Build = std::function<void(pugi::xml_document&)>;
std::string Document_Text(const Build& build);
[[nodiscard]] tx::Status Save_Document(const Build& build, const std::string& path);

} // namespace rule_tables
