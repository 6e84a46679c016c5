/*
 * Trims, changes case, fills placeholders, escapes markup and encodes Base64, byte by byte and
 * without the locale. The trim functions return views into the caller's text, which must outlive
 * them; the other text functions build new strings.
 */
#include "platform/Strings.h"

namespace tx {

std::string_view trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trim_controls(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
    // trimmed, cutting into UTF-8 characters.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string upper_ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lower_ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string fill_args(std::string_view text, std::initializer_list<std::string> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char c = text[i + 1];
            if ((c == 's' || c == 'd') && next != args.end()) {
                // Inserted text is not scanned again, so a "%s" inside an argument stays literal.
                // "%s of %d%%" with "3" and "10" gives "3 of 10%"; surplus arguments are ignored.
                out += *next++;
                ++i;
                continue;
            }
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // A '%' at the very end, or before any other letter, is copied as it stands.
        out += text[i];
    }
    return out;
}

std::string markup_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // Existing entities are escaped again: "&lt;" becomes "&amp;lt;", so text must pass
        // through here only once.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string base64_encode(std::string_view bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Sized rounding up to whole groups (4 bytes give 8 characters) and prefilled with '=', so
    // padding is whatever the code below leaves unwritten.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() / 3 * 3;
    char* o = out.data();
    for (std::size_t i = 0; i < whole; i += 3, o += 4) {
        // Three bytes form one 24-bit number, read back as four 6-bit indexes: "Man" gives "TWFu".
        const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        o[0] = alphabet[v >> 18];
        o[1] = alphabet[(v >> 12) & 63];
        o[2] = alphabet[(v >> 6) & 63];
        o[3] = alphabet[v & 63];
    }
    // "M" gives "TQ==" and "Ma" gives "TWE="; the missing bytes count as zero bits.
    if (const std::size_t rest = bytes.size() - whole) {
        // One or two bytes left: two or three letters, and the padding.
        const unsigned v = unsigned(in[whole]) << 16 | (rest == 2 ? unsigned(in[whole + 1]) << 8 : 0u);
        o[0] = alphabet[v >> 18];
        o[1] = alphabet[(v >> 12) & 63];
        if (rest == 2)
            o[2] = alphabet[(v >> 6) & 63];
    }
    return out;
}

} // namespace tx

bool Str_Is_True(std::string_view text)
{
    // Compared letter by letter in place: no upper-case copy is made.
    const std::string_view t = tx::trim_controls(text);
    auto is = [](char c, char upper) { return c == upper || c == upper - 'A' + 'a'; };
    // The length test comes first, so the four indexes stay within the text.
    return t.size() == 4 && is(t[0], 'T') && is(t[1], 'R') && is(t[2], 'U') && is(t[3], 'E');
}
