#include "platform/Text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <unordered_map>

namespace tx::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 to Unicode, one entry per byte, filled from glibc's converter.
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control of the same value, so a round trip keeps every byte.
struct AnsiTable {
    std::array<char32_t, 256> to_unicode{};
    std::unordered_map<char32_t, unsigned char> from_unicode;

    AnsiTable()
    {
        for (unsigned b = 0; b < 256; ++b)
            to_unicode[b] = b;  // Latin-1 identity unless the converter says more
        iconv_t cd = ::iconv_open("UTF-32LE", "WINDOWS-1252");
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            for (unsigned b = 0x80; b < 0x100; ++b) {
                char in = static_cast<char>(b);
                unsigned char out[8] = {};
                char* inp = &in;
                std::size_t inleft = 1;
                char* outp = reinterpret_cast<char*>(out);
                std::size_t outleft = sizeof out;
                ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (::iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<std::size_t>(-1) &&
                    outleft == sizeof out - 4) {
                    to_unicode[b] = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                                    static_cast<char32_t>(out[2]) << 16 |
                                    static_cast<char32_t>(out[3]) << 24;
                }
            }
            ::iconv_close(cd);
        }
        for (unsigned b = 0; b < 256; ++b)
            from_unicode.emplace(to_unicode[b], static_cast<unsigned char>(b));
    }
};

const AnsiTable& ansi_table()
{
    static const AnsiTable table;
    return table;
}

void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads one code point at `i` and moves past it. An invalid sequence gives
// nullopt and moves past its longest valid-looking start (at least one byte),
// so a broken sequence never swallows the character after it.
// What a lead byte from 0x80 up starts: the length of its sequence (0 for a
// byte that starts none), the bits it gives the code point and the allowed
// range of the second byte, which rules out overlong forms, surrogates and
// anything above U+10FFFF.
struct Lead {
    int len = 0;
    char32_t bits = 0;
    unsigned char lo = 0x80, hi = 0xBF;
};

inline Lead lead_of(unsigned char b0)
{
    Lead l;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        l.len = 2;
        l.bits = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        l.len = 3;
        l.bits = b0 & 0x0F;
        if (b0 == 0xE0)
            l.lo = 0xA0;  // no overlong forms
        if (b0 == 0xED)
            l.hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        l.len = 4;
        l.bits = b0 & 0x07;
        if (b0 == 0xF0)
            l.lo = 0x90;
        if (b0 == 0xF4)
            l.hi = 0x8F;  // nothing above U+10FFFF
    }
    return l;
}

std::optional<char32_t> next_utf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const Lead lead = lead_of(b0);
    if (lead.len == 0) {
        ++i;
        return std::nullopt;
    }
    const int len = lead.len;
    char32_t cp = lead.bits;
    const unsigned char lo = lead.lo, hi = lead.hi;
    std::size_t j = i + 1;
    for (int k = 1; k < len; ++k, ++j) {
        if (j >= s.size()) {
            i = j;
            return std::nullopt;
        }
        const auto b = static_cast<unsigned char>(s[j]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
            i = j;
            return std::nullopt;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i = j;
    return cp;
}

// Turns UTF-8 that may hold broken sequences into valid UTF-8.
std::string sanitize_utf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        append_utf8(out, next_utf8(s, i).value_or(kReplacement));
    return out;
}

std::string utf16_bytes_to_utf8(std::string_view bytes, bool big_endian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(big_endian ? static_cast<char16_t>(a << 8 | b) : static_cast<char16_t>(b << 8 | a));
    }
    std::string out = utf16_to_utf8(units);
    if (bytes.size() % 2 != 0)
        append_utf8(out, kReplacement);  // a lone last byte is not a character
    return out;
}

bool starts_with(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string decode(std::string_view bytes, Fallback fallback)
{
    if (starts_with(bytes, "\xEF\xBB\xBF"))
        return sanitize_utf8(bytes.substr(3));
    if (starts_with(bytes, "\xFF\xFE"))
        return utf16_bytes_to_utf8(bytes.substr(2), false);
    if (starts_with(bytes, "\xFE\xFF"))
        return utf16_bytes_to_utf8(bytes.substr(2), true);
    if (fallback == Fallback::Utf8 && is_valid_utf8(bytes))
        return std::string(bytes);
    return ansi_to_utf8(bytes);
}

std::string ansi_to_utf8(std::string_view ansi)
{
    const AnsiTable& t = ansi_table();
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        append_utf8(out, t.to_unicode[static_cast<unsigned char>(c)]);
    return out;
}

std::string utf8_to_ansi(std::string_view utf8)
{
    const AnsiTable& t = ansi_table();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto cp = next_utf8(utf8, i);
        auto it = cp ? t.from_unicode.find(*cp) : t.from_unicode.end();
        out.push_back(it != t.from_unicode.end() ? static_cast<char>(it->second) : '?');
    }
    return out;
}

std::size_t utf8_sequence(const char* at, const char* end)
{
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    if (p[0] < 0x80)
        return 1;
    // The same sequences as next_utf8 accepts.
    const Lead lead = lead_of(p[0]);
    const std::ptrdiff_t len = lead.len;
    if (len == 0 || reinterpret_cast<const unsigned char*>(end) - p < len || p[1] < lead.lo || p[1] > lead.hi)
        return 0;
    for (std::ptrdiff_t k = 2; k < len; ++k)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    return static_cast<std::size_t>(len);
}

bool is_valid_utf8(std::string_view bytes)
{
    // Files are nearly all ASCII: whole words of it are passed over at once,
    // and only the bytes of a multi-byte sequence are looked at one by one.
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    while (p < end) {
        while (end - p >= 16) {
            std::uint64_t a, b;
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + 8, 8);
            if ((a | b) & kHigh) {
                // On to the first byte from 0x80 up (the lowest lane is the
                // first byte on this little-endian machine).
                if constexpr (std::endian::native == std::endian::little)
                    p += (a & kHigh) ? __builtin_ctzll(a & kHigh) >> 3 : 8 + (__builtin_ctzll(b & kHigh) >> 3);
                break;
            }
            p += 16;
        }
        if (p == end)
            break;
        const std::size_t len = utf8_sequence(p, end);
        if (len == 0)
            return false;
        p += len;
    }
    return true;
}

std::u16string utf8_to_utf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = next_utf8(utf8, i).value_or(kReplacement);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            append_utf8(out, kReplacement);  // unpaired surrogate
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

} // namespace tx::text
