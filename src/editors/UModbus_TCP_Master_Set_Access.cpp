/*
 * Joins the Modbus read and write rule tables to the shared two-page form. The base form supplies
 * the pages, grids and buttons, while the modbus_master functions load, check and save the rules.
 * FormShow has the widgets built before it touches them, then fills both tables and passes the
 * load report to the base. The check and save overrides work on the same two table members, so
 * what the grids hold is what gets written.
 */
#include "editors/UModbus_TCP_Master_Set_Access.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "editors/UModbus_TCP_Master_Set_Access_Table.h"
#include "ui/QtText.h"

#include <QTabWidget>

TFModbus_TCP_Master_Set_Access* FModbus_TCP_Master_Set_Access = nullptr;

namespace mm = modbus_master;

namespace {
using tx::ui::qs;
} // namespace

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(QWidget* parent)
    : TRulePagesForm(parent), read_(mm::Read_Description()), write_(mm::Write_Description())
{
    // The base class is constructed before read_ and write_, so their addresses are handed over
    // here, once both tables exist.
    init_pages({&read_, &write_, "TS_Modbus_Read", "TS_Modbus_Write", "ACG_Modbus_Read", "ACG_Modbus_Write", 2361,
                true});
    setObjectName(QStringLiteral("FModbus_TCP_Master_Set_Access"));
}

void TFModbus_TCP_Master_Set_Access::build()
{
    // The base must build first: the four members below only copy its page and grid pointers,
    // which are needed by the key handler.
    TRulePagesForm::build();
    TS_Modbus_Read = first_page_;
    TS_Modbus_Write = second_page_;
    ACG_Modbus_Read = first_grid_;
    ACG_Modbus_Write = second_grid_;
    // Enter moves between cells only in the write table.
    ACG_Modbus_Write->set_key_press_handler([this](char& key) { Grid_Enter_Jump(write_, key); });
    Btn_CopyRow->setText(QStringLiteral("Copy Row"));
    Btn_PasteRow->setText(QStringLiteral("Paste Row"));
    set_client_size(1150, 420, true);
    Set_Lang();
}

TFModbus_TCP_Master_Set_Access::~TFModbus_TCP_Master_Set_Access()
{
    // The global is cleared only when it points to this form, so destroying another instance
    // leaves it alone.
    if (FModbus_TCP_Master_Set_Access == this)
        FModbus_TCP_Master_Set_Access = nullptr;
}

void TFModbus_TCP_Master_Set_Access::Set_Lang()
{
    setWindowTitle(qs(Lang(2300)));
    L_SW_Desc->setText(qs(Lang(2301)));
    set_button_texts(2302);
    PageControl1->setTabText(0, qs(Lang(2306)));
    PageControl1->setTabText(1, qs(Lang(2307)));
    read_.set_texts([](int n) { return Lang(n); });
    write_.set_texts([](int n) { return Lang(n); });
}

void TFModbus_TCP_Master_Set_Access::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    read_.set_hidden(mm::R_Topic, true);
    read_.set_hidden(mm::R_Position, false);
    read_.set_hidden(mm::R_Bit, false);
    PageControl1->setCurrentIndex(0);
    NByte_IN = mm::NByte_IN;
    NByte_OUT = mm::NByte_OUT;
    const rule_tables::Load_Report report = mm::Load(read_, write_, ModbusTCPM_SetAccess_File);
    loaded(report, mm::R_IP_Address, mm::W_IP_Address);
}

std::optional<rule_tables::Row_Error> TFModbus_TCP_Master_Set_Access::check()
{
    return mm::Check(read_, write_);
}

tx::Status TFModbus_TCP_Master_Set_Access::save()
{
    return mm::Save(read_, write_, ModbusTCPM_SetAccess_File);
}

std::string TFModbus_TCP_Master_Set_Access::file() const
{
    return ModbusTCPM_SetAccess_File;
}
