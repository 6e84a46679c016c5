#pragma once
// The rules of the PROFINET module editor, without widgets. It works on a
// working copy of one device's slots: which module is plugged into each slot,
// which submodule into each subslot, each subslot's mapping (addresses,
// quantities, "Map Only Data", "Different Word", mnemonic) and the values and
// mnemonics of its parameters. The device itself changes only through Apply
// (the editor's OK); dropping the copy (Cancel) leaves it as it was.
//
// Every row of the slot table and of the parameter table carries the
// positions of what it shows (slot, subslot, parameter group, parameter), so
// an edit reaches its object by those numbers, never by reading the cell
// texts back.
#include "profinet/PROFINET_Device.h"

#include <array>
#include <string>
#include <vector>

namespace tx::profinet {

// Columns of the slot table.
enum Slot_Column : int {
    SC_Slot = 0,
    SC_Subslot,
    SC_Module,
    SC_Module_Desc,
    SC_Submodule,
    SC_Submodule_Desc,
    SC_Address_In,
    SC_Quantity_In,
    SC_Address_Out,
    SC_Quantity_Out,
    SC_Map_Only_Data,
    SC_Different_Word,
    SC_Input,
    SC_Output,
    SC_Mnemonic,
    SC_Count
};

// Columns of the parameter table.
enum Param_Column : int { PC_Name = 0, PC_Value, PC_Allowed, PC_Default, PC_Mnemonic, PC_Count };

// One row of the slot table.
struct Slot_Row {
    int slot = -1;     // position in the working copy's slot list
    int subslot = -1;  // position among the slot's working subslots; -1: a slot without module
    std::array<std::string, SC_Count> cells{};
    std::array<bool, SC_Count> editable{};
    bool check_boxes = true;  // columns 10 and 11 show check boxes
    bool Status = false;      // ticked "Map Only Data"
    bool Word_Pos = false;    // ticked "Different Word"
};

// One row of the parameter table: a parameter group (param -1, shown as one
// merged cell with the group's name) or one of its parameters.
struct Param_Row {
    int group = -1;
    int param = -1;
    std::array<std::string, PC_Count> cells{};
    bool is_group() const { return param < 0; }
    // A parameter with allowed values: its Value cell is a drop-down list of
    // these texts; empty: typed text.
    std::vector<std::string> choices;
};

class Modules_Edit {
public:
    Modules_Edit() = default;
    // The working copy of `device`'s slots (Prepare_Temp_Data).
    explicit Modules_Edit(const TPROFINET_Device& device) { Prepare_Temp_Data(device); }
    void Prepare_Temp_Data(const TPROFINET_Device& device) { SlotList = device.SlotList; }

    // The working copy.
    std::vector<TPROFINET_Slot> SlotList;

    // The rows of the slot table: per slot one row per working subslot, or
    // one row when it has no module.
    std::vector<Slot_Row> Rows() const;

    // The slot and subslot a row stands for; none when it resolves to none.
    TPROFINET_Slot* slot(const Slot_Row& row);
    TPROFINET_Subslot* subslot(const Slot_Row& row);
    const TPROFINET_Subslot* subslot(const Slot_Row& row) const;

    // The entries of the Module drop-down list: an empty entry and the
    // slot's candidate names; nothing at all (no editor) when the slot has no
    // candidate names or is fixed.
    std::vector<std::string> Module_Choices(const Slot_Row& row) const;
    // The entries of the Submodule drop-down list: an empty entry and the
    // subslot's candidate names (only the empty entry without a subslot).
    std::vector<std::string> Submodule_Choices(const Slot_Row& row) const;

    // A choice in the Module column: the candidate of that display name is
    // plugged and its template subslots copied; the empty entry (or a text no
    // candidate has) unplugs the module. False when the row has no slot.
    bool Choose_Module(const Slot_Row& row, const std::string& text);
    // A choice in the Submodule column: the candidate of that name is plugged
    // with a copy of its parameter groups; the empty entry unplugs it.
    bool Choose_Submodule(const Slot_Row& row, const std::string& text);
    // A toggled check box of column 10 or 11.
    bool Set_Check(const Slot_Row& row, int col, bool state);
    // The end of an edit: columns 6 to 9 store the number typed (0 when it
    // is not a number), column 14 the mnemonic; other columns store nothing.
    bool Edit_Cell(const Slot_Row& row, int col, const std::string& text);

    // The rows of the parameter table for the subslot of `row`; none when
    // it has no subslot or no parameter groups.
    std::vector<Param_Row> Parameter_Rows(const Slot_Row& row) const;
    // A choice of an allowed value for a parameter row: Value := its number
    // (-1 when the text is not one of the allowed texts).
    bool Choose_Value(const Slot_Row& row, const Param_Row& prow, const std::string& text);
    // The end of an edit in the parameter table: column 1 stores the typed
    // value (parameters without allowed values only), column 4 the mnemonic.
    bool Edit_Param(const Slot_Row& row, const Param_Row& prow, int col, const std::string& text);

    // OK: every slot of `device` takes the copy's plugged module and working
    // subslots. False (nothing changes) when the device has no slot or a
    // different number of slots than the copy.
    bool Apply(TPROFINET_Device& device) const;

private:
    TParam* param(const Slot_Row& row, const Param_Row& prow);
};

} // namespace tx::profinet
