/*
 * Gives the rule editors their common window: a grid over one table, OK and Cancel, and four row
 * commands. The constructor only stores the table description and the grid's name; build() makes
 * the controls later, so the click handlers call ensure_built() before they touch the grid. Each
 * row command asks the grid for its row and hands the work to the Grid_ functions, which change
 * table_.
 */
#include "core/URuleTableForm.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "ui/MessageBox.h"

#include <QPushButton>

TRuleTableForm::TRuleTableForm(QWidget* parent, tx::ui::GridDescription desc, const char* grid_name)
    : tx::ui::Form(Deferred{}, parent), table_(std::move(desc)), grid_name_(grid_name)
{
}

void TRuleTableForm::build()
{
    L_SW_Code->setText(QString::fromStdString(SW_Code));
    grid_ = new tx::ui::GridView(table_, this);
    grid_->setObjectName(QString::fromUtf8(grid_name_));

    // Fills the button pointers that the tab chain and the connections below use, so it has to
    // come first.
    add_rule_buttons(*this);
    // Ctrl+Tab leaves the grid for OK, then Cancel and the row commands.
    QWidget* chain[] = {grid_, Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    // Qt links tab order in pairs, so the pairs must be set from front to back; seven widgets need
    // six calls.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);

    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OKClick(); });
    tx::ui::connect_committing(Btn_DelRow, this, [this] { Btn_DelRowClick(); });
    tx::ui::connect_committing(Btn_InsRow, this, [this] { Btn_InsRowClick(); });
    tx::ui::connect_committing(Btn_CopyRow, this, [this] { Btn_CopyRowClick(); });
    tx::ui::connect_committing(Btn_PasteRow, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The key is passed by reference, so the jump code can change the key that the grid goes on to
    // handle.
    grid_->set_key_press_handler([this](char& key) { Grid_Enter_Jump(table_, key); });
    grid_->set_double_click_handler([this](int row, int col) { Grid_DblClick_AutoSize(table_, row, col); });
}

void TRuleTableForm::on_resized() { place_content(grid_); }

void TRuleTableForm::set_texts(int first)
{
    set_control_texts(first, Lang);
    table_.set_texts([](int n) { return Lang(n); });
}

// Needs the buttons, so it can run only after build() has made them. The texts lie in one block:
// with first = 500 the title is 500, the description 501, the captions 502 to 507 and the hints
// 508 to 513, both in the order of the array.
void TRuleTableForm::set_control_texts(int first, const std::function<const std::string&(int)>& text)
{
    auto qs = [&text](int n) { return QString::fromStdString(text(n)); };
    setWindowTitle(qs(first));
    L_SW_Desc->setText(qs(first + 1));
    QPushButton* buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        buttons[i]->setText(qs(first + 2 + i));
        buttons[i]->setToolTip(qs(first + 8 + i));
    }
}

void TRuleTableForm::Btn_DelRowClick()
{
    ensure_built();
    const int row = grid_->row_for_command(this);
    // Rows below 1 are ignored before the question is asked, so delete_question gets a row of 1 or
    // more.
    if (row >= 1 && tx::ui::ask_yes_no(this, QString::fromStdString(delete_question(row))))
        Grid_Delete_Row(row, table_);
}

void TRuleTableForm::Btn_InsRowClick()
{
    ensure_built();
    if (const int row = grid_->row_for_command(this); row >= 1)
        Grid_Insert_Row(row, table_, true);
}

void TRuleTableForm::Btn_CopyRowClick()
{
    ensure_built();
    if (const int row = grid_->row_for_command(this); row >= 1) {
        Grid_Copy_Row(table_, row);
        // Set after the copy; Btn_PasteRowClick passes it on to tell Grid_Paste_Row whether this
        // editor has copied a row.
        Do_Copy = true;
    }
}

void TRuleTableForm::Btn_PasteRowClick()
{
    ensure_built();
    if (const int row = grid_->row_for_command(this); row >= 1)
        Grid_Paste_Row(table_, row, Do_Copy, this);
}
