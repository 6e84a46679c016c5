#pragma once
// What the MQTT rule files share: reading a file that may be broken or
// incomplete as far as it goes (noting what was missing, once, for one
// message), writing a fresh document with its version comment, and matching
// the rows of a topic grid to the stored topics they show. No display needed.
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rule_file {

// A reader's findings become this: a message and whether the file was read
// whole (when not, the editor asks before it overwrites it).
struct Findings {
    std::string warning;
    bool incomplete = false;
};

class Reader {
public:
    explicit Reader(std::filesystem::path path);

    // The file-exists test: no file means the editor's defaults, no message.
    bool exists() const;
    // Loads the file and returns `list` under the top-level element `root`;
    // an empty node (noted) when the file does not parse or either is missing.
    pugi::xml_node open(const char* root, const char* list);

    // The attribute's text; a missing one is noted and reads as empty.
    std::string attr(pugi::xml_node node, const char* name, const std::string& where);
    // A child element; a missing one is noted and gives an empty node.
    pugi::xml_node child(pugi::xml_node node, const char* name, const std::string& where);
    // A row beyond the grid's last row, not loaded.
    void drop_row(const std::string& where);

    Findings report() const;

private:
    std::filesystem::path path_;
    pugi::xml_document doc_;
    std::string fatal_;
    std::vector<std::string> missing_;
    std::vector<std::pair<std::string, int>> dropped_;  // where, how many
};

// The element children of `node` (comments and text skipped), in order.
std::vector<pugi::xml_node> elements(pugi::xml_node node);

// Empties `doc` and starts it with `root` and the version comment after it:
// "SW_VERSION = 1.001" for product type 7, else "SW_VERSION = 1.000".
void start_document(pugi::xml_document& doc, const char* root, int product_type);
// The document as it is saved: no declaration, no indentation.
std::string to_text(const pugi::xml_document& doc);
// Saves it atomically, readable by the owner only (the files hold passwords).
tx::Status save(const pugi::xml_document& doc, const std::filesystem::path& path);

// A topic grid after it was taken back: the n-th row whose `key_col` cell is
// not empty shows stored topic n - 1.
std::optional<int> index_of_row(const tx::ui::GridTable& grid, int row, int key_col);
// The row that shows stored topic `index`; index + 1 when there is none.
int row_of_index(const tx::ui::GridTable& grid, int index, int key_col);

} // namespace rule_file
