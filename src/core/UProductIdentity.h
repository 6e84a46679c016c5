#pragma once
// The identity of the product type the program is built for: configurator
// code, product description, window title, the configurator's own version
// and the maker's hardware code. Valid product types are, in table order,
// 0 to 27, 100 to 131, 200 to 231 and 300 (93 rows).
#include <array>
#include <string>

constexpr int Product_Type_Count = 93;

// Row of a product type in the tables (0 to 92), or -1 for any other value.
int Product_Row(int product_type);
// Product type of a table row (inverse of Product_Row); -1 outside 0..92.
int Product_Type_Of_Row(int row);

const std::array<std::string, Product_Type_Count>& SW_Code_Table();
const std::array<std::string, Product_Type_Count>& SW_Desc_Table();
const std::array<std::string, Product_Type_Count>& SW_Code_Version_Table();

struct Product_Identity {
    std::string code;          // SW_Code
    std::string desc;          // SW_Desc
    std::string title;         // SW_Title
    std::string conf_version;  // Conf_Version
    std::string version_code;  // code sent by the version check
    std::string hardware_code; // maker's hardware code, e.g. GWK9H98
};

// All fields empty for a product type outside the 93 valid values.
Product_Identity Identity_Of(int product_type);

// Sets SW_Code, SW_Desc, SW_Title and Conf_Version for Product_Type.
void Set_Identity();

// "GWK9" + the letter and two digits of a configurator code; empty when the
// code is not of the form CFK9<letter><2 digits>.
std::string Hardware_Code(const std::string& sw_code);

// Address of the product's page on the maker's web site, from the setting
// Maker_Web_Server and SW_Code; empty while SW_Code is empty.
std::string Product_Page_URL();
// Opens Product_Page_URL() in the browser; does nothing without an identity.
void Open_Product_Page();
