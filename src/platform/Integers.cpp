/*
 * Turns decimal or hexadecimal text into a range-checked 64-bit integer. The public functions
 * strip a sign or prefix and leave the digits, overflow and range checks to one shared routine,
 * which yields nothing on any failure.
 */
#include "platform/Integers.h"

#include <climits>

namespace tx {

namespace {

std::optional<std::int64_t> parse_digits(std::string_view digits, bool negative, int base,
                                         std::int64_t min, std::int64_t max)
{
    if (digits.empty())
        return std::nullopt;
    // Accumulate as a negative number so INT64_MIN is reachable.
    std::int64_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // Each step is checked for overflow: "42" goes 0, -4, -42 and is negated at the end.
        if (__builtin_mul_overflow(value, base, &value) || __builtin_sub_overflow(value, d, &value))
            return std::nullopt;
    }
    if (!negative) {
        // The positive counterpart of INT64_MIN does not fit, so negating it would overflow.
        if (value == INT64_MIN)
            return std::nullopt;
        value = -value;
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int64_t> parse_int(std::string_view text, std::int64_t min, std::int64_t max)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return parse_digits(text, negative, 10, min, max);
}

std::optional<std::int64_t> parse_hex(std::string_view text, std::int64_t min, std::int64_t max)
{
    // A bare "0x" keeps its prefix and then fails on the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    return parse_digits(text, false, 16, min, max);
}

int to_int_def(std::string_view text, int fallback)
{
    // The int limits make the narrowing cast below lossless.
    auto v = parse_int(text, INT_MIN, INT_MAX);
    return v ? static_cast<int>(*v) : fallback;
}

} // namespace tx
