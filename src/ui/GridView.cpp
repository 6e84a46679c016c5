/*
 * Shows a GridTable as a Qt table view and carries the user's edits back into it. The model maps
 * model row r to table row r + 1 and keeps the column numbers; the delegate opens the cell
 * editors, and what they hold goes through the model's setData() into the table. The table reports
 * changes to observers, which the model turns into Qt signals and the view into moves of the
 * current cell. Model and view each keep a table pointer that becomes null when the table is
 * destroyed, hence the tests on it. Text in an open editor is not in the table yet, so
 * commit_pending_edit() has to run before code reads the table; the free functions at the end do
 * this for a whole form.
 */
#include "ui/GridView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QValidator>

#include "ui/MessageBox.h"
#include "ui/QtText.h"
#include "platform/Strings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tx::ui {

namespace {

using tx::ui::qs;

// Splits 0xRRGGBB into its bytes: 0xFF8000 gives red 255, green 128, blue 0.
QColor colour_of(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

Qt::Alignment alignment_of(CellAlign a)
{
    switch (a) {
    case CellAlign::Center: return Qt::AlignCenter;
    case CellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// One filled circle per UTF-16 unit, so the length shows but not the text. Auto-size measures this
// same string, which keeps width and display in step.
QString masked(const std::string& text) { return QString(qs(text).size(), QChar(0x25CF)); }

// Control characters make a rule file that XML readers refuse: no cell takes
// them from the user. Columns that allow line breaks take CR, LF and tab.
bool refused_char(QChar ch, bool line_breaks)
{
    // Tests single UTF-16 units; both halves of a surrogate pair lie far above 0x20, so characters
    // outside the basic plane pass.
    const char16_t u = ch.unicode();
    if (u >= 0x20)
        return false;
    return !(line_breaks && (u == '\n' || u == '\r' || u == '\t'));
}

int refused_count(const QString& text, bool line_breaks)
{
    // A count rather than a yes or no, because the validator compares it with the count the cell
    // started with.
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [line_breaks](QChar ch) { return refused_char(ch, line_breaks); }));
}

// Refuses input that brings control characters. Those a cell already held
// (a file may carry them) stay editable: only more of them are refused.
class CellTextValidator : public QValidator {
public:
    CellTextValidator(bool line_breaks, QObject* parent) : QValidator(parent), line_breaks_(line_breaks) {}
    // Has to run before the text is put into the editor, so that the starting text counts as
    // acceptable itself.
    void start_from(const QString& text) { allowed_ = refused_count(text, line_breaks_); }
    State validate(QString& input, int&) const override
    {
        // A cell opened with two tabs in a column without line breaks has allowed_ = 2: a paste
        // that brings a third is Invalid, while deleting one leaves 1 and passes. The limit stays
        // at 2 for as long as the editor keeps that starting text.
        return refused_count(input, line_breaks_) > allowed_ ? Invalid : Acceptable;
    }

private:
    bool line_breaks_;
    int allowed_ = 0;
};

void start_validator(QLineEdit* line, const QString& text)
{
    // validator() hands out a pointer to const, hence the const_cast. A line edit with no
    // validator, or another kind of one, is left alone.
    if (auto* v = const_cast<CellTextValidator*>(dynamic_cast<const CellTextValidator*>(line->validator())))
        v->start_from(text);
}

// The text the editor started from, to tell a change of the cell from code
// from a repaint of the whole table while the user types.
const char* const start_text = "tx_start_text";

// The row-number header. Its width is fixed (that of column 0), so the size
// hint Qt asks for at every layout of the grid needs no measuring of the row
// numbers, which a plain header does for up to 200 of them each time.
class RowNumberHeader : public QHeaderView {
public:
    explicit RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
    QSize sizeHint() const override
    {
        // Equal minimum and maximum mean that apply_columns() has fixed the width. Until then the
        // ordinary, measuring hint is used.
        if (minimumWidth() != maximumWidth())
            return QHeaderView::sizeHint();
        return {minimumWidth(), defaultSectionSize()};
    }
};

} // namespace

// ---------------------------------------------------------------- model ---

GridItemModel::GridItemModel(GridTable& table, QObject* parent) : QAbstractTableModel(parent), table_(&table)
{
    // The row count Qt has been told about. It may differ from the table's for a moment, so after
    // this it changes only between the begin and end calls below, and rowCount() answers from it.
    rows_ = table.data_rows();
    GridTable::Observer o;
    o.cells_changed = [this](int first, int last) {
        if (!table_)
            return;
        // Table row 0 is the header and has no model row. A change of rows 0 to 3 signals the
        // headers and then model rows 0 to 2; a change of row 0 alone leaves first above last and
        // signals no cells.
        if (first == 0) {
            emit headerDataChanged(Qt::Horizontal, 0, table_->column_count() - 1);
            first = 1;
        }
        // The end is cut to rows_, so no index is made for a row Qt does not know yet.
        if (last >= first && rows_ > 0)
            emit dataChanged(index(first - 1, 0), index(std::min(last, rows_) - 1, table_->column_count() - 1));
    };
    o.layout_changed = [this] {
        if (!table_)
            return;
        // Rows come and go at the end: inserted or removed, never a reset,
        // so an open cell editor above them stays open with what was typed.
        if (table_->data_rows() > rows_) {
            // Growing from 10 to 12 rows inserts model rows 10 and 11; shrinking back removes the
            // same two. Qt wants the new count to appear between the begin and end calls.
            beginInsertRows({}, rows_, table_->data_rows() - 1);
            rows_ = table_->data_rows();
            endInsertRows();
        } else if (table_->data_rows() < rows_) {
            beginRemoveRows({}, table_->data_rows(), rows_ - 1);
            rows_ = table_->data_rows();
            endRemoveRows();
        }
        {
            // Runs whether or not the row count changed: new items, widths or hidden flags alter
            // the layout with the same rows.
            emit headerDataChanged(Qt::Horizontal, 0, table_->column_count() - 1);
            if (rows_ > 0)
                emit dataChanged(index(0, 0), index(rows_ - 1, table_->column_count() - 1));
        }
        // Comes last, so that apply_columns() in the view works on a model whose rows are already
        // settled.
        emit columnsChanged();
    };
    o.destroyed = [this] {
        // The pointer is cleared inside the reset, so whoever asks the model afterwards finds it
        // empty. The destructor then has no observer left to remove.
        beginResetModel();
        table_ = nullptr;
        rows_ = 0;
        endResetModel();
    };
    observer_ = table.add_observer(std::move(o));
}

GridItemModel::~GridItemModel()
{
    // The observer's functions hold this model's address, so a table that lives longer must not
    // keep them.
    if (table_)
        table_->remove_observer(observer_);
}

// A valid parent gives 0 because the cells have no children.
int GridItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() || !table_ ? 0 : rows_; }

int GridItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !table_ ? 0 : table_->column_count();
}

QVariant GridItemModel::data(const QModelIndex& index, int role) const
{
    if (!table_ || !index.isValid())
        return {};
    // Column 0 is part of the model as well, so columns need no shift; the view hides it where the
    // row header shows it.
    const int row = index.row() + 1, col = index.column();
    const GridColumn& c = table_->column(col);
    const std::string& text = table_->cell(row, col);
    switch (role) {
    case Qt::DisplayRole:
        // A check cell has no display text, as the delegate paints a box instead. Masking touches
        // the display role alone: the edit role gives the real text, which the password editor
        // needs.
        if (c.kind == CellKind::Check)
            return {};
        if (c.kind == CellKind::MaskedText)
            return masked(text);
        return qs(text);
    case Qt::EditRole:
        return qs(text);
    case Qt::BackgroundRole:
        // Cells made read-only in an editable column are shaded, so the user
        // sees before typing that they take nothing.
        if (c.kind != CellKind::ReadOnly && c.kind != CellKind::RowNumber && table_->cell_read_only(row, col))
            return colour_of(c.colour).darker(112);
        return colour_of(c.colour);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment_of(c.align));
    default:
        return {};
    }
}

bool GridItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!table_ || !index.isValid() || role != Qt::EditRole)
        return false;
    const std::string text = value.toString().toStdString();
    // An unchanged text counts as success but is not written and not reported, so opening an
    // editor and leaving it untouched is no edit.
    if (table_->cell(index.row() + 1, index.column()) == text)
        return true;
    // Written before the signal, so a cellEdited handler reads the new text. Code that calls
    // set_cell() on the table directly does not raise cellEdited.
    table_->set_cell(index.row() + 1, index.column(), text);
    emit cellEdited(index.row() + 1, index.column());
    return true;
}

QVariant GridItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!table_)
        return {};
    if (orientation == Qt::Vertical) {
        // The row numbers: column 0 of the table, shown as the fixed row header.
        const GridColumn& c = table_->column(0);
        switch (role) {
        case Qt::DisplayRole: return qs(table_->cell(section + 1, 0));
        case Qt::BackgroundRole: return QBrush(colour_of(c.colour));
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignment_of(c.align));
        default: return {};
        }
    }
    if (section < 0 || section >= table_->column_count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return qs(table_->header(section));
    case Qt::ToolTipRole: {
        const std::string& h = table_->hint(section);
        return h.empty() ? QVariant() : QVariant(qs(h));
    }
    default:
        return {};
    }
}

Qt::ItemFlags GridItemModel::flags(const QModelIndex& index) const
{
    if (!table_ || !index.isValid())
        return Qt::NoItemFlags;
    // A read-only cell stays enabled and selectable, so the current cell can rest on it and its
    // text can be seen; without ItemIsEditable Qt opens no editor there.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (table_->cell_read_only(index.row() + 1, index.column()))
        return f;
    if (table_->column(index.column()).kind == CellKind::Check)  // toggled by the delegate, no editor
        return f;
    return f | Qt::ItemIsEditable;
}

// ------------------------------------------------------------- delegate ---

GridDelegate::GridDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    GridTable* t = view_->table();
    if (!t)
        return nullptr;
    const GridColumn& c = t->column(index.column());
    QWidget* editor = nullptr;
    const int row = index.row() + 1, col = index.column();
    // The column is captured by reference because this runs before createEditor() returns. The
    // inner function runs later, so it takes row and column by value.
    auto refuse_controls = [this, &c, row, col](QLineEdit* line) {
        line->setValidator(new CellTextValidator(c.line_breaks, line));
        // Typed control characters never reach a line edit: a rejected input
        // is a paste (or a drop) that held some.
        connect(line, &QLineEdit::inputRejected, view_,
                [view = view_, row, col] { view->refuse_control_characters(row, col); });
    };
    switch (c.kind) {
    case CellKind::Text:
    case CellKind::MaskedText: {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        if (c.kind == CellKind::MaskedText)
            e->setEchoMode(QLineEdit::Password);
        // Without a limit of the column a line edit would cut texts at 32767
        // characters the moment it opens on them.
        e->setMaxLength(c.max_length > 0 ? c.max_length : std::numeric_limits<int>::max());
        refuse_controls(e);
        editor = e;
        break;
    }
    case CellKind::List:
    case CellKind::EditableList: {
        auto* cb = new QComboBox(parent);
        cb->setEditable(c.kind == CellKind::EditableList);
        // A plain drop-down has no line edit, and lineEdit() is null for it; it needs no validator
        // since only its items can be picked.
        if (cb->lineEdit()) {
            cb->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
            refuse_controls(cb->lineEdit());
        }
        for (const auto& item : c.items)
            cb->addItem(qs(item));
        editor = cb;
        break;
    }
    default:
        // Check, ReadOnly and RowNumber cells come here. flags() marks them as not editable, so
        // the view does not normally ask for an editor on them.
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // createEditor() is const, but installing a filter needs a non-const delegate.
    editor->installEventFilter(const_cast<GridDelegate*>(this));
    // Remembered so that commit_pending_edit() can find the open editor; GridView::closeEditor()
    // has it forgotten again.
    editor_ = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // Qt refreshes open editors whenever a range of cells around them
    // changes (a batch, a layout change): the user's typing stays unless
    // this very cell got another text meanwhile.
    const QVariant started = editor->property(start_text);
    // The property is missing on the first call, so the text is loaded. If a cell with "abc" is
    // being edited to "abcd", a refresh that still brings "abc" stops here and the typing stays;
    // if code sets the cell to "xyz", the editor takes "xyz".
    if (started.isValid() && started.toString() == text)
        return;
    editor->setProperty(start_text, text);
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        // The validator learns the starting count first, since setText() already has the text
        // validated.
        start_validator(e, text);
        e->setText(text);
        // With everything selected, the key that opened the editor replaces the old text.
        e->selectAll();
    } else if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        const int i = cb->findText(text, Qt::MatchExactly);
        if (cb->isEditable()) {
            start_validator(cb->lineEdit(), text);
            if (i >= 0)
                cb->setCurrentIndex(i);
            // Set after the index, because choosing an item overwrites the edit text, and a text
            // outside the items has to show too.
            cb->setEditText(text);
        } else {
            // A text that is not among the items gives -1, so nothing is chosen. setModelData()
            // sees the -1 and leaves the cell as it was.
            cb->setCurrentIndex(i);
        }
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, e->text(), Qt::EditRole);
    } else if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        if (cb->isEditable())
            model->setData(index, cb->currentText(), Qt::EditRole);
        else if (cb->currentIndex() >= 0)  // a text outside the items stays until an item is picked
            model->setData(index, cb->currentText(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// Places the box in the middle of the cell at the size the widget's style gives it. It serves
// painting; clicks are tested against the whole cell.
QRect GridDelegate::check_rect(const QStyleOptionViewItem& option) const
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    QRect r(0, 0, w, h);
    r.moveCenter(option.rect.center());
    return r;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    GridTable* t = view_->table();
    if (!t || t->column(index.column()).kind != CellKind::Check) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The item is drawn first without text, which gives background, selection and focus frame, and
    // the box goes on top. The other order would cover the box.
    opt.text.clear();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QStyleOptionButton box;
    box.rect = check_rect(option);
    box.state = t->cell_read_only(index.row() + 1, index.column()) ? QStyle::State_ReadOnly : QStyle::State_Enabled;
    // Exactly "Y" paints a tick. "N", the empty text and anything else look unticked.
    box.state |= t->cell(index.row() + 1, index.column()) == "Y" ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    GridTable* t = view_->table();
    if (!t || t->column(index.column()).kind != CellKind::Check)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A click anywhere in the cell toggles, not only on the box.
    bool toggle = false;
    // Toggles on the release, so the press can first make the cell current.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // Taken without toggling: the button releases around a double click each toggle by
        // themselves.
        return option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
        return false;
    if (t->cell_read_only(index.row() + 1, index.column()))
        return true;  // taken, changes nothing
    const bool on = t->cell(index.row() + 1, index.column()) == "Y";
    // From the untouched empty text the steps are "Y", "N", "Y"; toggling does not bring the empty
    // text back. Going through the model raises cellEdited as for typed text.
    model->setData(index, on ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
    return true;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* combo = qobject_cast<QComboBox*>(object);
        if (combo && (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) &&
            !(ke->modifiers() & Qt::AltModifier)) {
            // In the grid the arrows move between rows, as on every other
            // cell; the list opens with Alt+Down or F4.
            QKeyEvent move(QEvent::KeyPress, ke->key(), ke->modifiers());
            // Commit, close, then act, here and in the two cases below: closing alone would drop
            // the typed text, and the view must be out of editing before it handles the move.
            emit commitData(combo);
            emit closeEditor(combo, QAbstractItemDelegate::NoHint);
            QApplication::sendEvent(view_, &move);
            return true;
        }
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && (ke->modifiers() & Qt::ControlModifier)) {
            auto* editor = qobject_cast<QWidget*>(object);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Forward for Ctrl+Tab. Backtab and Tab with Shift both go back, whichever of the two
            // arrives for Ctrl+Shift+Tab.
            view_->leave_grid(ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            auto* editor = qobject_cast<QWidget*>(object);
            // Take the text now, then let the grid see the Enter.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // The result does not matter here: the editor is closed either way, and returning true
            // keeps the base filter from handling the same Enter again.
            view_->handle_enter();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ----------------------------------------------------------------- view ---

void GridView::updateGeometries()
{
    // While the grid is hidden its layout is only noted as due, so filling a table before it is
    // shown costs one layout instead of one per change.
    if (!isVisible()) {
        geometries_pending_ = true;
        return;
    }
    geometries_pending_ = false;
    QTableView::updateGeometries();
}

void GridView::showEvent(QShowEvent* event)
{
    // Qt has already marked the widget visible when this event arrives, so the postponed call gets
    // past the test above.
    if (geometries_pending_)
        updateGeometries();
    QTableView::showEvent(event);
}

GridView::GridView(GridTable& table, QWidget* parent) : QTableView(parent), table_(&table)
{
    auto* numbers = new RowNumberHeader(this);
    numbers->setSectionsClickable(true);
    numbers->setHighlightSections(true);
    // The row height before there are rows: set later, it resizes (and
    // signals) every row one by one.
    numbers->setDefaultSectionSize(fontMetrics().height() + 6);
    setVerticalHeader(numbers);
    model_ = new GridItemModel(table, this);
    delegate_ = new GridDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    // Column 0, the row numbers, is the fixed row header: it stays in view
    // when the grid scrolls sideways and the keyboard never lands on it.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(true);
    setCornerButtonEnabled(false);
    // Qt offers no access to the corner button, so it is found by type among the direct children.
    // The filter lets eventFilter() paint it.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(8);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // No editing on a click of the selected cell: Qt opens that editor after
    // a double-click interval, and keys typed meanwhile went elsewhere. A
    // key opens the editor at once and lands in it.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);

    // This function holds the view's address, so the destructor takes it out of the table again.
    table.set_measure([this](int row, int col, const std::string& text) {
        if (!table_)
            return 0;
        const GridColumn& c = table_->column(col);
        // What the cell needs so that nothing is elided: the text, the
        // style's margin on both sides and the grid line at the right.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        const int grid_line = showGrid() ? 1 : 0;
        if (row == 0) {
            // The header's own hint answers for the text it shows in a visible column. Another
            // text, or a hidden column, is measured from the header font.
            if (text == table_->header(col) && !isColumnHidden(col))
                return horizontalHeader()->sectionSizeHint(col);
            return static_cast<int>(std::ceil(QFontMetricsF(horizontalHeader()->font()).horizontalAdvance(qs(text)))) +
                   2 * margin;
        }
        if (c.kind == CellKind::Check)
            return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + margin + grid_line;
        const QString shown = c.kind == CellKind::MaskedText ? masked(text) : qs(text);
        // Rounded up, since a width of 40.2 cut to 40 would elide the text.
        return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(shown))) + margin + grid_line;
    });

    // No handler for cells or layout here: the model watches those, and its columnsChanged signal
    // brings the view in.
    GridTable::Observer o;
    o.current_changed = [this] { follow_table_current(); };
    o.destroyed = [this] { table_ = nullptr; };
    observer_ = table.add_observer(std::move(o));
    connect(model_, &GridItemModel::columnsChanged, this, &GridView::apply_columns);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        apply_columns();
        follow_table_current();
    });

    connect(model_, &GridItemModel::cellEdited, this, [this](int row, int col) {
        if (cell_edited_)
            cell_edited_(row, col);
    });
    // A click on a row number makes that row current and selects all of it.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!table_)
            return;
        const int col = table_->current_col() >= 1 ? table_->current_col() : first_editable_column(section + 1);
        // The current cell first, as setting it selects just that cell. The row is selected
        // afterwards through the selection model, which single-selection mode does not limit.
        setCurrentIndex(model_->index(section, col));
        const QItemSelection row(model_->index(section, 0), model_->index(section, table_->column_count() - 1));
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (double_click_)
            double_click_(index.row() + 1, index.column());
    });
    // Row 0 tells the handler that a header was double-clicked, in the table's own numbering.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (double_click_)
            double_click_(0, section);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Takes in widths the user drags. Widths set by apply_columns() are kept out by syncing_,
        // and size 0 is what Qt reports for a column being hidden.
        if (table_ && !syncing_ && size > 0 && !table_->column(section).hidden)
            table_->set_width(section, size);
    });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus going to nothing, as when another application comes to the front, is not leaving
        // the grid. The edit is committed before the signal, so a focus_left handler reads the
        // finished table.
        if (now && holds_focus(old) && !holds_focus(now)) {
            commit_pending_edit();
            emit focus_left();
        }
    });

    // Called by hand, because the table was filled in before the connections above existed.
    apply_columns();
    follow_table_current();
}

GridView::~GridView()
{
    if (table_) {
        table_->remove_observer(observer_);
        table_->set_measure({});
    }
}

// Table row 3 becomes model row 2. Row 0 becomes -1, which gives an invalid index, so callers that
// may pass it have to test.
QModelIndex GridView::cellIndex(int row, int col) const { return model_->index(row - 1, col); }

void GridView::apply_columns()
{
    if (!table_)
        return;
    syncing_ = true;
    // If column 0 is of another kind, it is shown as an ordinary column and the row header stays
    // hidden.
    const bool numbers = table_->column(0).kind == CellKind::RowNumber;
    // The width first: a header shown before it has a size measures every
    // row number to find one, only to be given this width.
    if (numbers)
        verticalHeader()->setFixedWidth(table_->column(0).width);
    verticalHeader()->setVisible(numbers && !table_->column(0).hidden);
    for (int c = 0; c < table_->column_count(); ++c) {
        const GridColumn& col = table_->column(c);
        if (c == 0 && numbers) {
            setColumnHidden(0, true);
            continue;
        }
        // Shown or hidden before the width is compared, since a hidden column reports width 0. An
        // equal width is not set again.
        setColumnHidden(c, col.hidden);
        if (!col.hidden && columnWidth(c) != col.width)
            setColumnWidth(c, col.width);
    }
    syncing_ = false;
}

void GridView::follow_table_current()
{
    // The current cell is kept in both the table and the view. syncing_ is set by whichever side
    // passes a move on, so the echo from the other side ends here or in currentChanged().
    if (!table_ || syncing_)
        return;
    const QModelIndex want = cellIndex(table_->current_row(), table_->current_col());
    if (want.isValid() && want != currentIndex()) {
        syncing_ = true;
        setCurrentIndex(want);
        syncing_ = false;
    }
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (table_ && !syncing_ && current.isValid()) {
        syncing_ = true;
        table_->set_current(current.row() + 1, current.column());
        syncing_ = false;
    }
    // Row 0 stands for no current cell. A move from row 3, column 1 to row 3, column 4 raises
    // nothing; going on to row 4 raises current_row_changed(4, 3).
    const int row = current.isValid() ? current.row() + 1 : 0;
    const int prev = previous.isValid() ? previous.row() + 1 : 0;
    if (row != prev)
        emit current_row_changed(row, prev);
}

bool GridView::eventFilter(QObject* object, QEvent* event)
{
    // The corner above the row numbers shows the header of column 0.
    auto* corner = qobject_cast<QAbstractButton*>(object);
    if (corner && event->type() == QEvent::Paint && table_) {
        QPainter painter(corner);
        QStyleOptionHeader opt;
        opt.initFrom(horizontalHeader());
        opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = qs(table_->header(0));
        opt.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
        // Returning true keeps the button from painting itself over the header.
        return true;
    }
    return QTableView::eventFilter(object, event);
}

void GridView::refuse_control_characters(int row, int col)
{
    if (!table_)
        return;
    // A header that is blank after trimming is named by its number, such as "column 3".
    std::string name(tx::trim_controls(table_->header(col)));
    if (name.empty())
        name = "column " + std::to_string(col);
    const QString text = QStringLiteral("Row %1, %2: the text holds control characters, which this cell "
                                        "cannot keep. It was not taken.")
                             .arg(row)
                             .arg(qs(name));
    // After the editor's own key handling: the box takes the focus and
    // closes the editor, which must not happen inside its paste.
    QTimer::singleShot(0, this, [this, text] { message_box(this, MsgKind::Error, text); });
}

bool GridView::holds_focus(const QWidget* w) const
{
    // Parents across windows too: a list editor's drop-down is a window of its own.
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void GridView::keyboardSearch(const QString&)
{
    // No type-ahead search: a key that opens no editor must not move the current row.
}

int GridView::first_editable_column(int row) const
{
    if (!table_)
        return 1;
    // The row matters because single cells can be read-only. When nothing in the row can be
    // edited, the answer is column 1.
    for (int c = 1; c < table_->column_count(); ++c)
        if (!table_->column(c).hidden && !table_->cell_read_only(row, c))
            return c;
    return 1;
}

bool GridView::at_last_cell() const
{
    if (!table_)
        return true;
    if (table_->current_row() < table_->data_rows())
        return false;
    // Hidden columns do not count: with columns 0 to 4 and column 4 hidden, column 3 of the last
    // row is the last cell. With no table the answer is true, so Tab leaves the grid.
    for (int c = table_->current_col() + 1; c < table_->column_count(); ++c)
        if (!isColumnHidden(c))
            return false;
    return true;
}

bool GridView::at_first_cell() const
{
    if (!table_)
        return true;
    if (table_->current_row() > 1)
        return false;
    // Goes down to column 0, which can be an ordinary visible column; as row numbers it is hidden
    // and skipped.
    for (int c = table_->current_col() - 1; c >= 0; --c)
        if (!isColumnHidden(c))
            return false;
    return true;
}

void GridView::leave_grid(bool forward)
{
    commit_pending_edit();
    // Once the editor has closed, the grid itself needs the focus, so that the step to the next
    // widget starts from here. QWidget's version is called directly, because the override would
    // move between cells.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    QWidget::focusNextPrevChild(forward);
}

bool GridView::focusNextPrevChild(bool next)
{
    if (next ? at_last_cell() : at_first_cell())
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

int GridView::row_for_command(QWidget* parent)
{
    if (!table_)
        return 0;
    const int row = table_->current_row();
    if (row < 1 || !isVisible())
        return row;
    const int y = rowViewportPosition(row - 1);
    const int h = rowHeight(row - 1);
    // A row counts as in view when its middle is. At height 20, a top at -8 puts the middle at 2
    // and the row is used; a top at -12 puts it at -2 and the user is asked first.
    if (y + h / 2 >= 0 && y + h / 2 <= viewport()->height())
        return row;
    scrollTo(cellIndex(row, table_->current_col()), QAbstractItemView::PositionAtCenter);
    message_box(parent ? parent : this, MsgKind::Information,
                QStringLiteral("The selected row %1 was out of view; it is shown now. "
                               "Press the button again to use that row.")
                    .arg(row));
    // 0 tells the caller to do nothing this time, so row commands must test for it.
    return 0;
}

void GridView::begin_showing(int col)
{
    if (!table_)
        return;
    reset_view();
    table_->set_current(1, col > 0 ? col : first_editable_column(1));
    // Called directly, so the view does not depend on the table reporting a move. The scrolling
    // comes after it, because making a cell current can scroll the grid.
    follow_table_current();
    scrollToTop();
    horizontalScrollBar()->setValue(0);
    setFocus(Qt::OtherFocusReason);
}

void GridView::reset_view()
{
    if (!table_)
        return;
    // Comes first, so that text still being typed reaches the table.
    commit_pending_edit();
    table_->reset_widths();
    apply_columns();
    scrollToTop();
    horizontalScrollBar()->setValue(0);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten before anything else: leave_grid() below commits the pending edit, and an editor
    // still on record would be closed a second time.
    delegate_->forget_editor(editor);
    // Tab on the last cell (Shift+Tab on the first) leaves the grid instead of
    // starting over at the other end.
    const bool leave = (hint == QAbstractItemDelegate::EditNextItem && at_last_cell()) ||
                       (hint == QAbstractItemDelegate::EditPreviousItem && at_first_cell());
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave)
        leave_grid(hint == QAbstractItemDelegate::EditNextItem);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Refuses just the double click: the doubleClicked signal still reaches the form's handler,
    // and typing opens the editor as usual.
    if (trigger == QAbstractItemView::DoubleClicked && table_ && index.isValid() &&
        table_->column(index.column()).double_click_picks)
        return false;
    return QTableView::edit(index, trigger, event);
}

bool GridView::editing() const { return delegate_->open_editor() != nullptr; }

void GridView::commit_pending_edit()
{
    QWidget* editor = delegate_->open_editor();
    if (!editor)
        return;
    // The text is taken before the editor closes, because closing does not save it. With no open
    // editor the function does nothing, so callers need not check.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool GridView::handle_enter()
{
    if (!key_press_)
        return false;
    // The handler takes the Enter by setting this to 0; then the grid gets the focus back and true
    // is returned. Any other value, or no handler, leaves the key to the caller.
    char key = 13;
    key_press_(key);
    if (key == 0) {
        setFocus();
        return true;
    }
    return false;
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        leave_grid(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && handle_enter()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void commit_grid_edits(QWidget* form)
{
    if (!form)
        return;
    // findChildren() looks below the widget only, so a form that is itself a grid is handled
    // apart.
    if (auto* self = qobject_cast<GridView*>(form))
        self->commit_pending_edit();
    for (GridView* v : form->findChildren<GridView*>())
        v->commit_pending_edit();
}

bool grid_tables_modified(QWidget* form)
{
    if (!form)
        return false;
    const auto views = form->findChildren<GridView*>();
    // A view whose table is gone counts as unmodified. Text in an open editor does not count until
    // it is committed, so commit_grid_edits() belongs before this call.
    return std::any_of(views.begin(), views.end(), [](GridView* v) { return v->table() && v->table()->modified(); });
}

bool confirm_row_loss(QWidget* parent, GridTable& table, int file_rows)
{
    const RowLoss loss = table.row_loss(file_rows);
    if (!loss.loses_rows())
        return true;
    const int key = table.description().key_column;
    const std::string text = loss.describe(std::string(tx::trim_controls(table.header(key))));
    if (message_box(parent, MsgKind::Confirmation, qs(text), Buttons::YesNo) == Answer::Yes)
        return true;
    // If row 4 is the first without a key and the user answers no, its key cell becomes current.
    // When 100 rows all have keys but the file held 120, end_row is 0 and the current cell stays.
    if (loss.end_row > 0)
        table.set_current(loss.end_row, key);
    return false;
}

void connect_committing(QAbstractButton* button, QWidget* form, std::function<void()> command)
{
    // The form is the connection's context, so the command no longer runs once the form is
    // destroyed. Open edits are committed first, because a click need not take the focus from the
    // cell editor.
    QObject::connect(button, &QAbstractButton::clicked, form, [form, command = std::move(command)] {
        commit_grid_edits(form);
        command();
    });
}

} // namespace tx::ui
