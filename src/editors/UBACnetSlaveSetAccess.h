#pragma once
// The BACnet objects editor: read and write objects on two pages. Each
// showing reads the name setting of ParGen_File and reloads BACnet_Slave_File;
// OK checks every object and writes the file only when every check passes;
// Cancel writes nothing. A double click on an Eng. Unit cell opens the unit
// picker.
#include "editors/URulePagesForm.h"
#include "ui/GridTable.h"

class TFBACnetSlaveSetAccess : public TRulePagesForm {
    Q_OBJECT
public:
    explicit TFBACnetSlaveSetAccess(QWidget* parent = nullptr);
    ~TFBACnetSlaveSetAccess() override;

    void Set_Lang() override;
    void FormShow() override;
    bool Controllo_dati() { return run_check(); }
    void bitbtn1Click() { Btn_OKClick(); }
    // A double click on a cell of either grid: the unit picker on an Eng.
    // Unit cell, then the auto-size.
    void DblClickCell(tx::ui::GridTable& table, int row, int col);
    // A data type chosen on the write page sets the row's Length.
    void ACG_BACnet_in_WriteComboChange(int row, int col);

    tx::ui::GridTable& read_table() { return read_; }
    tx::ui::GridTable& write_table() { return write_; }

    bool Desc_Lenght = false;
    int NByte_IN = 1500;
    int NByte_OUT = 1500;
    bool& Do_Copy_Read = copy_flags_[0];
    bool& Do_Copy_Write = copy_flags_[1];

    QWidget* TS_BACnet_in_Read = nullptr;
    QWidget* TS_BACnet_in_Write = nullptr;
    tx::ui::GridView* ACG_BACnet_in_Read = nullptr;
    tx::ui::GridView* ACG_BACnet_in_Write = nullptr;

protected:
    void build() override;
    std::optional<rule_tables::Row_Error> check() override;
    tx::Status save() override;
    std::string file() const override;

private:
    tx::ui::GridTable read_;
    tx::ui::GridTable write_;
};

extern TFBACnetSlaveSetAccess* FBACnetSlaveSetAccess;
