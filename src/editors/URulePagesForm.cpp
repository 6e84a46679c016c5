/*
 * Runs a modal editor with two tables on two tab pages and sends each row command to the page that
 * is open. The constructor defers building the controls, so the handlers that need them call
 * ensure_built() first; init_pages must have filled pages_ by then, because build() dereferences
 * its tables. A show that the program asked for calls the derived editor's FormShow, and loaded()
 * takes in the result of a load. OK goes through run_check, up to three questions and save()
 * before the dialog is accepted.
 */
#include "editors/URulePagesForm.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QShowEvent>

#include <algorithm>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using tx::ui::qs;

// The page has no parent until addTab hands it to the tab widget, which then owns it together with
// the grid inside. The grid comes back through the reference parameter, and the tab caption stays
// empty here.
QWidget* add_page(QTabWidget* tabs, tx::ui::GridTable& table, const char* page_name, const char* grid_name,
                  tx::ui::GridView*& grid)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(page_name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    grid = new tx::ui::GridView(table, page);
    grid->setObjectName(QString::fromLatin1(grid_name));
    layout->addWidget(grid);
    tx::ui::apply_look(page);  // the form's colour, not the tab pane's
    tabs->addTab(page, QString());
    return page;
}

} // namespace

TRulePagesForm::TRulePagesForm(QWidget* parent) : tx::ui::Form(Deferred{}, parent) {}

void TRulePagesForm::build()
{
    L_SW_Code->setText(qs(SW_Code));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Comes before the connections and the tab chain, which use the Btn_ pointers.
    add_rule_buttons(*this);

    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OKClick(); });
    tx::ui::connect_committing(Btn_DelRow, this, [this] { Btn_DelRowClick(); });
    tx::ui::connect_committing(Btn_InsRow, this, [this] { Btn_InsRowClick(); });
    tx::ui::connect_committing(Btn_CopyRow, this, [this] { Btn_CopyRowClick(); });
    tx::ui::connect_committing(Btn_PasteRow, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The order of these two calls fixes the tab indexes: 0 for the first table, 1 for the second.
    // shown_page() and run_check() rely on that.
    first_page_ = add_page(PageControl1, *pages_.first, pages_.first_page, pages_.first_grid, first_grid_);
    second_page_ = add_page(PageControl1, *pages_.second, pages_.second_page, pages_.second_grid, second_grid_);
    // Ctrl+Tab leaves the grid for OK, then Cancel and the row commands.
    QWidget* chain[] = {PageControl1, first_grid_, second_grid_, Btn_OK,     Btn_Cancel,
                        Btn_DelRow,   Btn_InsRow,  Btn_CopyRow,  Btn_PasteRow};
    // Links neighbours, so nine widgets give eight calls; the last one joins Btn_CopyRow to
    // Btn_PasteRow.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
    for (tx::ui::GridView* g : {first_grid_, second_grid_}) {
        tx::ui::GridTable& table = *g->table();
        // The lambda refers to the table itself and not to the loop variable, so it stays valid as
        // long as the editor's table lives.
        g->set_double_click_handler([&table](int row, int col) { Grid_DblClick_AutoSize(table, row, col); });
    }
}

void TRulePagesForm::on_resized()
{
    // A resize can arrive before build() has made the page control.
    if (PageControl1)
        place_content(PageControl1);
}

void TRulePagesForm::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Running FormShow then would reload the file over the user's edits.
    if (!event->spontaneous())
        FormShow();
}

int TRulePagesForm::shown_page() const
{
    return PageControl1 && PageControl1->currentIndex() == 1 ? 1 : 0;
}

tx::ui::GridTable& TRulePagesForm::shown_table()
{
    return shown_page() == 1 ? *pages_.second : *pages_.first;
}

void TRulePagesForm::set_button_texts(int n)
{
    // Four consecutive language texts: with n = 100, OK gets 100, Cancel 101, Delete Row 102 and
    // Insert Row 103. The copy and paste buttons are not set here.
    const std::pair<QPushButton*, int> buttons[] = {{Btn_OK, n},         {Btn_Cancel, n + 1}, {Btn_DelRow, n + 2},
                                                    {Btn_InsRow, n + 3}};
    for (const auto& [b, t] : buttons)
        b->setText(qs(Lang(t)));
}

void TRulePagesForm::loaded(const rule_tables::Load_Report& report, int first_col, int second_col)
{
    ensure_built();
    // The first grid is started last so that it ends up with the focus.
    second_grid_->begin_showing(second_col);
    first_grid_->begin_showing(first_col);
    load_incomplete_ = report.partial;
    copy_flags_[0] = copy_flags_[1] = false;
    if (!report.warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(report.warning));
}

bool TRulePagesForm::run_check()
{
    ensure_built();
    if (auto err = check()) {
        PageControl1->setCurrentIndex(err->page);
        // Row 0 means the failure is not about one row: the page is still opened, but its current
        // cell stays where it was.
        if (err->row > 0)
            (err->page == 1 ? *pages_.second : *pages_.first).set_current(err->row, err->col);
        tx::ui::show_error(this, qs(err->message));
        return false;
    }
    return true;
}

void TRulePagesForm::Btn_OKClick()
{
    if (!run_check())
        return;
    // Answering no keeps the form open and the flag set, so the next OK asks again.
    if (load_incomplete_ &&
        !tx::ui::ask_yes_no(this, QStringLiteral("The file %1 was not read completely when this form was opened "
                                                 "(see the message shown then). Replace it with the rows shown?")
                                      .arg(qs(file()))))
        return;
    // Rows the grids show but would not save (below a row without key).
    for (tx::ui::GridTable* t : {pages_.first, pages_.second}) {
        // Counts only rows that came from the file and still exist: 10 loaded and 7 left gives 7,
        // while 10 loaded and 12 present gives 10.
        const int file_rows = std::min(t->loaded_rows(), t->data_rows());
        if (!t->row_loss(file_rows).loses_rows())
            continue;
        // Opens the page first so that the user sees the rows the question is about.
        PageControl1->setCurrentIndex(t == pages_.first ? 0 : 1);
        if (!tx::ui::confirm_row_loss(this, *t, file_rows))
            return;
    }
    if (tx::Status st = save(); !st) {
        tx::ui::show_error(this, QStringLiteral("The file %1 could not be saved: %2").arg(qs(file()), qs(st.message)));
        return;
    }
    // Cleared only after a successful save, when the file holds the rows shown. A failed save
    // returns earlier and leaves the form open with its edits.
    load_incomplete_ = false;
    accept();
}

void TRulePagesForm::Btn_DelRowClick()
{
    ensure_built();
    tx::ui::GridTable& table = shown_table();
    const int row = grid(shown_page())->row_for_command(this);
    if (row < 1)
        return;
    if (tx::ui::ask_yes_no(this, qs(Lang(pages_.delete_question)) + QString::number(row)))
        Grid_Delete_Row(row, table);
}

void TRulePagesForm::Btn_InsRowClick()
{
    ensure_built();
    tx::ui::GridTable& table = shown_table();
    const int row = grid(shown_page())->row_for_command(this);
    if (row >= 1)
        Grid_Insert_Row(row, table, pages_.insert_puts_enable);
}

void TRulePagesForm::Btn_CopyRowClick()
{
    ensure_built();
    tx::ui::GridTable& table = shown_table();
    const int row = grid(shown_page())->row_for_command(this);
    if (row < 1)
        return;
    Grid_Copy_Row(table, row);
    // At most one flag is set. After a copy on page 1, flag 1 is true and flag 0 false, so a paste
    // on page 0 passes false to Grid_Paste_Row.
    copy_flags_[shown_page()] = true;
    copy_flags_[1 - shown_page()] = false;
}

void TRulePagesForm::Btn_PasteRowClick()
{
    ensure_built();
    tx::ui::GridTable& table = shown_table();
    const int row = grid(shown_page())->row_for_command(this);
    if (row >= 1)
        Grid_Paste_Row(table, row, copy_flags_[shown_page()], this);
}
