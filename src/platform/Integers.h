#pragma once
// The one integer parser for outside input: optional sign, decimal digits only
// (hexadecimal only where asked), whole text, range-checked. Nothing else in
// the programs turns outside text into a number.
#include "platform/Strings.h"  // trim

#include <cstdint>
#include <optional>
#include <string_view>

namespace tx {

[[nodiscard]] std::optional<std::int64_t> parse_int(std::string_view text,
                                      std::int64_t min = INT64_MIN,
                                      std::int64_t max = INT64_MAX);

// Hexadecimal digits only (an optional "0x"/"0X" prefix is accepted), no sign.
[[nodiscard]] std::optional<std::int64_t> parse_hex(std::string_view text,
                                      std::int64_t min = 0,
                                      std::int64_t max = INT64_MAX);

// A number typed by the user: the value, or `fallback` (-1 by default) for
// anything that is not a whole decimal integer in the range of int.
int to_int_def(std::string_view text, int fallback = -1);


} // namespace tx
