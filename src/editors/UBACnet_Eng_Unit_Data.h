#pragma once
// The BACnet engineering units: every unit number 0 to 236 with its
// identifier, and the categories the unit picker offers. Constant data.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bacnet_units {

constexpr int Unit_Count = 237;  // numbers 0 to 236

// The name of a unit number; "unknown" outside 0 to 236.
std::string Desc_Unit(int Num_Unit);

struct Category {
    std::string_view name;
    std::vector<int> units;  // in list order
};

// The 23 categories in picker order; every unit number stands in exactly one.
const std::vector<Category>& Categories();

// The unit at (category, place in its list); -1 when either is out of range.
int Unit_At(int category, int index);

} // namespace bacnet_units
