/*
 * Ties the read and write object tables to the two-page rule form. build() wires the grid handlers
 * once the base has made the grids, and every FormShow() sizes both tables and loads them again
 * from the file. Checking and saving are passed on to the bacnet_slave functions, which work on
 * the same two tables.
 */
#include "editors/UBACnetSlaveSetAccess.h"

#include "core/UComon.h"
#include "core/UGridRows.h"
#include "editors/UBACnetSlaveSetAccess_Table.h"
#include "editors/UBACnet_Eng_Unit.h"
#include "ui/QtText.h"

#include <QTabWidget>

TFBACnetSlaveSetAccess* FBACnetSlaveSetAccess = nullptr;

namespace bs = bacnet_slave;

namespace {
using tx::ui::qs;
} // namespace

TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(QWidget* parent)
    : TRulePagesForm(parent), read_(bs::Page_Description(false, 2000)), write_(bs::Page_Description(true, 2000))
{
    setObjectName(QStringLiteral("FBACnetSlaveSetAccess"));
    // Called in the body because read_ and write_ are members and do not exist yet while the base
    // constructor runs.
    init_pages({&read_, &write_, "TS_BACnet_in_Read", "TS_BACnet_in_Write", "ACG_BACnet_in_Read",
                "ACG_BACnet_in_Write", 2660, false});
}

void TFBACnetSlaveSetAccess::build()
{
    // Must come first: the page and grid pointers copied below are set by the base.
    TRulePagesForm::build();
    TS_BACnet_in_Read = first_page_;
    TS_BACnet_in_Write = second_page_;
    ACG_BACnet_in_Read = first_grid_;
    ACG_BACnet_in_Write = second_grid_;
    for (auto [grid, table] : {std::pair{ACG_BACnet_in_Read, &read_}, std::pair{ACG_BACnet_in_Write, &write_}}) {
        grid->set_key_press_handler([table](char& key) { Grid_Enter_Jump(*table, key); });
        grid->set_double_click_handler([this, table](int row, int col) { DblClickCell(*table, row, col); });
    }
    ACG_BACnet_in_Write->set_cell_edited_handler(
        [this](int row, int col) { ACG_BACnet_in_WriteComboChange(row, col); });
    set_client_size(850, 337, true);
    Set_Lang();
}

TFBACnetSlaveSetAccess::~TFBACnetSlaveSetAccess()
{
    // Clears the global only when it points to this form, so destroying another instance leaves it
    // alone.
    if (FBACnetSlaveSetAccess == this)
        FBACnetSlaveSetAccess = nullptr;
}

void TFBACnetSlaveSetAccess::Set_Lang()
{
    setWindowTitle(qs(Lang(2600)));
    L_SW_Desc->setText(qs(Lang(2601)));
    set_button_texts(2602);
    Btn_CopyRow->setText(qs(Lang(2606)));
    Btn_PasteRow->setText(qs(Lang(2607)));
    Btn_CopyRow->setToolTip(qs(Lang(2614)));
    Btn_PasteRow->setToolTip(qs(Lang(2615)));
    PageControl1->setTabText(0, qs(Lang(2608)));
    PageControl1->setTabText(1, qs(Lang(2609)));
    read_.set_texts([](int n) { return Lang(n); });
    write_.set_texts([](int n) { return Lang(n); });
}

void TFBACnetSlaveSetAccess::FormShow()
{
    ensure_built();
    L_SW_Code->setText(qs(SW_Code));
    PageControl1->setCurrentIndex(0);
    NByte_IN = bs::NByte_IN;
    NByte_OUT = bs::NByte_OUT;
    // The order matters: the name setting decides the row count, and Load compares the file's rows
    // with that count to find the ones that do not fit.
    Desc_Lenght = bs::Read_Desc_Lenght(ParGen_File);
    read_.set_data_rows(bs::Object_Rows(Desc_Lenght));
    write_.set_data_rows(bs::Object_Rows(Desc_Lenght));
    const rule_tables::Load_Report report = bs::Load(read_, write_, BACnet_Slave_File);
    loaded(report, bs::C_Data_Type, bs::C_Data_Type);
}

void TFBACnetSlaveSetAccess::DblClickCell(tx::ui::GridTable& table, int row, int col)
{
    // Row 0 is the heading, and the picker pointer stays null until that form exists. The cell is
    // written only when Pick returns true.
    if (row >= 1 && col == bs::C_Eng_Unit && FBACnet_Eng_Unit) {
        std::string text = table.cell(row, col);
        if (FBACnet_Eng_Unit->Pick(text))
            table.set_cell(row, col, text);
    }
    Grid_DblClick_AutoSize(table, row, col);
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_WriteComboChange(int row, int col)
{
    if (col != bs::C_Data_Type)
        return;
    // Choosing "Analog Value", for example, puts 4 into Length; a text without a default leaves
    // the cell as it is.
    if (auto length = bs::Write_Length_Default(write_.cell(row, col)))
        write_.set_cell(row, bs::C_Length, *length);
}

std::optional<rule_tables::Row_Error> TFBACnetSlaveSetAccess::check()
{
    return bs::Check(read_, write_, Desc_Lenght);
}

tx::Status TFBACnetSlaveSetAccess::save()
{
    return bs::Save(read_, write_, BACnet_Slave_File);
}

std::string TFBACnetSlaveSetAccess::file() const
{
    return BACnet_Slave_File;
}
