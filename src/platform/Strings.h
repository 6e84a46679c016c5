#pragma once
// Small ASCII text helpers shared by the readers and checks.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tx {

// Trims space, tab, CR and LF at both ends.
std::string_view trim(std::string_view text);

// Trims blanks and control characters (every byte up to 0x20) at both ends.
// Unlike `trim`, which takes only space, tab, CR and LF.
std::string_view trim_controls(std::string_view text);

// The text with a-z turned to A-Z; every other byte kept as it is.
std::string upper_ascii(std::string_view text);
// The text with A-Z turned to a-z.
std::string lower_ascii(std::string_view text);

// The text with &, <, > and " written as &amp; &lt; &gt; &quot;, for markup
// and attribute values written by hand.
std::string markup_escape(std::string_view text);

// Replaces each "%s" or "%d" of `text`, left to right, by the next argument;
// texts are never used as printf formats. "%%" becomes "%". A placeholder
// without an argument stays as it is.
std::string fill_args(std::string_view text, std::initializer_list<std::string> args);

// Base64 of the bytes (RFC 4648: the standard alphabet, "=" padding, no line
// breaks).
std::string base64_encode(std::string_view bytes);

} // namespace tx

// The trimmed text (blanks and control characters) is "TRUE" in any case.
bool Str_Is_True(std::string_view text);
