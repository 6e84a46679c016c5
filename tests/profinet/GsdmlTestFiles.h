#pragma once
// The real device descriptions of the corpus folder, and small hand-written
// descriptions for the tests of the catalog, the device model and the
// network file.
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pntest {

namespace fs = std::filesystem;

// The folder named by TESSRIX_GSDML_CORPUS, else the shared test data.
inline fs::path corpus_folder()
{
    if (const char* env = std::getenv("TESSRIX_GSDML_CORPUS"); env && *env)
        return env;
    return fs::path(TX_SOURCE_DIR) / ".." / "shared" / "testdata" / "gsdml";
}

// Its GSDML*.xml files, in name order.
inline std::vector<fs::path> corpus_files()
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(corpus_folder(), ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.rfind("GSDML", 0) == 0 && e.path().extension() == ".xml")
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The parts of a hand-written description.
struct Desc {
    std::string main_family = "I/O";
    std::string product_family = "Gateways";
    std::string vendor = "Vendor";
    std::string daps;        // inside DeviceAccessPointList
    std::string modules;     // inside ModuleList (none when empty)
    std::string submodules;  // inside SubmoduleList (none when empty)
    std::string values;      // inside ValueList (none when empty)
    std::string texts;       // inside PrimaryLanguage
};

inline std::string gsdml_text(const Desc& d)
{
    auto list = [](const char* name, const std::string& inside) {
        return inside.empty() ? std::string() : "<" + std::string(name) + ">" + inside + "</" + name + ">";
    };
    return R"(<?xml version="1.0" encoding="utf-8"?>
<ISO15745Profile xmlns="http://www.profibus.com/GSDML/2003/11/DeviceProfile">
 <ProfileHeader><ProfileIdentification>PROFINET Device Profile</ProfileIdentification></ProfileHeader>
 <ProfileBody>
  <DeviceIdentity VendorID="0x2A" DeviceID="0x0102"><InfoText TextId="T_ID"/><VendorName Value=")" +
           d.vendor + R"("/></DeviceIdentity>
  <DeviceFunction><Family MainFamily=")" +
           d.main_family + R"(" ProductFamily=")" + d.product_family + R"("/></DeviceFunction>
  <ApplicationProcess>
   <DeviceAccessPointList>)" +
           d.daps + "</DeviceAccessPointList>\n" + list("ModuleList", d.modules) +
           list("SubmoduleList", d.submodules) + list("ValueList", d.values) +
           "<ExternalTextList><PrimaryLanguage>" + d.texts +
           "</PrimaryLanguage></ExternalTextList></ApplicationProcess></ProfileBody></ISO15745Profile>\n";
}

// An access point named by text `name_id` with the attributes `attrs` and the
// children `inside` (besides its module information and IO configuration).
inline std::string dap(const std::string& attrs, const std::string& inside = "", const std::string& name_id = "T_DAP",
                       const std::string& info_attrs = "")
{
    return R"(<DeviceAccessPointItem ID="DAP1" ModuleIdentNumber="0x00000100" )" + attrs + ">" +
           R"(<ModuleInfo )" + info_attrs + R"(><Name TextId=")" + name_id +
           R"("/><InfoText TextId="T_INFO"/><OrderNumber Value="DAP-ORDER"/></ModuleInfo>)" +
           R"(<IOConfigData MaxInputLength="64" MaxOutputLength="64"/>)" + inside + "</DeviceAccessPointItem>";
}

// A module item with its name text `name` and order number.
inline std::string module(const std::string& id, const std::string& name, const std::string& order,
                          const std::string& attrs = "", const std::string& inside = "")
{
    return R"(<ModuleItem ID=")" + id + R"(" ModuleIdentNumber="0x10" )" + attrs + R"(><ModuleInfo><Name TextId=")" +
           name + R"("/><InfoText TextId="I_)" + id + R"("/><OrderNumber Value=")" + order +
           R"("/></ModuleInfo>)" + inside + "</ModuleItem>";
}

// Decodes a description held in memory; fails the test when it does not decode.
inline std::unique_ptr<tx::profinet::TGSDML> decode(const std::string& bytes)
{
    auto g = std::make_unique<tx::profinet::TGSDML>();
    EXPECT_TRUE(g->Decode_GSDML_Bytes(bytes)) << g->Error_Message() << "\n" << bytes;
    return g;
}

// A device with the access point in slot 0 (a virtual submodule, the interface
// with the timing `send_clock` x `reduction`) and slot 1 that takes module A
// (used) or B: A holds S1 fixed in subslot 1; B takes S1 in subslots 1 and 2
// and S2 in subslot 2. S1 has one parameter record with a value list.
inline std::string net_gsdml(const std::string& physical_slots = "0..1", const std::string& send_clock = "16 32",
                             const std::string& reduction = "1 2")
{
    Desc d;
    d.daps = dap(R"(PhysicalSlots=")" + physical_slots + R"(" ObjectUUID_LocalIndex="3" ImplementationType="gw")",
                 R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="V1" SubmoduleIdentNumber="0x1"><IOData/></VirtualSubmoduleItem></VirtualSubmoduleList>
<SystemDefinedSubmoduleList><InterfaceSubmoduleItem ID="IF" SubslotNumber="32768" TextId="T_IF" SubmoduleIdentNumber="0x8000">
<ApplicationRelations><TimingProperties SendClock=")" + send_clock + R"(" ReductionRatio=")" + reduction + R"("/></ApplicationRelations></InterfaceSubmoduleItem></SystemDefinedSubmoduleList>
<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1" UsedInSlots="1"/><ModuleItemRef ModuleItemTarget="B" AllowedInSlots="1"/></UseableModules>)");
    d.modules =
        module("A", "T_A", "A-1", R"(PhysicalSubslots="1")",
               R"(<UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S1" FixedInSubslots="1"/></UseableSubmodules>)") +
        module("B", "T_B", "B-1", R"(PhysicalSubslots="1 2")",
               R"(<UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S1" AllowedInSubslots="1 2" UsedInSubslots="1"/>
<SubmoduleItemRef SubmoduleItemTarget="S2" AllowedInSubslots="2" UsedInSubslots="2"/></UseableSubmodules>)");
    d.submodules = R"(<SubmoduleItem ID="S1" SubmoduleIdentNumber="0x21" API="0x3A00">
 <IOData><Input><DataItem DataType="Unsigned16" TextId="T_A"/></Input><Output><DataItem DataType="Unsigned8" TextId="T_A"/></Output></IOData>
 <RecordDataList><ParameterRecordDataItem Index="100" Length="2"><Name TextId="T_REC"/><Const Data="0x01,0x02"/>
  <Ref ByteOffset="1" DataType="Unsigned8" DefaultValue="5" TextId="T_MODE" ValueItemTarget="V1"/></ParameterRecordDataItem></RecordDataList>
 <ModuleInfo><Name TextId="T_S1"/><InfoText TextId="I_S1"/></ModuleInfo></SubmoduleItem>
<SubmoduleItem ID="S2" SubmoduleIdentNumber="0x22"><IOData/><ModuleInfo><Name TextId="T_S2"/><InfoText TextId="I_S2"/></ModuleInfo></SubmoduleItem>)";
    d.values = R"(<ValueItem ID="V1"><Assignments><Assign Content="3" TextId="T_A"/><Assign Content="5" TextId="T_B"/></Assignments></ValueItem>)";
    d.texts = R"(<Text TextId="T_DAP" Value="Device"/><Text TextId="T_A" Value="Module A"/><Text TextId="T_B" Value="Module B"/>
<Text TextId="T_S1" Value="Sub one"/><Text TextId="T_S2" Value="Sub two"/><Text TextId="T_REC" Value="Record"/><Text TextId="T_MODE" Value="Mode"/>)";
    return pntest::gsdml_text(d);
}

} // namespace pntest
