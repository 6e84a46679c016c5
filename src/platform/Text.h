#pragma once
// Text decoding. Text read from files is decoded by its byte-order mark first
// (UTF-8, UTF-16 LE/BE); "ANSI" text is Windows-1252.
#include <cstddef>
#include <string>
#include <string_view>

namespace tx::text {

enum class Fallback { Ansi, Utf8 };

// Bytes of a file to UTF-8. Without a byte-order mark the bytes are taken as
// `fallback`; with Fallback::Utf8, bytes that are not valid UTF-8 are read as ANSI.
std::string decode(std::string_view bytes, Fallback fallback = Fallback::Utf8);

std::string ansi_to_utf8(std::string_view ansi);
// Characters without a Windows-1252 form become '?'.
std::string utf8_to_ansi(std::string_view utf8);

bool is_valid_utf8(std::string_view bytes);

// The length of the UTF-8 sequence that starts at `p`, which lies before
// `end`: 1 for a byte below 0x80, 0 when no valid sequence starts there
// (the sequences is_valid_utf8 accepts, none reaching past `end`).
std::size_t utf8_sequence(const char* p, const char* end);

// UTF-8 to UTF-16 code units (invalid sequences become U+FFFD).
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

} // namespace tx::text
