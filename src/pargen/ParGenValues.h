#pragma once
// What the parameter editor holds: one value per field of the catalogue, and
// the profile of the product type that decides which groups a project writes,
// reads and validates and which panels the editor shows.
#include "pargen/NetworkDefaults.h"
#include "pargen/ParGenFields.h"
#include "pargen/ProductCodes.h"

#include <string>
#include <string_view>
#include <vector>

namespace pargen {

class Product_Profile {
public:
    explicit Product_Profile(int product_type);

    int product_type() const { return type_; }
    // The items of the ordering-code list (may be empty).
    const std::vector<std::string>& ordering_codes() const { return codes_; }
    // "SW_VERSION = 1.001" or "SW_VERSION = 1.000".
    const char* sw_version() const;

    // The group is written to (and read from) ParGen.xml. `protocol` is the
    // programmable unit's additional protocol (the value of Select_Protocol_Name).
    bool writes(Group g, std::string_view protocol) const;
    // The group's fields are checked before a save.
    bool validates(Group g, std::string_view protocol) const;
    // The group's panel is shown by the editor, for the options of the chosen code.
    bool shows_panel(Group g, std::string_view protocol, const Product_Options& options) const;

    // The items a Choice or Index field offers for this product type.
    std::vector<std::string> items(const Field& f) const;

private:
    int type_;
    std::vector<std::string> codes_;
};

// The values of all fields, in the form they take in the file: Box "1"/"0",
// Text unchanged, Choice the selected item's text (empty when nothing is
// selected), Index the decimal position.
class ParGen_Values {
public:
    // The factory values of a new project of this product type.
    explicit ParGen_Values(const Product_Profile& profile,
                           const Network_Defaults& defaults = Current_Network_Defaults());

    // Every field back to its factory value.
    void reset_to_factory();

    const Product_Profile& profile() const { return profile_; }

    // The stored form of a field's value. Unknown elements give an empty text.
    const std::string& get(std::string_view element) const;
    const std::string& get(std::size_t field_index) const { return values_[field_index]; }

    bool box(std::string_view element) const { return get(element) == "1"; }
    // A Text field read as a number the user typed: -1 when it is no integer.
    int number(std::string_view element) const;
    // Index fields: the selected position (-1 when none).
    int index(std::string_view element) const;

    // Setters report false (and change nothing) for an unknown element, a
    // value of the wrong form or an item that is not in the list.
    bool set_text(std::string_view element, std::string value);
    bool set_box(std::string_view element, bool on);
    // Selects the item with that text, letter case ignored.
    bool set_choice(std::string_view element, std::string_view item);
    bool set_index(std::string_view element, int position);

    // The value a field takes from a source (fallback or factory column).
    std::string resolve(const Value_Source& source) const;

    // Reads `text` by the field's form (the reading rules of the file) and
    // stores the result. Used by the reader.
    void apply_read(std::size_t field_index, std::string_view text);
    // Stores the field's fallback value.
    void apply_fallback(std::size_t field_index);

    const std::string& protocol() const { return get("Select_Protocol_Name"); }
    const std::string& product_code() const { return get("Select_Product_Code"); }
    // An ordering code read from the file that the product type does not
    // list (the value itself reads as the base code). Empty when the code
    // read was listed.
    const std::string& unlisted_product_code() const { return unlisted_code_; }
    // Makes that unlisted code the ordering code (nothing when there is none).
    void keep_unlisted_product_code();
    // The option flags of the chosen ordering code.
    Product_Options options() const { return GetOptionsFormProductCode(product_code()); }

private:
    Product_Profile profile_;
    Network_Defaults defaults_;
    std::vector<std::string> values_;
    std::string unlisted_code_;
};

} // namespace pargen
