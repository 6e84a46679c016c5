// The unit identifiers and the picker categories.
#include "editors/UBACnet_Eng_Unit_Data.h"

namespace bacnet_units {

namespace {

// Unit identifiers by number.
constexpr std::array<std::string_view, Unit_Count> Names = {{
    "square-meters",  // 0
    "square-feet",  // 1
    "milliamperes",  // 2
    "amperes",  // 3
    "ohms",  // 4
    "volts",  // 5
    "kilovolts",  // 6
    "megavolts",  // 7
    "volt-amperes",  // 8
    "kilovolt-amperes",  // 9
    "megavolt-amperes",  // 10
    "volt-amperes-reactive",  // 11
    "kilovolt-amperes-reactive",  // 12
    "megavolt-amperes-reactive",  // 13
    "degrees-phase",  // 14
    "power-factor",  // 15
    "joules",  // 16
    "kilojoules",  // 17
    "watt-hours",  // 18
    "kilowatt-hours",  // 19
    "btus",  // 20
    "therms",  // 21
    "ton-hours",  // 22
    "joules-per-kilogram-dry-air",  // 23
    "btus-per-pound-dry-air",  // 24
    "cycles-per-hour",  // 25
    "cycles-per-minute",  // 26
    "hertz",  // 27
    "grams-of-water-per-kilogram-dry-air",  // 28
    "percent-relative-humidity",  // 29
    "millimeters",  // 30
    "meters",  // 31
    "inches",  // 32
    "feet",  // 33
    "watts-per-square-foot",  // 34
    "watts-per-square-meter",  // 35
    "lumens",  // 36
    "luxes",  // 37
    "foot-candles",  // 38
    "kilograms",  // 39
    "pounds-mass",  // 40
    "tons",  // 41
    "kilograms-per-second",  // 42
    "kilograms-per-minute",  // 43
    "kilograms-per-hour",  // 44
    "pounds-mass-per-minute",  // 45
    "pounds-mass-per-hour",  // 46
    "watts",  // 47
    "kilowatts",  // 48
    "megawatts",  // 49
    "btus-per-hour",  // 50
    "horsepower",  // 51
    "tons-refrigeration",  // 52
    "pascals",  // 53
    "kilopascals",  // 54
    "bars",  // 55
    "pounds-force-per-square-inch",  // 56
    "centimeters-of-water",  // 57
    "inches-of-water",  // 58
    "millimeters-of-mercury",  // 59
    "centimeters-of-mercury",  // 60
    "inches-of-mercury",  // 61
    "degrees-Celsius",  // 62
    "degrees-Kelvin",  // 63
    "degrees-Fahrenheit",  // 64
    "degree-days-Celsius",  // 65
    "degree-days-Fahrenheit",  // 66
    "years",  // 67
    "months",  // 68
    "weeks",  // 69
    "days",  // 70
    "hours",  // 71
    "minutes",  // 72
    "seconds",  // 73
    "meters-per-second",  // 74
    "kilometers-per-hour",  // 75
    "feet-per-second",  // 76
    "feet-per-minute",  // 77
    "miles-per-hour",  // 78
    "cubic-feet",  // 79
    "cubic-meters",  // 80
    "imperial-gallons",  // 81
    "liters",  // 82
    "us-gallons",  // 83
    "cubic-feet-per-minute",  // 84
    "cubic-meters-per-second",  // 85
    "imperial-gallons-per-minute",  // 86
    "liters-per-second",  // 87
    "liters-per-minute",  // 88
    "us-gallons-per-minute",  // 89
    "degrees-angular",  // 90
    "degrees-Celsius-per-hour",  // 91
    "degrees-Celsius-per-minute",  // 92
    "degrees-Fahrenheit-per-hour",  // 93
    "degrees-Fahrenheit-per-minute",  // 94
    "no-units",  // 95
    "parts-per-million",  // 96
    "parts-per-billion",  // 97
    "percent",  // 98
    "percent-per-second",  // 99
    "per-minute",  // 100
    "per-second",  // 101
    "psi-per-degree-Fahrenheit",  // 102
    "radians",  // 103
    "revolutions-per-minute",  // 104
    "currency1",  // 105
    "currency2",  // 106
    "currency3",  // 107
    "currency4",  // 108
    "currency5",  // 109
    "currency6",  // 110
    "currency7",  // 111
    "currency8",  // 112
    "currency9",  // 113
    "currency10",  // 114
    "square-inches",  // 115
    "square-centimeters",  // 116
    "btus-per-pound",  // 117
    "centimeters",  // 118
    "pounds-mass-per-second",  // 119
    "delta-degrees-Fahrenheit",  // 120
    "delta-degrees-Kelvin",  // 121
    "kilohms",  // 122
    "megohms",  // 123
    "millivolts",  // 124
    "kilojoules-per-kilogram",  // 125
    "megajoules",  // 126
    "joules-per-degree-Kelvin",  // 127
    "joules-per-kilogram-degree-Kelvin",  // 128
    "kilohertz",  // 129
    "megahertz",  // 130
    "per-hour",  // 131
    "milliwatts",  // 132
    "hectopascals",  // 133
    "millibars",  // 134
    "cubic-meters-per-hour",  // 135
    "liters-per-hour",  // 136
    "kilowatt-hours-per-square-meter",  // 137
    "kilowatt-hours-per-square-foot",  // 138
    "megajoules-per-square-meter",  // 139
    "megajoules-per-square-foot",  // 140
    "watts-per-square-meter-degree-kelvin",  // 141
    "cubic-feet-per-second",  // 142
    "percent-obscuration-per-foot",  // 143
    "percent-obscuration-per-meter",  // 144
    "milliohms",  // 145
    "megawatt-hours",  // 146
    "kilo-btus",  // 147
    "mega-btus",  // 148
    "kilojoules-per-kilogram-dry-air",  // 149
    "megajoules-per-kilogram-dry-air",  // 150
    "kilojoules-per-degree-Kelvin",  // 151
    "megajoules-per-degree-Kelvin",  // 152
    "newton",  // 153
    "grams-per-second",  // 154
    "grams-per-minute",  // 155
    "tons-per-hour",  // 156
    "kilo-btus-per-hour",  // 157
    "hundredths-seconds",  // 158
    "milliseconds",  // 159
    "newton-meters",  // 160
    "millimeters-per-second",  // 161
    "millimeters-per-minute",  // 162
    "meters-per-minute",  // 163
    "meters-per-hour",  // 164
    "cubic-meters-per-minute",  // 165
    "meters-per-second-per-second",  // 166
    "amperes-per-meter",  // 167
    "amperes-per-square-meter",  // 168
    "ampere-square-meters",  // 169
    "farads",  // 170
    "henrys",  // 171
    "ohm-meters",  // 172
    "siemens",  // 173
    "siemens-per-meter",  // 174
    "teslas",  // 175
    "volts-per-degree-Kelvin",  // 176
    "volts-per-meter",  // 177
    "webers",  // 178
    "candelas",  // 179
    "candelas-per-square-meter",  // 180
    "degrees-Kelvin-per-hour",  // 181
    "degrees-Kelvin-per-minute",  // 182
    "joule-seconds",  // 183
    "radians-per-second",  // 184
    "square-meters-per-Newton",  // 185
    "kilograms-per-cubic-meter",  // 186
    "newton-seconds",  // 187
    "newtons-per-meter",  // 188
    "watts-per-meter-per-degree-Kelvin",  // 189
    "microsiemens",  // 190
    "cubic-feet-per-hour",  // 191
    "us-gallons-per-hour",  // 192
    "kilometers",  // 193
    "micrometers",  // 194
    "grams",  // 195
    "milligrams",  // 196
    "milliliters",  // 197
    "milliliters-per-second",  // 198
    "decibels",  // 199
    "decibels-millivolt",  // 200
    "decibels-volt",  // 201
    "millisiemens",  // 202
    "watt-hours-reactive",  // 203
    "kilowatt-hours-reactive",  // 204
    "megawatt-hours-reactive",  // 205
    "millimeters-of-water",  // 206
    "per-mille",  // 207
    "grams-per-gram",  // 208
    "kilograms-per-kilogram",  // 209
    "grams-per-kilogram",  // 210
    "milligrams-per-gram",  // 211
    "milligrams-per-kilogram",  // 212
    "grams-per-milliliter",  // 213
    "grams-per-liter",  // 214
    "milligrams-per-liter",  // 215
    "micrograms-per-liter",  // 216
    "grams-per-cubic-meter",  // 217
    "milligrams-per-cubic-meter",  // 218
    "micrograms-per-cubic-meter",  // 219
    "nanograms-per-cubic-meter",  // 220
    "grams-per-cubic-centimeter",  // 221
    "becquerels",  // 222
    "kilobecquerels",  // 223
    "megabecquerels",  // 224
    "gray",  // 225
    "milligray",  // 226
    "microgray",  // 227
    "sieverts",  // 228
    "millisieverts",  // 229
    "microsieverts",  // 230
    "microsieverts-per-hour",  // 231
    "decibels-a",  // 232
    "nephelometric-turbidity-unit",  // 233
    "pH",  // 234
    "grams-per-square-meter",  // 235
    "minutes-per-degree-kelvin",  // 236
}};

} // namespace

// Turns a unit number into its identifier by using the number as the index into Names, so the
// order of that table is the mapping and no entry may be moved or left out. Desc_Unit(62) gives
// "degrees-Celsius" and Desc_Unit(0) "square-meters"; the picker passes -1 for a text that holds
// no number and gets the fallback.
std::string Desc_Unit(int Num_Unit)
{
    // Both ends are checked before the cast: -1 turned into std::size_t would be a huge index past
    // the array. 236 is the last number accepted, 237 the first one refused.
    if (Num_Unit < 0 || Num_Unit >= Unit_Count)
        return "unknown";
    // The result is a copy of the constant text, so callers may append to it or keep it.
    return std::string(Names[static_cast<std::size_t>(Num_Unit)]);
}

// Builds the category table on the first call and hands out the same one afterwards. The order of
// the categories and of the numbers in each is the order the combo boxes show, and their indexes
// come back through Unit_At, so reordering here changes both sides together. Callers get a
// reference to an object that lasts until the program ends, so they may hold it without copying.
const std::vector<Category>& Categories()
{
    // A function-local static is initialized once, even when several threads make the first call,
    // and does not depend on the initialization order of other source files. The lambda lets a
    // loop complete the table before it becomes const.
    static const std::vector<Category> categories = [] {
        // Numbers are listed by kinship rather than by value, for instance Area as square-meters,
        // square-centimeters, square-feet, square-inches (0, 116, 1, 115). A number left out could
        // not be picked although Desc_Unit would still name it, and a number listed twice would be
        // offered twice. The names are views on string literals, which live as long as the
        // program.
        std::vector<Category> c = {
            {"Acceleration", {166}},
            {"Area", {0, 116, 1, 115}},
            {"Currency", {105, 106, 107, 108, 109, 110, 111, 112, 113, 114}},
            {"Electrical", {2,   3,   167, 168, 169, 199, 200, 201, 170, 171, 4,   172, 145, 122, 123, 190, 202, 173,
                            174, 175, 5,   124, 6,   7,   8,   9,   10,  11,  12,  13,  176, 177, 14,  15,  178}},
            {"Energy", {16, 17, 125, 126, 18, 19, 146, 203, 204, 205, 20, 147, 148, 21, 22}},
            {"Enthalpy", {23, 149, 150, 24, 117}},
            {"Entropy", {127, 151, 152, 128}},
            {"Force", {153}},
            {"Frequency", {25, 26, 27, 129, 130, 131}},
            {"Humidity", {28, 29}},
            {"Length", {194, 30, 118, 193, 31, 32, 33}},
            {"Light", {179, 180, 34, 35, 36, 37, 38}},
            {"Mass", {196, 195, 39, 40, 41}},
            {"Mass Flow", {154, 155, 42, 43, 44, 119, 45, 46, 156}},
            {"Power", {132, 47, 48, 49, 50, 157, 51, 52}},
            {"Pressure", {53, 133, 54, 134, 55, 56, 206, 57, 58, 59, 60, 61}},
            {"Temperature", {62, 63, 181, 182, 64, 65, 66, 120, 121}},
            {"Time", {67, 68, 69, 70, 71, 72, 73, 158, 159}},
            {"Torque", {160}},
            {"Velocity", {161, 162, 74, 163, 164, 75, 76, 77, 78}},
            {"Volume", {79, 80, 81, 197, 82, 83}},
            {"Volumetric Flow", {142, 84, 191, 85, 165, 135, 86, 198, 87, 88, 136, 89, 192}},
            {"Other", {90, 91, 92, 93, 94, 183, 186, 137, 138, 139, 140, 95, 187, 188, 96,
                       97, 98, 143, 144, 99, 100, 101, 102, 103, 184, 104, 185, 189, 141}},
        };
        // Appends 207 to 236 to the last category, so "Other" has to stay at the end of the list
        // above; a category added after it would receive these thirty units instead. The literal
        // part of "Other" holds 29 numbers, places 0 to 28, so 207 lands at place 29 and 236 at
        // place 58. A new unit beyond 236 needs Unit_Count, Names and this bound raised together.
        for (int n = 207; n <= 236; ++n)
            c.back().units.push_back(n);
        return c;
    }();
    return categories;
}

// Translates a combo position back into a unit number, the reverse of filling the lists from
// Categories(). Unit_At(0, 0) gives 166 and Unit_At(22, 29) gives 207. The value -1 can serve as
// the failure mark because unit numbers start at 0, whereas 0 itself is a real unit,
// square-meters.
int Unit_At(int category, int index)
{
    const auto& c = Categories();
    // A combo box without a selection reports index -1, so negative values are an expected input.
    // The cast follows the negative test, which keeps the comparison with the unsigned size
    // meaningful.
    if (category < 0 || static_cast<std::size_t>(category) >= c.size())
        return -1;
    // Bound by reference, so the list is not copied; it may be looked up only now that the
    // category is known to exist.
    const auto& units = c[static_cast<std::size_t>(category)].units;
    // The bound differs per category: Force has one unit, so only place 0 is valid there, while
    // Electrical has 35. An empty unit combo reaches this test as index -1.
    if (index < 0 || static_cast<std::size_t>(index) >= units.size())
        return -1;
    // Both indexes are in range by now, so the unchecked operator[] is enough.
    return units[static_cast<std::size_t>(index)];
}

} // namespace bacnet_units
