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
[[nodiscard]] tx::Status save(const pugi::xml_document& doc, const std::filesystem::path& path);

// A topic grid after it was taken back: the n-th row whose `key_col` cell is
// not empty shows stored topic n - 1.
std::optional<int> index_of_row(const tx::ui::GridTable& grid, int row, int key_col);
// The row that shows stored topic `index`; index + 1 when there is none.
int row_of_index(const tx::ui::GridTable& grid, int index, int key_col);

} // namespace rule_file

namespace rule_file {

// The state of an editor with a master grid (one row per item: a user, a
// bridge) over a detail grid (the topics of the item in the selected master
// row). The detail grid always belongs to one item, `shown()`, and is taken
// back into that item only. `Traits` names the item and its moves:
//   using Item = ...;
//   static constexpr auto details = &Item::...;  // the item's detail list
//   static void save_master(const GridTable&, std::vector<Item>&);
//   static void show_details(const Item&, GridTable&);
//   static void clear_details(GridTable&, int start_row);
//   static void save_details(const GridTable&, Item&);
//   static constexpr int detail_key;   // the detail grid's key column
template <class Traits>
class Master_Detail {
public:
    using Item = typename Traits::Item;
    using List = std::vector<Item>;

    Master_Detail(tx::ui::GridDescription master, tx::ui::GridDescription detail)
        : master_(std::move(master)), detail_(std::move(detail))
    {
    }

    tx::ui::GridTable& master_grid() { return master_; }
    tx::ui::GridTable& detail_grid() { return detail_; }
    const tx::ui::GridTable& master_grid() const { return master_; }
    const tx::ui::GridTable& detail_grid() const { return detail_; }
    const List& items() const { return items_; }

    // The list index of the item in the selected master row; -1 for none.
    int selected() const
    {
        const int row = master_.current_row();
        return row >= 1 && row <= static_cast<int>(items_.size()) ? row - 1 : -1;
    }
    // The item the detail grid shows; -1 for none.
    int shown() const { return shown_; }

    // Both grids back into the objects.
    void Take_Back() { take_back(items_); }

    // The detail grid follows the selected master row (after Take_Back).
    void Show_Selected()
    {
        shown_ = selected();
        if (shown_ < 0)
            Traits::clear_details(detail_, 1);
        else
            Traits::show_details(items_[static_cast<std::size_t>(shown_)], detail_);
    }

    // The stored detail that detail row `row` shows (rows without a key show
    // none; see index_of_row); nullopt for none. Forms pass the row a row
    // command acts on (GridView::row_for_command), never an off-screen one.
    std::optional<int> Detail_Of_Row(int row) const
    {
        if (shown_ < 0 || row < 1)
            return std::nullopt;
        const auto index = index_of_row(detail_, row, Traits::detail_key);
        if (!index || *index >= static_cast<int>(details_of(shown_).size()))
            return std::nullopt;
        return index;
    }

    // Removes a stored detail of the shown item and draws the detail grid again.
    void Delete_Detail(int index)
    {
        if (shown_ < 0)
            return;
        auto& list = items_[static_cast<std::size_t>(shown_)].*Traits::details;
        if (index < 0 || index >= static_cast<int>(list.size()))
            return;
        list.erase(list.begin() + index);
        Show_Selected_Again();
    }

    // The objects differ from what the file gave, the grids' edits included.
    bool Changed() const
    {
        List now = items_;
        take_back(now);
        return now != loaded_;
    }

    // Selects the master row of item `index` and shows its details, then the
    // detail row of its detail `detail` (-1: none).
    void Select(int index, int detail)
    {
        if (index != shown_) {
            master_.set_current(index + 1, master_.current_col());
            Show_Selected();
        }
        if (detail >= 0)
            detail_.set_current(row_of_index(detail_, detail, Traits::detail_key), Traits::detail_key);
    }

protected:
    // After a load: the items as the file gave them, no detail grid yet.
    void Loaded()
    {
        loaded_ = items_;
        shown_ = -1;
    }
    // The shown item is gone: nothing goes back from the detail grid.
    void Forget_Shown() { shown_ = -1; }
    void Show_Selected_Again()
    {
        if (shown_ >= 0)
            Traits::show_details(items_[static_cast<std::size_t>(shown_)], detail_);
    }
    const auto& details_of(int index) const { return items_[static_cast<std::size_t>(index)].*Traits::details; }

    List items_;
    List loaded_;
    tx::ui::GridTable master_;
    tx::ui::GridTable detail_;

private:
    void take_back(List& into) const
    {
        Traits::save_master(master_, into);
        if (shown_ >= 0 && shown_ < static_cast<int>(into.size()))
            Traits::save_details(detail_, into[static_cast<std::size_t>(shown_)]);
    }

    int shown_ = -1;
};

} // namespace rule_file
