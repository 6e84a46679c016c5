/*
 * Builds ordering codes from a product type number and reads option flags back out of a code. The
 * position lookup searches the same generated list that callers receive, so the two cannot
 * disagree. Reading the flags uses the text alone and does not consult the list, so an unlisted
 * code works too.
 */
#include "pargen/ProductCodes.h"

#include "platform/Strings.h"

#include <cstdio>

namespace pargen {

namespace {

std::string code_of(char series, int number)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "GWK9%c%02d", series, number);
    return buf;
}

// Variants of the product types that come in two versions.
std::vector<std::string> variants_of(int t)
{
    switch (t) {
    case 100: case 101: case 102: case 117:
    case 200: case 201: case 202: case 217:
        return {"-2", "-5"};
    case 9: case 105: case 106: case 205: case 206:
        return {"-IP", "-MSTP"};
    default:
        return {""};
    }
}

} // namespace

std::string Product_Code(int t)
{
    if (t == 7)
        return code_of('C', 7);
    if (t == 9)
        return code_of('C', 9);
    if (t >= 100 && t <= 106)
        return code_of('G', 4 + 2 * (t - 100));
    // Must come before the range below, which contains 118 and would give it the letter G with the
    // same number, 21 + 2 * 11 = 43.
    if (t == 118)
        return code_of('R', 43);  // the one product of its own series letter
    if (t >= 107 && t <= 131)
        return code_of('G', 21 + 2 * (t - 107));
    if (t >= 200 && t <= 206)
        return code_of('G', 3 + 2 * (t - 200));
    if (t >= 207 && t <= 231)
        return code_of('G', 20 + 2 * (t - 207));
    if (t == 300)
        return code_of('H', 98);
    return {};
}

std::vector<std::string> Product_Codes(int t)
{
    std::vector<std::string> codes;
    const std::string base = Product_Code(t);
    if (base.empty())
        return codes;
    // Type 9 gives ten codes, with GWK9C09-IP-Y8 at position 0 and GWK9C09-MSTP-Y8 at 5. A type
    // without variants has one empty entry, so it still gets five.
    for (const std::string& variant : variants_of(t))
        for (const char* suffix : Option_Suffixes)
            codes.push_back(base + variant + suffix);
    return codes;
}

int Product_Code_Index(int t, std::string_view code)
{
    const std::string wanted = tx::upper_ascii(code);
    const auto codes = Product_Codes(t);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == wanted)  // the codes are upper case already
            return static_cast<int>(i);
    return -1;
}

Product_Options GetOptionsFormProductCode(std::string_view code)
{
    std::string s = tx::upper_ascii(tx::trim_controls(code));
    auto dash = s.find('-');
    // Without a dash the whole text is tested, and since each option starts with one, no flag is
    // set.
    if (dash != std::string::npos)
        s = std::string(tx::trim_controls(std::string_view(s).substr(dash)));
    Product_Options o;
    o.M4Y = s.find("-M4Y") != std::string::npos;
    o.ESim = s.find("-E") != std::string::npos;
    o.VPN = s.find("-VPN") != std::string::npos;
    return o;
}

} // namespace pargen
