#pragma once
// A small JSON tree and its compact writer, for the JSON files and bodies the
// programs send. Reading JSON goes through nlohmann-json; this side only builds
// and writes, so it can keep what a reader would not: keys in the order they
// were added, duplicate keys, and numbers written from their own text.
//
// Output is compact (no blank or line break between tokens) and pure ASCII:
//   '"', '/' and '\' are written with a backslash before them;
//   control characters (below 0x20) as \b \t \n \f \r, the others as \u00XX;
//   every UTF-16 code unit from 128 up as \uXXXX (upper-case hex), so a
//   character beyond U+FFFF becomes its surrogate pair.
// Input strings are UTF-8; invalid sequences are written as \uFFFD.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tx::json {

class Value {
public:
    enum class Kind { Null, Bool, String, Number, Array, Object };

    Value() = default;  // null

    static Value null() { return Value(); }
    static Value boolean(bool b);
    static Value string(std::string utf8);
    static Value integer(std::int64_t n);
    // A number token written exactly as given. The caller vouches that the
    // token is a valid JSON number (see is_integer_token).
    static Value raw_number(std::string token);
    static Value array();
    static Value object();

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }

    // Objects: appends a member (keys keep their order; a repeated key is
    // written again). Returns the stored value, so nested trees can be built
    // in place. Calling it on anything but an object turns the value into an
    // empty object first.
    Value& add(std::string key, Value v);
    // Arrays: appends an element; the same rule for other kinds.
    Value& push(Value v);

    // Members of an object, elements of an array (with empty keys).
    const std::vector<std::pair<std::string, Value>>& items() const { return items_; }
    // Text of a string, token of a number, "true"/"false" for booleans.
    const std::string& scalar() const { return scalar_; }

private:
    Kind kind_ = Kind::Null;
    std::string scalar_;
    std::vector<std::pair<std::string, Value>> items_;
};

// The compact text of a value.
std::string to_compact(const Value& v);

// `utf8` as a quoted, escaped JSON string.
std::string quote(std::string_view utf8);

// True when `token` is a JSON integer: an optional '-', then "0" or a digit
// 1-9 followed by digits. Nothing else (no blanks, '+', leading zeros, fraction
// or exponent).
bool is_integer_token(std::string_view token);

// The JSON integer that decimal `text` (an optional '-', then digits) stands
// for: the same digits without leading zeros ("08883" gives "8883", "-007"
// "-7", "000" "0"). Nothing for any other text.
std::optional<std::string> integer_token_of(std::string_view text);

} // namespace tx::json
