// The PROFINET device model and the building of a device from a description:
// the number lists, discrete values, timing, slots, subslots, candidates,
// default selections and parameter records.
#include "profinet/PROFINET_Device.h"

#include "GsdmlTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tx::profinet;
using pntest::dap;
using pntest::Desc;
using pntest::module;

// Shared ownership lets several devices be built from one decoded document, which the access point
// test does.
std::shared_ptr<const TGSDML> doc(const Desc& d) { return pntest::decode(pntest::gsdml_text(d)); }

// Selects the access point by its name, with the ID and the category left empty. The default
// "Device" is the text of T_DAP in kTexts, so a test that uses other texts has to pass its own
// name.
TPROFINET_Device build(const Desc& d, const std::string& name = "Device")
{
    return Build_Device(doc(d), "", name, "");
}

// Gives the slot numbers in list order. Position and number are different things: the access
// point's slot comes first whatever its number, so tests compare the whole sequence.
std::vector<std::int32_t> slot_numbers(const TPROFINET_Device& d)
{
    std::vector<std::int32_t> n;
    for (const TPROFINET_Slot& s : d.SlotList)
        n.push_back(s.SlotNum);
    return n;
}

std::vector<std::int32_t> subslot_numbers(const std::vector<TPROFINET_Subslot>& list)
{
    std::vector<std::int32_t> n;
    for (const TPROFINET_Subslot& s : list)
        n.push_back(s.SubslotNum);
    return n;
}

// Dereferences every entry, so it must not be given a list with a null module.
std::vector<std::string> ids(const std::vector<TModuleRef>& list)
{
    std::vector<std::string> out;
    for (const TModuleRef& m : list)
        out.push_back(m->ID);
    return out;
}

// The texts shared by most tests. References missing from here, such as I_S1 or Raw, are used on
// purpose to show that an unresolved reference comes back as its own ID.
const std::string kTexts = R"(<Text TextId="T_DAP" Value="Device"/><Text TextId="T_A" Value="Module A"/>
<Text TextId="T_B" Value="Module B"/><Text TextId="T_S1" Value="Sub one"/><Text TextId="T_SL1" Value="Subslot one"/>)";

// ---- number lists ----------------------------------------------------------

TEST(NumberList, TokensRangesAndWhatYieldsNothing)
{
    struct Case {
        const char* text;
        std::vector<std::int32_t> expected;
    };
    // Tokens are separated by blanks and each is a number or a range "a..b" with both ends
    // included, so "0 2..4" gives 0, 2, 3, 4. A reversed range, a negative number or a range with
    // a bad end yields nothing, without an error. Repeated numbers are kept here; removing them is
    // left to the callers.
    const Case cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"0 2..4", {0, 2, 3, 4}},
        {"  1 3..4   7 ", {1, 3, 4, 7}},
        {"1 .. 3", {1, 3}},  // three tokens; ".." alone is no range
        {"5..2", {}},
        {"x", {}},
        {"-1", {}},
        {"1..x", {}},
        {"4..4", {4}},
        {"", {}},
        {"2 2", {2, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Number_List(c.text, kMaxSubslotNumber), c.expected) << c.text;
    }
}

TEST(NumberList, NumbersBeyondTheLimitAreDropped)
{
    // A range that crosses the limit is cut, not dropped: 32766..40000 keeps 32766 and 32767. A
    // single number above the limit disappears.
    EXPECT_EQ(Number_List("32766..40000", kMaxSlotNumber), (std::vector<std::int32_t>{32766, 32767}));
    // The numbers 0 to 32767 make 32768 entries. The cut has to happen before the range is
    // expanded, or this one would ask for two thousand million numbers.
    EXPECT_EQ(Number_List("0..2147483647", kMaxSlotNumber).size(), 32768u);
    EXPECT_EQ(Number_List("65535 65536 70000", kMaxSubslotNumber), (std::vector<std::int32_t>{65535}));
}

// ---- discrete values and lookups -------------------------------------------

TEST(DiscreteList, ValueAndTextLookups)
{
    TParam p;
    // Each call adds to the value list and to the plain text list together. The two must stay in
    // step, which is why clearing below is checked on both.
    p.Add_Discrete(0, "Off");
    p.Add_Discrete(5, "On");
    p.Add_Discrete(5, "Also on");
    EXPECT_EQ(p.DiscreteSL, (std::vector<std::string>{"Off", "On", "Also on"}));
    // Value 5 was added twice and the first text wins. The other direction still tells them apart,
    // since "Also on" leads back to 5.
    EXPECT_EQ(p.GetDiscreteByValue(5), "On");
    EXPECT_EQ(p.GetDiscreteByValue(7), "");
    EXPECT_EQ(p.GetValueByDiscrete("Also on"), 5);
    // Texts must match exactly, including letter case. -1 means not found, and the empty text that
    // an unknown value gives also leads to -1.
    EXPECT_EQ(p.GetValueByDiscrete("on"), -1);
    EXPECT_EQ(p.GetValueByDiscrete(""), -1);
    p.Clear_DiscreteList();
    EXPECT_TRUE(p.DiscreteList.empty());
    EXPECT_TRUE(p.DiscreteSL.empty());
    EXPECT_EQ(p.GetDiscreteByValue(0), "");
}

TEST(DeviceModel, CandidateLookupsByDisplayNameAndName)
{
    auto a = std::make_shared<TPROFINET_Module>();
    a->Name = "Module A";
    a->OrderNumber = "A-1";
    TPROFINET_Slot s;
    // The same module twice: the search returns the first position, 0.
    s.ModulesList = {a, a};
    // A module is looked up by its display name, which is the name with the order number in
    // brackets. The name alone doesn't match.
    EXPECT_EQ(s.GetIndexModule("Module A (A-1)"), 0);
    EXPECT_EQ(s.GetIndexModule("Module A"), -1);
    auto sub = std::make_shared<TPROFINET_Submodule>();
    sub->Name = "Sub";
    TPROFINET_Subslot ss;
    // A null candidate is passed over without being dereferenced, but it still takes a position,
    // so "Sub" is found at 1.
    ss.SubmodulesList = {nullptr, sub};
    EXPECT_EQ(ss.GetIndexSubmodule("Sub"), 1);
    EXPECT_EQ(ss.GetIndexSubmodule("sub"), -1);
}

TEST(DeviceModel, ACopiedSlotListCarriesItsOwnChoicesAndSharesTheModules)
{
    auto sub = std::make_shared<TPROFINET_Submodule>();
    sub->ParametersList.resize(1);
    sub->ParametersList[0].Parameters_List.resize(1);
    auto m = std::make_shared<TPROFINET_Module>();
    m->SubslotsList.resize(1);
    m->SubslotsList[0].SubmodulesList = {sub};
    // Selecting a submodule gives the subslot its own copy of the submodule's parameter groups.
    // User values go into that copy, which is why the edit further down can index ParametersList
    // on the subslot.
    m->SubslotsList[0].Select_Submodule(sub);
    TPROFINET_Slot slot;
    slot.ModulesList = {m};
    // Selecting a module copies its template subslots, with the selections made in them, into the
    // slot. The order matters: the template must be complete before this call.
    slot.Select_Module(m);
    ASSERT_EQ(slot.SubSlotList.size(), 1u);

    std::vector<TPROFINET_Slot> original{slot};
    // A plain vector copy is the operation under test. Subslots and parameter values are held by
    // value and become separate, while modules and submodules are shared pointers and stay the
    // same objects.
    std::vector<TPROFINET_Slot> copy = original;
    copy[0].SubSlotList[0].Mnemonic = "edited";
    copy[0].SubSlotList[0].ParametersList[0].Parameters_List[0].Value = "7";
    EXPECT_EQ(original[0].SubSlotList[0].Mnemonic, "");
    EXPECT_EQ(original[0].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "");
    EXPECT_EQ(copy[0].Selected_Module.get(), m.get());
    EXPECT_EQ(copy[0].SubSlotList[0].Selected_SubModule.get(), sub.get());
    // The module's template is untouched by the user's choices.
    EXPECT_EQ(m->SubslotsList[0].Mnemonic, "");
    EXPECT_EQ(m->SubslotsList[0].ParametersList[0].Parameters_List[0].Value, "");

    // Deselecting the module removes its subslots too, and with them the values entered there.
    copy[0].Select_Module(nullptr);
    EXPECT_TRUE(copy[0].SubSlotList.empty());
}

// ---- timing ----------------------------------------------------------------

std::string timing(const std::string& attrs)
{
    // The timing lists are placed in an interface submodule with the given attributes. An empty
    // text gives a TimingProperties element without attributes, which differs from having no such
    // element.
    return R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem ID="IF" SubslotNumber="32768" TextId="T_IF" SubmoduleIdentNumber="0x8000">
<ApplicationRelations><TimingProperties )" +
           attrs + R"(/></ApplicationRelations></InterfaceSubmoduleItem></SystemDefinedSubmoduleList>)";
}

TEST(DeviceTiming, UpdateTimesSendClockMajor)
{
    Desc d;
    d.daps = dap("", timing(R"(SendClock="8 16 32" ReductionRatio="1 2 4")"));
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    // Each time in milliseconds is send clock times ratio divided by 32, and the ratios run
    // fastest. Clock 8 gives 8*1/32 = 0.25, then 0.5 and 1; clock 16 follows with 0.5, 1 and 2.
    // Equal times are kept, since each position stands for its own pair.
    EXPECT_EQ(dev.UpdateTimeVal,
              (std::vector<std::string>{"0.25", "0.5", "1", "0.5", "1", "2", "1", "2", "4"}));
    EXPECT_EQ(dev.UpdateTime(), 0);
    EXPECT_EQ(dev.SendClock(), 8);
    EXPECT_EQ(dev.ReductionRadio(), 1);
    // With three ratios per clock, index 5 is 1*3 + 2: the second clock, 16, and the third ratio,
    // 4. An index therefore has meaning only together with the two lists it was counted from.
    dev.UpdateTime(5);
    EXPECT_EQ(dev.SendClock(), 16);
    EXPECT_EQ(dev.ReductionRadio(), 4);
    EXPECT_TRUE(dev.CheckUpdateTime(8));
    // An index beyond the offered times is clamped, never read past the lists.
    dev.UpdateTime(40);
    EXPECT_EQ(dev.UpdateTime(), 8);
    EXPECT_EQ(dev.SendClock(), 32);
    EXPECT_EQ(dev.ReductionRadio(), 4);
    // A negative index is set to the first entry, as one that is too large is set to the last.
    dev.UpdateTime(-3);
    EXPECT_EQ(dev.UpdateTime(), 0);
}

TEST(DeviceTiming, TheTimingListsAndTheirFallbacks)
{
    struct Case {
        const char* name;
        std::string inside;  // of the access point
        std::vector<std::string> times;
    };
    // A list that is missing or holds no number is replaced by its default, clock 32 or ratio 2,
    // each on its own. Clocks 32, 64 and 128 with ratio 2 give 2, 4 and 8; ratio 128 with clock 32
    // gives 128. Ranges are not read here, so "1..4" counts as no number. A clock of 0 is a number
    // and is kept, giving a time of 0.
    const Case cases[] = {
        {"no timing properties", "", {"2"}},
        {"timing without attributes", timing(""), {"2"}},
        {"send clocks only", timing(R"(SendClock="32 64 128")"), {"2", "4", "8"}},
        {"ratios only", timing(R"(ReductionRatio="1 128")"), {"1", "128"}},
        {"lists without a number", timing(R"(SendClock="x y" ReductionRatio="1..4 -2")"), {"2"}},
        {"zero send clock", timing(R"(SendClock="0" ReductionRatio="4")"), {"0"}},
    };
    for (const Case& c : cases) {
        Desc d;
        d.daps = dap("", c.inside);
        d.texts = kTexts;
        TPROFINET_Device dev = build(d);
        EXPECT_EQ(dev.UpdateTimeVal, c.times) << c.name;
        long double ans = 0;
        // Whatever the lists contained, the first time must be usable and pass the limit, even in
        // the case where it is 0.
        EXPECT_TRUE(dev.CheckAnswerTime(0, ans)) << c.name;
    }
}

TEST(DeviceTiming, AnswerTimeLimitAt1920ms)
{
    Desc d;
    // A single pair, 32*128/32, makes the update time 128 ms, so the limit can be met exactly.
    d.daps = dap("", timing(R"(SendClock="32" ReductionRatio="128")"));
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    ASSERT_EQ(dev.UpdateTimeVal, (std::vector<std::string>{"128"}));
    long double ans = 0;
    // The answer time is the update time multiplied by the argument plus 3: 128*(12+3) = 1920,
    // which is still accepted. With 13 it is 128*16 = 2048 and the check fails. The result is
    // written in both cases, so a caller can show the value that was too long.
    EXPECT_TRUE(dev.CheckAnswerTime(12, ans));
    EXPECT_EQ(ans, 1920);
    EXPECT_EQ(Format_General(ans), "1920");
    EXPECT_FALSE(dev.CheckAnswerTime(13, ans));
    EXPECT_EQ(ans, 2048);
}

TEST(DeviceTiming, ADeviceWithoutAccessPointKeepsTheDefaultPair)
{
    Desc d;
    d.daps = dap("", timing(R"(SendClock="8" ReductionRatio="1")"));
    d.texts = kTexts;
    // No access point has this name, so nothing is read from the document, not even its timing:
    // the clock stays 32 although the file offers 8.
    TPROFINET_Device dev = build(d, "No such device");
    EXPECT_TRUE(dev.SlotList.empty());
    EXPECT_TRUE(dev.UpdateTimeVal.empty());
    // With no times offered there is no last entry to clamp to, and the index stays 0.
    dev.UpdateTime(3);
    EXPECT_EQ(dev.UpdateTime(), 0);
    EXPECT_EQ(dev.SendClock(), 32);
    EXPECT_EQ(dev.ReductionRadio(), 2);
    long double ans = 0;
    EXPECT_TRUE(dev.CheckAnswerTime(0, ans));
    // The default pair gives 32*2/32 = 2 ms, and three times that is 6.
    EXPECT_EQ(ans, 6);
    // A device with no document at all builds to nothing as well.
    TPROFINET_Device empty;
    empty.ReadInfoFromGSDML();
    EXPECT_TRUE(empty.SlotList.empty());
    EXPECT_EQ(empty.SendClock(), 32);
}

// ---- slots and modules -----------------------------------------------------

TEST(DeviceSlots, PhysicalSlotsWithTheAccessPointSlotFirst)
{
    Desc d;
    // The access point occupies slot 0 as a fixed module and the range supplies the other slots.
    // Slot 0 is in both lists but is created once.
    d.daps = dap(R"(PhysicalSlots="0..3" FixedInSlots="0")");
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    EXPECT_EQ(slot_numbers(dev), (std::vector<std::int32_t>{0, 1, 2, 3}));
    const TPROFINET_Slot& s0 = dev.SlotList[0];
    EXPECT_TRUE(s0.Fixed);
    ASSERT_EQ(s0.ModulesList.size(), 1u);
    // The selected module is the same object as the one candidate, not an equal copy.
    EXPECT_EQ(s0.Selected_Module, s0.ModulesList[0]);
    EXPECT_EQ(s0.Selected_Module->ID, "DAP1");
    EXPECT_EQ(s0.Selected_Module->ModuleIdentNumber, 0x100u);
    EXPECT_EQ(s0.Selected_Module->Name, "Device");
    EXPECT_EQ(s0.Selected_Module->OrderNumber, "DAP-ORDER");
    // The access point can't be exchanged, so its slot offers no names to choose from. It is also
    // kept out of the device's own module list, which holds the pluggable modules.
    EXPECT_TRUE(s0.ModNameList.empty());
    EXPECT_TRUE(dev.ModulesList.empty());
    for (std::size_t i = 1; i < dev.SlotList.size(); ++i) {
        EXPECT_FALSE(dev.SlotList[i].Fixed);
        EXPECT_FALSE(dev.SlotList[i].Selected_Module);
        EXPECT_TRUE(dev.SlotList[i].ModulesList.empty());
    }
    // The access point elsewhere than slot 0.
    d.daps = dap(R"(PhysicalSlots="0..2" FixedInSlots="2")");
    // Slot 2 is created first for the access point, then the range adds 0 and 1 and passes over 2,
    // which exists.
    EXPECT_EQ(slot_numbers(build(d)), (std::vector<std::int32_t>{2, 0, 1}));
    // "x" is no number, so the access point falls back to slot 0. That slot is made although the
    // physical list names slot 1 alone.
    d.daps = dap(R"(PhysicalSlots="1" FixedInSlots="x")");
    TPROFINET_Device bad = build(d);
    EXPECT_EQ(bad.FixedInSlots, 0);
    EXPECT_EQ(slot_numbers(bad), (std::vector<std::int32_t>{0, 1}));
}

TEST(DeviceSlots, AllowedAndUsedModules)
{
    Desc d;
    // Four references with different effects: A is allowed in three slots and preset in one, B is
    // allowed but not preset, GONE names no module in the file, and the second B has UsedInSlots
    // without the list that would allow it.
    d.daps = dap(R"(PhysicalSlots="0..3")", R"(<UseableModules>
<ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1..3" UsedInSlots="1"/>
<ModuleItemRef ModuleItemTarget="B" AllowedInSlots="1..3"/>
<ModuleItemRef ModuleItemTarget="GONE" AllowedInSlots="1..3" UsedInSlots="2"/>
<ModuleItemRef ModuleItemTarget="B" UsedInSlots="3"/></UseableModules>)");
    d.modules = module("A", "T_A", "A-1", R"(PhysicalSubslots="1 2")") + module("B", "T_B", "B-1");
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    ASSERT_EQ(dev.SlotList.size(), 4u);
    // B is referenced twice but listed once, and the unknown target adds no entry.
    EXPECT_EQ(ids(dev.ModulesList), (std::vector<std::string>{"A", "B"}));
    for (int i = 1; i <= 3; ++i) {
        const TPROFINET_Slot& s = dev.SlotList[i];
        EXPECT_EQ(ids(s.ModulesList), (std::vector<std::string>{"A", "B"})) << i;
        EXPECT_EQ(s.ModNameList, (std::vector<std::string>{"Module A (A-1)", "Module B (B-1)"})) << i;
        // The slot offers the device's module objects, not copies.
        EXPECT_EQ(s.ModulesList[0], dev.ModulesList[0]);
    }
    EXPECT_EQ(dev.SlotList[1].Selected_Module, dev.ModulesList[0]);
    // Preselection does the same as choosing the module by hand: the slot receives A's subslots 1
    // and 2. Slot 2 offers the same module but has no subslots until one is selected.
    EXPECT_EQ(subslot_numbers(dev.SlotList[1].SubSlotList), (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(dev.SlotList[2].Selected_Module);
    EXPECT_TRUE(dev.SlotList[2].SubSlotList.empty());
    EXPECT_FALSE(dev.SlotList[3].Selected_Module);  // UsedInSlots without AllowedInSlots is ignored
}

TEST(DeviceSlots, FixedModules)
{
    Desc d;
    // The order of the references matters here. A is first offered in slot 2, then B is fixed
    // there and takes its place. B is also fixed in slot 5, which the access point's physical list
    // doesn't contain.
    d.daps = dap(R"(PhysicalSlots="0..2")", R"(<UseableModules>
<ModuleItemRef ModuleItemTarget="A" AllowedInSlots="2"/>
<ModuleItemRef ModuleItemTarget="B" FixedInSlots="2 5" AllowedInSlots="1"/></UseableModules>)");
    d.modules = module("A", "T_A", "A-1") + module("B", "T_B", "B-1", R"(PhysicalSubslots="1")");
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    // Slot 5 is created by the fixed reference and is added at the end.
    EXPECT_EQ(slot_numbers(dev), (std::vector<std::int32_t>{0, 1, 2, 5}));
    const TPROFINET_Slot& s2 = dev.SlotList[2];
    // Fixing a module replaces the candidates: B remains alone and is selected at once, with its
    // subslots copied into the slot.
    EXPECT_EQ(ids(s2.ModulesList), (std::vector<std::string>{"B"}));
    EXPECT_EQ(s2.Selected_Module->ID, "B");
    EXPECT_EQ(s2.ModNameList, (std::vector<std::string>{"Module A (A-1)"}));  // as A's reference left it
    EXPECT_EQ(subslot_numbers(s2.SubSlotList), (std::vector<std::int32_t>{1}));
    const TPROFINET_Slot& s5 = dev.SlotList[3];
    EXPECT_EQ(s5.Selected_Module->ID, "B");
    // Slot 5 had no earlier reference, so the name list starts empty and takes B's display name.
    EXPECT_EQ(s5.ModNameList, (std::vector<std::string>{"Module B (B-1)"}));
    EXPECT_TRUE(dev.SlotList[1].ModulesList.empty());  // FixedInSlots wins over AllowedInSlots
}

TEST(DeviceSlots, HostileRangesMakeAtMostTheLargestSlotNumbers)
{
    Desc d;
    // The ranges are far larger than the numbers a slot can have. What is checked is that the
    // lists are cut while being read, so memory and time stay bounded whatever the file says.
    d.daps = dap(R"(PhysicalSlots="0..2147483647")", R"(<UseableModules>
<ModuleItemRef ModuleItemTarget="A" AllowedInSlots="40000..99999 7"/></UseableModules>)");
    // The first range ends beyond a 32-bit signed number and yields nothing; had it been accepted
    // and cut, subslot 0 would make 65536 entries. The second is cut to 1..65535, which gives the
    // 65535 expected below.
    d.modules = module("A", "T_A", "A-1", R"(PhysicalSubslots="0..4294967295 1..99999")");
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    ASSERT_EQ(dev.SlotList.size(), 32768u);
    EXPECT_EQ(dev.SlotList.back().SlotNum, 0x7FFF);
    // The slot numbers run from 0 without gaps here, so position 7 is slot 7. The range
    // 40000..99999 lies wholly above the limit and leaves just the 7.
    EXPECT_EQ(ids(dev.SlotList[7].ModulesList), (std::vector<std::string>{"A"}));
    EXPECT_EQ(dev.ModulesList[0]->SubslotsList.size(), 65535u);
    EXPECT_EQ(dev.ModulesList[0]->SubslotsList.back().SubslotNum, 0xFFFF);
}

// ---- subslots and submodules -----------------------------------------------

TEST(DeviceSubslots, PhysicalSubslotsAndTheirNames)
{
    struct Case {
        const char* list;
        std::vector<std::int32_t> expected;
    };
    // In the last case the repeated 2 makes one subslot and the order of the list is kept, so "2 2
    // 1" gives 2, 1. In the second case nothing is a number, and the SubslotItem for 3 does not
    // create a subslot by itself.
    const Case cases[] = {{"1 3..4 7", {1, 3, 4, 7}}, {"5..2 x -1", {}}, {"2 2 1", {2, 1}}};
    for (const Case& c : cases) {
        Desc d;
        d.daps = dap(R"(PhysicalSlots="0..1")",
                     R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1" UsedInSlots="1"/></UseableModules>)");
        // Two items name subslot 3 and the first one wins, so the name is "Subslot one" and not
        // "Module A".
        d.modules = module("A", "T_A", "A-1", std::string("PhysicalSubslots=\"") + c.list + "\"",
                           R"(<SubslotList><SubslotItem SubslotNumber="3" TextId="T_SL1"/><SubslotItem SubslotNumber="3" TextId="T_A"/></SubslotList>)");
        d.texts = kTexts;
        TPROFINET_Device dev = build(d);
        const auto& list = dev.ModulesList.at(0)->SubslotsList;
        EXPECT_EQ(subslot_numbers(list), c.expected) << c.list;
        for (const TPROFINET_Subslot& s : list) {
            EXPECT_EQ(s.SubSlotName, s.SubslotNum == 3 ? "Subslot one" : "") << c.list;
            EXPECT_FALSE(s.Fixed);
        }
    }
}

// S1 carries data, parameters and module information. S2 has no ModuleInfo and P1 is a port, which
// covers the three ways an item is read. The second parameter of S1 points to a value list that
// doesn't exist.
const std::string kSubmodules = R"(
<SubmoduleItem ID="S1" SubmoduleIdentNumber="0x21" API="0x3A00">
 <IOData><Input><DataItem DataType="Unsigned16" TextId="T_S1"/></Input><Output><DataItem DataType="Unsigned8" TextId="T_S1"/></Output></IOData>
 <RecordDataList><ParameterRecordDataItem Index="100" Length="2"><Name TextId="T_S1"/><Const Data="0x01,0x02"/>
  <Ref ByteOffset="1" BitOffset="2" BitLength="3" DataType="BitArea" DefaultValue="5" AllowedValues="0..7" TextId="T_A" ValueItemTarget="V1"/>
  <Ref ByteOffset="0" DataType="Unsigned8" DefaultValue="1" TextId="T_B" ValueItemTarget="NONE"/>
 </ParameterRecordDataItem></RecordDataList>
 <ModuleInfo><Name TextId="T_S1"/><InfoText TextId="I_S1"/></ModuleInfo>
</SubmoduleItem>
<SubmoduleItem ID="S2" SubmoduleIdentNumber="0x22"><IOData/></SubmoduleItem>
<PortSubmoduleItem ID="P1" SubslotNumber="32769" TextId="T_B" SubmoduleIdentNumber="0x23" ParameterizationDisallowed="true"/>)";

// Content is converted to a number with surrounding blanks allowed, so " 3 " is 3. "0x4" is not
// read as hexadecimal and becomes 0, giving two entries with value 0. "Raw" has no text and is
// shown as it stands.
const std::string kValues = R"(<ValueItem ID="V1"><Assignments><Assign Content="0" TextId="T_A"/><Assign Content=" 3 " TextId="Raw"/><Assign Content="0x4" TextId="T_B"/></Assignments></ValueItem>)";

TEST(DeviceSubslots, SubmodulesOfTheListWithParametersAndAllowedValues)
{
    Desc d;
    d.daps = dap(R"(PhysicalSlots="0")");
    d.submodules = kSubmodules;
    d.values = kValues;
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    // Plain items and ports share one list, in the order of the file. The checks below go by
    // position.
    ASSERT_EQ(dev.SubmoduleList.size(), 3u);
    const TPROFINET_Submodule& s1 = *dev.SubmoduleList[0];
    EXPECT_EQ(s1.ID, "S1");
    EXPECT_EQ(s1.Name, "Sub one");
    // I_S1 has no entry in kTexts, so the reference itself is returned.
    EXPECT_EQ(s1.Info, "I_S1");
    EXPECT_EQ(s1.IdentNumber, 0x21u);
    EXPECT_EQ(s1.API, 0x3A00u);
    // The lengths are in bytes and follow from the data types: Unsigned16 gives 2 for the input,
    // Unsigned8 gives 1 for the output.
    EXPECT_EQ(s1.DataLenIn, 2);
    EXPECT_EQ(s1.DataLenOut, 1);
    ASSERT_EQ(s1.ParametersList.size(), 1u);
    const TParametersGroup& g = s1.ParametersList[0];
    EXPECT_EQ(g.GroupName, "Sub one");
    EXPECT_EQ(g.Ind, 100);
    EXPECT_EQ(g.DataConst, "0x01,0x02");
    EXPECT_EQ(g.Length, 2);
    ASSERT_EQ(g.Parameters_List.size(), 2u);
    const TParam& p = g.Parameters_List[0];
    EXPECT_EQ(p.Name, "Module A");
    EXPECT_EQ(p.ByteOffset, 1);
    EXPECT_EQ(p.BitOffset, 2);
    EXPECT_EQ(p.BitLength, 3);
    EXPECT_EQ(p.DataType, "BitArea");
    EXPECT_EQ(p.DefaultValue, "5");
    EXPECT_EQ(p.AllowedValues, "0..7");
    // The value stays empty after building, and the default of 5 is kept apart in DefaultValue.
    // Code that reads Value has to expect an empty text until something is entered.
    EXPECT_EQ(p.Value, "");
    EXPECT_EQ(p.DiscreteList, (std::vector<TDiscreteItem>{{0, "Module A"}, {3, "Raw"}, {0, "Module B"}}));
    EXPECT_EQ(p.DiscreteSL, (std::vector<std::string>{"Module A", "Raw", "Module B"}));
    // A value list target that names no value item gives no allowed values.
    EXPECT_TRUE(g.Parameters_List[1].DiscreteList.empty());
    EXPECT_EQ(g.Parameters_List[1].GetValueByDiscrete("Module A"), -1);
    EXPECT_EQ(g.Parameters_List[1].GetDiscreteByValue(0), "");
    // Without module information an item gives its ID only.
    EXPECT_EQ(dev.SubmoduleList[1]->ID, "S2");
    // The file gives S2 the number 0x22, but without ModuleInfo it is not taken over. The data of
    // the port P1, by contrast, is read without such an element.
    EXPECT_EQ(dev.SubmoduleList[1]->IdentNumber, 0u);
    // A port of the list is named by its text.
    EXPECT_EQ(dev.SubmoduleList[2]->ID, "P1");
    EXPECT_EQ(dev.SubmoduleList[2]->Name, "Module B");
    EXPECT_EQ(dev.SubmoduleList[2]->IdentNumber, 0x23u);
    EXPECT_TRUE(dev.SubmoduleList[2]->ParameterizationDisallowed);
}

TEST(DeviceSubslots, FixedAllowedAndUsedSubmodules)
{
    Desc d;
    d.daps = dap(R"(PhysicalSlots="0..1")",
                 R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1" UsedInSlots="1"/></UseableModules>)");
    // S1 is fixed in subslot 1 and merely allowed in 2. S2 is allowed in 2 and 4 and preset in 4;
    // its 9 is not among the allowed subslots. The last reference has no target, so it must not
    // fix anything in subslot 2.
    d.modules = module("A", "T_A", "A-1", R"(PhysicalSubslots="1 2")", R"(<SubslotList><SubslotItem SubslotNumber="4" TextId="T_SL1"/></SubslotList>
<UseableSubmodules>
 <SubmoduleItemRef SubmoduleItemTarget="S1" FixedInSubslots="1"/>
 <SubmoduleItemRef SubmoduleItemTarget="S2" AllowedInSubslots="2 4" UsedInSubslots="4 9"/>
 <SubmoduleItemRef SubmoduleItemTarget="S1" AllowedInSubslots="2"/>
 <SubmoduleItemRef SubmoduleItemTarget="MISSING" FixedInSubslots="2"/>
</UseableSubmodules>)");
    d.submodules = kSubmodules;
    d.values = kValues;
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    const TPROFINET_Module& a = *dev.ModulesList.at(0);
    // Subslots 1 and 2 come from the physical list. 4 is added because S2 is allowed there, and 9
    // is not, since UsedInSubslots alone creates no subslot.
    ASSERT_EQ(subslot_numbers(a.SubslotsList), (std::vector<std::int32_t>{1, 2, 4}));
    const TPROFINET_Subslot& s1 = a.SubslotsList[0];
    ASSERT_EQ(s1.SubmodulesList.size(), 1u);
    EXPECT_EQ(s1.SubmodulesList[0], dev.SubmoduleList[0]);
    EXPECT_EQ(s1.Selected_SubModule, dev.SubmoduleList[0]);
    EXPECT_EQ(s1.SubModNameList, (std::vector<std::string>{"Sub one"}));
    // Fixing a submodule also selects it, so its parameter groups are copied into the template
    // subslot.
    EXPECT_EQ(s1.ParametersList, dev.SubmoduleList[0]->ParametersList);
    const TPROFINET_Subslot& s2 = a.SubslotsList[1];
    // The empty text belongs to S2, which has no name. It keeps its place so that a position in
    // the name list is the same position in the candidate list.
    EXPECT_EQ(s2.SubModNameList, (std::vector<std::string>{"", "Sub one"}));
    EXPECT_FALSE(s2.Selected_SubModule);
    EXPECT_TRUE(s2.ParametersList.empty());
    const TPROFINET_Subslot& s4 = a.SubslotsList[2];
    EXPECT_EQ(s4.SubSlotName, "Subslot one");
    // Subslot 4 was created through S2's reference, still takes its name from the SubslotItem, and
    // has S2 preselected.
    EXPECT_EQ(s4.Selected_SubModule, dev.SubmoduleList[1]);
    // The slot got a copy of the module's template subslots.
    EXPECT_EQ(subslot_numbers(dev.SlotList[1].SubSlotList), (std::vector<std::int32_t>{1, 2, 4}));
    // The choices made in the template come along when the module is put into the slot, and the
    // submodule object is shared.
    EXPECT_EQ(dev.SlotList[1].SubSlotList[0].Selected_SubModule, dev.SubmoduleList[0]);
}

TEST(DeviceSubslots, TheAccessPointsOwnSubmodules)
{
    Desc d;
    // Subslots come from four places at once: two virtual submodules, an interface, a port and the
    // physical list. The SubslotList gives names to subslots 1 and 32768 and doesn't add to them.
    d.daps = dap(R"(PhysicalSlots="0" PhysicalSubslots="1 5")", R"(
<SubslotList><SubslotItem SubslotNumber="1" TextId="T_SL1"/><SubslotItem SubslotNumber="32768" TextId="T_A"/></SubslotList>
<VirtualSubmoduleList>
 <VirtualSubmoduleItem ID="V_A" SubmoduleIdentNumber="0x1" API="7" FixedInSubslots="1"><IOData><Input><DataItem DataType="Unsigned32" TextId="T_A"/></Input></IOData>
  <RecordDataList><ParameterRecordDataItem Index="3" Length="1"><Name TextId="T_B"/><Ref ByteOffset="0" DataType="Unsigned8" DefaultValue="9" TextId="T_A"/></ParameterRecordDataItem></RecordDataList>
  <ModuleInfo><Name TextId="T_S1"/><InfoText TextId="I"/></ModuleInfo></VirtualSubmoduleItem>
 <VirtualSubmoduleItem ID="V_B" SubmoduleIdentNumber="0x2" API="9" FixedInSubslots="1 2"><IOData/></VirtualSubmoduleItem>
</VirtualSubmoduleList>
<SystemDefinedSubmoduleList>
 <InterfaceSubmoduleItem ID="IF" SubslotNumber="32768" TextId="T_B" SubmoduleIdentNumber="0x8000" ParameterizationDisallowed="true"/>
 <PortSubmoduleItem ID="PORT1" SubslotNumber="32769" TextId="T_A" SubmoduleIdentNumber="0x8001"/>
</SystemDefinedSubmoduleList>)");
    d.texts = kTexts;
    TPROFINET_Device dev = build(d);
    ASSERT_EQ(dev.SlotList.size(), 1u);
    const auto& subs = dev.SlotList[0].Selected_Module->SubslotsList;
    // Virtual (the second reads "1 2" as no number: subslot 1), interface, port, physical.
    EXPECT_EQ(subslot_numbers(subs), (std::vector<std::int32_t>{1, 1, 32768, 32769, 5}));
    // Selecting the access point's module copied the list in the same order. Subslot 1 of the
    // physical list is not added again, since a virtual submodule holds it; 5 is new and comes
    // last.
    EXPECT_EQ(subslot_numbers(dev.SlotList[0].SubSlotList), subslot_numbers(subs));
    const TPROFINET_Subslot& v = subs[0];
    EXPECT_TRUE(v.Fixed);
    // The subslot is named by the SubslotItem with its number, while the submodule in it has its
    // own name from ModuleInfo. The two must not be mixed up when showing them.
    EXPECT_EQ(v.SubSlotName, "Subslot one");
    EXPECT_TRUE(v.SubModNameList.empty());
    ASSERT_TRUE(v.Selected_SubModule);
    EXPECT_EQ(v.Selected_SubModule->ID, "V_A");
    EXPECT_EQ(v.Selected_SubModule->Name, "Sub one");
    // One Unsigned32 input makes 4 bytes.
    EXPECT_EQ(v.Selected_SubModule->DataLenIn, 4);
    ASSERT_EQ(v.ParametersList.size(), 1u);
    EXPECT_EQ(v.ParametersList[0].Parameters_List[0].DefaultValue, "9");
    EXPECT_EQ(subs[1].Selected_SubModule->Name, "");
    const TPROFINET_Subslot& i = subs[2];
    EXPECT_TRUE(i.Fixed);
    // Subslot and submodule differ here as well: T_A comes from the SubslotItem for 32768, T_B
    // from the interface item itself.
    EXPECT_EQ(i.SubSlotName, "Module A");
    EXPECT_EQ(i.Selected_SubModule->Name, "Module B");
    EXPECT_EQ(i.Selected_SubModule->API, 9u);  // the last virtual submodule's
    EXPECT_TRUE(i.Selected_SubModule->ParameterizationDisallowed);
    EXPECT_EQ(subs[3].Selected_SubModule->ID, "PORT1");
    EXPECT_EQ(subs[3].Selected_SubModule->API, 9u);
    // A physical subslot that no built-in submodule occupies stays open and empty.
    EXPECT_FALSE(subs[4].Fixed);
    EXPECT_FALSE(subs[4].Selected_SubModule);
}

// ---- which access point, and the name of station ---------------------------

TEST(DeviceAccessPoint, ChosenByNameIdOrNameAndCategory)
{
    Desc d;
    // Two access points share the name "Device" and differ in category; the third has another name
    // and no category. Each has a different number of slots, 2, 3 and 4, so the slot count tells
    // which one was chosen.
    d.daps = dap(R"(PhysicalSlots="0..1" ImplementationType="first")", "", "T_DAP", R"(CategoryRef="C1")") +
             dap(R"(PhysicalSlots="0..2" ImplementationType="second")", "", "T_DAP", R"(CategoryRef="C2")") +
             dap(R"(PhysicalSlots="0..3" ImplementationType="third")", "", "T_A");
    d.texts = kTexts + R"(<Text TextId="C2" Value="Cat two"/>)";
    const auto g = doc(d);
    struct Case {
        const char* id;
        const char* name;
        const char* category;
        std::size_t slots;
    };
    // An ID takes precedence over the name, so "whatever" does no harm beside T_DAP. With no
    // category given, the first match is used. A given category is compared with the resolved
    // text: "Cat two" works and "C2" doesn't, while C1 has no text and matches as its own ID. No
    // match builds no slots.
    const Case cases[] = {{"", "Device", "", 2},      {"", "Device", "Cat two", 3}, {"T_DAP", "whatever", "C1", 2},
                          {"T_A", "", "", 4},         {"", "Module A", "", 4},       {"", "Device", "C2", 0},
                          {"T_DAP", "", "Nope", 0}};
    for (const Case& c : cases) {
        TPROFINET_Device dev = Build_Device(g, c.id, c.name, c.category);
        EXPECT_EQ(dev.SlotList.size(), c.slots) << c.id << "/" << c.name << "/" << c.category;
    }
    // The name of station comes from the last access point of that name.
    EXPECT_EQ(Build_Device(g, "", "Device", "").NameOfStation, "second");
    EXPECT_EQ(Build_Device(g, "", "Module A", "").NameOfStation, "third");
    EXPECT_EQ(Build_Device(g, "", "Other", "").NameOfStation, "");
}

} // namespace
