#include "profinet/GsdmlDom.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace tx::profinet::gsdml {

namespace {

// Character classes, as pugixml has them for ASCII. Bytes from 0x80 up
// belong to names for pugixml; here they belong to nothing, so a name that
// holds one is left to pugixml.
enum : std::uint8_t {
    kSpace = 1,        // blanks between markup: space, tab, CR, LF
    kStart = 2,        // may start a name
    kName = 4,         // may stand in a name
    kTextStop = 8,     // ends a run of plain text: '<', '&', CR, zero
    kValueStop = 16,   // ends a run of an attribute value: quotes, '&', tab, CR, LF, zero
    kHigh = 32,        // 0x80 and above: Latin-1 that takes two bytes in UTF-8
};

struct Classes {
    std::uint8_t c[256] = {};
    constexpr Classes()
    {
        for (int ch : {' ', '\t', '\r', '\n'})
            c[ch] |= kSpace;
        for (int ch = 'A'; ch <= 'Z'; ++ch)
            c[ch] |= kStart | kName;
        for (int ch = 'a'; ch <= 'z'; ++ch)
            c[ch] |= kStart | kName;
        for (int ch : {'_', ':'})
            c[ch] |= kStart | kName;
        for (int ch = '0'; ch <= '9'; ++ch)
            c[ch] |= kName;
        for (int ch : {'-', '.'})
            c[ch] |= kName;
        for (int ch : {'<', '&', '\r', '\0'})
            c[ch] |= kTextStop;
        for (int ch : {'"', '\'', '&', '\t', '\r', '\n', '\0'})
            c[ch] |= kValueStop;
        for (int ch = 0x80; ch < 0x100; ++ch)
            c[ch] |= kHigh;
    }
};
constexpr Classes kClasses;

inline bool is(char ch, std::uint8_t cls) { return kClasses.c[static_cast<unsigned char>(ch)] & cls; }

inline char* skip_blanks(char* s)
{
    while (is(*s, kSpace))
        ++s;
    return s;
}

// The result of reading a reference at `r` (which holds '&').
enum class Ref { written, literal, refused };

// Replaces the reference at `r` by its character at `w`, as pugixml does:
// the five named ones and decimal or lower-case "x" hexadecimal numbers.
// Anything else stays as written. A number of no character (zero, beyond
// U+10FFFF) is refused and the text goes to pugixml.
Ref reference(char*& r, char*& w)
{
    const char* p = r + 1;
    if (*p == '#') {
        std::uint32_t code = 0;
        int digits = 0;
        if (p[1] == 'x') {
            for (p += 2;; ++p, ++digits) {
                const char ch = *p;
                unsigned d;
                if (ch >= '0' && ch <= '9')
                    d = static_cast<unsigned>(ch - '0');
                else if ((ch | ' ') >= 'a' && (ch | ' ') <= 'f')
                    d = static_cast<unsigned>((ch | ' ') - 'a' + 10);
                else
                    break;
                if (code > 0x10FFFF)
                    return Ref::refused;
                code = code * 16 + d;
            }
        } else {
            for (p += 1;; ++p, ++digits) {
                const char ch = *p;
                if (ch < '0' || ch > '9')
                    break;
                if (code > 0x10FFFF)
                    return Ref::refused;
                code = code * 10 + static_cast<unsigned>(ch - '0');
            }
        }
        if (*p != ';' || digits == 0)
            return Ref::literal;
        if (code == 0 || code > 0x10FFFF)
            return Ref::refused;
        auto* o = reinterpret_cast<unsigned char*>(w);
        if (code < 0x80) {
            *o++ = static_cast<unsigned char>(code);
        } else if (code < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (code >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *o++ = static_cast<unsigned char>(0xE0 | (code >> 12));
            *o++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else {
            *o++ = static_cast<unsigned char>(0xF0 | (code >> 18));
            *o++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
        w = reinterpret_cast<char*>(o);
        r = const_cast<char*>(p) + 1;
        return Ref::written;
    }
    struct Named {
        const char* text;  // after the '&'
        std::size_t size;
        char ch;
    };
    static constexpr Named kNamed[] = {{"amp;", 4, '&'}, {"apos;", 5, '\''}, {"gt;", 3, '>'}, {"lt;", 3, '<'},
                                       {"quot;", 5, '"'}};
    for (const Named& n : kNamed) {
        if (std::strncmp(p, n.text, n.size) == 0) {
            *w++ = n.ch;
            r = const_cast<char*>(p) + n.size;
            return Ref::written;
        }
    }
    return Ref::literal;
}

// Moves the plain run [r, stop) down to `w` (when references or line ends
// already shortened the text) and steps both past it.
inline void keep_run(char*& r, char*& w, char* stop)
{
    if (w != r)
        std::memmove(w, r, static_cast<std::size_t>(stop - r));
    w += stop - r;
    r = stop;
}

// Whether a byte of [from, to) lies at 0x80 or above.
bool any_high(const char* from, const char* to)
{
    for (; from < to; ++from)
        if (static_cast<unsigned char>(*from) >= 0x80)
            return true;
    return false;
}

// Where the converted text of [s, end) goes: back into the text where it
// lies when it can only shrink, else (Latin-1 that grows in UTF-8) into
// room of `extra`. Gives the write position; `value` becomes the start.
char* converted_place(char* s, char* stop, char* end, bool latin1, std::vector<std::unique_ptr<char[]>>& extra,
                      const char*& value)
{
    if (!latin1 || !any_high(stop, end)) {
        value = s;
        return stop;
    }
    const auto kept = static_cast<std::size_t>(stop - s);
    extra.push_back(std::make_unique_for_overwrite<char[]>(kept + 2 * static_cast<std::size_t>(end - stop) + 1));
    char* w = extra.back().get();
    std::memcpy(w, s, kept);
    value = w;
    return w + kept;
}

// One Latin-1 byte from 0x80 up as UTF-8.
inline void latin1_char(char*& r, char*& w)
{
    const auto b = static_cast<unsigned char>(*r++);
    *w++ = static_cast<char>(0xC0 | (b >> 6));
    *w++ = static_cast<char>(0x80 | (b & 0x3F));
}

// Text content from `s` up to the next '<': line ends become LF, references
// are replaced, Latin-1 becomes UTF-8. `value` is set to the text. Gives the
// position of the '<', or nullptr at the end of the text or for a refused
// reference.
char* read_text(char* s, bool latin1, std::vector<std::unique_ptr<char[]>>& extra, const char*& value)
{
    const std::uint8_t stop = latin1 ? kTextStop | kHigh : kTextStop;
    char* r = s;
    while (!is(*r, stop))
        ++r;
    if (*r == '<') {
        *r = 0;
        value = s;
        return r;
    }
    char* end = r;
    while (*end && *end != '<')
        ++end;
    char* w = converted_place(s, r, end, latin1, extra, value);
    for (;;) {
        char* q = r;
        while (!is(*q, stop))
            ++q;
        keep_run(r, w, q);
        const char ch = *r;
        if (ch == '<') {
            *w = 0;
            return r;
        }
        if (ch == '\r') {
            *w++ = '\n';
            r += r[1] == '\n' ? 2 : 1;
        } else if (ch == '&') {
            const Ref ref = reference(r, w);
            if (ref == Ref::refused)
                return nullptr;
            if (ref == Ref::literal)
                *w++ = *r++;
        } else if (ch == 0) {
            return nullptr;  // the end
        } else {
            latin1_char(r, w);
        }
    }
}

// An attribute value from `s` up to the closing `quote`: tab, LF, CR and
// CR LF become one blank each, references are replaced, Latin-1 becomes
// UTF-8. `value` is set to the value. Gives the position after the quote,
// or nullptr.
char* read_value(char* s, char quote, bool latin1, std::vector<std::unique_ptr<char[]>>& extra, const char*& value,
                 std::uint32_t& size)
{
    const std::uint8_t stop = latin1 ? kValueStop | kHigh : kValueStop;
    char* r = s;
    while (!is(*r, stop))
        ++r;
    if (*r == quote) {
        *r = 0;
        value = s;
        size = static_cast<std::uint32_t>(r - s);
        return r + 1;
    }
    char* end = r;
    while (*end && *end != quote)
        ++end;
    char* w = converted_place(s, r, end, latin1, extra, value);
    for (;;) {
        char* q = r;
        while (!is(*q, stop))
            ++q;
        keep_run(r, w, q);
        const char ch = *r;
        if (ch == quote) {
            *w = 0;
            size = static_cast<std::uint32_t>(w - value);
            return r + 1;
        }
        if (ch == '\r') {
            *w++ = ' ';
            r += r[1] == '\n' ? 2 : 1;
        } else if (ch == '\t' || ch == '\n') {
            *w++ = ' ';
            ++r;
        } else if (ch == '&') {
            const Ref ref = reference(r, w);
            if (ref == Ref::refused)
                return nullptr;
            if (ref == Ref::literal)
                *w++ = *r++;
        } else if (ch == 0) {
            return nullptr;
        } else if (ch == '"' || ch == '\'') {
            *w++ = *r++;  // the other quote
        } else {
            latin1_char(r, w);
        }
    }
}

// The CDATA text from `s` up to "]]>": line ends become LF, Latin-1 becomes
// UTF-8. Gives the position after the "]]>", or nullptr.
char* read_cdata(char* s, bool latin1, std::vector<std::unique_ptr<char[]>>& extra, const char*& value)
{
    char* end = std::strstr(s, "]]>");
    if (!end)
        return nullptr;
    char* r = s;
    char* w = converted_place(s, s, end, latin1, extra, value);
    while (r < end) {
        if (*r == '\r') {
            *w++ = '\n';
            r += r[1] == '\n' ? 2 : 1;
        } else if (latin1 && static_cast<unsigned char>(*r) >= 0x80) {
            latin1_char(r, w);
        } else {
            *w++ = *r++;
        }
    }
    *w = 0;
    return end + 3;
}

// The position after the first `end` at or after `s`, or nullptr.
char* after(char* s, const char* end)
{
    char* at = std::strstr(s, end);
    return at ? at + std::strlen(end) : nullptr;
}

} // namespace

std::uint32_t Dom::append(std::uint32_t parent, pugi::xml_node_type type)
{
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back(dom::NodeRec{"", "", parent, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(type)});
    dom::NodeRec& p = nodes_[parent];
    if (p.last_child)
        nodes_[p.last_child].next_sibling = index;
    else
        p.first_child = index;
    p.last_child = index;
    return index;
}

bool Dom::parse(char* text, std::size_t size, bool latin1)
{
    nodes_.clear();
    attrs_.clear();
    extra_.clear();
    if (size == 0 || size >= std::numeric_limits<std::uint32_t>::max())
        return false;
    // Roughly one element or text in 48 bytes of a description file.
    nodes_.reserve(size / 48 + 16);
    attrs_.reserve(size / 40 + 16);
    nodes_.push_back(dom::NodeRec{"", "", 0, 0, 0, 0, 0, 0, 0, pugi::node_document});
    attrs_.push_back(dom::AttrRec{nullptr, nullptr, 0, 0});  // index 0 stands for "no attributes"

    char* s = text;
    char* const end = text + size;
    std::uint32_t cursor = 0;
    auto offset = [&](const char* at) { return static_cast<std::uint32_t>(at - text); };
    while (*s) {
        if (*s != '<') {
            char* mark = s;
            s = skip_blanks(s);
            if (*s == '<' || !*s)
                continue;  // blanks between markup are not kept
            if (cursor == 0) {
                // Text beside the root element is passed over.
                while (*s && *s != '<')
                    ++s;
                if (!*s)
                    break;
            } else {
                const std::uint32_t t = append(cursor, pugi::node_pcdata);
                nodes_[t].offset = offset(mark);
                s = read_text(mark, latin1, extra_, nodes_[t].value);
                if (!s)
                    return false;
            }
        }
        // On a '<'.
        ++s;
        if (is(*s, kStart)) {
            const std::uint32_t e = append(cursor, pugi::node_element);
            nodes_[e].name = s;
            nodes_[e].offset = offset(s);
            while (is(*s, kName))
                ++s;
            if (s - nodes_[e].name > 0xFFFF)
                return false;
            nodes_[e].name_size = static_cast<std::uint16_t>(s - nodes_[e].name);
            char ch = *s;
            *s++ = 0;
            if (ch == '>') {
                cursor = e;
            } else if (ch == '/') {
                if (*s != '>')
                    return false;
                ++s;
            } else if (is(ch, kSpace)) {
                cursor = e;
                const auto first = static_cast<std::uint32_t>(attrs_.size());
                for (;;) {
                    s = skip_blanks(s);
                    if (is(*s, kStart)) {
                        dom::AttrRec a{s, nullptr, 0, 0};
                        while (is(*s, kName))
                            ++s;
                        a.name_size = static_cast<std::uint32_t>(s - a.name);
                        ch = *s;
                        *s++ = 0;
                        if (is(ch, kSpace)) {
                            s = skip_blanks(s);
                            ch = *s++;
                        }
                        if (ch != '=')
                            return false;
                        s = skip_blanks(s);
                        if (*s != '"' && *s != '\'')
                            return false;
                        const char quote = *s++;
                        s = read_value(s, quote, latin1, extra_, a.value, a.value_size);
                        // A name right after the quote is not well formed.
                        if (!s || is(*s, kStart))
                            return false;
                        attrs_.push_back(a);
                    } else if (*s == '/') {
                        if (s[1] != '>')
                            return false;
                        s += 2;
                        cursor = nodes_[cursor].parent;
                        break;
                    } else if (*s == '>') {
                        ++s;
                        break;
                    } else {
                        return false;
                    }
                }
                if (attrs_.size() > first) {
                    nodes_[e].first_attr = first;
                    attrs_.push_back(dom::AttrRec{nullptr, nullptr, 0, 0});
                }
            } else {
                return false;
            }
        } else if (*s == '/') {
            ++s;
            if (cursor == 0)
                return false;
            const char* name = nodes_[cursor].name;
            while (is(*s, kName))
                if (*s++ != *name++)
                    return false;
            if (*name)
                return false;
            s = skip_blanks(s);
            if (*s != '>')
                return false;
            ++s;
            cursor = nodes_[cursor].parent;
        } else if (*s == '?') {
            // The declaration and processing instructions are passed over.
            ++s;
            if (!is(*s, kStart))
                return false;
            while (is(*s, kName))
                ++s;
            if (!*s || !(s = after(s, "?>")))
                return false;
        } else if (*s == '!') {
            ++s;
            if (s[0] == '-' && s[1] == '-') {
                // Comments are passed over.
                if (!(s = after(s + 2, "-->")))
                    return false;
            } else if (std::strncmp(s, "[CDATA[", 7) == 0) {
                const std::uint32_t t = append(cursor, pugi::node_cdata);
                nodes_[t].offset = offset(s + 7);
                if (!(s = read_cdata(s + 7, latin1, extra_, nodes_[t].value)))
                    return false;
            } else {
                return false;  // a DOCTYPE, or not well formed
            }
        } else {
            return false;
        }
    }
    // The whole text is read (a zero byte inside it is not), every element
    // is closed, and there is a root element.
    return s == end && cursor == 0 && document_element();
}

Node Dom::document_element() const
{
    for (Node n = document().first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return n;
    return Node();
}

namespace {

void outline_into(std::string& out, Node n, bool offsets, int depth)
{
    // Depth first without recursion, so no nesting exhausts the stack.
    const int top = depth;
    while (n) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += std::to_string(static_cast<int>(n.type()));
        out += ' ';
        out.append(n.name());
        if (offsets)
            out += " @" + std::to_string(n.offset_debug());
        for (Attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            out += ' ';
            out.append(a.name());
            out += "=[";
            out.append(a.value());
            out += ']';
        }
        if (!n.value().empty()) {
            out += " [";
            out.append(n.value());
            out += ']';
        }
        out += '\n';
        if (Node c = n.first_child()) {
            n = c;
            ++depth;
            continue;
        }
        while (depth > top && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        n = depth > top ? n.next_sibling() : Node();
    }
}

} // namespace

std::string outline(Node node, bool offsets)
{
    std::string out;
    outline_into(out, node, offsets, 0);
    return out;
}

} // namespace tx::profinet::gsdml
