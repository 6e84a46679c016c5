/*
 * Holds the working parts of a device's configuration: the named values of parameters, the choice
 * of modules and submodules, and the timing. Selecting a module or submodule replaces the list
 * that hangs from it, subslots or parameters. Timing treats every pairing of a send clock with a
 * reduction ratio as one numbered list, which Update_Pair decodes for both checks. CheckAnswerTime
 * works on the index stored by UpdateTime, so that has to be set first, while CheckUpdateTime
 * tests the index it is given.
 */
#include "profinet/PROFINET_Device.h"

#include "profinet/GsdmlRead.h"

#include <cstdio>

namespace tx::profinet {

namespace {

// The send clock and reduction ratio of a device that offers no update time.
constexpr std::int32_t kDefaultSendClock = 32;
// With the send clock of 32 the product is 64, which the factor 0.03125 in CheckAnswerTime turns
// into 2.
constexpr std::int32_t kDefaultReductionRatio = 2;

} // namespace

std::vector<std::int32_t> Number_List(std::string_view text, std::int32_t max_number)
{
    std::vector<std::int32_t> numbers = gsdml::expand_value_list(text);
    // Only the upper end is limited; `max_number` itself stays in the list.
    std::erase_if(numbers, [max_number](std::int32_t n) { return n > max_number; });
    return numbers;
}

std::string Format_General(long double value)
{
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.12Lg", value);
    // snprintf gives the length the full text would need, so it is capped at what fits in the
    // buffer; a failure gives an empty text.
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n) < sizeof buf ? n : sizeof buf - 1) : std::string();
}

// ---- parameters ------------------------------------------------------------

void TParam::Add_Discrete(std::int32_t value, std::string text)
{
    // Copy first, move second: the other way round this list would get a moved-from text. Both
    // lists grow together, so an index means the same entry in each.
    DiscreteSL.push_back(text);
    DiscreteList.push_back(TDiscreteItem{value, std::move(text)});
}

// The first entry wins when a value occurs twice; an unknown value gives an empty text.
std::string TParam::GetDiscreteByValue(std::int32_t value) const
{
    for (const TDiscreteItem& d : DiscreteList)
        if (d.Value == value)
            return d.Text;
    return {};
}

std::int32_t TParam::GetValueByDiscrete(std::string_view Discrete) const
{
    for (const TDiscreteItem& d : DiscreteList)
        if (d.Text == Discrete)
            return d.Value;
    return -1;
}

void TParam::Clear_DiscreteList()
{
    DiscreteList.clear();
    DiscreteSL.clear();
}

// ---- subslots and slots ----------------------------------------------------

void TPROFINET_Subslot::Select_Submodule(TSubmoduleRef submodule)
{
    Selected_SubModule = std::move(submodule);
    // Reads through the member because `submodule` has just been moved from. An empty reference
    // deselects and leaves no parameters.
    if (Selected_SubModule)
        ParametersList = Selected_SubModule->ParametersList;
    else
        ParametersList.clear();
}

std::int32_t TPROFINET_Subslot::GetIndexSubmodule(std::string_view NameSubmodule) const
{
    // Empty entries are skipped but still counted, so the result is a true position in
    // SubmodulesList.
    for (std::size_t i = 0; i < SubmodulesList.size(); ++i)
        if (SubmodulesList[i] && SubmodulesList[i]->Name == NameSubmodule)
            return static_cast<std::int32_t>(i);
    return -1;
}

void TPROFINET_Slot::Select_Module(TModuleRef module)
{
    Selected_Module = std::move(module);
    if (Selected_Module)
        SubSlotList = Selected_Module->SubslotsList;
    else
        SubSlotList.clear();
}

std::int32_t TPROFINET_Slot::GetIndexModule(std::string_view NameModule) const
{
    // Matches the display name, where the submodule search uses Name.
    for (std::size_t i = 0; i < ModulesList.size(); ++i)
        if (ModulesList[i] && ModulesList[i]->Display_Name() == NameModule)
            return static_cast<std::int32_t>(i);
    return -1;
}

// ---- device timing ---------------------------------------------------------

std::int32_t TPROFINET_Device::Update_Count() const
{
    // One, not zero, because Update_Pair still offers its default pair when either list is empty.
    if (Values_SendClock.empty() || Values_ReductionRadio.empty())
        return 1;
    return static_cast<std::int32_t>(Values_SendClock.size() * Values_ReductionRadio.size());
}

std::pair<std::int32_t, std::int32_t> TPROFINET_Device::Update_Pair(std::int32_t index) const
{
    if (Values_SendClock.empty() || Values_ReductionRadio.empty())
        return {kDefaultSendClock, kDefaultReductionRatio};
    const std::int32_t last = Update_Count() - 1;
    const std::size_t k = static_cast<std::size_t>(index < 0 ? 0 : index > last ? last : index);
    const std::size_t n = Values_ReductionRadio.size();
    // The ratio changes fastest. With clocks {32, 64} and ratios {1, 2, 4}, index 4 gives 4 / 3 =
    // 1 and 4 % 3 = 1, so the pair (64, 2); index 9 is first held to 5 and gives (64, 4).
    return {Values_SendClock[k / n], Values_ReductionRadio[k % n]};
}

void TPROFINET_Device::UpdateTime(std::int32_t index)
{
    // Only offered times can be chosen; a device that offers none keeps 0.
    const std::int32_t offered = static_cast<std::int32_t>(UpdateTimeVal.size());
    // With three offered times, 7 becomes 2 and -1 becomes 0.
    FUpdateTime = offered == 0 || index < 0 ? 0 : index >= offered ? offered - 1 : index;
}

bool TPROFINET_Device::CheckUpdateTime(std::int32_t Index) const
{
    const auto [s, r] = Update_Pair(Index);
    // Compares the bare product, without the 0.03125 factor, so MinDevInterval counts in the same
    // unit: 32 * 2 = 64 passes for 64 and fails for 65. Widening first keeps the product from
    // overflowing.
    return static_cast<std::int64_t>(s) * r >= MinDevInterval;
}

bool TPROFINET_Device::CheckAnswerTime(std::int32_t Index, long double& AnsTime) const
{
    const auto [s, r] = Update_Pair(FUpdateTime);
    // Index 0 stands for three update cycles. For the pair (32, 2) that is 64 * 0.03125 * 3 = 6.
    // AnsTime is set even when the result is over the limit.
    AnsTime = static_cast<long double>(static_cast<std::int64_t>(s) * r) * 0.03125L *
              (static_cast<long double>(Index) + 3);
    return AnsTime <= 1920;
}

} // namespace tx::profinet
