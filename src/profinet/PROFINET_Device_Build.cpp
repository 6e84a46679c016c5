// Building a PROFINET device from its decoded GSDML document and one of its
// device access points: slots, modules with their template subslots,
// submodules with their parameter records, the default selections and the
// offered update times.
#include "profinet/PROFINET_Device.h"

#include "platform/Integers.h"

#include <unordered_map>

namespace tx::profinet {

namespace {

// Timing lists longer than these are cut: there are at most 128 send clock
// factors, and a list of update times beyond some ten thousand entries is no
// choice a user can make.
constexpr std::size_t kMaxSendClocks = 128;
// With both limits reached, Build offers 128 x 512 = 65536 update times, so a document cannot make
// UpdateTimeVal longer than that.
constexpr std::size_t kMaxReductionRatios = 512;

std::string text_of(const TGSDML& g, std::string_view id) { return g.GetString_ExternalTextList(id); }

// Appends one parameter to the group for each data reference of the record, in description order.
// Value and Mnemonic stay empty here because they hold the user's choices, not the description's.
void Get_Parameters(const TGSDML& g, const TParameterRecordDataItem& record, TParametersGroup& group)
{
    const TValueList* values = g.ProfileBody.ApplicationProcess.ValueList.get();
    for (const auto& ref : record.RecordDataReferenceList) {
        TParam p;
        p.ByteOffset = static_cast<std::int32_t>(ref->ByteOffset());
        p.BitOffset = ref->BitOffset();
        p.BitLength = ref->BitLength();
        p.Length = ref->Length();
        p.DataType = ref->DataType();
        p.DefaultValue = ref->DefaultValue();
        p.AllowedValues = ref->AllowedValues();
        p.Name = text_of(g, ref->TextId());
        // The discrete lists are filled only when the reference names a value item and the
        // document has a value list. Otherwise they stay empty and the AllowedValues text alone
        // carries the permitted range.
        if (!ref->ValueItemTarget().empty() && values) {
            for (const auto& item : values->ValueItemList) {
                if (item->ID() != ref->ValueItemTarget())
                    continue;
                for (const auto& a : item->AssignmentsList) {
                    const auto v = tx::parse_int(tx::trim(a->Content()), INT32_MIN, INT32_MAX);
                    // Content that does not parse as a 32-bit number is stored as 0 rather than
                    // skipped, so every assignment keeps its entry and its text. Add_Discrete
                    // fills both lists together, which keeps their indexes aligned.
                    p.Add_Discrete(v ? static_cast<std::int32_t>(*v) : 0, text_of(g, a->TextId()));
                }
                break;
            }
        }
        group.Parameters_List.push_back(std::move(p));
    }
}

// Turns the parameter records of a list into groups holding the description's defaults. A null
// list, meaning the item has no records, gives an empty result, so callers pass their pointer
// unchecked.
std::vector<TParametersGroup> Get_ParametersGroup(const TGSDML& g, const TRecordDataList* list)
{
    std::vector<TParametersGroup> groups;
    if (!list)
        return groups;
    for (const auto& record : list->ParameterRecordDataItemList) {
        TParametersGroup group;
        group.GroupName = text_of(g, record->Name());
        group.Ind = record->Index_();
        group.DataConst = record->GetConstData();
        group.DataByteOffset = 0;
        group.Length = record->Len();
        Get_Parameters(g, *record, group);
        groups.push_back(std::move(group));
    }
    return groups;
}

// A submodule of the description's submodule list. An item without module
// information is left with its ID only.
TSubmoduleRef Read_SubmoduleItem(const TGSDML& g, const TGSDMLObject& object)
{
    // The two item classes are told apart by dynamic_cast. An object of neither class still yields
    // a submodule, with an empty ID, so the device's list keeps one entry per item of the
    // description.
    auto sub = std::make_shared<TPROFINET_Submodule>();
    if (const auto* item = dynamic_cast<const TSubmoduleItemBase*>(&object)) {
        sub->ID = item->ID();
        if (!item->ModuleInfo)
            return sub;
        sub->Name = text_of(g, item->ModuleInfo->Name());
        sub->Info = text_of(g, item->ModuleInfo->InfoText());
        sub->IdentNumber = item->SubmoduleIdentNumber();
        sub->API = item->API();
        sub->DataLenIn = item->IOData.Get_Input();
        sub->DataLenOut = item->IOData.Get_Output();
        sub->ParametersList = Get_ParametersGroup(g, item->RecordDataList.get());
    } else if (const auto* port = dynamic_cast<const TPortSubmoduleItem*>(&object)) {
        // A port offered as a submodule: named by its text, like the ports of
        // an access point.
        sub->ID = port->ID();
        sub->IdentNumber = port->SubmoduleIdentNumber();
        sub->Name = text_of(g, port->TextId());
        sub->ParameterizationDisallowed = port->ParameterizationDisallowed();
        // The port's record list is a plain member, not a pointer as in the branch above, so its
        // address is passed and the null case does not arise. API keeps its default of 0 for such
        // ports.
        sub->ParametersList = Get_ParametersGroup(g, &port->RecordDataList);
    }
    return sub;
}

// A fixed subslot holding one submodule that cannot be changed.
TPROFINET_Subslot fixed_subslot(std::int32_t number, std::string name, TSubmoduleRef sub)
{
    TPROFINET_Subslot s;
    s.Fixed = true;
    s.SubslotNum = number;
    s.SubSlotName = std::move(name);
    // The list takes a copy of the reference before the next line moves it away; swapped, the
    // candidate would be null. SubModNameList is left empty, which is how fixed subslots are kept.
    s.SubmodulesList.push_back(sub);
    s.Select_Submodule(std::move(sub));
    return s;
}

// The template subslots of one module while it is built.
class Subslot_Builder {
public:
    // The builder writes straight into the module's subslot list through a reference, so the
    // module must outlive it. The number index starts empty and knows only subslots added through
    // this builder, so the list must be empty at this point.
    Subslot_Builder(const TGSDML& g, const TDeviceAccessPointItem& dap, TPROFINET_Module& module)
        : g_(g), dap_(dap), list_(module.SubslotsList)
    {
    }

    // A virtual submodule: a fixed subslot at its FixedInSubslots, named from
    // the access point's subslot list. Gives its API.
    std::uint32_t Add_Virtual(const TVirtualSubmoduleItem& item)
    {
        auto sub = std::make_shared<TPROFINET_Submodule>();
        sub->ID = item.ID();
        sub->IdentNumber = item.SubmoduleIdentNumber();
        sub->API = item.API();
        if (item.ModuleInfo) {
            sub->Name = text_of(g_, item.ModuleInfo->Name());
            sub->Info = text_of(g_, item.ModuleInfo->InfoText());
        }
        sub->DataLenIn = item.IOData.Get_Input();
        sub->DataLenOut = item.IOData.Get_Output();
        sub->ParametersList = Get_ParametersGroup(g_, item.RecordDataList.get());
        // A FixedInSubslots text that is not a single number, including a blank one, puts the
        // virtual submodule into subslot 1.
        const auto number = tx::parse_int(tx::trim(item.FixedInSubslots()), INT32_MIN, INT32_MAX);
        Add_Fixed(number ? static_cast<std::int32_t>(*number) : 1, std::move(sub));
        return item.API();
    }

    // An interface or port submodule of the access point.
    template <class Item>
    void Add_System(const Item& item, std::int32_t number, std::uint32_t api, const TRecordDataList* records)
    {
        // The API comes from the caller, which hands down the value returned by Add_Virtual, since
        // it is not read from the interface or port item here.
        auto sub = std::make_shared<TPROFINET_Submodule>();
        sub->ID = item.ID();
        sub->IdentNumber = item.SubmoduleIdentNumber();
        sub->Name = text_of(g_, item.TextId());
        sub->API = api;
        sub->ParameterizationDisallowed = item.ParameterizationDisallowed();
        sub->ParametersList = Get_ParametersGroup(g_, records);
        Add_Fixed(number, std::move(sub));
    }

    // Adds empty subslots for the listed numbers and leaves existing ones untouched. With subslot
    // 1 already taken by a virtual submodule, "1..3" adds only 2 and 3, and a repeated number adds
    // nothing the second time.
    void Create_Subslots(std::string_view PhysicalSubslots, const TSubslotList* names)
    {
        for (std::int32_t n : Number_List(PhysicalSubslots, kMaxSubslotNumber))
            if (!find(n))
                append(new_subslot(n, names));
    }

    // Offers one referenced submodule in the subslots its reference names. The first submodule
    // with the target ID is taken, and an unknown target changes nothing. A fixed list takes
    // precedence over an allowed list, and the used list counts only together with an allowed one.
    void Import_Submodule(const TSubmoduleItemRef& ref, const std::vector<TSubmoduleRef>& submodules,
                          const TSubslotList* names)
    {
        TSubmoduleRef sub;
        for (const TSubmoduleRef& s : submodules)
            if (s->ID == ref.SubmoduleItemTarget()) {
                sub = s;
                break;
            }
        if (!sub)
            return;
        if (!ref.FixedInSubslots().empty()) {
            Import_FixedinSubslot(sub, ref.FixedInSubslots(), names);
        } else if (!ref.AllowedInSubslots().empty()) {
            Import_AllowinSubslot(sub, ref.AllowedInSubslots(), names);
            if (!ref.UsedInSubslots().empty())
                Import_UsedinSubslot(sub, ref.UsedInSubslots());
        }
    }

private:
    void Add_Fixed(std::int32_t number, TSubmoduleRef sub)
    {
        // The name is looked up in the access point's subslot list even when the subslot belongs
        // to an ordinary module. No check for an existing number is made, so two submodules fixed
        // at the same number give two subslots.
        append(fixed_subslot(number, text_of(g_, dap_.Get_SubslotName(number)), std::move(sub)));
    }

    // Makes the submodule the only candidate and selects it, discarding candidates gathered
    // earlier for that subslot. Subslots that do not exist yet are created.
    void Import_FixedinSubslot(const TSubmoduleRef& sub, std::string_view list, const TSubslotList* names)
    {
        for (std::int32_t n : Number_List(list, kMaxSubslotNumber)) {
            TPROFINET_Subslot* s = find(n);
            if (!s)
                s = &append(new_subslot(n, names));
            s->SubmodulesList.assign(1, sub);
            s->SubModNameList.assign(1, sub->Name);
            s->Select_Submodule(sub);
        }
    }

    // Adds the submodule as a further candidate without selecting it; selection is left to
    // Import_UsedinSubslot. Names and candidates are pushed as a pair so both lists keep the same
    // order.
    void Import_AllowinSubslot(const TSubmoduleRef& sub, std::string_view list, const TSubslotList* names)
    {
        for (std::int32_t n : Number_List(list, kMaxSubslotNumber)) {
            TPROFINET_Subslot* s = find(n);
            if (!s)
                s = &append(new_subslot(n, names));
            s->SubmodulesList.push_back(sub);
            s->SubModNameList.push_back(sub->Name);
        }
    }

    // Sets the default selection in subslots that already exist and creates none. When several
    // references claim the same subslot, the one imported last stays selected.
    void Import_UsedinSubslot(const TSubmoduleRef& sub, std::string_view list)
    {
        for (std::int32_t n : Number_List(list, kMaxSubslotNumber))
            if (TPROFINET_Subslot* s = find(n))
                s->Select_Submodule(sub);
    }

    // The subslot name stays empty when there is no name list or no entry for the number; the
    // first matching entry wins.
    TPROFINET_Subslot new_subslot(std::int32_t n, const TSubslotList* names) const
    {
        TPROFINET_Subslot s;
        s.SubslotNum = n;
        if (names)
            for (const auto& item : names->SubslotItemList)
                if (item->SubslotNumber() == n) {
                    s.SubSlotName = text_of(g_, item->TextId());
                    break;
                }
        return s;
    }

    // The first template subslot numbered n.
    TPROFINET_Subslot* find(std::int32_t n)
    {
        const auto it = index_.find(n);
        return it == index_.end() ? nullptr : &list_[it->second];
    }

    TPROFINET_Subslot& append(TPROFINET_Subslot s)
    {
        // The position is recorded before the push, when the size equals the index the new element
        // will get. emplace does not overwrite, so with duplicate numbers find keeps returning the
        // first subslot.
        index_.emplace(s.SubslotNum, list_.size());
        list_.push_back(std::move(s));
        // The reference is valid only until the next append, which may reallocate the list.
        // Callers finish with it within one loop pass.
        return list_.back();
    }

    const TGSDML& g_;
    const TDeviceAccessPointItem& dap_;
    std::vector<TPROFINET_Subslot>& list_;
    // Maps a subslot number to a position in the list. Positions survive the list's growth,
    // whereas stored pointers would dangle.
    std::unordered_map<std::int32_t, std::size_t> index_;
};

// Builds one module in a fixed order: virtual submodules, then physical subslots, then usable
// submodules. Each later step finds the subslots of the earlier ones by number and reuses them.
// The submodule list must be complete beforehand, because references are resolved against it.
TModuleRef Read_ModuleItem(const TGSDML& g, const TModuleItem& item, const TDeviceAccessPointItem& dap,
                           const std::vector<TSubmoduleRef>& submodules)
{
    auto m = std::make_shared<TPROFINET_Module>();
    m->ID = item.ID();
    m->ModuleIdentNumber = item.ModuleIdentNumber();
    m->Name = text_of(g, item.ModuleInfo.Name());
    m->Info = text_of(g, item.ModuleInfo.InfoText());
    m->OrderNumber = item.ModuleInfo.OrderNumber();
    Subslot_Builder b(g, dap, *m);
    if (item.VirtualSubmoduleList)
        for (const auto& v : item.VirtualSubmoduleList->VirtualSubmoduleItelList)
            b.Add_Virtual(*v);
    if (!item.PhysicalSubslots().empty())
        b.Create_Subslots(item.PhysicalSubslots(), item.SubslotList.get());
    if (item.UseableSubmodules)
        for (const auto& ref : item.UseableSubmodules->SubmoduleItemRefList)
            b.Import_Submodule(*ref, submodules, item.SubslotList.get());
    return m;
}

// The module standing for the access point itself, with its virtual,
// interface and port submodules and the subslots it offers.
TModuleRef Access_Point_Module(const TGSDML& g, const TDeviceAccessPointItem& dap,
                               const std::vector<TSubmoduleRef>& submodules)
{
    auto m = std::make_shared<TPROFINET_Module>();
    m->ID = dap.ID();
    m->ModuleIdentNumber = dap.ModuleIdentNumber();
    m->Name = text_of(g, dap.ModuleInfo.Name());
    m->Info = text_of(g, dap.ModuleInfo.InfoText());
    m->OrderNumber = dap.ModuleInfo.OrderNumber();
    Subslot_Builder b(g, dap, *m);
    // Ends up as the API of the last virtual submodule, or 0 when there is none, and is then given
    // to the interface and port submodules. The virtual ones must therefore be added first.
    std::uint32_t api = 0;
    if (dap.VirtualSubmoduleList)
        for (const auto& v : dap.VirtualSubmoduleList->VirtualSubmoduleItelList)
            api = b.Add_Virtual(*v);
    if (const TSystemDefinedSubmoduleList* sys = dap.SystemDefinedSubmoduleList.get()) {
        const TInterfaceSubmoduleItem& i = sys->InterfaceSubmoduleItem;
        b.Add_System(i, i.SubslotNumber(), api, i.RecordDataList.get());
        for (const auto& p : sys->PortSubmoduleItemList)
            b.Add_System(*p, p->SubslotNumber(), api, &p->RecordDataList);
    }
    // Runs after the virtual, interface and port submodules so that numbers they occupy are
    // skipped and keep their fixed subslots.
    b.Create_Subslots(dap.PhysicalSubslots(), dap.SubslotList.get());
    if (dap.UseableSubmodules)
        for (const auto& ref : dap.UseableSubmodules->SubmoduleItemRefList)
            b.Import_Submodule(*ref, submodules, dap.SubslotList.get());
    return m;
}

} // namespace

// The slots of one device while it is built.
class Device_Builder {
public:
    Device_Builder(TPROFINET_Device& d, const TGSDML& g) : d_(d), g_(g) {}

    void Run()
    {
        d_.SlotList.clear();
        d_.ModulesList.clear();
        d_.SubmoduleList.clear();
        d_.UpdateTimeVal.clear();
        // These defaults stand when no access point is found or the description gives no usable
        // timing lists. Build replaces each list separately.
        d_.Values_SendClock.assign(1, 32);
        d_.Values_ReductionRadio.assign(1, 2);
        const TDeviceAccessPointItem* dap = d_.Find_Access_Point();
        if (dap) {
            Build(*dap);
        }
        // Assigning the index to itself looks idle but runs the setter's clamp: an index kept from
        // an earlier build may lie beyond the new list of update times.
        d_.UpdateTime(d_.UpdateTime());
    }

private:
    // Works in order of dependency: submodules first, then the modules that refer to them, then
    // the slots that refer to modules. Timing comes last and does not depend on the slots.
    void Build(const TDeviceAccessPointItem& dap)
    {
        std::string send_clock, reduction_ratio;
        if (const TSystemDefinedSubmoduleList* sys = dap.SystemDefinedSubmoduleList.get())
            if (const auto* ar = sys->InterfaceSubmoduleItem.ApplicationRelationsIntSubItem.get())
                if (ar->TimingProperties) {
                    send_clock = ar->TimingProperties->SendClock();
                    reduction_ratio = ar->TimingProperties->ReductionRatio();
                }

        const TApplicationProcess& ap = g_.ProfileBody.ApplicationProcess;
        if (ap.SubmoduleList)
            for (const auto& item : ap.SubmoduleList->SubmoduleList)
                d_.SubmoduleList.push_back(Read_SubmoduleItem(g_, *item));
        if (ap.ModuleList)
            for (const auto& item : ap.ModuleList->ModuleItemList)
                d_.ModulesList.push_back(Read_ModuleItem(g_, *item, dap, d_.SubmoduleList));

        const auto fixed = tx::parse_int(tx::trim(dap.FixedInSlots()), INT32_MIN, INT32_MAX);
        d_.FixedInSlots = fixed ? static_cast<std::int32_t>(*fixed) : 0;

        // The access point's slot is appended first, which makes it the head of SlotList and
        // registers its number before the physical slots are added.
        TPROFINET_Slot slot;
        slot.Fixed = true;
        slot.SlotNum = d_.FixedInSlots;
        TModuleRef m = Access_Point_Module(g_, dap, d_.SubmoduleList);
        slot.ModulesList.push_back(m);
        slot.Select_Module(std::move(m));
        append(std::move(slot));

        // PhysicalSlots may include the access point's own slot: with that slot at 0, "0..4" adds
        // only slots 1 to 4.
        for (std::int32_t n : Number_List(dap.PhysicalSlots(), kMaxSlotNumber))
            if (!find(n)) {
                TPROFINET_Slot s;
                s.SlotNum = n;
                append(std::move(s));
            }
        if (dap.UseableModules)
            for (const auto& ref : dap.UseableModules->ModuleItemRefList)
                Import_Module(*ref);

        if (!send_clock.empty())
            if (auto v = gsdml::plain_value_list(send_clock, kMaxSendClocks); !v.empty())
                d_.Values_SendClock = std::move(v);
        if (!reduction_ratio.empty())
            if (auto v = gsdml::plain_value_list(reduction_ratio, kMaxReductionRatios); !v.empty())
                d_.Values_ReductionRadio = std::move(v);
        // The ratio loop is the inner one, which fixes the index rule used to get the factors back
        // from an update time. With clocks 32, 64 and ratios 1, 2, 4, entry 4 is clock 4 / 3 = 1
        // (64) and ratio 4 % 3 = 1 (2), giving 64 x 0.03125 x 2 = 4 ms. The defaults alone give 2
        // ms.
        for (std::int32_t s : d_.Values_SendClock)
            for (std::int32_t r : d_.Values_ReductionRadio)
                d_.UpdateTimeVal.push_back(Format_General(static_cast<long double>(s) * 0.03125L * r));
    }

    // Offers one referenced module in slots, by the same precedence as submodules in subslots:
    // fixed before allowed, used only with allowed. Slots missing from PhysicalSlots are created,
    // except for those named only in the used list.
    void Import_Module(const TModulesItemRef& ref)
    {
        TModuleRef m;
        for (const TModuleRef& c : d_.ModulesList)
            if (c->ID == ref.ModuleItemTarget()) {
                m = c;
                break;
            }
        if (!m)
            return;
        if (!ref.FixedInSlots().empty()) {
            for (std::int32_t n : Number_List(ref.FixedInSlots(), kMaxSlotNumber)) {
                TPROFINET_Slot* s = find(n);
                if (!s) {
                    TPROFINET_Slot fresh;
                    fresh.SlotNum = n;
                    fresh.ModNameList.push_back(m->Display_Name());
                    s = &append(std::move(fresh));
                }
                // A fixed module replaces all candidates gathered so far. Select_Module then gives
                // the slot its own copy of the template subslots, so edits there leave the shared
                // module unchanged.
                s->ModulesList.assign(1, m);
                s->Select_Module(m);
            }
        } else if (!ref.AllowedInSlots().empty()) {
            for (std::int32_t n : Number_List(ref.AllowedInSlots(), kMaxSlotNumber)) {
                TPROFINET_Slot* s = find(n);
                if (!s) {
                    TPROFINET_Slot fresh;
                    fresh.SlotNum = n;
                    s = &append(std::move(fresh));
                }
                s->ModulesList.push_back(m);
                s->ModNameList.push_back(m->Display_Name());
            }
            if (!ref.UsedInSlots().empty())
                for (std::int32_t n : Number_List(ref.UsedInSlots(), kMaxSlotNumber))
                    if (TPROFINET_Slot* s = find(n))
                        s->Select_Module(m);
        }
    }

    TPROFINET_Slot* find(std::int32_t n)
    {
        const auto it = index_.find(n);
        return it == index_.end() ? nullptr : &d_.SlotList[it->second];
    }

    TPROFINET_Slot& append(TPROFINET_Slot s)
    {
        index_.emplace(s.SlotNum, d_.SlotList.size());
        d_.SlotList.push_back(std::move(s));
        return d_.SlotList.back();
    }

    TPROFINET_Device& d_;
    const TGSDML& g_;
    // Maps a slot number to its position in SlotList. It matches the list only because Run clears
    // the list first and a new builder is made for each run.
    std::unordered_map<std::int32_t, std::size_t> index_;
};

const TDeviceAccessPointItem* TPROFINET_Device::Find_Access_Point() const
{
    if (!FGSDML || !FGSDML->ProfileBody.ApplicationProcess.DeviceAccessPointList)
        return nullptr;
    const TDeviceAccessPointList& list = *FGSDML->ProfileBody.ApplicationProcess.DeviceAccessPointList;
    // The name identifier decides when it is set; the name text is the fallback. The category is
    // passed to both lookups.
    if (!DeviceNameID.empty())
        return list.Get_DeviceAccessPointItemByID(DeviceNameID, DeviceCategoryRef, *FGSDML);
    return list.Get_DeviceAccessPointItem(DeviceName, DeviceCategoryRef, *FGSDML);
}

void TPROFINET_Device::SetGSDML(std::shared_ptr<const TGSDML> Value)
{
    FGSDML = std::move(Value);
    if (!FGSDML || !FGSDML->ProfileBody.ApplicationProcess.DeviceAccessPointList)
        return;
    // The loop does not stop at a match, so the last one wins. Without a match NameOfStation keeps
    // its previous value.
    for (const auto& dap : FGSDML->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList)
        if (FGSDML->GetString_ExternalTextList(dap->ModuleInfo.Name()) == DeviceName)
            NameOfStation = dap->ImplementationType();
}

void TPROFINET_Device::ReadInfoFromGSDML()
{
    if (!FGSDML) {
        SlotList.clear();
        ModulesList.clear();
        SubmoduleList.clear();
        UpdateTimeVal.clear();
        return;
    }
    Device_Builder(*this, *FGSDML).Run();
}

TPROFINET_Device Build_Device(std::shared_ptr<const TGSDML> gsdml, std::string DeviceNameID, std::string DeviceName,
                              std::string DeviceCategoryRef)
{
    TPROFINET_Device d;
    d.DeviceNameID = std::move(DeviceNameID);
    d.DeviceName = std::move(DeviceName);
    d.DeviceCategoryRef = std::move(DeviceCategoryRef);
    // DeviceName must already be set here, because SetGSDML compares it with the access points'
    // names to find the default station name. Reading the slots in turn needs the stored document.
    d.SetGSDML(std::move(gsdml));
    d.ReadInfoFromGSDML();
    return d;
}

} // namespace tx::profinet
