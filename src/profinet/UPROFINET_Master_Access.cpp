#include "profinet/UPROFINET_Master_Access.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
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
    : tx::ui::Form(parent), table_(ma::Table_Description())
{
    setObjectName(QStringLiteral("FPROFINET_Master_Access"));
    L_SW_Code->setText(qs(SW_Code));
    ACG = new tx::ui::GridView(table_, this);
    ACG->setObjectName(QStringLiteral("ACG"));

    Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    Btn_OK = add_panel_button("Btn_OK", 130);
    Btn_PasteRow = add_panel_button("Btn_PasteRow", 290);
    Btn_CopyRow = add_panel_button("Btn_CopyRow", 410);
    Btn_InsRow = add_panel_button("Btn_InsRow", 530);
    Btn_DelRow = add_panel_button("Btn_DelRow", 650);
    for (QPushButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        b->setAutoDefault(false);
    tx::ui::connect_committing(Btn_OK, this, [this] { Btn_OKClick(); });
    tx::ui::connect_committing(Btn_DelRow, this, [this] { Btn_DelRowClick(); });
    tx::ui::connect_committing(Btn_InsRow, this, [this] { Btn_InsRowClick(); });
    tx::ui::connect_committing(Btn_CopyRow, this, [this] { Btn_CopyRowClick(); });
    tx::ui::connect_committing(Btn_PasteRow, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    ACG->set_key_press_handler([this](char& key) { Grid_Enter_Jump(table_, key); });
    ACG->set_double_click_handler([this](int row, int col) { Grid_DblClick_AutoSize(table_, row, col); });

    set_client_size(1180, 337);
    Set_Lang();
}

void TFPROFINET_Master_Access::on_resized()
{
    if (ACG)
        tx::ui::place(ACG, 4, P_Title->height() + 2, width() - 8, P_Button->y() - P_Title->height() - 4);
}

void TFPROFINET_Master_Access::Set_Lang()
{
    setWindowTitle(qs(Lang(1900)));
    L_SW_Desc->setText(qs(Lang(1901)));
    const std::pair<QPushButton*, int> buttons[] = {{Btn_OK, 1902},     {Btn_Cancel, 1903},  {Btn_DelRow, 1904},
                                                    {Btn_InsRow, 1905}, {Btn_CopyRow, 1906}, {Btn_PasteRow, 1907}};
    for (const auto& [b, n] : buttons) {
        b->setText(qs(Lang(n)));
        b->setToolTip(qs(Lang(n + 6)));
    }
    table_.set_texts([](int n) { return Lang(n); });
}

void TFPROFINET_Master_Access::showEvent(QShowEvent* event)
{
    tx::ui::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFPROFINET_Master_Access::FormShow()
{
    L_SW_Code->setText(qs(SW_Code));
    const std::string warning = ma::Load(table_, PROFINET_Master_File);
    ACG->begin_showing(ma::Col_IP_Address);
    Do_Copy = false;
    if (!warning.empty())
        tx::ui::message_box(this, tx::ui::MsgKind::Warning, qs(warning));
}

bool TFPROFINET_Master_Access::Controllo_dati()
{
    if (auto err = ma::Check(table_)) {
        if (err->row > 0)
            table_.set_current(err->row, ma::Col_IP_Address);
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
    for (int r = 1; r <= table_.data_rows(); ++r)
        in_use += ma::Row_In_Use(table_, r) ? 1 : 0;
    if (table_.loaded_rows() > in_use &&
        !tx::ui::ask_yes_no(this, QStringLiteral("The file %1 held %2 rows; %3 will be saved. Save anyway?")
                                      .arg(qs(PROFINET_Master_File))
                                      .arg(table_.loaded_rows())
                                      .arg(in_use)))
        return;
    if (tx::Status st = ma::Save(table_, PROFINET_Master_File); !st) {
        tx::ui::show_error(this, QStringLiteral("The file could not be saved: %1").arg(qs(st.message)));
        return;
    }
    accept();
}

void TFPROFINET_Master_Access::Btn_DelRowClick()
{
    const int row = ACG->row_for_command(this);
    if (row >= 1 && tx::ui::ask_yes_no(this, qs(Lang(1950) + std::to_string(row))))
        Grid_Delete_Row(row, table_);
}

void TFPROFINET_Master_Access::Btn_InsRowClick()
{
    if (const int row = ACG->row_for_command(this); row >= 1)
        Grid_Insert_Row(row, table_, true);
}

void TFPROFINET_Master_Access::Btn_CopyRowClick()
{
    if (const int row = ACG->row_for_command(this); row >= 1) {
        Grid_Copy_Row(table_, row);
        Do_Copy = true;
    }
}

void TFPROFINET_Master_Access::Btn_PasteRowClick()
{
    if (const int row = ACG->row_for_command(this); row >= 1)
        Grid_Paste_Row(table_, row, Do_Copy, this);
}
