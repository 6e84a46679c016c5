// The BACnet engineering units: the list by number, the names the picker
// writes out itself, and the categories.
#include "editors/UBACnet_Eng_Unit_Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace bu = bacnet_units;

namespace {

// Checks the unit table from three sides: picked numbers against their names, the whole list
// against a tab-separated reference file, and the grouping into categories. Desc_Unit turns a
// number into a name, Categories lists the numbers of each group, and Unit_At goes from a category
// and a place in it back to a number. Together the tests hold them to one numbering, 0 to 236,
// where a number outside it reads "unknown" and a place that does not exist gives -1.
TEST(BACnetUnits, NamesByNumber)
{
    const std::pair<int, const char*> cases[] = {
        {0, "square-meters"},          {115, "square-inches"},   {63, "degrees-Kelvin"},
        {62, "degrees-Celsius"},       {64, "degrees-Fahrenheit"}, {65, "degree-days-Celsius"},
        {66, "degree-days-Fahrenheit"}, {91, "degrees-Celsius-per-hour"}, {92, "degrees-Celsius-per-minute"},
        {93, "degrees-Fahrenheit-per-hour"}, {94, "degrees-Fahrenheit-per-minute"}, {102, "psi-per-degree-Fahrenheit"},
        {120, "delta-degrees-Fahrenheit"}, {121, "delta-degrees-Kelvin"}, {127, "joules-per-degree-Kelvin"},
        {151, "kilojoules-per-degree-Kelvin"}, {152, "megajoules-per-degree-Kelvin"}, {176, "volts-per-degree-Kelvin"},
        {181, "degrees-Kelvin-per-hour"}, {182, "degrees-Kelvin-per-minute"}, {185, "square-meters-per-Newton"},
        {189, "watts-per-meter-per-degree-Kelvin"}, {190, "microsiemens"}, {234, "pH"},
        {207, "per-mille"},            {236, "minutes-per-degree-kelvin"}, {160, "newton-meters"},
        {95, "no-units"},              {-1, "unknown"},          {237, "unknown"},
        {65535, "unknown"},
    };
    for (const auto& [n, name] : cases)
        EXPECT_EQ(bu::Desc_Unit(n), name) << n;
}

// The whole list agrees with the identifiers gathered from the standard.
TEST(BACnetUnits, WholeListAgreesWithTheReferenceTable)
{
    std::string path = TX_SOURCE_DIR "/../shared/testdata/bacnet/engineering-units.tsv";
    // A variable that is set but empty counts as unset, so the default path stays.
    if (const char* env = std::getenv("TESSRIX_BACNET_UNITS"); env && *env)
        path = env;
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path << " (set TESSRIX_BACNET_UNITS to the unit table)";
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const auto tab = line.find('\t');
        // Without a tab, tab + 1 would wrap to 0 and the whole line would pass for the name.
        ASSERT_NE(tab, std::string::npos) << line;
        const int n = std::stoi(line.substr(0, tab));
        EXPECT_EQ(bu::Desc_Unit(n), line.substr(tab + 1)) << n;
        ++count;
    }
    // The loop alone would pass on a shortened file, so the number of entries is checked too;
    // blank lines are not counted.
    EXPECT_EQ(count, 237);
}

TEST(BACnetUnits, CategoriesHoldEveryNumberOnce)
{
    const auto& c = bu::Categories();
    ASSERT_EQ(c.size(), 23u);
    EXPECT_EQ(c.front().name, "Acceleration");
    EXPECT_EQ(c[3].name, "Electrical");
    EXPECT_EQ(c[3].units.size(), 35u);
    EXPECT_EQ(c.back().name, "Other");
    EXPECT_EQ(c.back().units.size(), 59u);
    // A multiset keeps duplicates: a unit filed under two categories would have count 2. A total
    // of 237 with count 1 for each of 0 to 236 also leaves no room for a number outside that
    // range.
    std::multiset<int> seen;
    for (const auto& cat : c)
        seen.insert(cat.units.begin(), cat.units.end());
    EXPECT_EQ(seen.size(), 237u);
    for (int n = 0; n < 237; ++n)
        EXPECT_EQ(seen.count(n), 1u) << n;
}

TEST(BACnetUnits, UnitAtPlaceInCategory)
{
    struct Case {
        int category, index, unit;
        const char* name;
    };
    // Category and place both count from 0: {22, 58, 236} is the last of the 59 units in the last
    // of the 23 categories.
    const Case cases[] = {
        {1, 0, 0, "square-meters"},    {1, 3, 115, "square-inches"},  {22, 29, 207, "per-mille"},
        {22, 58, 236, "minutes-per-degree-kelvin"}, {16, 1, 63, "degrees-Kelvin"}, {18, 0, 160, "newton-meters"},
        {0, 0, 166, "meters-per-second-per-second"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bu::Unit_At(c.category, c.index), c.unit) << c.category << "/" << c.index;
        EXPECT_EQ(bu::Desc_Unit(c.unit), c.name);
    }
    // One past the last unit, one past the last category, then a negative value on either side.
    EXPECT_EQ(bu::Unit_At(22, 59), -1);
    EXPECT_EQ(bu::Unit_At(23, 0), -1);
    EXPECT_EQ(bu::Unit_At(-1, 0), -1);
    EXPECT_EQ(bu::Unit_At(0, -1), -1);
}

} // namespace
