// The network file: its bytes for one device, a round trip of two, and how
// the saved choices are laid over devices rebuilt from their GSDML copies.
#include "profinet/PROFINET_Network_File.h"

#include "GsdmlTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tx::profinet;
using pntest::dap;
using pntest::Desc;
using pntest::module;
namespace fs = std::filesystem;

using pntest::net_gsdml;

// Saves PROFINET networks as XML and loads them again, comparing the text and the restored
// devices. A test puts GSDML copies in the project's GSDML folder, then either builds devices from
// them and saves, or writes the network XML by hand. Loading decodes the copies again, so a copy
// has to be on disk before device() or load() runs. The saved choices are then laid over the fresh
// devices by position, and where the structure no longer matches, the defaults stay.
struct NetworkFile : ::testing::Test {
    txtest::TempDir project;
    fs::path gsdml_dir = project / "GSDML";
    std::string file = (project / "PROFINET_Master_Network.xml").string();

    // A device built from the project's copy `name`, as the network editor adds it.
    TPROFINET_Device device(const std::string& name)
    {
        auto g = std::make_shared<TGSDML>();
        // The folder is passed with its trailing slash and the file name apart from it. A function
        // that returns a value cannot use ASSERT_TRUE, so a failed decode is recorded with its
        // message and Build_Device still runs.
        EXPECT_TRUE(g->Decode_GSDML(gsdml_dir.string() + "/", name)) << g->Error_Message();
        return Build_Device(g, "T_DAP", "Device", "");
    }
    // Writing the same name again replaces the copy, which is how a test changes a GSDML file
    // between saving and loading.
    void copy(const std::string& name, const std::string& bytes) { project.write("GSDML/" + name, bytes); }
    Network_Load load() { return Load_PROFINET_Network_Project(file, gsdml_dir.string()); }
};

// The first device: slot 1 with module A, its subslot with S1 and the user's choices.
TPROFINET_Device& choose(TPROFINET_Device& d)
{
    d.NameOfStation = "gw-1";
    d.IPAddress = "192.168.1.10";
    d.NewSessionSPI = true;
    // The update time is an index, not a duration, and goes through a setter because it also picks
    // the send clock and the ratio: index 1 is saved as SendClock 16 with ReductionRadio 2.
    d.UpdateTime(1);
    d.AnswerTime = 2;
    // at() throws when the fixture's GSDML has no slot 1 or no subslot there. No module is
    // selected here, because a freshly built device already has module A in slot 1.
    TPROFINET_Subslot& s = d.SlotList.at(1).SubSlotList.at(0);
    s.StartAddIn = 10;
    s.QuantityIn = 2;
    s.StartAddOut = 20;
    s.QuantityOut = 1;
    s.Status = true;
    // Holds the characters that need escaping in an attribute. The writer turns them into &lt;,
    // &amp; and &quot; and leaves the > as it is.
    s.Mnemonic = "m<&>\"";
    // The chosen value 3 differs from the parameter's default 5, so the saved text shows Value and
    // DefaultValue as two separate attributes.
    s.ParametersList.at(0).Parameters_List.at(0).Value = "3";
    s.ParametersList.at(0).Parameters_List.at(0).Mnemonic = "p";
    // Returning the reference lets callers write std::move(choose(d)) and hand the changed device
    // to the network without a copy; d must not be read after that.
    return d;
}

TEST_F(NetworkFile, TheBytesOfOneDevice)
{
    copy("GSDML-net.xml", net_gsdml());
    TPROFINET_Device d = device("GSDML-net.xml");
    std::vector<TPROFINET_Device> net;
    net.push_back(std::move(choose(d)));
    ASSERT_TRUE(Save_PROFINET_Netword_Project(file, net, "1.000").ok);
    // The layout is fixed to the byte: attribute order, two spaces per level, a version comment
    // after the root and a final line break. Flags have three spellings: 1 or 0 on the device, Y
    // or N for Status and Word_Pos, true or false for ParameterizationDisallowed. Identifiers are
    // written in decimal. A subslot without parameters is closed at once, with no empty Parameters
    // element.
    const std::string expected =
        R"(<PROFINET_Master_Network>
  <Network>
    <Device GSDML_FileName="GSDML-net.xml" NameOfStation="gw-1" DeviceName="Device" DeviceNameID="T_DAP" DeviceCategoryRef="" IPAddress="192.168.1.10" NewSessionSPI="1" ResetDataOnFail="0" UpdateTime="1" SendClock="16" ReductionRadio="2" AnswerTime="2" ObjectUUID_LocalIndex="3">
      <Slots>
        <Slot Module_ID="DAP1" ModuleIdentNumber="256" SlotNumber="0">
          <Subslots>
            <Subslot SubslotNumber="1" Submodule_ID="V1" Submodule_IdentNumber="1" Submodule_LenIN="0" Submodule_LenOUT="0" API="0" ParameterizationDisallowed="false" StartAddIn="0" QuantityIn="0" StartAddOut="0" QuantityOut="0" Status="N" Word_Pos="N" Mnemonic="" />
            <Subslot SubslotNumber="32768" Submodule_ID="IF" Submodule_IdentNumber="32768" Submodule_LenIN="0" Submodule_LenOUT="0" API="0" ParameterizationDisallowed="false" StartAddIn="0" QuantityIn="0" StartAddOut="0" QuantityOut="0" Status="N" Word_Pos="N" Mnemonic="" />
          </Subslots>
        </Slot>
        <Slot Module_ID="A" ModuleIdentNumber="16" SlotNumber="1">
          <Subslots>
            <Subslot SubslotNumber="1" Submodule_ID="S1" Submodule_IdentNumber="33" Submodule_LenIN="2" Submodule_LenOUT="1" API="14848" ParameterizationDisallowed="false" StartAddIn="10" QuantityIn="2" StartAddOut="20" QuantityOut="1" Status="Y" Word_Pos="N" Mnemonic="m&lt;&amp;>&quot;">
              <Parameters>
                <ParamGroup GroupName="Record" Index="100" DataConst="0x01,0x02" DataByteOffset="0" Length="2">
                  <Param Value="3" Mnemonic="p" ByteOffset="1" BitOffset="0" BitLength="0" Name="Mode" Length="0" DataType="Unsigned8" DefaultValue="5" />
                </ParamGroup>
              </Parameters>
            </Subslot>
          </Subslots>
        </Slot>
      </Slots>
    </Device>
  </Network>
</PROFINET_Master_Network>
<!--SW_VERSION = 1.000-->
)";
    // Compares what is on disk, not the result of Network_File_Text, so the writing of the file is
    // covered as well.
    EXPECT_EQ(project.read("PROFINET_Master_Network.xml"), expected);
}

TEST_F(NetworkFile, AnEmptyNetworkAndADeviceWithoutSlots)
{
    // A network without devices still gets its Network element, because loading refuses a root
    // that holds none.
    EXPECT_EQ(Network_File_Text({}, "1.001"), "<PROFINET_Master_Network>\n  <Network />\n</PROFINET_Master_Network>\n<!--SW_VERSION = 1.001-->\n");
    copy("GSDML-net.xml", net_gsdml());
    auto g = std::make_shared<TGSDML>();
    ASSERT_TRUE(g->Decode_GSDML(gsdml_dir.string() + "/", "GSDML-net.xml"));
    std::vector<TPROFINET_Device> net;
    // A device name the GSDML does not know gives a device without slots, not a failure. The name
    // and category passed in are kept, while the name ID is empty.
    net.push_back(Build_Device(g, "", "No such device", "Cat"));
    // SendClock 32 with ReductionRadio 2 next to UpdateTime 0 are the initial values of a device
    // on which UpdateTime was not set. Choosing index 0 from this GSDML's times would give 16 and
    // 1. Without slots the Device element closes at once, with no Slots inside.
    EXPECT_EQ(Network_File_Text(net, "1.000"),
              R"(<PROFINET_Master_Network>
  <Network>
    <Device GSDML_FileName="GSDML-net.xml" NameOfStation="" DeviceName="No such device" DeviceNameID="" DeviceCategoryRef="Cat" IPAddress="" NewSessionSPI="0" ResetDataOnFail="0" UpdateTime="0" SendClock="32" ReductionRadio="2" AnswerTime="0" ObjectUUID_LocalIndex="1" />
  </Network>
</PROFINET_Master_Network>
<!--SW_VERSION = 1.000-->
)");
}

TEST_F(NetworkFile, ARoundTripOfTwoDevices)
{
    copy("GSDML-net.xml", net_gsdml());
    // The argument is the range of slot numbers: "0..1" gives two slots and "0..2" three. The
    // second file name makes the loader resolve a GSDML copy for each device by itself.
    copy("GSDML-other.xml", net_gsdml("0..1"));
    std::vector<TPROFINET_Device> net;
    TPROFINET_Device a = device("GSDML-net.xml");
    net.push_back(std::move(choose(a)));
    TPROFINET_Device b = device("GSDML-other.xml");
    b.NameOfStation = "second";
    b.IPAddress = "10.0.0.2";
    b.ResetDataOnFail = true;
    b.UpdateTime(3);
    // 252 is the highest index of the answer time list, which has 253 entries in the network
    // editor, so the upper end is covered too.
    b.AnswerTime = 252;
    TPROFINET_Slot& slot = b.SlotList.at(1);
    // Selecting a module replaces the slot's subslots, here the one of module A by the two of
    // module B. Subslot values therefore have to be set after this call.
    slot.Select_Module(slot.ModulesList.at(1));  // module B: subslots 1 (S1) and 2 (S2)
    // Stops the test before the unchecked [] accesses below if module B did not bring its two
    // subslots.
    ASSERT_EQ(slot.SubSlotList.size(), 2u);
    slot.SubSlotList[0].Word_Pos = true;
    slot.SubSlotList[0].Mnemonic = "first subslot";
    // 5 is also the parameter's default, but an untouched parameter has an empty Value. The round
    // trip has to keep an explicit choice apart from no choice.
    slot.SubSlotList[0].ParametersList.at(0).Parameters_List.at(0).Value = "5";
    // The submodule is taken from the subslot's own list. The loader has to restore this choice as
    // well, since selecting module B alone would leave S2 here.
    slot.SubSlotList[1].Select_Submodule(slot.SubSlotList[1].SubmodulesList.at(0));  // S1 in place of S2
    slot.SubSlotList[1].QuantityIn = 7;
    // Slot 0 is the access point. Its module is fixed, yet its subslots carry saved values like
    // those of the other slots.
    b.SlotList.at(0).SubSlotList.at(0).Mnemonic = "access point";
    net.push_back(std::move(b));
    ASSERT_TRUE(Save_PROFINET_Netword_Project(file, net, "1.000").ok);

    const Network_Load r = load();
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(r.dropped.empty());
    ASSERT_EQ(r.devices.size(), 2u);
    // Writing the loaded devices again must give the same text, which covers every attribute the
    // file holds. The checks after it look at the restored objects themselves, since equal text
    // alone would not show a value that both the writer and the reader mishandle.
    EXPECT_EQ(Network_File_Text(r.devices, "1.000"), project.read("PROFINET_Master_Network.xml"));
    const TPROFINET_Device& rb = r.devices[1];
    EXPECT_EQ(rb.NameOfStation, "second");
    EXPECT_EQ(rb.IPAddress, "10.0.0.2");
    // The first device has this flag set and the second does not, so a value carried over from one
    // device to the next would show here.
    EXPECT_FALSE(rb.NewSessionSPI);
    EXPECT_TRUE(rb.ResetDataOnFail);
    EXPECT_EQ(rb.UpdateTime(), 3);
    // Not set by the test: index 3 brought send clock 32 with it.
    EXPECT_EQ(rb.SendClock(), 32);
    EXPECT_EQ(rb.AnswerTime, 252);
    EXPECT_EQ(rb.SlotList[1].Selected_Module->ID, "B");
    EXPECT_EQ(rb.SlotList[1].SubSlotList[1].Selected_SubModule->ID, "S1");
    EXPECT_EQ(rb.SlotList[1].SubSlotList[1].QuantityIn, 7);
    EXPECT_TRUE(rb.SlotList[1].SubSlotList[0].Word_Pos);
    EXPECT_EQ(rb.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "5");
    EXPECT_EQ(rb.SlotList[0].SubSlotList[0].Mnemonic, "access point");
    // The escaped characters come back as they were typed.
    EXPECT_EQ(r.devices[0].SlotList[1].SubSlotList[0].Mnemonic, "m<&>\"");
    EXPECT_EQ(r.devices[0].SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Mnemonic, "p");
}

// A saved device of the fixture, with the attributes of `device` and `slots` in place of the saved ones.
std::string one_device(const std::string& device_attrs, const std::string& slots)
{
    // The timing attributes come from the caller because some tests need them wrong.
    // DeviceCategoryRef and ResetDataOnFail are left out, and the load still succeeds without
    // them.
    return R"(<PROFINET_Master_Network><Network><Device GSDML_FileName="GSDML-net.xml" NameOfStation="gw" DeviceName="Device" DeviceNameID="T_DAP" IPAddress="1.2.3.4" NewSessionSPI="1" )" +
           device_attrs + ">" + slots + "</Device></Network></PROFINET_Master_Network>";
}
// Index 2 and answer time 4 differ from the 0 of a fresh device, so a check can tell that they
// were read from the file.
const std::string kTiming = R"(UpdateTime="2" SendClock="32" ReductionRadio="1" AnswerTime="4")";
// Stands for slot 0 in the saved list. Slots are matched by position and their number has to equal
// the device's, so this entry is needed even when a case is about slot 1. It has no SlotNumber and
// no subslots, and slot 0 then keeps its defaults.
const std::string kApSlot = R"(<Slot Module_ID="DAP1"/>)";

TEST_F(NetworkFile, OverlayCases)
{
    copy("GSDML-net.xml", net_gsdml());
    struct Case {
        const char* name;
        std::string slots;
        std::function<void(const TPROFINET_Device&)> check;
    };
    // The cases go down the levels: slots, module, submodule, parameter groups, parameters. A
    // mismatch on one level keeps the defaults from there downwards, while what was read above it
    // still counts.
    const Case cases[] = {
        {"a slot saved without module stays empty",
         "<Slots>" + kApSlot + R"(<Slot Module_ID=""/></Slots>)",
         [](const TPROFINET_Device& d) {
             // An empty Module_ID is a choice of its own and clears the slot. An ID the GSDML does
             // not know, as in the case with GONE, leaves default module A in place.
             EXPECT_FALSE(d.SlotList[1].Selected_Module);
             EXPECT_TRUE(d.SlotList[1].SubSlotList.empty());
         }},
        {"a subslot saved without submodule",
         "<Slots>" + kApSlot +
             R"(<Slot Module_ID="B"><Subslots><Subslot Submodule_ID="" StartAddIn="1" QuantityIn="1" StartAddOut="1" QuantityOut="1" Status="Y" Mnemonic="lost"/>
<Subslot Submodule_ID="S2" StartAddIn="5" QuantityIn="6" StartAddOut="7" QuantityOut="8" Word_Pos="Y" Mnemonic="kept"/></Subslots></Slot></Slots>)",
         [](const TPROFINET_Device& d) {
             const auto& subs = d.SlotList[1].SubSlotList;
             ASSERT_EQ(subs.size(), 2u);
             // The saved addresses, Status Y and mnemonic of this subslot are dropped with its
             // submodule. The entry still takes its place in the list, so the next one is laid
             // over subslot 2.
             EXPECT_FALSE(subs[0].Selected_SubModule);
             EXPECT_TRUE(subs[0].ParametersList.empty());
             EXPECT_EQ(subs[0].Mnemonic, "");
             EXPECT_FALSE(subs[0].Status);
             EXPECT_EQ(subs[1].Selected_SubModule->ID, "S2");
             EXPECT_EQ(subs[1].StartAddIn, 5);
             EXPECT_EQ(subs[1].QuantityOut, 8);
             EXPECT_FALSE(subs[1].Status);  // no Status attribute reads as N
             EXPECT_TRUE(subs[1].Word_Pos);
             EXPECT_EQ(subs[1].Mnemonic, "kept");
         }},
        {"an unknown module keeps the default and its subslots take the values",
         "<Slots>" + kApSlot +
             R"(<Slot Module_ID="GONE"><Subslots><Subslot Submodule_ID="S1" StartAddIn="1" QuantityIn="2" StartAddOut="3" QuantityOut="4"/></Subslots></Slot></Slots>)",
         [](const TPROFINET_Device& d) {
             // The saved subslots are still applied by position: the one entry lands on module A's
             // single subslot, which takes QuantityOut 4 although the module ID was not found.
             EXPECT_EQ(d.SlotList[1].Selected_Module->ID, "A");
             EXPECT_EQ(d.SlotList[1].SubSlotList[0].QuantityOut, 4);
         }},
        {"a different number of slots keeps every default",
         "<Slots>" + kApSlot + R"(<Slot Module_ID=""/><Slot Module_ID=""/></Slots>)",
         [](const TPROFINET_Device& d) {
             // Three saved slots against two in the device: no slot is touched. Otherwise the
             // empty Module_ID at position 1 would have cleared module A.
             EXPECT_EQ(d.SlotList[1].Selected_Module->ID, "A");
         }},
        {"a different number of parameter groups keeps the defaults",
         "<Slots>" + kApSlot +
             R"(<Slot Module_ID="A"><Subslots><Subslot Submodule_ID="S1" StartAddIn="1" QuantityIn="2" StartAddOut="3" QuantityOut="4" Mnemonic="m">
<Parameters><ParamGroup><Param Value="3"/></ParamGroup><ParamGroup/></Parameters></Subslot></Subslots></Slot></Slots>)",
         [](const TPROFINET_Device& d) {
             // Two saved groups against one in the device. The subslot's own values are taken, but
             // the 3 in the first group is not, as the groups may no longer be the same ones.
             EXPECT_EQ(d.SlotList[1].SubSlotList[0].Mnemonic, "m");
             EXPECT_EQ(d.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "");
         }},
        {"a parameter group with another number of parameters keeps its defaults",
         "<Slots>" + kApSlot +
             R"(<Slot Module_ID="A"><Subslots><Subslot Submodule_ID="S1" StartAddIn="1" QuantityIn="2" StartAddOut="3" QuantityOut="4">
<Parameters><ParamGroup><Param Value="3"/><Param Value="4"/></ParamGroup></Parameters></Subslot></Subslots></Slot></Slots>)",
         [](const TPROFINET_Device& d) {
             // The same rule one level lower: the number of groups fits, but the group has two
             // saved parameters against one in the device.
             EXPECT_EQ(d.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "");
         }},
        {"no slots at all", "",
         [](const TPROFINET_Device& d) {
             EXPECT_EQ(d.NameOfStation, "gw");
             EXPECT_EQ(d.SlotList[1].Selected_Module->ID, "A");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file, so each write replaces the network of the case before.
        project.write("PROFINET_Master_Network.xml", one_device(kTiming, c.slots));
        const Network_Load r = load();
        ASSERT_TRUE(r.status.ok) << r.status.message;
        ASSERT_EQ(r.devices.size(), 1u);
        const TPROFINET_Device& d = r.devices[0];
        // The device's own attributes are applied in all the cases, whatever happened to its
        // slots.
        EXPECT_EQ(d.UpdateTime(), 2);
        EXPECT_EQ(d.AnswerTime, 4);
        // The checks index SlotList[1] without a bounds check and rely on this.
        ASSERT_EQ(d.SlotList.size(), 2u);
        c.check(d);
    }
}

TEST_F(NetworkFile, TheSendClockPairFollowsTheUpdateTimeIndex)
{
    copy("GSDML-net.xml", net_gsdml());
    // Saved with a pair that index 3 does not name, and an index beyond the offered times.
    const struct {
        const char* attrs;
        // What the load must give. The index decides and the saved pair is ignored: index 0 saved
        // with 32 and 2 comes back as 16 and 1. An index out of range is moved to the nearest end,
        // 99 to 3 and -4 to 0.
        int index, send_clock, ratio;
    } cases[] = {{R"(UpdateTime="3" SendClock="32" ReductionRadio="2" AnswerTime="0")", 3, 32, 2},
                 {R"(UpdateTime="0" SendClock="32" ReductionRadio="2" AnswerTime="0")", 0, 16, 1},
                 {R"(UpdateTime="99" SendClock="1" ReductionRadio="1" AnswerTime="0")", 3, 32, 2},
                 {R"(UpdateTime="-4" SendClock="1" ReductionRadio="1" AnswerTime="0")", 0, 16, 1}};
    for (const auto& c : cases) {
        project.write("PROFINET_Master_Network.xml", one_device(c.attrs, ""));
        const Network_Load r = load();
        ASSERT_EQ(r.devices.size(), 1u) << r.status.message;
        EXPECT_EQ(r.devices[0].UpdateTime(), c.index) << c.attrs;
        EXPECT_EQ(r.devices[0].SendClock(), c.send_clock) << c.attrs;
        EXPECT_EQ(r.devices[0].ReductionRadio(), c.ratio) << c.attrs;
        const std::string again = Network_File_Text(r.devices, "1.000");
        // The pair that belongs to the index is also what gets written, so saving a loaded network
        // replaces a pair that did not fit. The three attributes have to stand next to each other
        // in this order.
        EXPECT_NE(again.find("UpdateTime=\"" + std::to_string(c.index) + "\" SendClock=\"" + std::to_string(c.send_clock) +
                             "\" ReductionRadio=\"" + std::to_string(c.ratio) + "\""),
                  std::string::npos)
            << again;
    }
}

TEST_F(NetworkFile, AReplacedGsdmlCopyWithOneSlotMoreKeepsTheDeviceWithDefaults)
{
    copy("GSDML-net.xml", net_gsdml());
    TPROFINET_Device d = device("GSDML-net.xml");
    std::vector<TPROFINET_Device> net;
    net.push_back(std::move(choose(d)));
    ASSERT_TRUE(Save_PROFINET_Netword_Project(file, net, "1.000").ok);
    // The saved file still lists two slots, while the copy now describes three.
    copy("GSDML-net.xml", net_gsdml("0..2"));
    const Network_Load r = load();
    ASSERT_TRUE(r.status.ok);
    ASSERT_EQ(r.devices.size(), 1u);
    const TPROFINET_Device& back = r.devices[0];
    // The choices on the device itself do not depend on the slots and are kept.
    EXPECT_EQ(back.NameOfStation, "gw-1");
    EXPECT_EQ(back.IPAddress, "192.168.1.10");
    EXPECT_TRUE(back.NewSessionSPI);
    EXPECT_EQ(back.UpdateTime(), 1);
    EXPECT_EQ(back.AnswerTime, 2);
    ASSERT_EQ(back.SlotList.size(), 3u);
    const TPROFINET_Subslot& s = back.SlotList[1].SubSlotList.at(0);
    // It was saved as 10. Slot 1 exists in both versions of the device, but a different slot count
    // drops all the slot choices, so the address is 0 again.
    EXPECT_EQ(s.StartAddIn, 0);
    EXPECT_EQ(s.Mnemonic, "");
    EXPECT_EQ(s.ParametersList[0].Parameters_List[0].Value, "");
}

TEST_F(NetworkFile, DevicesWhoseGsdmlCopyCannotBeUsedAreReportedAndLeftOut)
{
    copy("GSDML-net.xml", net_gsdml());
    copy("GSDML-broken.xml", "<ISO15745Profile>");
    // This file is a valid GSDML one level above the folder. The entry naming it must be refused
    // for its path, as the content would decode.
    project.write("outside.xml", net_gsdml());
    auto dev = [](const std::string& file, const std::string& station) {
        return R"(<Device GSDML_FileName=")" + file + R"(" NameOfStation=")" + station + R"(" DeviceName="Device" )" + kTiming +
               "/>";
    };
    // Four unusable entries, each with a reason of its own, stand before a good one, which shows
    // that the load goes on after them. The XML comment at the end must not be taken for a device.
    project.write("PROFINET_Master_Network.xml",
                  "<PROFINET_Master_Network><Network>" + dev("GSDML-gone.xml", "gone") + dev("GSDML-broken.xml", "broken") +
                      dev("../outside.xml", "outside") + dev("", "") + dev("GSDML-net.xml", "ok") +
                      "<!-- a note --></Network></PROFINET_Master_Network>");
    const Network_Load r = load();
    // A dropped device does not make the load fail. Callers have to look at dropped as well as at
    // status.
    EXPECT_TRUE(r.status.ok) << r.status.message;
    ASSERT_EQ(r.devices.size(), 1u);
    EXPECT_EQ(r.devices[0].NameOfStation, "ok");
    ASSERT_EQ(r.dropped.size(), 4u);
    EXPECT_NE(r.dropped[0].find("\"gone\""), std::string::npos) << r.dropped[0];
    EXPECT_NE(r.dropped[0].find("missing"), std::string::npos) << r.dropped[0];
    EXPECT_NE(r.dropped[1].find("\"broken\""), std::string::npos) << r.dropped[1];
    EXPECT_NE(r.dropped[1].find("cannot be read"), std::string::npos) << r.dropped[1];
    EXPECT_NE(r.dropped[2].find("\"outside\""), std::string::npos) << r.dropped[2];
    EXPECT_NE(r.dropped[2].find("not a file name"), std::string::npos) << r.dropped[2];
    // Without a station name the message falls back to the device's place in the file, counted
    // from 1, and its device name.
    EXPECT_NE(r.dropped[3].find("Device 4 \"Device\""), std::string::npos) << r.dropped[3];
}

TEST_F(NetworkFile, AFileThatFailsPartWayKeepsTheDevicesBeforeAndSaysSo)
{
    copy("GSDML-net.xml", net_gsdml());
    const std::string good = R"(<Device GSDML_FileName="GSDML-net.xml" NameOfStation="first" DeviceName="Device" )" + kTiming + "/>";
    struct Case {
        const char* name;
        std::string text;
        // Number of devices read before the failing one. The failing device itself is not kept,
        // even when the fault is deep in its slots.
        std::size_t devices;
        const char* message_part;
    };
    // Unlike an unusable GSDML copy, a bad attribute ends the reading. In the first case a good
    // device follows the bad one, yet one device is expected, not two. Positions in messages count
    // from 1, as in "subslot 1".
    const Case cases[] = {
        {"missing update time", "<PROFINET_Master_Network><Network>" + good +
                                    R"(<Device GSDML_FileName="GSDML-net.xml" DeviceName="Device" SendClock="32" ReductionRadio="2" AnswerTime="0"/>)" +
                                    good + "</Network></PROFINET_Master_Network>",
         1, "UpdateTime is missing"},
        {"answer time not a number", "<PROFINET_Master_Network><Network>" + good + good +
                                         R"(<Device GSDML_FileName="GSDML-net.xml" DeviceName="Device" UpdateTime="0" SendClock="32" ReductionRadio="2" AnswerTime="x"/>)" +
                                         "</Network></PROFINET_Master_Network>",
         2, "AnswerTime is not a number"},
        {"a subslot without its start address",
         "<PROFINET_Master_Network><Network>" + good + R"(<Device GSDML_FileName="GSDML-net.xml" DeviceName="Device" )" + kTiming +
             "><Slots>" + kApSlot +
             R"(<Slot Module_ID="A"><Subslots><Subslot Submodule_ID="S1" QuantityIn="2" StartAddOut="3" QuantityOut="4"/></Subslots></Slot></Slots></Device></Network></PROFINET_Master_Network>)",
         1, "subslot 1: the attribute StartAddIn is missing"},
        {"wrong root", "<Network/>", 0, "not a PROFINET network file"},
        {"no network", "<PROFINET_Master_Network/>", 0, "holds no Network"},
        {"broken XML", "<PROFINET_Master_Network><Network>", 0, ""},
    };
    for (const Case& c : cases) {
        project.write("PROFINET_Master_Network.xml", c.text);
        const Network_Load r = load();
        // This holds even when no device was read, as with a wrong root. It tells a file that
        // could not be read from a network that is really empty.
        EXPECT_TRUE(r.partial()) << c.name;
        EXPECT_EQ(r.devices.size(), c.devices) << c.name;
        EXPECT_NE(r.status.message.find(c.message_part), std::string::npos) << c.name << ": " << r.status.message;
    }
    // No file at all is an empty network, not a failure.
    fs::remove(file);
    const Network_Load none = load();
    EXPECT_TRUE(none.status.ok);
    EXPECT_TRUE(none.devices.empty());
}

} // namespace
