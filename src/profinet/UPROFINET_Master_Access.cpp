/*
 * Lets the user edit the slave table as a dialog: showing it loads the grid, and OK runs the
 * checks, a question about lost rows and the save, in that order. Only a successful save accepts
 * the dialog; a failed check, a "no" or a failed save leaves it open with the edits still in the
 * grid.
 */
#include "profinet/UPROFINET_Master_Access.h"

#include "core/UComon.h"
#include "profinet/UPROFINET_Master_Access_Table.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"

#include <QPushButton>
#include <QShowEvent>

namespace ma = tx::profinet::master_access;

namespace {

using tx::ui::qs;

} // namespace

TFPROFINET_Master_Access::TFPROFINET_Master_Access(QWidget* parent)
    : TRuleTableForm(parent, ma::Table_Description(), "ACG"), texts_(1900, 1913)
{
    setObjectName(QStringLiteral("FPROFINET_Master_Access"));
    table().set_texts([](int n) { return Lang(n); });
}

void TFPROFINET_Master_Access::build()
{
    TRuleTableForm::build();
    ACG = grid_;
    set_client_size(1180, 337);
    set_control_texts(1900, texts_);
}

void TFPROFINET_Master_Access::Set_Lang() { set_texts(1900); }

std::string TFPROFINET_Master_Access::delete_question(int row) const { return Lang(1950) + std::to_string(row); }

void TFPROFINET_Master_Access::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example after a restore; reloading
    // then would discard unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void TFPROFINET_Master_Access::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    const std::string warning = ma::Load(table(), PROFINET_Master_File);
    ACG->begin_showing(ma::Col_IP_Address);
    Do_Copy = false;
    if (!warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(warning));
}

bool TFPROFINET_Master_Access::Controllo_dati()
{
    if (auto err = ma::Check(table())) {
        // Row 0 marks an error in the totals, which has no row to select.
        if (err->row > 0)
            table().set_current(err->row, ma::Col_IP_Address);
        tx::ui::show_error(this, qs(err->message));
        return false;
    }
    return true;
}

void TFPROFINET_Master_Access::Btn_OKClick()
{
    if (!Controllo_dati())
        return;
    int in_use = 0;
    for (int r = 1; r <= table().data_rows(); ++r)
        in_use += ma::Row_In_Use(table(), r) ? 1 : 0;
    // Asks only when rows would be lost: 8 loaded and 5 in use asks, 5 loaded and 8 in use saves
    // at once.
    if (table().loaded_rows() > in_use &&
        !tx::ui::ask_yes_no(this, QStringLiteral("The file %1 held %2 rows; %3 will be saved. Save anyway?")
                                      .arg(qs(PROFINET_Master_File))
                                      .arg(table().loaded_rows())
                                      .arg(in_use)))
        return;
    if (tx::Status st = ma::Save(table(), PROFINET_Master_File); !st) {
        tx::ui::show_error(this, QStringLiteral("The file could not be saved: %1").arg(qs(st.message)));
        return;
    }
    accept();
}
