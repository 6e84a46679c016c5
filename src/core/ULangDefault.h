#pragma once
// The built-in English texts, made from data/Lang_Default.tsv by the build:
// lines "<number>\t<text>". A line without a tab, or whose number is not one
// of 0 .. Lang_Default_Count - 1, is left out; of two lines of one number the
// later wins. The table is indexed when it is compiled (Index_Lang_Default),
// so looking a text up at run time costs nothing but the look-up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr int Lang_Default_Count = 3300;

// Entry n's text, when the table has one (a view of the program's data).
std::optional<std::string_view> Lang_Default_Entry(int n);

// Where an entry's text lies in the table's text.
struct Lang_Default_Span {
    static constexpr std::uint32_t missing = UINT32_MAX;
    std::uint32_t offset = 0;
    std::uint32_t size = missing;  // missing: the table has no line of that number
};

// The number of a line, as a decimal integer with an optional sign; -1 when
// it is not one or lies outside 0 .. Lang_Default_Count - 1.
constexpr int Lang_Default_Number(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        if (value < Lang_Default_Count)
            value = value * 10 + (c - '0');
    }
    if (value >= Lang_Default_Count || (negative && value != 0))
        return -1;
    return value;
}

constexpr std::array<Lang_Default_Span, Lang_Default_Count> Index_Lang_Default(std::string_view table)
{
    std::array<Lang_Default_Span, Lang_Default_Count> spans{};
    std::size_t pos = 0;
    while (pos < table.size()) {
        std::size_t end = table.find('\n', pos);
        if (end == std::string_view::npos)
            end = table.size();
        const std::string_view line = table.substr(pos, end - pos);
        if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
            if (const int n = Lang_Default_Number(line.substr(0, tab)); n >= 0)
                spans[static_cast<std::size_t>(n)] = {static_cast<std::uint32_t>(pos + tab + 1),
                                                      static_cast<std::uint32_t>(line.size() - tab - 1)};
        }
        pos = end + 1;
    }
    return spans;
}
