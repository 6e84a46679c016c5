/*
 * Turns a working copy of a device's slots into table rows and carries edits of those rows back
 * into the copy. Rows and Parameter_Rows stamp each row with list positions; slot, subslot and
 * param check these positions and resolve them to the object, and the edit methods refuse a row
 * that resolves to none. Plugging a module or submodule changes the lists below it, so rows must
 * be built again afterwards. Nothing reaches the device until Apply copies the modules and
 * subslots over.
 */
#include "profinet/PROFINET_Modules_Edit.h"

#include "platform/Integers.h"

#include <utility>

namespace tx::profinet {

namespace {

// A typed number of the slot table: 0 when it is not one.
std::int32_t Cell_Number(const std::string& text)
{
    // The bounds make the cast to 32 bits lossless. " 12 " gives 12, while an empty cell or "abc"
    // gives 0.
    return static_cast<std::int32_t>(tx::parse_int(tx::trim(text), INT32_MIN, INT32_MAX).value_or(0));
}

} // namespace

std::vector<Slot_Row> Modules_Edit::Rows() const
{
    std::vector<Slot_Row> rows;
    for (std::size_t i = 0; i < SlotList.size(); ++i) {
        const TPROFINET_Slot& s = SlotList[i];
        // Without a module the row keeps subslot -1, so subslot() finds nothing for it and only
        // the Module column can accept a choice.
        if (!s.Selected_Module) {
            Slot_Row r;
            r.slot = static_cast<int>(i);
            r.cells[SC_Slot] = std::to_string(s.SlotNum);
            r.editable[SC_Module] = !s.Fixed;
            rows.push_back(std::move(r));
            continue;
        }
        const TPROFINET_Module& m = *s.Selected_Module;
        for (std::size_t k = 0; k < s.SubSlotList.size(); ++k) {
            const TPROFINET_Subslot& t = s.SubSlotList[k];
            Slot_Row r;
            r.slot = static_cast<int>(i);
            r.subslot = static_cast<int>(k);
            // The slot number and module texts are repeated on each subslot row, because every row
            // must be readable and editable by itself.
            r.cells[SC_Slot] = std::to_string(s.SlotNum);
            r.cells[SC_Subslot] = std::to_string(t.SubslotNum) + " - " + t.SubSlotName;
            r.cells[SC_Module] = m.Display_Name();
            r.cells[SC_Module_Desc] = m.Info;
            r.editable[SC_Module] = !s.Fixed;
            r.editable[SC_Submodule] = !t.Fixed;
            r.editable[SC_Mnemonic] = true;
            r.cells[SC_Mnemonic] = t.Mnemonic;
            // Addresses, quantities and data lengths exist for the table only while a submodule is
            // plugged; otherwise these cells stay empty and locked.
            if (const auto& sub = t.Selected_SubModule) {
                r.cells[SC_Submodule] = sub->Name;
                r.cells[SC_Submodule_Desc] = sub->Info;
                r.cells[SC_Address_In] = std::to_string(t.StartAddIn);
                r.cells[SC_Quantity_In] = std::to_string(t.QuantityIn);
                r.cells[SC_Address_Out] = std::to_string(t.StartAddOut);
                r.cells[SC_Quantity_Out] = std::to_string(t.QuantityOut);
                for (int c : {SC_Address_In, SC_Quantity_In, SC_Address_Out, SC_Quantity_Out, SC_Map_Only_Data,
                              SC_Different_Word})
                    r.editable[static_cast<std::size_t>(c)] = true;
                r.Status = t.Status;
                r.Word_Pos = t.Word_Pos;
                r.cells[SC_Input] = std::to_string(sub->DataLenIn);
                r.cells[SC_Output] = std::to_string(sub->DataLenOut);
            } else {
                r.editable[SC_Map_Only_Data] = true;
                r.editable[SC_Different_Word] = true;
            }
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

TPROFINET_Slot* Modules_Edit::slot(const Slot_Row& row)
{
    // The sign is tested before the cast to std::size_t, which would turn -1 into a huge index.
    // The pointer points into SlotList and is valid only until that list changes.
    return row.slot >= 0 && row.slot < static_cast<int>(SlotList.size()) ? &SlotList[static_cast<std::size_t>(row.slot)]
                                                                          : nullptr;
}

TPROFINET_Subslot* Modules_Edit::subslot(const Slot_Row& row)
{
    TPROFINET_Slot* s = slot(row);
    // A row of a slot without module carries -1 here and ends in nullptr, which the edit methods
    // take as a refusal.
    if (!s || row.subslot < 0 || row.subslot >= static_cast<int>(s->SubSlotList.size()))
        return nullptr;
    return &s->SubSlotList[static_cast<std::size_t>(row.subslot)];
}

const TPROFINET_Subslot* Modules_Edit::subslot(const Slot_Row& row) const
{
    // The non-const lookup only reads, so casting const away changes nothing, and the result is
    // handed out as const again.
    return const_cast<Modules_Edit*>(this)->subslot(row);
}

std::vector<std::string> Modules_Edit::Module_Choices(const Slot_Row& row) const
{
    const TPROFINET_Slot* s = const_cast<Modules_Edit*>(this)->slot(row);
    // An empty result means no drop-down list at all, unlike a list that holds just the empty
    // entry.
    if (!s || s->Fixed || s->ModNameList.empty())
        return {};
    std::vector<std::string> items{std::string()};
    items.insert(items.end(), s->ModNameList.begin(), s->ModNameList.end());
    return items;
}

std::vector<std::string> Modules_Edit::Submodule_Choices(const Slot_Row& row) const
{
    // The empty entry comes first and is there even without a subslot; choosing it unplugs the
    // submodule.
    std::vector<std::string> items{std::string()};
    if (const TPROFINET_Subslot* t = subslot(row))
        items.insert(items.end(), t->SubModNameList.begin(), t->SubModNameList.end());
    return items;
}

bool Modules_Edit::Choose_Module(const Slot_Row& row, const std::string& text)
{
    TPROFINET_Slot* s = slot(row);
    if (!s || s->Fixed)
        return false;
    const std::int32_t k = s->GetIndexModule(text);
    // The index found by name is used in ModulesList, so the two must keep the same order. An
    // index outside the list, as for the empty entry, passes an empty reference, which unplugs the
    // module. Subslot positions from earlier rows no longer count after this call.
    s->Select_Module(k >= 0 && k < static_cast<std::int32_t>(s->ModulesList.size())
                         ? s->ModulesList[static_cast<std::size_t>(k)]
                         : TModuleRef());
    return true;
}

bool Modules_Edit::Choose_Submodule(const Slot_Row& row, const std::string& text)
{
    TPROFINET_Subslot* t = subslot(row);
    if (!t || t->Fixed)
        return false;
    const std::int32_t k = t->GetIndexSubmodule(text);
    // Works as in Choose_Module, one level down: an index outside SubmodulesList unplugs. The
    // parameter groups change with the submodule, so parameter rows built before are out of date.
    t->Select_Submodule(k >= 0 && k < static_cast<std::int32_t>(t->SubmodulesList.size())
                            ? t->SubmodulesList[static_cast<std::size_t>(k)]
                            : TSubmoduleRef());
    return true;
}

bool Modules_Edit::Set_Check(const Slot_Row& row, int col, bool state)
{
    TPROFINET_Subslot* t = subslot(row);
    if (!t)
        return false;
    if (col == SC_Map_Only_Data)
        t->Status = state;
    else if (col == SC_Different_Word)
        t->Word_Pos = state;
    else
        return false;
    return true;
}

bool Modules_Edit::Edit_Cell(const Slot_Row& row, int col, const std::string& text)
{
    TPROFINET_Subslot* t = subslot(row);
    if (!t)
        return false;
    // Only these five columns store typed text. A number that cannot be parsed overwrites the old
    // one with 0 and still returns true.
    switch (col) {
    case SC_Address_In: t->StartAddIn = Cell_Number(text); return true;
    case SC_Quantity_In: t->QuantityIn = Cell_Number(text); return true;
    case SC_Address_Out: t->StartAddOut = Cell_Number(text); return true;
    case SC_Quantity_Out: t->QuantityOut = Cell_Number(text); return true;
    case SC_Mnemonic: t->Mnemonic = text; return true;
    default: return false;
    }
}

std::vector<Param_Row> Modules_Edit::Parameter_Rows(const Slot_Row& row) const
{
    std::vector<Param_Row> rows;
    const TPROFINET_Subslot* t = subslot(row);
    if (!t)
        return rows;
    for (std::size_t g = 0; g < t->ParametersList.size(); ++g) {
        const TParametersGroup& group = t->ParametersList[g];
        Param_Row gr;
        // The group row leaves param at -1, which is what is_group() tests, and goes in ahead of
        // its parameters so the table reads as heading and content.
        gr.group = static_cast<int>(g);
        gr.cells[PC_Name] = group.GroupName;
        rows.push_back(std::move(gr));
        for (std::size_t p = 0; p < group.Parameters_List.size(); ++p) {
            const TParam& prm = group.Parameters_List[p];
            Param_Row pr;
            pr.group = static_cast<int>(g);
            pr.param = static_cast<int>(p);
            pr.cells[PC_Name] = prm.Name;
            if (prm.DiscreteList.empty()) {
                pr.cells[PC_Value] = prm.Value;
            } else {
                // Value holds the number as text, but the cell shows the allowed text that belongs
                // to it. A Value that is no number is looked up as 0.
                const auto v = tx::parse_int(tx::trim(prm.Value), INT32_MIN, INT32_MAX).value_or(0);
                pr.cells[PC_Value] = prm.GetDiscreteByValue(static_cast<std::int32_t>(v));
                pr.choices = prm.DiscreteSL;
            }
            pr.cells[PC_Allowed] = prm.AllowedValues;
            pr.cells[PC_Default] = prm.DefaultValue;
            pr.cells[PC_Mnemonic] = prm.Mnemonic;
            rows.push_back(std::move(pr));
        }
    }
    return rows;
}

TParam* Modules_Edit::param(const Slot_Row& row, const Param_Row& prow)
{
    TPROFINET_Subslot* t = subslot(row);
    // A group row has param -1 and resolves to none, so a heading can be neither edited nor given
    // a value.
    if (!t || prow.group < 0 || prow.param < 0 || prow.group >= static_cast<int>(t->ParametersList.size()))
        return nullptr;
    auto& list = t->ParametersList[static_cast<std::size_t>(prow.group)].Parameters_List;
    return prow.param < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(prow.param)] : nullptr;
}

bool Modules_Edit::Choose_Value(const Slot_Row& row, const Param_Row& prow, const std::string& text)
{
    TParam* p = param(row, prow);
    if (!p)
        return false;
    // The reverse of the lookup in Parameter_Rows: if the chosen text stands for 3, Value becomes
    // "3", never the text itself.
    p->Value = std::to_string(p->GetValueByDiscrete(text));
    return true;
}

bool Modules_Edit::Edit_Param(const Slot_Row& row, const Param_Row& prow, int col, const std::string& text)
{
    TParam* p = param(row, prow);
    if (!p)
        return false;
    if (col == PC_Mnemonic) {
        p->Mnemonic = text;
        return true;
    }
    // A parameter with allowed values refuses typed text here, since Value must stay a number; its
    // changes go through Choose_Value.
    if (col == PC_Value && p->DiscreteList.empty()) {
        p->Value = text;
        return true;
    }
    return false;
}

bool Modules_Edit::Apply(TPROFINET_Device& device) const
{
    // Tested before the first write, so a refusal leaves the device whole. Slots are paired by
    // position, which needs equal counts.
    if (device.SlotList.empty() || device.SlotList.size() != SlotList.size())
        return false;
    for (std::size_t i = 0; i < SlotList.size(); ++i) {
        // Assigned directly, because Select_Module would bring in the template subslots; the
        // edited subslots follow in the next step.
        device.SlotList[i].Selected_Module = SlotList[i].Selected_Module;
        device.SlotList[i].Copy_SubSlot_List(SlotList[i].SubSlotList);
    }
    return true;
}

} // namespace tx::profinet
