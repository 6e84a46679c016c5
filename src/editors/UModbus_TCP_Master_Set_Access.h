#pragma once
// The Modbus TCP master rule editor: read and write polling rules on two
// pages. Each showing reloads ModbusTCPM_SetAccess_File; OK checks the rules
// and writes the file only when every check passes; Cancel writes nothing.
#include "editors/URulePagesForm.h"
#include "ui/GridTable.h"

class TFModbus_TCP_Master_Set_Access : public TRulePagesForm {
    Q_OBJECT
public:
    explicit TFModbus_TCP_Master_Set_Access(QWidget* parent = nullptr);
    ~TFModbus_TCP_Master_Set_Access() override;

    void Set_Lang() override;
    void FormShow() override;
    // The checks of both tables; shows the first failure and returns false.
    bool Controllo_dati() { return run_check(); }

    tx::ui::GridTable& read_table() { return read_; }
    tx::ui::GridTable& write_table() { return write_; }

    int NByte_IN = 1500;
    int NByte_OUT = 1500;
    bool& Do_Copy_In_Read = copy_flags_[0];
    bool& Do_Copy_In_Write = copy_flags_[1];

    QWidget* TS_Modbus_Read = nullptr;
    QWidget* TS_Modbus_Write = nullptr;
    tx::ui::GridView* ACG_Modbus_Read = nullptr;
    tx::ui::GridView* ACG_Modbus_Write = nullptr;

protected:
    void build() override;
    std::optional<rule_tables::Row_Error> check() override;
    tx::Status save() override;
    std::string file() const override;

private:
    tx::ui::GridTable read_;
    tx::ui::GridTable write_;
};

extern TFModbus_TCP_Master_Set_Access* FModbus_TCP_Master_Set_Access;
