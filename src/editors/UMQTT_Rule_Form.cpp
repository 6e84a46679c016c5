/*
 * Stateless helpers that a rule form calls with its own view, table and copy flag. The row
 * commands first ask the view for a row and stop when it is below 1, so a command without a target
 * changes neither table nor focus. copy_row raises the caller's flag, and paste_row hands that
 * flag on to Grid_Paste_Row.
 */
#include "editors/UMQTT_Rule_Form.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "ui/MessageBox.h"

namespace mqtt_rule_form {

void label_buttons(std::initializer_list<Button_Texts> buttons)
{
    for (const Button_Texts& b : buttons) {
        b.button->setText(qs(Lang(b.caption)));
        // A negative hint sets an empty tooltip, so labelling again leaves no earlier hint behind.
        b.button->setToolTip(b.hint < 0 ? QString() : qs(Lang(b.hint)));
    }
}

void tab_chain(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        // Each call orders just two widgets, so A, B, C becomes (A, B) and (B, C); an empty or
        // single-item list makes no call.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void hook_row_keys(tx::ui::GridView* view, tx::ui::GridTable& table)
{
    // Both handlers keep this pointer, so the table must live as long as they stay on the view.
    tx::ui::GridTable* t = &table;
    view->set_key_press_handler([t](char& key) { Grid_Enter_Jump(*t, key); });
    view->set_double_click_handler([t](int row, int col) { Grid_DblClick_AutoSize(*t, row, col); });
}

void insert_row(QWidget* form, tx::ui::GridView* view, tx::ui::GridTable& table)
{
    const int row = view->row_for_command(form);
    if (row < 1)
        return;
    Grid_Insert_Row(row, table, true);
    view->setFocus();
}

void copy_row(QWidget* form, tx::ui::GridView* view, tx::ui::GridTable& table, bool& do_copy)
{
    const int row = view->row_for_command(form);
    if (row < 1)
        return;
    Grid_Copy_Row(table, row);
    do_copy = true;
}

void paste_row(QWidget* form, tx::ui::GridView* view, tx::ui::GridTable& table, bool do_copy)
{
    const int row = view->row_for_command(form);
    if (row < 1)
        return;
    Grid_Paste_Row(table, row, do_copy, form);
    view->setFocus();
}

bool ask_yes(QWidget* form, int question)
{
    return tx::ui::message_box(form, tx::ui::MsgKind::Confirmation, qs(Lang(question)),
                               tx::ui::Buttons::YesNoCancel) == tx::ui::Answer::Yes;
}

bool save_or_report(QWidget* form, bool incomplete_file, const std::string& path,
                    const std::function<tx::Status()>& save)
{
    // The question comes before save runs, so a refusal leaves the file untouched.
    if (incomplete_file &&
        !tx::ui::ask_yes_no(form, QStringLiteral("The file %1 could not be read whole when this window opened. "
                                                 "Replace it with what the window shows?")
                                      .arg(qs(path))))
        return false;
    if (tx::Status st = save(); !st) {
        tx::ui::show_error(form, QStringLiteral("The file %1 could not be saved: %2").arg(qs(path), qs(st.message)));
        return false;
    }
    return true;
}

} // namespace mqtt_rule_form
