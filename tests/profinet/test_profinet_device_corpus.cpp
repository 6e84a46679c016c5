// Devices built from every real description of the corpus folder, checked
// against what a plain walk of the file's elements says: the slots, the
// modules plugged by the file, the parameter records with their defaults and
// the offered update times.
#include "profinet/PROFINET_Device.h"

#include "GsdmlTestFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tx::profinet;
namespace fs = std::filesystem;

// The numbers of a slot list, read the plain way.
std::vector<long long> numbers(const std::string& text, long long max)
{
    // Each space-separated token is a single number or a range. With max at 10, "0 3..5" gives 0,
    // 3, 4, 5. Order and repeats are kept as written, so a caller that wants unique numbers has to
    // put them into a set.
    std::vector<long long> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string tok = text.substr(pos, end - pos);
        // Moved on before the skips below, so a rejected token cannot stall the loop. After the
        // last token pos is one past the size, which ends it.
        pos = end + 1;
        // Two spaces in a row, or one at the start, yield an empty token.
        if (tok.empty())
            continue;
        const std::size_t dots = tok.find("..");
        long long a = 0, b = 0;
        if (dots == std::string::npos) {
            if (std::sscanf(tok.c_str(), "%lld", &a) != 1)
                continue;
            b = a;
        } else if (std::sscanf(tok.substr(0, dots).c_str(), "%lld", &a) != 1 ||
                   std::sscanf(tok.substr(dots + 2).c_str(), "%lld", &b) != 1) {
            continue;
        }
        // The cap is tested inside the loop, so a range reaching far past max stops there instead
        // of filling memory. A reversed range such as 5..3 adds nothing, and negative numbers are
        // dropped.
        for (long long v = a; v <= b && v <= max; ++v)
            if (v >= 0)
                out.push_back(v);
    }
    return out;
}

// The send clock counts in 1/32 ms, so clock 32 with ratio 2 gives 64 / 32 = "2", and clock 8 with
// ratio 1 gives "0.25". The format leaves out trailing zeros, which matters because the result is
// compared as text with the device's list.
std::string ms(long long send_clock, long long ratio)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12g", static_cast<double>(send_clock * ratio) / 32.0);
    return buf;
}

// The nodes are handles into the parsed document and must not be used after it is gone. A missing
// list is a null node and gives an empty map; of two items with the same ID the first is kept.
std::map<std::string, pugi::xml_node> by_id(pugi::xml_node list, const char* item)
{
    std::map<std::string, pugi::xml_node> out;
    for (pugi::xml_node n : list.children(item))
        out.emplace(n.attribute("ID").value(), n);
    return out;
}

// The parameter records of an element with a RecordDataList, as the file has them.
void expect_records(pugi::xml_node owner, const std::vector<TParametersGroup>& groups, const std::string& where)
{
    // An element without a RecordDataList gives no records here, and then the decoded groups have
    // to be empty too.
    std::vector<pugi::xml_node> records;
    for (pugi::xml_node r : owner.child("RecordDataList").children("ParameterRecordDataItem"))
        records.push_back(r);
    // The ASSERT protects the indexing below. It leaves only this helper, so the caller carries on
    // with its next element.
    ASSERT_EQ(groups.size(), records.size()) << where;
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(groups[k].Ind, records[k].attribute("Index").as_int()) << where;
        EXPECT_EQ(groups[k].Length, records[k].attribute("Length").as_int()) << where;
        std::vector<pugi::xml_node> refs;
        for (pugi::xml_node r : records[k].children("Ref"))
            refs.push_back(r);
        ASSERT_EQ(groups[k].Parameters_List.size(), refs.size()) << where;
        for (std::size_t m = 0; m < refs.size(); ++m) {
            const TParam& p = groups[k].Parameters_List[m];
            // pugixml reads an absent attribute as an empty text, or as 0 through as_int, so the
            // decoded parameter has to show the same for anything the file omits.
            EXPECT_EQ(p.DefaultValue, refs[m].attribute("DefaultValue").value()) << where << " param " << m;
            EXPECT_EQ(p.ByteOffset, refs[m].attribute("ByteOffset").as_int()) << where << " param " << m;
            EXPECT_EQ(p.DataType, refs[m].attribute("DataType").value()) << where << " param " << m;
            // A freshly built device carries the default apart from the value: nothing has been
            // entered yet.
            EXPECT_EQ(p.Value, "") << where;
        }
    }
}

// The file is read twice, once as a bare XML tree that supplies the expected values and once by
// the decoder under test. Expectations must come from the tree only, or the decoder would be
// checked against itself.
void check_file(const fs::path& file)
{
    pugi::xml_document x;
    ASSERT_TRUE(x.load_file(file.c_str()));
    const pugi::xml_node ap = x.child("ISO15745Profile").child("ProfileBody").child("ApplicationProcess");
    const auto modules = by_id(ap.child("ModuleList"), "ModuleItem");
    auto g = std::make_shared<TGSDML>();
    ASSERT_TRUE(g->Decode_GSDML(file.parent_path().string() + "/", file.filename().string())) << g->Error_Message();

    for (pugi::xml_node d : ap.child("DeviceAccessPointList").children("DeviceAccessPointItem")) {
        const std::string name_id = d.child("ModuleInfo").child("Name").attribute("TextId").value();
        const TPROFINET_Device dev = Build_Device(g, name_id, "", "");
        const std::string where = file.filename().string() + " / " + name_id;

        // Slots: the access point's, the physical ones and those the references name.
        std::set<long long> slots{d.attribute("FixedInSlots").as_llong(0)};
        // The set starts with the access point's own slot, 0 if the file names none. A slot named
        // by several attributes counts once.
        for (long long n : numbers(d.attribute("PhysicalSlots").value(), kMaxSlotNumber))
            slots.insert(n);
        std::map<long long, std::string> plugged;  // slot -> module the file puts there
        // Every slot in here is also a key of plugged; it marks those where the file leaves no
        // choice of module.
        std::set<long long> fixed;
        for (pugi::xml_node r : d.child("UseableModules").children("ModuleItemRef")) {
            const std::string target = r.attribute("ModuleItemTarget").value();
            // A reference to a module the file does not define adds no slot and plugs nothing.
            if (!modules.count(target))
                continue;
            const std::string f = r.attribute("FixedInSlots").value(), a = r.attribute("AllowedInSlots").value();
            // FixedInSlots wins over AllowedInSlots. With fixed "1" and allowed "1..4" only slot 1
            // is expected; with allowed "1..4" alone, all four are.
            for (long long n : numbers(f.empty() ? a : f, kMaxSlotNumber))
                slots.insert(n);
            if (!f.empty()) {
                for (long long n : numbers(f, kMaxSlotNumber)) {
                    // When two references claim the same slot, the later one in the file replaces
                    // the earlier.
                    plugged[n] = target;
                    fixed.insert(n);
                }
            } else if (!a.empty()) {
                // UsedInSlots only counts beside AllowedInSlots. Allowed "1..4" with used "2"
                // expects four slots, with the module plugged in slot 2 and the others left empty.
                for (long long n : numbers(r.attribute("UsedInSlots").value(), kMaxSlotNumber))
                    plugged[n] = target;
            }
        }
        // Equal counts here and the membership test in the loop below together catch both missing
        // and surplus slots.
        ASSERT_EQ(dev.SlotList.size(), slots.size()) << where;
        ASSERT_FALSE(dev.SlotList.empty()) << where;
        EXPECT_TRUE(dev.SlotList[0].Fixed) << where;
        // The access point itself sits as a module in the first entry of the slot list.
        EXPECT_EQ(dev.SlotList[0].Selected_Module->ID, d.attribute("ID").value()) << where;
        EXPECT_EQ(dev.ModulesList.size(), modules.size()) << where;
        for (const TPROFINET_Slot& s : dev.SlotList) {
            EXPECT_TRUE(slots.count(s.SlotNum)) << where << " slot " << s.SlotNum;
            if (s.Fixed)
                continue;
            const auto it = plugged.find(s.SlotNum);
            if (it == plugged.end()) {
                // A slot where modules are merely allowed must start empty, without a preselected
                // one.
                EXPECT_FALSE(s.Selected_Module) << where << " slot " << s.SlotNum;
                continue;
            }
            ASSERT_TRUE(s.Selected_Module) << where << " slot " << s.SlotNum;
            EXPECT_EQ(s.Selected_Module->ID, it->second) << where << " slot " << s.SlotNum;
            // A module fixed by the file has to be the only one the slot offers.
            if (fixed.count(s.SlotNum)) {
                EXPECT_EQ(s.ModulesList.size(), 1u) << where << " slot " << s.SlotNum;
            }
            EXPECT_EQ(s.SubSlotList.size(), s.Selected_Module->SubslotsList.size()) << where;
        }

        // Parameter records with their defaults: the access point's virtual
        // submodules and those of every module.
        const auto& dap_subs = dev.SlotList[0].SubSlotList;
        // The counter follows the file's order of virtual submodules. Only the leading subslots
        // are compared, so the access point may have further ones behind them.
        std::size_t k = 0;
        for (pugi::xml_node v : d.child("VirtualSubmoduleList").children("VirtualSubmoduleItem")) {
            ASSERT_LT(k, dap_subs.size()) << where;
            expect_records(v, dap_subs[k++].ParametersList, where + " access point subslot");
        }
        for (const TModuleRef& m : dev.ModulesList) {
            std::size_t j = 0;
            // The lookup throws for a module ID that the file does not have, which fails the test.
            for (pugi::xml_node v : modules.at(m->ID).child("VirtualSubmoduleList").children("VirtualSubmoduleItem")) {
                ASSERT_LT(j, m->SubslotsList.size()) << where << " module " << m->ID;
                EXPECT_TRUE(m->SubslotsList[j].Fixed);
                expect_records(v, m->SubslotsList[j++].ParametersList, where + " module " + m->ID);
            }
        }

        // Update times: the interface's send clocks and reduction ratios.
        const pugi::xml_node t = d.child("SystemDefinedSubmoduleList")
                                     .child("InterfaceSubmoduleItem")
                                     .child("ApplicationRelations")
                                     .child("TimingProperties");
        // These are not slot numbers, so the slot limit does not apply; the large cap merely
        // bounds a range. Any missing element along the path ends in an empty list.
        std::vector<long long> clocks = numbers(t.attribute("SendClock").value(), 1 << 30);
        std::vector<long long> ratios = numbers(t.attribute("ReductionRatio").value(), 1 << 30);
        // Without timing data the expected pair is clock 32 and ratio 2, which makes a single
        // update time of "2".
        if (clocks.empty())
            clocks = {32};
        if (ratios.empty())
            ratios = {2};
        // The order is part of the check: ratios run fastest, and equal times are not merged.
        // Clocks 32 and 64 with ratios 1 and 2 give "1", "2", "2", "4".
        std::vector<std::string> times;
        for (long long s : clocks)
            for (long long r : ratios)
                times.push_back(ms(s, r));
        EXPECT_EQ(dev.UpdateTimeVal, times) << where;
        // A new device starts with the first listed clock and ratio selected.
        EXPECT_EQ(dev.SendClock(), clocks[0]) << where;
        EXPECT_EQ(dev.ReductionRadio(), ratios[0]) << where;
    }
}

TEST(DeviceCorpus, EveryRealDescriptionBuildsItsDevices)
{
    const std::vector<fs::path> files = pntest::corpus_files();
    // An empty folder would otherwise let the test pass without checking anything.
    ASSERT_FALSE(files.empty()) << "no GSDML*.xml files in " << pntest::corpus_folder();
    for (const fs::path& f : files) {
        // Names the file in every failure below. A failed ASSERT inside check_file ends that file
        // only, and the loop goes on.
        SCOPED_TRACE(f.filename().string());
        check_file(f);
    }
}

// Values read off the shared files by hand.
TEST(DeviceCorpus, KnownFiles)
{
    // The plugged pairs are slot and module ID; times is the number of update times, of which just
    // the first and last are compared.
    struct Case {
        const char* file;
        std::size_t slots;
        std::vector<std::pair<int, const char*>> plugged;
        std::size_t times;
        const char* first_time;
        const char* last_time;
    };
    const Case cases[] = {
        {"GSDML-V2.0-Lenze-9400PN-20070102.xml", 2, {}, 1, "2", "2"},
        {"GSDML-V2.2-Lenze-8420PN120-20100330.xml", 3, {}, 3, "2", "8"},
        {"GSDML-V2.3-LENZE-3200C-20131015.xml", 23, {}, 1, "2", "2"},
        {"GSDML-V2.34-Lenze-I950PN100-20181022.xml", 3, {{1, "IDM_MODULE_55"}}, 10, "1", "512"},
        {"GSDML-V2.35-Lenze-C520PN100-20191212.xml", 65, {{1, "SlaveInOutByte32"}}, 10, "1", "512"},
        {"GSDML-V2.41-Lenze-i550pPN-20220921.xml", 28,
         {{1, "IDM_MODULE_2"}, {2, "IDM_MODULE_8"}, {3, "IDM_MODULE_14"}, {4, "IDM_MODULE_6"}, {5, "IDM_MODULE_9"}, {6, "IDM_MODULE_1"}},
         30, "1", "2048"},
    };
    const fs::path dir = pntest::corpus_folder();
    for (const Case& c : cases) {
        if (!fs::exists(dir / c.file))
            continue;  // another corpus folder
        auto g = std::make_shared<TGSDML>();
        ASSERT_TRUE(g->Decode_GSDML(dir.string() + "/", c.file));
        // Only the first access point of each file is compared with the table.
        const auto& dap = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
        const TPROFINET_Device dev = Build_Device(g, std::string(dap->ModuleInfo.Name()), "", "");
        EXPECT_EQ(dev.SlotList.size(), c.slots) << c.file;
        for (const auto& [slot, id] : c.plugged) {
            // The slot number is used as an index into the list, which fits only files whose slots
            // run from 0 without gaps up to the ones listed.
            ASSERT_LT(static_cast<std::size_t>(slot), dev.SlotList.size());
            ASSERT_TRUE(dev.SlotList[slot].Selected_Module) << c.file << " " << slot;
            EXPECT_EQ(dev.SlotList[slot].Selected_Module->ID, id) << c.file;
        }
        // Has to stop on a mismatch, since front and back need a list that is not empty.
        ASSERT_EQ(dev.UpdateTimeVal.size(), c.times) << c.file;
        EXPECT_EQ(dev.UpdateTimeVal.front(), c.first_time) << c.file;
        EXPECT_EQ(dev.UpdateTimeVal.back(), c.last_time) << c.file;
    }
}

} // namespace
