#pragma once
// A Qt grid over a GridTable. Row 0 of the table is the header, column 0 the
// row-number column; every column is edited as its description says (text,
// masked text, Y/N check, fixed or editable list, read-only). Hidden columns
// stay in the table and keep their numbers. The view follows the table: row
// commands that change the table show at once, and the current cell is the
// table's current cell.
//
// Keys typed on a cell open that cell's editor and land in it (there is no
// type-ahead search and no delayed editing after a click). Enter goes to the
// key handler; Tab moves cell by cell and leaves the grid after the last
// cell (Shift+Tab before the first); Ctrl+Tab and Ctrl+Shift+Tab always
// leave it.
#include "ui/GridTable.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QAbstractButton;

namespace tx::ui {

class GridView;

// The table as a Qt model: model row i is table row i + 1, model column c is
// table column c; the headers are the texts of table row 0.
class GridItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridItemModel(GridTable& table, QObject* parent = nullptr);
    ~GridItemModel() override;

    // Null once the table is gone.
    GridTable* table() { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void columnsChanged();
    // The user changed a cell through the view (table coordinates).
    void cellEdited(int row, int col);

private:
    GridTable* table_;
    int observer_ = 0;
    int rows_ = 0;
};

// Editors of the cells, and the Enter key of an open editor.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QWidget* open_editor() const { return editor_; }
    void forget_editor(QWidget* editor)
    {
        if (editor_ == editor)
            editor_ = nullptr;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QRect check_rect(const QStyleOptionViewItem& option) const;

    GridView* view_;
    mutable QPointer<QWidget> editor_;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    // The table must outlive the view.
    explicit GridView(GridTable& table, QWidget* parent = nullptr);
    ~GridView() override;

    // Null once the table is gone.
    GridTable* table() { return table_; }
    GridItemModel* gridModel() { return model_; }

    // Model index of a table cell (rows from 1).
    QModelIndex cellIndex(int row, int col) const;

    // Writes the text of an open cell editor into the table and closes it.
    // Every button of a form calls this before its command (see
    // connect_committing), so the command sees the last edit.
    void commit_pending_edit();
    bool editing() const;
    using QTableView::edit;

    // Called on Enter in the grid (also from an open editor, after its text is
    // taken) with the character 13; clearing it to 0 swallows the key.
    void set_key_press_handler(std::function<void(char& key)> handler) { key_press_ = std::move(handler); }
    // A double click on a cell, in table coordinates (row 0: the header).
    // Forms hook the auto-size and their own pickers here.
    void set_double_click_handler(std::function<void(int row, int col)> handler)
    {
        double_click_ = std::move(handler);
    }

    // Called after the user changed a cell (an editor's text taken, a check
    // toggled), in table coordinates; forms fill dependent cells here.
    void set_cell_edited_handler(std::function<void(int row, int col)> handler)
    {
        cell_edited_ = std::move(handler);
    }

    // Sends Enter through the key handler; true when it was swallowed.
    bool handle_enter();

    // Read-only cells (see GridTable::set_cell_read_only): shown as their
    // column's kind, shaded, and never changed by typing, clicking or Space.
    void set_cell_read_only(int row, int col, bool read_only)
    {
        if (table_)
            table_->set_cell_read_only(row, col, read_only);
    }

    // The row a row command (insert, delete, copy, paste) acts on: the
    // current row when the user can see it. When the user scrolled it out of
    // view, the view scrolls back to it, tells the user (an information box
    // on `parent`, or this view) and returns 0: the command does nothing.
    int row_for_command(QWidget* parent = nullptr);

    // For every showing of a form with freshly read rows: the widths of the
    // description back, scrolled to the top left, cell (1, `col`) current
    // (col 0: the first editable column) and the keyboard focus in the grid.
    void begin_showing(int col = 0);
    // The widths of the description back and scrolled to the top left; the
    // current cell stays. (A Form does this for its grids when it is hidden.)
    void reset_view();
    // The first visible column of `row` that the user may edit (1 when none).
    int first_editable_column(int row) const;

    // Tells the user that a paste into cell (row, col) held control
    // characters and was not taken.
    void refuse_control_characters(int row, int col);

    // Leaves the grid for the next (or previous) widget of the focus chain,
    // taking an open edit first.
    void leave_grid(bool forward);

signals:
    // The current row changed (table rows from 1; `previous` 0 when there
    // was none), by the user or by code. An open cell editor has already
    // been taken into the table. Master/detail editors take the detail grid
    // back into the object of `previous` here.
    void current_row_changed(int row, int previous);
    // The keyboard focus went from the grid (or one of its cell editors) to
    // a widget outside it. The open edit has been taken into the table
    // first. The focus leaving the program (another window) does not count.
    void focus_left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The headers and scroll bars are laid out when the grid is shown:
    // while hidden (forms are made long before they are first shown) each
    // change would measure every header section again for nothing.
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;

private:
    void apply_columns();
    void follow_table_current();
    bool holds_focus(const QWidget* w) const;
    bool at_last_cell() const;
    bool at_first_cell() const;

    GridTable* table_;
    GridItemModel* model_;
    GridDelegate* delegate_;
    std::function<void(char&)> key_press_;
    std::function<void(int, int)> double_click_;
    std::function<void(int, int)> cell_edited_;
    int observer_ = 0;
    bool syncing_ = false;
    bool geometries_pending_ = false;
};

// Connects `button` so that every grid view inside `form` commits its open
// edit before `command` runs.
void connect_committing(QAbstractButton* button, QWidget* form, std::function<void()> command);
// Commits the open edits of every grid view inside `form`.
void commit_grid_edits(QWidget* form);
// True when a grid view inside `form` shows a table with unsaved changes
// (GridTable::modified).
bool grid_tables_modified(QWidget* form);

// Before an editor saves a table that ends at its first empty key: when rows
// from that row on hold data, or fewer rows would be saved than the
// `file_rows` the file held (usually table.loaded_rows()), tells the user how
// many and asks (Yes/No). True: save. On No the first empty key cell becomes
// current so the user sees where the table ends.
bool confirm_row_loss(QWidget* parent, GridTable& table, int file_rows);

} // namespace tx::ui
