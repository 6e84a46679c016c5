/*
 * Stores an editor's rows sparsely and tells its observers what changed. A data row gets its
 * vector of cells at the first write that changes it; until then cell() composes the same texts
 * from the column descriptions. Writes go through set_cell(), which skips equal texts, counts data
 * changes in a revision number and reports the row. Reports pass through a batch counter, so
 * nested Batch objects gather them into one notice at the outermost end. Used rows, losses on
 * saving and read-only state are worked out from the cells and descriptions when asked for.
 */
#include "ui/GridTable.h"

#include "platform/Strings.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace tx::ui {

namespace {

// "1", "2", ...: the text of column 0 in a row that was never written. The
// texts stay where they are, so a reference to one stays good.
const std::string& row_number_text(int row)
{
    // Every table shares this list, so the lock covers both growing it and looking a text up. A
    // deque is needed because push_back leaves its existing elements in place, where a vector
    // would move them.
    static std::mutex lock;
    static std::deque<std::string> texts;
    const std::lock_guard<std::mutex> guard(lock);
    // The index equals the number in the text: a first request for row 3 adds "0", "1", "2" and
    // "3", and a later one for row 2 adds nothing.
    while (texts.size() <= static_cast<std::size_t>(row))
        texts.push_back(std::to_string(texts.size()));
    return texts[static_cast<std::size_t>(row)];
}

} // namespace

Item_List::Item_List(std::vector<std::string> items)
{
    // An empty list keeps items_ null and allocates nothing; texts() then answers with its shared
    // empty vector.
    if (!items.empty())
        items_ = std::make_shared<const std::vector<std::string>>(std::move(items));
}

// Copies of a list hold the same object through a shared_ptr, so the first copy read fills the
// texts for all of them.
struct Item_List::Made_When_Read {
    std::once_flag once;
    std::function<std::vector<std::string>()> make;
    std::vector<std::string> texts;
};

Item_List Item_List::made_when_read(std::function<std::vector<std::string>()> make)
{
    Item_List list;
    list.made_ = std::make_shared<Made_When_Read>();
    list.made_->make = std::move(make);
    return list;
}

const std::vector<std::string>& Item_List::texts() const
{
    static const std::vector<std::string> none;
    if (made_) {
        Made_When_Read& m = *made_;
        // Concurrent first readers wait here until one of them has filled the texts. If make
        // throws, the flag stays unset and the next read tries again.
        std::call_once(m.once, [&m] {
            m.texts = m.make();
            // Releases whatever the function captured, as it is not needed after a successful run.
            m.make = nullptr;
        });
        return m.texts;
    }
    return items_ ? *items_ : none;
}

GridColumn row_number_column(int header_text, int width, std::uint32_t colour)
{
    GridColumn c;
    c.header_text = header_text;
    c.kind = CellKind::RowNumber;
    c.width = width;
    c.colour = colour;
    c.align = CellAlign::Center;
    return c;
}

GridColumn data_column(int header_text, int hint_text, CellKind kind, std::string attribute, int width)
{
    GridColumn c;
    c.header_text = header_text;
    c.hint_text = hint_text;
    c.kind = kind;
    c.attribute = std::move(attribute);
    c.width = width;
    return c;
}

// The three sentences are independent. A full table whose file held more rows has end_row 0 and
// rows_below 0, so it gets just the one about the file.
std::string RowLoss::describe(const std::string& key_name) const
{
    if (!loses_rows())
        return {};
    const std::string key = key_name.empty() ? std::string("key") : key_name;
    std::string out;
    if (end_row > 0)
        out += "Row " + std::to_string(end_row) + " has no " + key + ", so the table ends there: " +
               std::to_string(saved) + " row(s) will be saved.\n";
    if (rows_below > 0)
        out += std::to_string(rows_below) + " row(s) from row " + std::to_string(end_row) +
               " on hold data and will not be saved.\n";
    if (saved < file_rows)
        out += "The file held " + std::to_string(file_rows) + " row(s); " + std::to_string(saved) +
               " will be saved.\n";
    out += "\nSave anyway?";
    return out;
}

GridTable::GridTable(GridDescription desc) : desc_(std::move(desc))
{
    // Column 0 must exist even for an empty description: row_cells() writes r[0], and a written
    // row must never be an empty vector, since that marks an unwritten one.
    if (desc_.columns.empty())
        desc_.columns.push_back(row_number_column(-1));
    // Kept apart from desc_, whose widths set_width() overwrites, so that reset_widths() has
    // something to return to.
    for (const GridColumn& c : desc_.columns)
        initial_widths_.push_back(c.width);
    hints_.resize(desc_.columns.size());
    // A cleared row is enabled: the Enable column's cleared text is "Y".
    if (desc_.enable_column > 0 && desc_.enable_column < column_count())
        desc_.columns[static_cast<std::size_t>(desc_.enable_column)].cleared = std::string("Y");
    // A data row holds no cells until something is written into it; until
    // then it reads as clear_rows() leaves it. An editor's tables (thousands
    // of rows) are made at program start and most rows are never written.
    rows_ = std::max(desc_.rows, 0) + 1;
    cells_.resize(1);
    // The header row gets its cells at once, because set_cell() indexes row 0 directly.
    cells_[0].resize(desc_.columns.size());
    // The revision is now 1 against a saved 0, so a new table counts as modified until
    // mark_unmodified() is called.
    ++revision_;
}

GridTable::~GridTable()
{
    // The list is moved out first, so a destroyed callback that calls remove_observer() does not
    // alter the list being walked.
    auto observers = std::move(observers_);
    for (auto& [id, o] : observers)
        if (o.destroyed)
            o.destroyed();
}

void GridTable::set_items(int col, Item_List items)
{
    if (col < 0 || col >= column_count())
        return;
    desc_.columns[static_cast<std::size_t>(col)].items = std::move(items);
    notify_layout();
}

void GridTable::set_hidden(int col, bool hidden)
{
    if (col < 0 || col >= column_count())
        return;
    desc_.columns[static_cast<std::size_t>(col)].hidden = hidden;
    notify_layout();
}

void GridTable::set_width(int col, int width)
{
    if (col < 0 || col >= column_count() || column(col).width == width)
        return;
    desc_.columns[static_cast<std::size_t>(col)].width = width;
    notify_layout();
}

int GridTable::visible_column_count() const
{
    return static_cast<int>(std::count_if(desc_.columns.begin(), desc_.columns.end(),
                                          [](const GridColumn& c) { return !c.hidden; }));
}

int GridTable::hidden_column_count() const { return column_count() - visible_column_count(); }

// Growing needs no new cells, since rows beyond the end of cells_ read as cleared. Shrinking must
// cut both texts and read-only flags, or old ones would reappear when the table grows again.
void GridTable::set_data_rows(int rows)
{
    rows = std::max(rows, 0);
    const int old = data_rows();
    rows_ = rows + 1;
    // Rows that come back after a shrink start clear.
    if (cells_.size() > static_cast<std::size_t>(rows_))
        cells_.resize(static_cast<std::size_t>(rows_));
    if (read_only_.size() > static_cast<std::size_t>(rows_))
        read_only_.resize(static_cast<std::size_t>(rows_));
    desc_.rows = rows;
    if (rows != old)
        ++revision_;
    // A shrink from 8 rows to 5 moves current row 8 to 5. Observers hear of it through
    // layout_changed, not current_changed.
    cur_row_ = std::clamp(cur_row_, 1, std::max(rows, 1));
    notify_layout();
}

bool GridTable::valid_cell(int row, int col) const
{
    return row >= 0 && row < row_count() && col >= 0 && col < column_count();
}

const std::string& GridTable::cell(int row, int col) const
{
    static const std::string empty;
    if (!valid_cell(row, col))
        return empty;
    if (static_cast<std::size_t>(row) < cells_.size()) {
        const auto& r = cells_[static_cast<std::size_t>(row)];
        if (!r.empty())
            return r[static_cast<std::size_t>(col)];
    }
    // A row never written.
    if (col == 0)
        return row_number_text(row);
    return desc_.columns[static_cast<std::size_t>(col)].cleared;
}

// Must fill a new row with exactly what cell() gives for an unwritten one, otherwise the first
// write to one column would seem to change others. Writing row 50 first extends the list to 51
// entries, the skipped rows staying empty vectors.
std::vector<std::string>& GridTable::row_cells(int row)
{
    if (static_cast<std::size_t>(row) >= cells_.size())
        cells_.resize(static_cast<std::size_t>(row) + 1);
    auto& r = cells_[static_cast<std::size_t>(row)];
    if (r.empty()) {
        r.resize(desc_.columns.size());
        r[0] = std::to_string(row);
        for (std::size_t c = 1; c < r.size(); ++c)
            if (!desc_.columns[c].cleared.empty())
                r[c] = desc_.columns[c].cleared;
    }
    return r;
}

void GridTable::set_cell(int row, int col, std::string text)
{
    if (!valid_cell(row, col))
        return;
    // Writing what a cell holds already changes nothing (and leaves a row
    // never written without cells).
    if (cell(row, col) == text)
        return;
    auto& c = row == 0 ? cells_[0][static_cast<std::size_t>(col)] : row_cells(row)[static_cast<std::size_t>(col)];
    c = std::move(text);
    // Headers are left out, so changing the language does not make a table modified. The number
    // counts writes and compares no contents: typing a text and then restoring the old one still
    // leaves the table modified.
    if (row > 0)
        ++revision_;
    notify_cells(row, row);
}

const std::string& GridTable::hint(int col) const
{
    static const std::string empty;
    if (col < 0 || col >= column_count())
        return empty;
    return hints_[static_cast<std::size_t>(col)];
}

void GridTable::set_hint(int col, std::string text)
{
    if (col < 0 || col >= column_count())
        return;
    hints_[static_cast<std::size_t>(col)] = std::move(text);
    notify_layout();
}

// Without the batch every header and hint would notify separately. One hint is enough to turn the
// whole result into a single layout notice.
void GridTable::set_texts(const std::function<std::string(int)>& lang)
{
    Batch batch(*this);
    for (int c = 0; c < column_count(); ++c) {
        const GridColumn& col = column(c);
        if (col.header_text >= 0)
            set_header(c, lang(col.header_text));
        if (col.hint_text >= 0)
            set_hint(c, lang(col.hint_text));
    }
}

void GridTable::clear_rows()
{
    Batch batch(*this);
    // Keeps row 0, the headers, and drops the data rows' cells, which makes them read as cleared.
    cells_.resize(1);
    read_only_.clear();
    loaded_rows_ = 0;
    ++revision_;
    notify_cells(1, row_count() - 1);
}

bool GridTable::row_holds_text(int row) const
{
    if (row < 1 || row >= row_count())
        return false;
    // Check columns are skipped because a cleared row already holds "Y" in its Enable column and
    // would otherwise count as filled.
    for (int c = 1; c < column_count(); ++c)
        if (column(c).kind != CellKind::Check && !tx::trim_controls(cell(row, c)).empty())
            return true;
    return false;
}

// With 10 data rows, keys in rows 1 to 3, none in row 4, text in rows 6 and 7 and file_rows 7,
// this gives saved 3, end_row 4 and rows_below 2. The count starts at end_row itself, as a row
// without a key may hold other texts.
RowLoss GridTable::row_loss(int file_rows) const
{
    RowLoss loss;
    loss.saved = used_rows();
    loss.file_rows = file_rows;
    if (loss.saved < data_rows()) {
        loss.end_row = loss.saved + 1;
        for (int r = loss.end_row; r < row_count(); ++r)
            if (row_holds_text(r))
                ++loss.rows_below;
    }
    return loss;
}

bool GridTable::cell_read_only(int row, int col) const
{
    if (!valid_cell(row, col))
        return true;
    const GridColumn& c = column(col);
    if (c.kind == CellKind::RowNumber || c.kind == CellKind::ReadOnly || c.read_only)
        return true;
    const auto r = static_cast<std::size_t>(row);
    return r < read_only_.size() && !read_only_[r].empty() && read_only_[r][static_cast<std::size_t>(col)];
}

void GridTable::set_cell_read_only(int row, int col, bool read_only)
{
    if (!is_data_cell(row, col))
        return;
    const auto r = static_cast<std::size_t>(row);
    // Flags are allocated when one is first set; clearing a flag in a row without any returns
    // without allocating or notifying.
    if (read_only_.size() <= r) {
        if (!read_only)
            return;
        read_only_.resize(r + 1);
    }
    auto& flags = read_only_[r];
    if (flags.empty()) {
        if (!read_only)
            return;
        flags.assign(desc_.columns.size(), false);
    }
    if (flags[static_cast<std::size_t>(col)] == read_only)
        return;
    flags[static_cast<std::size_t>(col)] = read_only;
    notify_cells(row, row);
}

void GridTable::set_row_read_only(int row, bool read_only)
{
    Batch batch(*this);
    for (int c = 1; c < column_count(); ++c)
        set_cell_read_only(row, c, read_only);
}

void GridTable::clear_read_only()
{
    if (read_only_.empty())
        return;
    read_only_.clear();
    notify_cells(1, row_count() - 1);
}

void GridTable::reset_widths()
{
    Batch batch(*this);
    for (int c = 0; c < column_count(); ++c)
        set_width(c, initial_widths_[static_cast<std::size_t>(c)]);
}

std::vector<std::string> GridTable::row_texts(int row) const
{
    std::vector<std::string> out;
    if (row < 0 || row >= row_count())
        return out;
    out.reserve(static_cast<std::size_t>(std::max(column_count() - 1, 0)));
    for (int c = 1; c < column_count(); ++c)
        out.push_back(cell(row, c));
    return out;
}

// texts[0] goes to column 1. Columns beyond the end of the list become empty, not their cleared
// text, and surplus texts are ignored.
void GridTable::set_row_texts(int row, const std::vector<std::string>& texts)
{
    if (row < 1 || row >= row_count())
        return;
    Batch batch(*this);
    for (int c = 1; c < column_count(); ++c) {
        const auto k = static_cast<std::size_t>(c - 1);
        set_cell(row, c, k < texts.size() ? texts[k] : std::string());
    }
}

// The first gap ends the count: keys "a", "b", " ", "d" give 2, although row 4 has a key.
int GridTable::used_rows() const
{
    int r = 1;
    while (r < row_count() && !tx::trim_controls(cell(r, desc_.key_column)).empty())
        ++r;
    return r - 1;
}

// Row 0 and column 0 are accepted as current. The notice goes out at once, even inside a batch.
void GridTable::set_current(int row, int col)
{
    row = std::clamp(row, 0, std::max(row_count() - 1, 0));
    col = std::clamp(col, 0, std::max(column_count() - 1, 0));
    if (row == cur_row_ && col == cur_col_)
        return;
    cur_row_ = row;
    cur_col_ = col;
    notify_current();
}

int GridTable::measure(int row, int col) const
{
    const std::string& text = cell(row, col);
    if (measure_)
        return measure_(row, col, text);
    return static_cast<int>(text.size()) * 7;
}

int GridTable::add_observer(Observer o)
{
    // Ids come from a counter and are not reused, so they stay good when other observers are
    // removed, as positions in the list would not.
    const int id = next_observer_++;
    observers_.emplace_back(id, std::move(o));
    return id;
}

void GridTable::remove_observer(int id)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [id](const auto& p) { return p.first == id; }),
                     observers_.end());
}

GridTable::Batch::Batch(GridTable& t) : t_(t) { ++t_.batch_depth_; }

GridTable::Batch::~Batch()
{
    if (--t_.batch_depth_ > 0)
        return;
    // A pending layout notice replaces the cell range, so observers must refresh cells on
    // layout_changed as well. Pending values are reset before notifying, so a batch opened by an
    // observer starts with none.
    if (t_.pending_layout_) {
        t_.pending_layout_ = false;
        t_.pending_first_ = t_.pending_last_ = -1;
        t_.notify_layout();
    } else if (t_.pending_first_ >= 0) {
        const int f = t_.pending_first_, l = t_.pending_last_;
        t_.pending_first_ = t_.pending_last_ = -1;
        t_.notify_cells(f, l);
    }
}

void GridTable::notify_cells(int first, int last)
{
    if (batch_depth_ > 0) {
        // A first row of -1 means nothing is pending. The range covers everything between: writes
        // to rows 3 and 7 are reported as 3 to 7.
        pending_first_ = pending_first_ < 0 ? first : std::min(pending_first_, first);
        pending_last_ = std::max(pending_last_, last);
        return;
    }
    // The list is walked in place, so a callback must not add or remove observers.
    for (auto& [id, o] : observers_)
        if (o.cells_changed)
            o.cells_changed(first, last);
}

void GridTable::notify_layout()
{
    if (batch_depth_ > 0) {
        pending_layout_ = true;
        return;
    }
    for (auto& [id, o] : observers_)
        if (o.layout_changed)
            o.layout_changed();
}

void GridTable::notify_current()
{
    for (auto& [id, o] : observers_)
        if (o.current_changed)
            o.current_changed();
}

} // namespace tx::ui
