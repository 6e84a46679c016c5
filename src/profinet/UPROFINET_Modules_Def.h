#pragma once
// The PROFINET module editor: for one device of the network, the module of
// each slot, the submodule of each subslot, each subslot's mapping and the
// values and mnemonics of its parameters. It works on a working copy of the
// device's slots (Prepare_Temp_Data, before every showing); the network
// editor applies the copy to the device only when the form closes with OK.
// The rules are in profinet/PROFINET_Modules_Edit.h.
#include "profinet/PROFINET_Modules_Edit.h"
#include "ui/Form.h"

#include <vector>

class QSplitter;
class QTableWidget;

class TFPROFINET_Modules_Def : public tx::ui::Form {
    Q_OBJECT
public:
    explicit TFPROFINET_Modules_Def(QWidget* parent = nullptr);

    void Set_Lang() override;
    void Init_Table();
    // Takes a fresh working copy of Device's slots.
    void Prepare_Temp_Data();
    // Rebuilds the slot table from the working copy.
    void Compile_Def_Val_Table();
    // Fills the parameter table with the subslot of slot-table row `row`
    // (table rows from 0; -1 or a row without subslot: an empty table).
    void Show_Submodule_Parameters(int row);

    // The device being edited (not owned); set by the network editor.
    tx::profinet::TPROFINET_Device* Device = nullptr;
    tx::profinet::Modules_Edit& edit() { return edit_; }
    // The rows behind the two tables, in table order.
    const std::vector<tx::profinet::Slot_Row>& slot_rows() const { return rows_; }
    const std::vector<tx::profinet::Param_Row>& param_rows() const { return params_; }

    // A choice of the drop-down list in a slot-table cell (Module or
    // Submodule column), and of a parameter's value.
    void Slot_Combo_Change(int row, int col, const std::string& text);
    void Param_Combo_Change(int prow, const std::string& text);

    QTableWidget* ASG_SlotModule = nullptr;
    QTableWidget* ASG_ModProp = nullptr;
    QSplitter* Splitter = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    bool has_unsaved_changes() const override { return changed_; }

protected:
    void build() override;
    void showEvent(QShowEvent* event) override;
    void on_resized() override;

private:
    void slot_cell_changed(int row, int col);
    void param_cell_changed(int row, int col);

    tx::profinet::Modules_Edit edit_;
    std::vector<tx::profinet::Slot_Row> rows_;
    std::vector<tx::profinet::Param_Row> params_;
    int param_slot_row_ = -1;  // the slot-table row the parameter table shows
    bool filling_ = false;
    bool changed_ = false;
};

extern TFPROFINET_Modules_Def* FPROFINET_Modules_Def;
