/*
 * Builds a JSON tree and writes it out as compact ASCII text. Scalars are held as text from the
 * moment they are made, so the writer copies numbers and booleans through and only strings and
 * keys need escaping. Arrays and objects share one list of key and value pairs, which the writer
 * walks recursively in insertion order. Two helpers at the end check or normalise integer text
 * before it is used as a number token.
 */
#include "platform/Json.h"

#include "platform/Text.h"

namespace tx::json {

Value Value::boolean(bool b)
{
    Value v;
    v.kind_ = Kind::Bool;
    v.scalar_ = b ? "true" : "false";
    return v;
}

Value Value::string(std::string utf8)
{
    Value v;
    v.kind_ = Kind::String;
    v.scalar_ = std::move(utf8);
    return v;
}

Value Value::integer(std::int64_t n)
{
    return raw_number(std::to_string(n));
}

Value Value::raw_number(std::string token)
{
    Value v;
    v.kind_ = Kind::Number;
    v.scalar_ = std::move(token);
    return v;
}

Value Value::array()
{
    Value v;
    v.kind_ = Kind::Array;
    return v;
}

Value Value::object()
{
    Value v;
    v.kind_ = Kind::Object;
    return v;
}

// The returned reference points into a vector, so a further add or push on this same value can
// invalidate it. Finish a nested value before adding its next sibling.
Value& Value::add(std::string key, Value v)
{
    // Replacing the value drops whatever text or elements it held before.
    if (kind_ != Kind::Object) {
        *this = object();
    }
    items_.emplace_back(std::move(key), std::move(v));
    return items_.back().second;
}

Value& Value::push(Value v)
{
    if (kind_ != Kind::Array) {
        *this = array();
    }
    items_.emplace_back(std::string(), std::move(v));
    return items_.back().second;
}

namespace {

const char kHex[] = "0123456789ABCDEF";

void append_u(std::string& out, unsigned unit)
{
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

void append_quoted(std::string& out, std::string_view utf8)
{
    out += '"';
    // Going through UTF-16 yields surrogate pairs by itself: U+1F600 arrives as D83D and DE00 and
    // is written as two escapes.
    for (char16_t u : text::utf8_to_utf16(utf8)) {
        switch (u) {
        case u'"': out += "\\\""; break;
        case u'/': out += "\\/"; break;
        case u'\\': out += "\\\\"; break;
        case u'\b': out += "\\b"; break;
        case u'\t': out += "\\t"; break;
        case u'\n': out += "\\n"; break;
        case u'\f': out += "\\f"; break;
        case u'\r': out += "\\r"; break;
        default:
            // Code 0x7F falls outside both ranges and is written as it is.
            if (u < 0x20 || u >= 0x80)
                append_u(out, u);
            else
                out += static_cast<char>(u);
        }
    }
    out += '"';
}

void write(std::string& out, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: out += "null"; break;
    case Value::Kind::Bool:
    // The token goes out unquoted and unchecked, so its validity rests on whoever made the value.
    case Value::Kind::Number: out += v.scalar(); break;
    case Value::Kind::String: append_quoted(out, v.scalar()); break;
    case Value::Kind::Array: {
        out += '[';
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            if (!first)
                out += ',';
            first = false;
            write(out, item);
        }
        out += ']';
        break;
    }
    case Value::Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            if (!first)
                out += ',';
            first = false;
            append_quoted(out, key);
            out += ':';
            write(out, item);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

std::string to_compact(const Value& v)
{
    std::string out;
    write(out, v);
    return out;
}

std::string quote(std::string_view utf8)
{
    std::string out;
    append_quoted(out, utf8);
    return out;
}

bool is_integer_token(std::string_view token)
{
    std::size_t i = 0;
    if (i < token.size() && token[i] == '-')
        ++i;
    if (i >= token.size())
        return false;
    // A leading zero must be the last character: "0" and "-0" pass, "007" does not.
    if (token[i] == '0')
        return i + 1 == token.size();
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
    }
    return true;
}

std::optional<std::string> integer_token_of(std::string_view text)
{
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    const std::size_t first = digits.find_first_not_of('0');
    // When every digit is zero, the last one is kept so that the token is not empty; "0420" is cut
    // to "420".
    digits = first == std::string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
    // The sign is dropped for zero, so "-000" gives "0".
    std::string token = negative && digits != "0" ? "-" : "";
    token += digits;
    return token;
}

} // namespace tx::json
