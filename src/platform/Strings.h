#pragma once
// Small ASCII text helpers shared by the readers and checks.
#include <string>
#include <string_view>

namespace tx {

// Trims blanks and control characters (every byte up to 0x20) at both ends.
// Unlike `trim`, which takes only space, tab, CR and LF.
std::string_view trim_controls(std::string_view text);

// The text with a-z turned to A-Z; every other byte kept as it is.
std::string upper_ascii(std::string_view text);

} // namespace tx

// The trimmed text (blanks and control characters) is "TRUE" in any case.
bool Str_Is_True(std::string_view text);
