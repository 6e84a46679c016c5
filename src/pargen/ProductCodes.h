#pragma once
// Ordering codes of the gateways: the list the parameter editor offers for a
// product type and the option flags a chosen code carries. The position of a
// code in its list is part of the interface (the device update maps positions
// 1 to 4 to the option sets), so the list order is fixed.
#include <string>
#include <string_view>
#include <vector>

namespace pargen {

// The five option suffixes, in list order.
inline constexpr const char* Option_Suffixes[5] = {"-Y8", "-M4Y-Y8", "-M4Y-E-Y8", "-M4Y-VPN-Y8",
                                                   "-M4Y-E-VPN-Y8"};

// The product code of a product type ("GWK9C07", "GWK9H98"); empty for the
// types that have no ordering codes.
std::string Product_Code(int product_type);

// The ordering codes of a product type in list order: for each variant in
// order, the five option suffixes. Empty for types without codes.
std::vector<std::string> Product_Codes(int product_type);

// Position of `code` in the list of the product type (letter case ignored,
// as the list lookup of the editor does); -1 when it is not in the list.
int Product_Code_Index(int product_type, std::string_view code);

struct Product_Options {
    bool M4Y = false;
    bool ESim = false;
    bool VPN = false;
    bool operator==(const Product_Options&) const = default;
};

// The option flags of an ordering code: the text is trimmed and upper-cased,
// cut from its first "-" on, and tested for "-M4Y", "-E" and "-VPN". An empty
// text (no code chosen) gives no option.
Product_Options GetOptionsFormProductCode(std::string_view code);

} // namespace pargen
