#pragma once
// The PROFINET IO devices of a project's master network, in memory.
//
// A device (TPROFINET_Device) has slots; the module plugged into a slot has
// subslots; the submodule plugged into a subslot has parameter records
// (TParametersGroup) with their parameters (TParam) and allowed values
// (TDiscreteItem). The network editor and the module editor change only the
// choices kept here: selections, parameter values, mnemonics, addresses,
// flags and the two timing indexes.
//
// Ownership:
// - Slots, subslots, parameter groups, parameters and discrete items are
//   plain values held in the lists of their owner. Copying a slot or a slot
//   list copies everything below it (the working copy of the module editor is
//   simply `std::vector<TPROFINET_Slot> copy = device.SlotList;`).
// - Modules and submodules are descriptions taken from the GSDML file. They
//   never change once a device is built, and are shared between the device's
//   lists, the candidate lists and selections of its slots and subslots and any
//   copy of those (TModuleRef, TSubmoduleRef). Choosing a module or a submodule
//   means pointing at one of the candidates.
// - A device keeps its decoded GSDML document (shared, read-only), so copies
//   of a device read the same document.
//
// Building a device from its document is in PROFINET_Device_Build.cpp:
// create it, set DeviceNameID, DeviceName and DeviceCategoryRef, then
// SetGSDML, then ReadInfoFromGSDML once (or use Build_Device).
//
// Used on the user-interface thread only.
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tx::profinet {

class TPROFINET_Module;
class TPROFINET_Submodule;
using TModuleRef = std::shared_ptr<const TPROFINET_Module>;
using TSubmoduleRef = std::shared_ptr<const TPROFINET_Submodule>;

// Slot numbers run 0..0x7FFF and subslot numbers 0..0xFFFF; numbers of a
// description beyond these are ignored, so no file can make more objects.
inline constexpr std::int32_t kMaxSlotNumber = 0x7FFF;
inline constexpr std::int32_t kMaxSubslotNumber = 0xFFFF;

// The numbers of a slot or subslot list text such as "0 2..4": blank-separated
// decimal numbers and ranges "a..b", every number of a range ascending; a
// token that is not a number, is negative, an empty range ("5..2") or above
// `max_number` yields nothing. Duplicates are kept.
std::vector<std::int32_t> Number_List(std::string_view text, std::int32_t max_number);

// A number in general format with at most 12 significant digits and the
// decimal separator of the current C locale (the user's, in the programs):
// 0.25, 2, 128, 1920.
std::string Format_General(long double value);

// One allowed value of a parameter.
struct TDiscreteItem {
    std::int32_t Value = -1;  // the number the item stands for
    std::string Text;         // the text shown for it
    bool operator==(const TDiscreteItem&) const = default;
};

// One parameter field of a parameter record.
struct TParam {
    std::int32_t ByteOffset = 0;  // bytes into the record
    std::int32_t BitOffset = 0;   // bit inside that byte
    std::int32_t BitLength = 0;
    std::string Name;  // the name text
    std::int32_t Length = 0;
    std::string DataType;       // as in the description, such as "Unsigned8"
    std::string DefaultValue;   // as written in the description
    std::string AllowedValues;  // as written (a list or range text)
    // The user's choice; empty until set. With discrete values it holds the
    // decimal number of the chosen item.
    std::string Value;
    std::string Mnemonic;
    // The allowed values when the description names a value list, and their
    // texts in the same order (DiscreteSL[i] == DiscreteList[i].Text).
    std::vector<TDiscreteItem> DiscreteList;
    std::vector<std::string> DiscreteSL;

    // Appends an allowed value to both lists.
    void Add_Discrete(std::int32_t value, std::string text);
    // The text of the first item with that value; empty when none has it.
    std::string GetDiscreteByValue(std::int32_t Value) const;
    // The value of the first item whose text is exactly `Discrete`; -1 when none.
    std::int32_t GetValueByDiscrete(std::string_view Discrete) const;
    void Clear_DiscreteList();

    bool operator==(const TParam&) const = default;
};

// One parameter record.
struct TParametersGroup {
    std::string GroupName;  // the record's name text
    std::int32_t Ind = 0;   // the record index
    // The record's default bytes, "0xNN,0xNN,..." (one value per byte).
    std::string DataConst;
    std::int32_t DataByteOffset = 0;  // always 0
    std::int32_t Length = 0;          // record length in bytes
    std::vector<TParam> Parameters_List;

    void Clear_Parameters_List() { Parameters_List.clear(); }
    bool operator==(const TParametersGroup&) const = default;
};

// A submodule as the description gives it. Shared and never changed once
// built: the user's parameter values live in the subslot's own copy of the
// parameter records.
class TPROFINET_Submodule {
public:
    std::string ID;  // its ID in the description
    std::string Name;
    std::string Info;
    std::uint32_t IdentNumber = 0;
    std::uint32_t API = 0;
    bool ParameterizationDisallowed = false;
    std::int32_t DataLenIn = 0;   // input bytes
    std::int32_t DataLenOut = 0;  // output bytes
    std::vector<TParametersGroup> ParametersList;  // with the description's defaults
};

// One subslot of a slot (a value: copies carry the user's choices).
class TPROFINET_Subslot {
public:
    // True for the subslots of virtual, interface and port submodules, whose
    // submodule cannot be changed.
    bool Fixed = false;
    std::int32_t SubslotNum = 1;
    std::string SubSlotName;
    std::int32_t StartAddIn = 0;   // inputs in the master's process image
    std::int32_t QuantityIn = 0;
    std::int32_t StartAddOut = 0;  // outputs
    std::int32_t QuantityOut = 0;
    bool Status = false;    // "Map Only Data"
    bool Word_Pos = false;  // "Different Word"
    std::string Mnemonic;
    TSubmoduleRef Selected_SubModule;          // the plugged submodule, or none
    std::vector<TSubmoduleRef> SubmodulesList;  // the candidates
    std::vector<std::string> SubModNameList;    // their names (empty for fixed subslots)
    // A copy of the selected submodule's parameter records with the user's
    // values and mnemonics; empty when none is selected.
    std::vector<TParametersGroup> ParametersList;

    // Plugs `submodule` (one of the candidates, or none): the parameter
    // records become a fresh copy of its records.
    void Select_Submodule(TSubmoduleRef submodule);
    void Clear_SubmoduleParamGroup_List() { ParametersList.clear(); }
    void CopySubmoduleParamGroupList(const std::vector<TParametersGroup>& PGL) { ParametersList = PGL; }
    // Position of the first candidate named exactly `NameSubmodule`; -1 when none.
    std::int32_t GetIndexSubmodule(std::string_view NameSubmodule) const;
};

// A module as the description gives it; shared and never changed once built.
class TPROFINET_Module {
public:
    std::string ID;  // its ID in the description
    std::string Name;
    std::string Info;
    std::uint32_t ModuleIdentNumber = 0;
    std::string OrderNumber;
    // The template subslots: what a slot gets (as a copy) when this module
    // is plugged into it.
    std::vector<TPROFINET_Subslot> SubslotsList;

    // "Name (OrderNumber)": how the module is offered in a slot.
    std::string Display_Name() const { return Name + " (" + OrderNumber + ")"; }
};

// One slot of a device (a value: copies carry the user's choices).
class TPROFINET_Slot {
public:
    bool Fixed = false;  // the slot of the device access point
    std::int32_t SlotNum = 0;
    TModuleRef Selected_Module;            // the plugged module, or none
    std::vector<TModuleRef> ModulesList;  // the candidates
    // The candidates' display names ("Name (OrderNumber)"), where a candidate
    // was offered with its name.
    std::vector<std::string> ModNameList;
    // The working subslots: a copy of the plugged module's template subslots
    // with the user's choices.
    std::vector<TPROFINET_Subslot> SubSlotList;

    // Plugs `module` (one of the candidates, or none): the working subslots
    // become a fresh copy of its template subslots (none without a module).
    void Select_Module(TModuleRef module);
    // Position of the first candidate whose display name is exactly
    // `NameModule`; -1 when none.
    std::int32_t GetIndexModule(std::string_view NameModule) const;
    void Clear_SubSlot_List() { SubSlotList.clear(); }
    void Copy_SubSlot_List(const std::vector<TPROFINET_Subslot>& SubSList) { SubSlotList = SubSList; }
};

// One PROFINET IO device of the master network.
class TPROFINET_Device {
public:
    // The decoded description (shared, read-only); none until SetGSDML.
    const std::shared_ptr<const TGSDML>& GSDML() const { return FGSDML; }
    // Stores the document and sets the default NameOfStation: the
    // ImplementationType of the (last) access point whose name text equals
    // DeviceName.
    void SetGSDML(std::shared_ptr<const TGSDML> Value);

    std::string NameOfStation;  // at most 31 characters (the editor refuses longer)
    std::string IPAddress;      // dotted IPv4
    bool NewSessionSPI = false;    // new session when the station problem indicator is on
    bool ResetDataOnFail = false;  // reset the data when the device fails
    std::int32_t AnswerTime = 0;   // answer-time factor minus 3 (index 0 is factor 3)
    std::int32_t FixedInSlots = 0;  // slot number of the device access point
    std::string DeviceNameID;       // text identifier of the access point's name
    std::string DeviceName;         // the access point's name text
    std::string DeviceCategoryRef;  // the access point's category text
    // Minimum update interval in units of 31.25 us; nothing sets it, so every
    // offered update time passes.
    std::int32_t MinDevInterval = 0;

    std::vector<TPROFINET_Slot> SlotList;  // access point slot first
    std::vector<TModuleRef> ModulesList;   // one per module item, description order
    std::vector<TSubmoduleRef> SubmoduleList;  // one per submodule item, description order
    // The offered update times in milliseconds, as texts; entry k belongs to
    // send clock k / n and reduction ratio k % n (n reduction ratios).
    std::vector<std::string> UpdateTimeVal;

    // The index of the chosen update time into UpdateTimeVal. Setting it
    // clamps it to the offered times (0 when none is offered).
    std::int32_t UpdateTime() const { return FUpdateTime; }
    void UpdateTime(std::int32_t index);
    // The send clock factor and reduction ratio of the chosen update time;
    // 32 and 2 while the device offers none.
    std::int32_t SendClock() const { return Update_Pair(FUpdateTime).first; }
    std::int32_t ReductionRadio() const { return Update_Pair(FUpdateTime).second; }

    // Whether update time `Index` is allowed: send clock x reduction ratio of
    // that time reaches MinDevInterval. The stored index does not change.
    bool CheckUpdateTime(std::int32_t Index) const;
    // The answer time in milliseconds of factor index `Index` with the stored
    // update time; true when it is 1920 ms or less.
    bool CheckAnswerTime(std::int32_t Index, long double& AnsTime) const;

    // Building (PROFINET_Device_Build.cpp): slots, modules, subslots,
    // submodules, parameter groups and update times from the document,
    // DeviceNameID, DeviceName and DeviceCategoryRef. When the document has
    // no such access point the device keeps no slots and no update times.
    void ReadInfoFromGSDML();
    // The access point the device was built from, or none.
    const TDeviceAccessPointItem* Find_Access_Point() const;

private:
    friend class Device_Builder;
    // The send clock and reduction ratio of update time `index`, clamped to
    // the offered pairs; the defaults when a list is empty.
    std::pair<std::int32_t, std::int32_t> Update_Pair(std::int32_t index) const;
    std::int32_t Update_Count() const;

    std::shared_ptr<const TGSDML> FGSDML;
    std::int32_t FUpdateTime = 0;
    std::vector<std::int32_t> Values_SendClock;
    std::vector<std::int32_t> Values_ReductionRadio;
};

// A device built from `gsdml` for one of its access points, as the network
// editor takes it from the catalog: the three texts, SetGSDML, ReadInfoFromGSDML.
TPROFINET_Device Build_Device(std::shared_ptr<const TGSDML> gsdml, std::string DeviceNameID, std::string DeviceName,
                              std::string DeviceCategoryRef);

} // namespace tx::profinet
