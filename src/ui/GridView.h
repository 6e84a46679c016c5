#pragma once
// A Qt grid over a GridTable. Row 0 of the table is the header, column 0 the
// row-number column; every column is edited as its description says (text,
// masked text, Y/N check, fixed or editable list, read-only). Hidden columns
// stay in the table and keep their numbers. The view follows the table: row
// commands that change the table show at once, and the current cell is the
// table's current cell.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void apply_columns();
    void follow_table_current();

    GridTable* table_;
    GridItemModel* model_;
    GridDelegate* delegate_;
    std::function<void(char&)> key_press_;
    std::function<void(int, int)> double_click_;
    std::function<void(int, int)> cell_edited_;
    int observer_ = 0;
    bool syncing_ = false;
};

// Connects `button` so that every grid view inside `form` commits its open
// edit before `command` runs.
void connect_committing(QAbstractButton* button, QWidget* form, std::function<void()> command);
// Commits the open edits of every grid view inside `form`.
void commit_grid_edits(QWidget* form);

} // namespace tx::ui
