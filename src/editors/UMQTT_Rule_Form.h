#pragma once
// What the two MQTT rule forms share on screen: button captions and hints,
// the Enter and double-click commands of a topic grid, and the save step of
// OK (asking first when the file was not read whole, reporting a failed save).
#include "ui/GridView.h"

#include "platform/Result.h"
#include "ui/QtText.h"

#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>

namespace mqtt_rule_form {

using tx::ui::qs;

struct Button_Texts {
    QPushButton* button;
    int caption;
    int hint;  // -1: none
};
void label_buttons(std::initializer_list<Button_Texts> buttons);

// The keyboard focus goes through `widgets` in this order (Tab, and Ctrl+Tab
// out of a grid).
void tab_chain(std::initializer_list<QWidget*> widgets);

// Enter moves on (Grid_Enter_Jump), a double click on a header sizes the column.
void hook_row_keys(tx::ui::GridView* view, tx::ui::GridTable& table);

// The Insert, Copy and Paste Row commands on a topic grid, on the row
// `view` gives a command (none: nothing happens). Insert and Paste put the
// focus back into the grid; Copy sets `do_copy`.
void insert_row(QWidget* form, tx::ui::GridView* view, tx::ui::GridTable& table);
void copy_row(QWidget* form, tx::ui::GridView* view, tx::ui::GridTable& table, bool& do_copy);
void paste_row(QWidget* form, tx::ui::GridView* view, tx::ui::GridTable& table, bool do_copy);
// Asks `question` (Yes, No, Cancel); true only for Yes.
bool ask_yes(QWidget* form, int question);

// Saves through `save`; with `incomplete_file` it first asks whether to
// replace a file that was not read whole. False (the form stays open) on No
// and on a failed save, which is reported.
bool save_or_report(QWidget* form, bool incomplete_file, const std::string& path,
                    const std::function<tx::Status()>& save);

} // namespace mqtt_rule_form
