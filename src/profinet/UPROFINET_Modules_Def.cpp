/*
 * Edits the slots of a PROFINET device in an upper grid and the parameters of the chosen slot row
 * in a lower one. The grids display rows_ and params_, which are fetched from edit_ and matched to
 * the grids by row index; user changes go back to edit_ with the matching entry, and changed_ is
 * set when edit_ reports success. Prepare_Temp_Data has to run before the form is shown, since
 * showing only displays what edit_ holds. While code fills a grid, filling_ keeps the change
 * handlers from taking the new cells for user edits.
 */
#include "profinet/UPROFINET_Modules_Def.h"

#include "core/UComon.h"
#include "ui/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>

TFPROFINET_Modules_Def* FPROFINET_Modules_Def = nullptr;

namespace pn = tx::profinet;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// header is the number of a language text, not the text itself; width is in pixels.
struct Column_Look {
    int header;
    int width;
    QColor colour;
};

const QColor kSlot_Colour(255, 216, 176);
const QColor kModule_Colour(224, 250, 254);
const QColor kMapping_Colour(252, 214, 244);
const QColor kData_Colour(202, 255, 202);
const QColor kGroup_Colour(255, 255, 0);

// The position in this table is the column index, so the order must follow the pn::SC_ values; the
// text numbers do not run in sequence (2115 is followed by 2124). A missing entry would still
// compile and leave the last column with header 0 and width 0.
const Column_Look kSlot_Columns[pn::SC_Count] = {
    {2106, 50, kSlot_Colour},     {2107, 60, kSlot_Colour},     {2108, 150, kModule_Colour},
    {2109, 200, kModule_Colour},  {2110, 200, kModule_Colour},  {2111, 70, kModule_Colour},
    {2112, 70, kMapping_Colour},  {2113, 70, kMapping_Colour},  {2114, 70, kMapping_Colour},
    {2115, 100, kMapping_Colour}, {2124, 90, kMapping_Colour},  {2125, 90, kMapping_Colour},
    {2122, 50, kData_Colour},     {2123, 50, kData_Colour},     {2116, 100, Qt::white},
};
const Column_Look kParam_Columns[pn::PC_Count] = {
    {2117, 250, Qt::white}, {2118, 250, Qt::white}, {2119, 150, Qt::white},
    {2120, 150, Qt::white}, {2121, 250, Qt::white},
};

// The item has no owner until the caller passes it to setItem, which hands it to the table.
// Without the editable flag a cell can still be selected, but not typed into.
QTableWidgetItem* cell_item(const std::string& text, bool editable, const QColor& colour)
{
    auto* item = new QTableWidgetItem(qs(text));
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        f |= Qt::ItemIsEditable;
    item->setFlags(f);
    item->setBackground(colour);
    return item;
}

// A drop-down list in a cell, showing `current` (added when no entry has it).
QComboBox* cell_combo(QWidget* parent, const std::vector<std::string>& items, const std::string& current)
{
    auto* c = new QComboBox(parent);
    for (const std::string& t : items)
        c->addItem(qs(t));
    int k = c->findText(qs(current), Qt::MatchExactly);
    // Without the extra entry the index would stay -1 and the list would look blank, hiding the
    // stored value. With choices A and B and a current value C, C is added at index 2 and
    // selected.
    if (k < 0) {
        c->addItem(qs(current));
        k = c->count() - 1;
    }
    c->setCurrentIndex(k);
    return c;
}

} // namespace

// Deferred postpones creating the widgets, which is why the methods that fill the grids call
// ensure_built first.
TFPROFINET_Modules_Def::TFPROFINET_Modules_Def(QWidget* parent) : tx::ui::Form(Deferred{}, parent)
{
    setObjectName(QStringLiteral("FPROFINET_Modules_Def"));
}

void TFPROFINET_Modules_Def::build()
{
    L_SW_Code->setText(qs(SW_Code));
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    ASG_SlotModule = new QTableWidget(Splitter);
    ASG_SlotModule->setObjectName(QStringLiteral("ASG_SlotModule"));
    ASG_ModProp = new QTableWidget(Splitter);
    ASG_ModProp->setObjectName(QStringLiteral("ASG_ModProp"));
    for (QTableWidget* t : {ASG_SlotModule, ASG_ModProp}) {
        t->verticalHeader()->hide();
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    }
    Splitter->setSizes({228, 250});
    connect(ASG_SlotModule, &QTableWidget::cellChanged, this, [this](int r, int c) { slot_cell_changed(r, c); });
    connect(ASG_ModProp, &QTableWidget::cellChanged, this, [this](int r, int c) { param_cell_changed(r, c); });
    // The signal also fires when only the column changes; comparing the rows avoids rebuilding the
    // parameter grid for a move within one row.
    connect(ASG_SlotModule, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!filling_ && row != previous)
            Show_Submodule_Parameters(row);
    });

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    // In a dialog, an auto-default button reacts to the Enter key; switching this off keeps Enter
    // in a grid from closing the form.
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);
    // Edits reach edit_ as they are made, so OK has nothing left to collect from the grids.
    connect(Btn_OK, &QPushButton::clicked, this, [this] {
        changed_ = false;
        accept();
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    set_client_size(1150, 589);
    // Set_Lang and Init_Table use the buttons and grids directly, so they come after those are
    // created.
    Set_Lang();
    Init_Table();
}

void TFPROFINET_Modules_Def::Set_Lang()
{
    if (!built())
        return;  // the build takes the texts
    setWindowTitle(qs(Lang(2100)));
    L_SW_Desc->setText(qs(Lang(2101)));
    Btn_OK->setText(qs(Lang(2102)));
    Btn_OK->setToolTip(qs(Lang(2103)));
    Btn_Cancel->setText(qs(Lang(2104)));
    Btn_Cancel->setToolTip(qs(Lang(2105)));
}

// The column headers take their language texts here and not in Set_Lang, so a language change
// reaches them only when this runs again.
void TFPROFINET_Modules_Def::Init_Table()
{
    ensure_built();
    ASG_SlotModule->setColumnCount(pn::SC_Count);
    QStringList headers;
    for (int c = 0; c < pn::SC_Count; ++c) {
        headers << qs(Lang(kSlot_Columns[c].header));
        ASG_SlotModule->setColumnWidth(c, kSlot_Columns[c].width);
    }
    ASG_SlotModule->setHorizontalHeaderLabels(headers);
    // These columns are hidden rather than left out, so a grid column index still equals the index
    // into a row's cells and editable flags.
    for (int c : {pn::SC_Address_In, pn::SC_Quantity_In, pn::SC_Address_Out, pn::SC_Quantity_Out})
        ASG_SlotModule->setColumnHidden(c, true);
    ASG_SlotModule->setRowCount(1);
    ASG_ModProp->setColumnCount(pn::PC_Count);
    headers.clear();
    for (int c = 0; c < pn::PC_Count; ++c) {
        headers << qs(Lang(kParam_Columns[c].header));
        ASG_ModProp->setColumnWidth(c, kParam_Columns[c].width);
    }
    ASG_ModProp->setHorizontalHeaderLabels(headers);
    ASG_ModProp->setRowCount(1);
}

void TFPROFINET_Modules_Def::on_resized()
{
    // A resize can arrive before the build has created the splitter.
    if (Splitter)
        place_content(Splitter);
}

// Loads edit_ from Device, or empties the slot list when Device is null so that slots of an
// earlier device do not remain. Either way the form starts as unchanged.
void TFPROFINET_Modules_Def::Prepare_Temp_Data()
{
    if (Device)
        edit_.Prepare_Temp_Data(*Device);
    else
        edit_.SlotList.clear();
    changed_ = false;
}

void TFPROFINET_Modules_Def::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // Only a show made by the program refills the grids; a restore by the window system keeps the
    // current view.
    if (!event->spontaneous()) {
        L_SW_Code->setText(qs(SW_Code));
        Compile_Def_Val_Table();
        // -1 matches no slot row, so the parameter grid starts blank. It comes after the slot grid
        // is filled because rows_ has just been replaced.
        Show_Submodule_Parameters(-1);
    }
}

// Rebuilds the whole upper grid from edit_. The handlers connected here capture row numbers, which
// stay right only while rows_ and the grid come from the same fill, so a change that adds or
// removes slot rows has to come through here again.
void TFPROFINET_Modules_Def::Compile_Def_Val_Table()
{
    ensure_built();
    rows_ = edit_.Rows();
    // setItem emits cellChanged, which would otherwise send each filled cell back to edit_ as a
    // user edit.
    filling_ = true;
    ASG_SlotModule->clearContents();
    // An empty list still shows one blank row. That row has no entry in rows_, which is why the
    // handlers check the upper bound.
    ASG_SlotModule->setRowCount(std::max<int>(1, static_cast<int>(rows_.size())));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const pn::Slot_Row& row = rows_[static_cast<std::size_t>(r)];
        for (int c = 0; c < pn::SC_Count; ++c) {
            const QColor& colour = kSlot_Columns[c].colour;
            const bool editable = row.editable[static_cast<std::size_t>(c)];
            const std::string& text = row.cells[static_cast<std::size_t>(c)];
            // These two columns show a check box whose state comes from row.Status and
            // row.Word_Pos, not from the cell text.
            if (c == pn::SC_Map_Only_Data || c == pn::SC_Different_Word) {
                // The box sits in a holder so that it can be centred; the holder covers the cell
                // and therefore has to paint the column colour itself.
                auto* holder = new QWidget;
                holder->setAutoFillBackground(true);
                QPalette pal = holder->palette();
                pal.setColor(QPalette::Window, colour);
                holder->setPalette(pal);
                auto* box = new QCheckBox(holder);
                box->setChecked(c == pn::SC_Map_Only_Data ? row.Status : row.Word_Pos);
                box->setEnabled(editable);
                auto* lay = new QHBoxLayout(holder);
                lay->setContentsMargins(0, 0, 0, 0);
                lay->setAlignment(Qt::AlignCenter);
                lay->addWidget(box);
                // The item under the box is read-only, so a double click or a key cannot open a
                // text editor there.
                ASG_SlotModule->setItem(r, c, cell_item({}, false, colour));
                ASG_SlotModule->setCellWidget(r, c, holder);
                // clicked follows user actions only, so the setChecked call above does not count
                // as a change.
                connect(box, &QCheckBox::clicked, this, [this, r, c](bool on) {
                    if (edit_.Set_Check(rows_.at(static_cast<std::size_t>(r)), c, on))
                        changed_ = true;
                });
                continue;
            }
            // Stays empty for columns other than Module and Submodule and for locked cells, and
            // then no list is created.
            std::vector<std::string> choices;
            if (editable && c == pn::SC_Module)
                choices = edit_.Module_Choices(row);
            else if (editable && c == pn::SC_Submodule)
                choices = edit_.Submodule_Choices(row);
            // Module and Submodule are never typed: they change through the list, or stay plain
            // text when there are no choices.
            ASG_SlotModule->setItem(r, c, cell_item(text, editable && c != pn::SC_Module && c != pn::SC_Submodule,
                                                    colour));
            if (!choices.empty()) {
                QComboBox* combo = cell_combo(ASG_SlotModule, choices, text);
                ASG_SlotModule->setCellWidget(r, c, combo);
                connect(combo, &QComboBox::activated, this, [this, r, c, combo](int) {
                    // Rebuilding the table destroys this list: act after its signal.
                    const std::string chosen = combo->currentText().toStdString();
                    QMetaObject::invokeMethod(
                        this, [this, r, c, chosen] { Slot_Combo_Change(r, c, chosen); }, Qt::QueuedConnection);
                });
            }
        }
    }
    filling_ = false;
}

void TFPROFINET_Modules_Def::Slot_Combo_Change(int row, int col, const std::string& text)
{
    // The call arrives through the event queue, so the row is checked again in case rows_ has
    // become shorter since the choice.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    ensure_built();
    const pn::Slot_Row key = rows_[static_cast<std::size_t>(row)];
    // A column other than SC_Module is taken as the submodule; the lists exist in just these two
    // columns.
    const bool done = col == pn::SC_Module ? edit_.Choose_Module(key, text) : edit_.Choose_Submodule(key, text);
    if (!done)
        return;
    changed_ = true;
    Compile_Def_Val_Table();
    // The rebuilt table may have fewer rows: after a choice in row 7, a table of 5 rows gives
    // min(7, 4) = 4. With no rows left the result is -1, which selects nothing and blanks the
    // parameters.
    const int current = std::min(row, static_cast<int>(rows_.size()) - 1);
    // The rebuild has cleared the flag, so it is set again to keep setCurrentCell from showing the
    // parameters as well. The explicit call below also covers the case where the row number stays
    // the same and the signal handler would do nothing.
    filling_ = true;
    ASG_SlotModule->setCurrentCell(current, col);
    filling_ = false;
    Show_Submodule_Parameters(current);
}

void TFPROFINET_Modules_Def::slot_cell_changed(int row, int col)
{
    if (filling_ || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const QTableWidgetItem* item = ASG_SlotModule->item(row, col);
    // item() returns null for a cell that holds no item, so the pointer is tested before its text
    // is read.
    if (item && edit_.Edit_Cell(rows_[static_cast<std::size_t>(row)], col, item->text().toStdString()))
        changed_ = true;
}

void TFPROFINET_Modules_Def::Show_Submodule_Parameters(int row)
{
    ensure_built();
    // Later parameter edits go to this remembered slot row rather than to the grid's current cell,
    // so they reach the slot whose parameters are on display.
    param_slot_row_ = row;
    params_.clear();
    if (row >= 0 && row < static_cast<int>(rows_.size()))
        params_ = edit_.Parameter_Rows(rows_[static_cast<std::size_t>(row)]);
    // The flag does not nest: this method ends by clearing it, so a caller cannot keep it set
    // across the call.
    filling_ = true;
    ASG_ModProp->clearContents();
    // clearContents leaves spans in place; an old group span would hide the other columns of an
    // ordinary parameter that lands on the same row.
    ASG_ModProp->clearSpans();
    ASG_ModProp->setRowCount(std::max<int>(1, static_cast<int>(params_.size())));
    for (int r = 0; r < static_cast<int>(params_.size()); ++r) {
        const pn::Param_Row& p = params_[static_cast<std::size_t>(r)];
        // A group heading is one read-only cell stretched over all columns, so it offers nothing
        // to edit.
        if (p.is_group()) {
            ASG_ModProp->setItem(r, 0, cell_item(p.cells[pn::PC_Name], false, kGroup_Colour));
            ASG_ModProp->setSpan(r, 0, 1, pn::PC_Count);
            continue;
        }
        for (int c = 0; c < pn::PC_Count; ++c) {
            // A value with a fixed set of choices is changed through its list, others by typing;
            // the mnemonic can be typed in both cases.
            const bool editable = c == pn::PC_Mnemonic || (c == pn::PC_Value && p.choices.empty());
            ASG_ModProp->setItem(r, c, cell_item(p.cells[static_cast<std::size_t>(c)], editable, Qt::white));
        }
        if (!p.choices.empty()) {
            QComboBox* combo = cell_combo(ASG_ModProp, p.choices, p.cells[pn::PC_Value]);
            ASG_ModProp->setCellWidget(r, pn::PC_Value, combo);
            // Called directly, unlike the slot lists: a new value does not rebuild this grid, so
            // the list outlives its own signal.
            connect(combo, &QComboBox::activated, this, [this, r, combo](int) {
                Param_Combo_Change(r, combo->currentText().toStdString());
            });
        }
    }
    filling_ = false;
}

void TFPROFINET_Modules_Def::Param_Combo_Change(int prow, const std::string& text)
{
    // Two indexes have to be valid here, the slot row the parameters belong to (-1 when none is
    // shown) and the parameter row itself.
    if (param_slot_row_ < 0 || param_slot_row_ >= static_cast<int>(rows_.size()) || prow < 0 ||
        prow >= static_cast<int>(params_.size()))
        return;
    if (edit_.Choose_Value(rows_[static_cast<std::size_t>(param_slot_row_)], params_[static_cast<std::size_t>(prow)],
                           text))
        changed_ = true;
}

void TFPROFINET_Modules_Def::param_cell_changed(int row, int col)
{
    // Fills are ignored, and so is the blank row shown when a slot has no parameters, because it
    // has no entry in params_.
    if (filling_ || param_slot_row_ < 0 || param_slot_row_ >= static_cast<int>(rows_.size()) || row < 0 ||
        row >= static_cast<int>(params_.size()))
        return;
    const QTableWidgetItem* item = ASG_ModProp->item(row, col);
    if (item && edit_.Edit_Param(rows_[static_cast<std::size_t>(param_slot_row_)],
                                 params_[static_cast<std::size_t>(row)], col, item->text().toStdString()))
        changed_ = true;
}
