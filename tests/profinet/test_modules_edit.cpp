// The module editor's rules on a working copy of one device: the rows of the
// slot table and what may be edited, module and submodule choices, the
// parameter table, and that only Apply (OK) reaches the device.
#include "profinet/PROFINET_Modules_Edit.h"

#include "GsdmlTestFiles.h"
#include "profinet/PROFINET_Network_File.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace tx::profinet;

// Tests Modules_Edit, which works on its own copy of a device until Apply writes the copy back.
// The usual path is to build the fixture device, make the editor, take Rows(), hand a row back to
// a choice or edit call, then look at fresh rows or at SlotList. Rows are snapshots, so they are
// fetched again after a module choice, which can change how many there are. saved() turns a device
// into its network file text, so one string comparison covers the choices it holds.
TPROFINET_Device fixture_device()
{
    auto g = std::shared_ptr<TGSDML>(pntest::decode(pntest::net_gsdml()));
    g->Set_Source("/p/GSDML/", "GSDML-net.xml");
    return Build_Device(g, "T_DAP", "Device", "");
}

// The device as the network file would save it: every choice it holds.
std::string saved(const TPROFINET_Device& d) { return Network_File_Text({d}, "1"); }

// The subslot cell starts with the number, as in "1 - ", so the number is matched as a prefix.
// Passing "2 " with its blank finds subslot 2 but not 20. The pointer looks into rows and lives no
// longer than that vector; no match gives nullptr.
const Slot_Row* find_row(const std::vector<Slot_Row>& rows, const std::string& slot, const std::string& subslot)
{
    for (const Slot_Row& r : rows)
        if (r.cells[SC_Slot] == slot && r.cells[SC_Subslot].rfind(subslot, 0) == 0)
            return &r;
    return nullptr;
}

TEST(ModulesEdit, TheRowsOfTheSlotTable)
{
    const TPROFINET_Device d = fixture_device();
    Modules_Edit e(d);
    const std::vector<Slot_Row> rows = e.Rows();
    // Slot 0: the virtual submodule (subslot 1) and the interface; slot 1: module A with S1.
    ASSERT_EQ(rows.size(), 3u);
    const Slot_Row& ap = rows[0];
    EXPECT_EQ(ap.slot, 0);
    EXPECT_EQ(ap.subslot, 0);
    EXPECT_EQ(ap.cells[SC_Slot], "0");
    EXPECT_EQ(ap.cells[SC_Module], "Device (DAP-ORDER)");
    EXPECT_FALSE(ap.editable[SC_Module]) << "the access point slot is fixed";
    EXPECT_FALSE(ap.editable[SC_Submodule]) << "its subslots are fixed";
    EXPECT_TRUE(e.Module_Choices(ap).empty());
    EXPECT_EQ(rows[1].cells[SC_Subslot].rfind("32768 - ", 0), 0u);

    const Slot_Row& a = rows[2];
    EXPECT_EQ(a.slot, 1);
    // subslot is the position in the slot's list, counted from 0, while the cell shows the number:
    // position 0 reads "1 - ".
    EXPECT_EQ(a.subslot, 0);
    EXPECT_EQ(a.cells[SC_Subslot], "1 - ");
    EXPECT_EQ(a.cells[SC_Module], "Module A (A-1)");
    EXPECT_EQ(a.cells[SC_Submodule], "Sub one");
    EXPECT_EQ(a.cells[SC_Input], "2");
    EXPECT_EQ(a.cells[SC_Output], "1");
    EXPECT_TRUE(a.editable[SC_Module]);
    EXPECT_TRUE(a.editable[SC_Submodule]) << "only virtual, interface and port subslots are fixed";
    EXPECT_EQ(e.Submodule_Choices(a), (std::vector<std::string>{"", "Sub one"}));
    EXPECT_TRUE(a.editable[SC_Mnemonic]);
    EXPECT_FALSE(a.editable[SC_Input]);
    // The empty text leads the list; choosing it clears the slot.
    EXPECT_EQ(e.Module_Choices(a), (std::vector<std::string>{"", "Module A (A-1)", "Module B (B-1)"}));
}

TEST(ModulesEdit, ChoosingNoModuleAndAModuleAgain)
{
    const TPROFINET_Device d = fixture_device();
    Modules_Edit e(d);
    // A copy, because the vector returned by Rows() is gone at the end of the statement.
    const Slot_Row a = e.Rows()[2];
    ASSERT_TRUE(e.Choose_Module(a, ""));
    std::vector<Slot_Row> rows = e.Rows();
    ASSERT_EQ(rows.size(), 3u);
    // -1 marks a slot without module. The slot keeps one row so that a module can be chosen again.
    EXPECT_EQ(rows[2].subslot, -1);
    EXPECT_EQ(rows[2].cells[SC_Slot], "1");
    for (int c = SC_Subslot; c < SC_Count; ++c)
        EXPECT_EQ(rows[2].cells[static_cast<std::size_t>(c)], "") << c;
    EXPECT_TRUE(rows[2].editable[SC_Module]);
    EXPECT_FALSE(rows[2].editable[SC_Mnemonic]);
    EXPECT_FALSE(e.Edit_Cell(rows[2], SC_Mnemonic, "x")) << "a slot without module has no subslot";
    EXPECT_FALSE(e.Set_Check(rows[2], SC_Map_Only_Data, true));

    ASSERT_TRUE(e.Choose_Module(rows[2], "Module B (B-1)"));
    rows = e.Rows();
    // Two rows for slot 0 and one for each of module B's two submodules.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].cells[SC_Submodule], "Sub one");
    EXPECT_EQ(rows[3].cells[SC_Submodule], "Sub two");
    EXPECT_TRUE(rows[3].editable[SC_Submodule]);
    EXPECT_EQ(e.Submodule_Choices(rows[3]), (std::vector<std::string>{"", "Sub one", "Sub two"}));
    // The access point slot cannot change.
    EXPECT_FALSE(e.Choose_Module(rows[0], ""));
    EXPECT_FALSE(e.Choose_Submodule(rows[0], ""));
    EXPECT_EQ(e.Rows()[0].cells[SC_Module], "Device (DAP-ORDER)");
}

TEST(ModulesEdit, EditsReachTheSubslotOfTheirRow)
{
    const TPROFINET_Device d = fixture_device();
    Modules_Edit e(d);
    ASSERT_TRUE(e.Choose_Module(e.Rows()[2], "Module B (B-1)"));
    const std::vector<Slot_Row> rows = e.Rows();
    const Slot_Row* second = find_row(rows, "1", "2 ");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(e.Edit_Cell(*second, SC_Address_In, "12"));
    EXPECT_TRUE(e.Edit_Cell(*second, SC_Quantity_Out, "nine"));
    EXPECT_TRUE(e.Edit_Cell(*second, SC_Mnemonic, "second"));
    EXPECT_TRUE(e.Set_Check(*second, SC_Different_Word, true));
    EXPECT_FALSE(e.Edit_Cell(*second, SC_Module_Desc, "x"));
    // Taken after Choose_Module, which gives the slot other subslots; a reference from before it
    // could not be relied on.
    const TPROFINET_Subslot& s1 = e.SlotList[1].SubSlotList[0];
    const TPROFINET_Subslot& s2 = e.SlotList[1].SubSlotList[1];
    EXPECT_EQ(s2.StartAddIn, 12);
    EXPECT_EQ(s2.QuantityOut, 0) << "not a number stores 0";
    EXPECT_EQ(s2.Mnemonic, "second");
    EXPECT_TRUE(s2.Word_Pos);
    // Both subslots belong to the same slot, so the first shows whether an edit spilled over.
    EXPECT_EQ(s1.Mnemonic, "");
    EXPECT_FALSE(s1.Word_Pos);
    // The row's own numbers decide, also for a row that is gone.
    Slot_Row stale = *second;
    // Slot 1 has positions 0 and 1, so 7 fits no subslot and the edit must be refused.
    stale.subslot = 7;
    EXPECT_FALSE(e.Edit_Cell(stale, SC_Mnemonic, "lost"));
}

TEST(ModulesEdit, TheParameterTable)
{
    const TPROFINET_Device d = fixture_device();
    Modules_Edit e(d);
    const Slot_Row a = e.Rows()[2];
    std::vector<Param_Row> p = e.Parameter_Rows(a);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[0].is_group());
    EXPECT_EQ(p[0].cells[PC_Name], "Record");
    EXPECT_EQ(p[1].cells[PC_Name], "Mode");
    EXPECT_EQ(p[1].cells[PC_Default], "5");
    EXPECT_EQ(p[1].choices, (std::vector<std::string>{"Module A", "Module B"}));
    EXPECT_EQ(p[1].cells[PC_Value], "") << "an empty value reads as 0, which the list does not have";

    // The text is chosen but the number behind it is stored: "Module B" becomes "5", and
    // Parameter_Rows turns it back into the text.
    EXPECT_TRUE(e.Choose_Value(a, p[1], "Module B"));
    EXPECT_EQ(e.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "5");
    EXPECT_EQ(e.Parameter_Rows(a)[1].cells[PC_Value], "Module B");
    // An unlisted text is not refused: the call returns true and stores "-1".
    EXPECT_TRUE(e.Choose_Value(a, p[1], "not listed"));
    EXPECT_EQ(e.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "-1");
    EXPECT_FALSE(e.Edit_Param(a, p[1], PC_Value, "7")) << "a listed parameter takes only its texts";
    EXPECT_TRUE(e.Edit_Param(a, p[1], PC_Mnemonic, "mode"));
    EXPECT_FALSE(e.Choose_Value(a, p[0], "Module A")) << "a group row is no parameter";
    EXPECT_EQ(e.Parameter_Rows(a)[1].cells[PC_Mnemonic], "mode");
    EXPECT_TRUE(e.Parameter_Rows(e.Rows()[0]).empty()) << "the virtual submodule has no records";
}

TEST(ModulesEdit, CancelLeavesTheDeviceAndApplyTakesTheCopy)
{
    TPROFINET_Device d = fixture_device();
    const std::string before = saved(d);
    const TModuleRef module_a = d.SlotList[1].Selected_Module;
    {
        // The inner block ends the editor's life without Apply, so its four changes must vanish
        // with it.
        Modules_Edit e(d);
        ASSERT_TRUE(e.Choose_Module(e.Rows()[2], "Module B (B-1)"));
        const std::vector<Slot_Row> rows = e.Rows();
        ASSERT_TRUE(e.Edit_Cell(rows[2], SC_Mnemonic, "changed"));
        ASSERT_TRUE(e.Choose_Value(rows[2], e.Parameter_Rows(rows[2])[1], "Module A"));
        ASSERT_TRUE(e.Edit_Cell(rows[0], SC_Mnemonic, "access point"));
        // Dropped: the device is exactly as before.
    }
    EXPECT_EQ(saved(d), before);
    EXPECT_EQ(d.SlotList[1].Selected_Module, module_a);

    Modules_Edit e(d);
    ASSERT_TRUE(e.Choose_Module(e.Rows()[2], "Module B (B-1)"));
    const std::vector<Slot_Row> rows = e.Rows();
    // rows[3] is module B's second submodule and rows[2] its first, so the two changes land in
    // different subslots.
    ASSERT_TRUE(e.Edit_Cell(rows[3], SC_Mnemonic, "changed"));
    ASSERT_TRUE(e.Choose_Value(rows[2], e.Parameter_Rows(rows[2])[1], "Module A"));
    EXPECT_EQ(saved(d), before) << "the copy is not the device";
    ASSERT_TRUE(e.Apply(d));
    EXPECT_NE(saved(d), before);
    EXPECT_EQ(d.SlotList[1].Selected_Module->ID, "B");
    ASSERT_EQ(d.SlotList[1].SubSlotList.size(), 2u);
    EXPECT_EQ(d.SlotList[1].SubSlotList[1].Mnemonic, "changed");
    // "Module A" stands for "3" in the list, as "Module B" does for "5" in the parameter test.
    EXPECT_EQ(d.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "3");

    // A copy that no longer fits the device changes nothing.
    Modules_Edit other(d);
    // With one slot fewer than the device, Apply must return false and write nothing, not even the
    // slots that still match.
    other.SlotList.pop_back();
    const std::string now = saved(d);
    EXPECT_FALSE(other.Apply(d));
    EXPECT_EQ(saved(d), now);
    // Here both sides have no slots and so agree in number; Apply still refuses.
    TPROFINET_Device no_slots;
    EXPECT_FALSE(Modules_Edit(no_slots).Apply(no_slots));
}

} // namespace
