#pragma once
// The rule tables: a fixed-size table of strings addressed the way the
// editors address their grids. Row 0 holds the headers and column 0 the row
// numbers; data cells start at row 1, column 1. Hidden columns keep their
// number and their cells. A cell that was never set is the empty text, which
// is not the same as a check cell holding "N".
//
// The table is plain C++: the row commands, the readers and writers and the
// checks of the editors work on it without a display. GridView shows it.
//
// An editor on these tables:
//   GridDescription d;            // columns (header/hint text numbers, kind,
//                                 // items, width, hidden, attribute), rows,
//                                 // key column, Enable column, list element
//   GridTable table(d);           // member of the form
//   GridView* view = new GridView(table, form);
//   table.set_texts(Lang-like function)          in Set_Lang
//   table.clear_rows(); read_grid_rows(table, list_node)   when shown, then
//   view->begin_showing() (a Form marks its tables unmodified after showing)
//   checks over rows 1..table.used_rows()        on OK, then
//   confirm_row_loss(form, table, table.loaded_rows())  (GridView.h) before
//   write_grid_rows(table, list_node[, columns]) when saving
//   connect_committing(button, form, command)    for every button; row
//   commands take their row from view->row_for_command()
//   view->set_key_press_handler / set_double_click_handler for Enter and
//   auto-size (the row commands live in core/UGridRows.h).
//   Master/detail editors: set_cell_read_only() for cells a row must not
//   change, GridView::current_row_changed and GridView::focus_left to take
//   a grid back into the editor's objects.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tx::ui {

// How a column's cells are edited.
enum class CellKind {
    RowNumber,     // column 0: the row numbers, never edited
    Text,          // plain text
    MaskedText,    // text shown masked (passwords, PINs)
    Check,         // check box: "Y" ticked, "N" unticked, empty when never touched
    List,          // drop-down list of fixed items
    EditableList,  // drop-down whose items can be picked or any text typed
    ReadOnly       // shown, never edited
};

enum class CellAlign { Left, Center, Right };

// The items of a list column. The texts are fixed once the list is made and
// copies share them: the editors' long lists (byte positions 0..1499, the
// channels) are made once and shared by every column that offers them, and
// only when a list editor first needs them (made_when_read).
class Item_List {
public:
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    Item_List() = default;
    Item_List(std::vector<std::string> items);
    Item_List(std::initializer_list<std::string> items) : Item_List(std::vector<std::string>(items)) {}
    // A list whose texts `make` gives the first time any copy is read.
    static Item_List made_when_read(std::function<std::vector<std::string>()> make);

    const std::vector<std::string>& texts() const;
    std::size_t size() const { return texts().size(); }
    bool empty() const { return size() == 0; }
    const std::string& operator[](std::size_t i) const { return texts()[i]; }
    const std::string& front() const { return texts().front(); }
    const std::string& back() const { return texts().back(); }
    const_iterator begin() const { return texts().begin(); }
    const_iterator end() const { return texts().end(); }

    friend bool operator==(const Item_List& a, const Item_List& b) { return a.texts() == b.texts(); }
    friend bool operator==(const Item_List& a, const std::vector<std::string>& b) { return a.texts() == b; }

private:
    struct Made_When_Read;
    std::shared_ptr<const std::vector<std::string>> items_;  // null: no items
    std::shared_ptr<Made_When_Read> made_;                     // or these, once read
};

// One column of a table description.
struct GridColumn {
    int header_text = -1;        // language text of the header (row 0); -1: none
    int hint_text = -1;          // language text of the header hint; -1: none
    CellKind kind = CellKind::Text;
    Item_List items;             // List and EditableList
    int width = 64;              // pixels
    bool hidden = false;
    std::string attribute;       // XML attribute of the column; empty: not stored
    // Reading: the value a missing attribute gives. Without one, a missing
    // attribute reads as empty and is reported.
    bool has_fallback = false;
    std::string fallback;
    // Reading: when false the attribute is not read and the cell gets
    // `unread_value` (columns a file may carry but the table does not take).
    bool read = true;
    std::string unread_value;
    // What a cleared row holds in this column (column 0 holds its row
    // number, the Enable column "Y").
    std::string cleared;
    std::uint32_t colour = 0xFFFFFF;  // RGB of the cells
    CellAlign align = CellAlign::Left;
    int max_length = 0;          // Text/MaskedText: longest text an edit takes; 0: no limit
    // A double click does not open the cell's own editor: the form opens a
    // picker or an editor of its own for it (typing still edits the cell).
    bool double_click_picks = false;
    // Shown as its kind says (a check box, a masked text, a list) but never
    // changed by the user. Single cells can be made read-only too
    // (GridTable::set_cell_read_only).
    bool read_only = false;
    // The user may put line breaks and tabs into the cells (pasted); every
    // other control character is refused in every column.
    bool line_breaks = false;
};

// A table description: its columns (column 0 first) and its rules.
struct GridDescription {
    std::vector<GridColumn> columns;
    int rows = 0;                // data rows (the grid has rows + 1 rows)
    int key_column = 1;          // the rules end at the first row whose key cell, trimmed, is empty
    int enable_column = -1;      // the Enable check column; a cleared row gets "Y" there; -1: none
    std::string list_element;    // XML element that holds the rows
    std::string row_element = "row";
};

// Shorthand builders for descriptions.
// The columns given, moved into a list in their order (a braced list would
// copy every column, item lists included).
template <class... C>
std::vector<GridColumn> make_columns(C&&... c)
{
    std::vector<GridColumn> v;
    v.reserve(sizeof...(c));
    (v.push_back(std::forward<C>(c)), ...);
    return v;
}
GridColumn row_number_column(int header_text, int width = 40, std::uint32_t colour = 0xFFFFFF);
// A data column with its header and hint texts (-1: none), its kind, the XML
// attribute it is stored in (empty: not stored) and its width.
GridColumn data_column(int header_text, int hint_text, CellKind kind, std::string attribute, int width);

// What saving a table that ends at its first empty key would leave out.
struct RowLoss {
    int saved = 0;       // rows 1..saved are written (used_rows())
    int end_row = 0;     // the first row with an empty key; 0 when every row has one
    int rows_below = 0;  // rows from end_row on that hold text outside their check columns
    int file_rows = 0;   // rows the file held when it was read
    // Saving leaves something out: rows that hold data, or fewer rows than the file had.
    bool loses_rows() const { return rows_below > 0 || saved < file_rows; }
    // English text for the user, naming the key column by `key_name`; it
    // ends with the question whether to save anyway. Empty when nothing is lost.
    std::string describe(const std::string& key_name) const;
};

class GridTable {
public:
    explicit GridTable(GridDescription desc = {});
    ~GridTable();
    GridTable(const GridTable&) = delete;
    GridTable& operator=(const GridTable&) = delete;

    const GridDescription& description() const { return desc_; }
    const GridColumn& column(int col) const { return desc_.columns.at(static_cast<std::size_t>(col)); }
    // Columns can change while the table lives (items, hidden, width).
    void set_items(int col, Item_List items);
    void set_hidden(int col, bool hidden);
    void set_width(int col, int width);

    // Sizes, with the header row and the row-number column.
    int row_count() const { return rows_; }
    int column_count() const { return static_cast<int>(desc_.columns.size()); }
    int data_rows() const { return row_count() - 1; }
    // Visible columns (column 0 included) and hidden ones; together they are
    // column_count().
    int visible_column_count() const;
    int hidden_column_count() const;
    // Changes the number of data rows: new rows are cleared, rows beyond the
    // new end are dropped.
    void set_data_rows(int rows);

    bool valid_cell(int row, int col) const;
    bool is_data_cell(int row, int col) const { return row >= 1 && col >= 1 && valid_cell(row, col); }
    // The text of a cell; the empty text outside the table.
    const std::string& cell(int row, int col) const;
    // Sets a cell; outside the table nothing happens.
    void set_cell(int row, int col, std::string text);
    // Header text (row 0) and header hint of a column.
    const std::string& header(int col) const { return cell(0, col); }
    void set_header(int col, std::string text) { set_cell(0, col, std::move(text)); }
    const std::string& hint(int col) const;
    void set_hint(int col, std::string text);
    // Headers and hints of every column from the description's text numbers
    // (`lang` gives text n); columns without a number keep theirs.
    void set_texts(const std::function<std::string(int)>& lang);

    // Every data row cleared: column 0 its row number, every other column
    // (hidden ones included) its `cleared` text (mostly empty), the Enable
    // column "Y" when the table has one.
    void clear_rows();
    // The texts of the data columns of a row (column 1 first, hidden included).
    std::vector<std::string> row_texts(int row) const;
    void set_row_texts(int row, const std::vector<std::string>& texts);

    // The rules: rows 1 up to the row before the first row whose key cell,
    // trimmed of blanks and control characters, is empty.
    int used_rows() const;
    // A data row holds text in a column that is not a check column (check
    // columns such as Enable do not count, hidden columns do).
    bool row_holds_text(int row) const;
    // What saving rows 1..used_rows() leaves out against `file_rows` rows read.
    RowLoss row_loss(int file_rows) const;
    // Rows the last read_grid_rows() found in its list, those beyond the last
    // row included; 0 after clear_rows(). Editors that fill the table from
    // their own objects set it themselves.
    int loaded_rows() const { return loaded_rows_; }
    void set_loaded_rows(int rows) { loaded_rows_ = rows; }

    // Read-only cells. A cell is read-only when its column's kind is
    // RowNumber or ReadOnly, its column is marked read_only, or the cell
    // itself was set so. The flags of single cells belong to the cell's
    // place: the row commands move texts, not flags, so an editor whose
    // read-only rows follow their content sets them again after a command.
    // clear_rows() clears them.
    bool cell_read_only(int row, int col) const;
    void set_cell_read_only(int row, int col, bool read_only);
    void set_row_read_only(int row, bool read_only);
    void clear_read_only();

    // Changes of data cells since mark_unmodified() (a tx::ui::Form marks
    // the tables of its grids each time it is shown). Header texts, widths
    // and the current cell are no changes.
    bool modified() const { return revision_ != saved_revision_; }
    void mark_unmodified() { saved_revision_ = revision_; }
    std::uint64_t revision() const { return revision_; }

    // The widths of the description the table was made with, back on every column.
    void reset_widths();

    // The current cell (the one the view shows as current); rows and
    // columns outside the table are clamped.
    int current_row() const { return cur_row_; }
    int current_col() const { return cur_col_; }
    void set_current(int row, int col);

    // Width of a text as shown in a cell, used by auto-size. The view puts in
    // its font; without a view every character counts 7 pixels.
    using Measure = std::function<int(int row, int col, const std::string& text)>;
    void set_measure(Measure m) { measure_ = std::move(m); }
    int measure(int row, int col) const;

    // Observers (the view): cells of rows first..last changed; the layout of
    // the columns or the number of rows changed; the current cell moved.
    struct Observer {
        std::function<void(int first_row, int last_row)> cells_changed;
        std::function<void()> layout_changed;
        std::function<void()> current_changed;
        // The table is being destroyed: the observer must forget it.
        std::function<void()> destroyed;
    };
    // Returns an id for remove_observer.
    int add_observer(Observer o);
    void remove_observer(int id);

    // Batch changes notify once, at the end of the outermost batch.
    class Batch {
    public:
        explicit Batch(GridTable& t);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GridTable& t_;
    };

private:
    // The cells of a data row, made (as a cleared row) when the row has none.
    std::vector<std::string>& row_cells(int row);
    void notify_cells(int first, int last);
    void notify_layout();
    void notify_current();

    GridDescription desc_;
    std::vector<int> initial_widths_;
    int rows_ = 1;  // row 0 (the headers) and the data rows
    // Row 0 holds the headers; a data row without cells (or beyond the end
    // of the list) was never written since it was last cleared.
    std::vector<std::vector<std::string>> cells_;
    std::vector<std::vector<bool>> read_only_;  // per cell; empty rows: none set
    int loaded_rows_ = 0;
    std::uint64_t revision_ = 0;
    std::uint64_t saved_revision_ = 0;
    std::vector<std::string> hints_;
    int cur_row_ = 1;
    int cur_col_ = 1;
    Measure measure_;
    std::vector<std::pair<int, Observer>> observers_;
    int next_observer_ = 1;
    int batch_depth_ = 0;
    int pending_first_ = -1;
    int pending_last_ = -1;
    bool pending_layout_ = false;
};

} // namespace tx::ui
