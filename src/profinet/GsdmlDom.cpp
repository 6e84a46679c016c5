#include "profinet/GsdmlDom.h"

#include "platform/Text.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The runs the reader passes over: blanks, a name, plain text content.
enum class Run { blanks, name, text };

#if defined(__SSE2__)
inline __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i byte_is(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

// A bit for each of the 16 bytes at `v` that ends a run of kind R.
template <Run R>
inline int run_ends(__m128i v, bool latin1)
{
    if constexpr (R == Run::blanks) {
        const __m128i blank = _mm_or_si128(_mm_or_si128(byte_is(v, ' '), byte_is(v, '\t')),
                                           _mm_or_si128(byte_is(v, '\n'), byte_is(v, '\r')));
        return _mm_movemask_epi8(blank) ^ 0xFFFF;
    } else if constexpr (R == Run::name) {
        // Signed compares: bytes from 0x80 up are below every range.
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                             _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(v, _mm_set1_epi8(':' + 1)));
        const __m128i other = _mm_or_si128(byte_is(v, '_'), _mm_or_si128(byte_is(v, '-'), byte_is(v, '.')));
        return _mm_movemask_epi8(_mm_or_si128(letter, _mm_or_si128(digit, other))) ^ 0xFFFF;
    } else {
        // '<', '&' and every control character (CR and zero among them).
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
        const int bits = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(byte_is(v, '<'), byte_is(v, '&')), control));
        return latin1 ? bits | _mm_movemask_epi8(v) : bits;
    }
}
#endif

// Whether `ch` ends a run of kind R.
template <Run R>
inline bool ends_run(char ch, bool latin1)
{
    if constexpr (R == Run::blanks)
        return !is(ch, kSpace);
    else if constexpr (R == Run::name)
        return !is(ch, kName);
    else
        return is(ch, latin1 ? kTextStop | kHigh : kTextStop);
}

// The first byte at or after `s` that ends a run of kind R: not a blank,
// not a name character, or for text '<', '&', CR, zero (and any control
// character) and for Latin-1 a byte from 0x80 up. Most runs are short: their
// first 16 bytes are looked at one by one, where the processor runs ahead on
// its guess that the run goes on (16 bytes a step would wait for each step's
// answer before the next run can start). A longer run goes on 16 bytes a
// step while that many stay before `limit` (the end of the text and its zero
// byte, which ends every run), then byte by byte.
template <Run R>
inline const char* run_end(const char* s, const char* limit, bool latin1 = false)
{
    for (int i = 0; i < 16; ++i, ++s)
        if (ends_run<R>(*s, latin1))
            return s;
#if defined(__SSE2__)
    while (limit - s >= 16) {
        if (const int bits = run_ends<R>(load16(s), latin1))
            return s + __builtin_ctz(static_cast<unsigned>(bits));
        s += 16;
    }
#else
    (void)limit;
#endif
    while (!ends_run<R>(*s, latin1))
        ++s;
    return s;
}

// The first byte at or after `s` that is not a blank.
inline const char* skip_blanks(const char* s, const char* limit)
{
    return run_end<Run::blanks>(s, limit);
}

// The first byte at or after `s` where a value's plain run ends: a quote,
// '&', tab, LF, CR, zero or, for Latin-1 (or to check UTF-8), a byte from
// 0x80 up. As for the other runs the first 16 bytes are looked at one by
// one; the rest of a long value goes 16 a step, stopping also at other
// control characters and only at the value's own `quote`.
inline const char* value_stop(const char* s, const char* limit, char quote, bool high)
{
    const std::uint8_t stop = high ? kValueStop | kHigh : kValueStop;
    for (int i = 0; i < 16; ++i, ++s)
        if (is(*s, stop))
            return s;
#if defined(__SSE2__)
    while (limit - s >= 16) {
        const __m128i v = load16(s);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
        int bits = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(byte_is(v, quote), byte_is(v, '&')), control));
        if (high)
            bits |= _mm_movemask_epi8(v);
        if (bits)
            return s + __builtin_ctz(static_cast<unsigned>(bits));
        s += 16;
    }
#else
    (void)limit;
    (void)quote;
#endif
    while (!is(*s, stop))
        ++s;
    return s;
}

// The result of reading a reference at `r` (which holds '&').
enum class Ref { written, literal, refused };

// Replaces the reference at `r` by its character at `w`, as pugixml does:
// the five named ones and decimal or lower-case "x" hexadecimal numbers.
// Anything else stays as written. A number of no character (zero, beyond
// U+10FFFF) is refused and the text goes to pugixml.
Ref reference(const char*& r, char*& w)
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
        r = p + 1;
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
            r = p + n.size;
            return Ref::written;
        }
    }
    return Ref::literal;
}

// One Latin-1 byte from 0x80 up as UTF-8.
inline void latin1_char(const char*& r, char*& w)
{
    const auto b = static_cast<unsigned char>(*r++);
    *w++ = static_cast<char>(0xC0 | (b >> 6));
    *w++ = static_cast<char>(0x80 | (b & 0x3F));
}

// Copies the plain run [r, stop) to `w` and steps both past it.
inline void keep_run(const char*& r, char*& w, const char* stop)
{
    std::memcpy(w, r, static_cast<std::size_t>(stop - r));
    w += stop - r;
    r = stop;
}

// Where a value that must be converted is written: room in `extra` for the
// text [s, end) at its largest (Latin-1 takes up to two bytes a byte),
// starting with the plain run [s, stop) already copied. Gives the write
// position; `value` becomes the start.
char* converted_place(const char* s, const char* stop, const char* end, bool latin1, Arena& extra,
                      const char*& value)
{
    const auto kept = static_cast<std::size_t>(stop - s);
    const auto rest = static_cast<std::size_t>(end - stop);
    char* w = extra.take(kept + (latin1 ? 2 * rest : rest));
    std::memcpy(w, s, kept);
    value = w;
    return w + kept;
}

// Whether [from, to) is UTF-8, or Latin-1 (where every byte is a
// character); clears `utf8` when it is neither.
inline bool characters(const char* from, const char* to, bool latin1, bool& utf8)
{
    if (latin1 || tx::text::is_valid_utf8(std::string_view(from, static_cast<std::size_t>(to - from))))
        return true;
    utf8 = false;
    return false;
}

// A value or text content from `s`: up to the closing `quote` (values) or
// the next '<' (text). References are replaced, Latin-1 becomes UTF-8; in
// values tab, LF, CR and CR LF become one blank each, in text CR and CR LF
// become LF. Sets `value` and `size`. Gives the position after the quote,
// or of the '<'; nullptr at the end of the text, for a refused reference,
// or for bytes that are not UTF-8 (which clears `utf8`).
template <bool Value>
const char* read_converted(const char* s, const char* limit, char quote, bool latin1, Arena& extra,
                           const char*& value, std::uint32_t& size, bool& utf8)
{
    const char close = Value ? quote : '<';
    // The runs stop at bytes from 0x80 up: Latin-1 ones are converted, UTF-8
    // sequences are checked and passed over.
    auto stop = [&](const char* from) -> const char* {
        for (;;) {
            const char* r = Value ? value_stop(from, limit, quote, true) : run_end<Run::text>(from, limit, true);
            if (latin1 || static_cast<unsigned char>(*r) < 0x80)
                return r;
            const std::size_t n = tx::text::utf8_sequence(r, limit - 1);
            if (n == 0) {
                utf8 = false;
                return nullptr;
            }
            from = r + n;
        }
    };
    // Most runs end at their close: that is looked at first.
    const char* r = Value ? value_stop(s, limit, quote, true) : run_end<Run::text>(s, limit, true);
    if (*r != close) {
        r = stop(r);
        if (!r)
            return nullptr;
    }
    if (*r == close) {
        value = s;
        size = static_cast<std::uint32_t>(r - s);
        return Value ? r + 1 : r;
    }
    // The room is sized to the closing character, or to the end of the text
    // (the zero at limit - 1); a zero before the close ends the text below.
    const char* end = static_cast<const char*>(std::memchr(r, close, static_cast<std::size_t>(limit - 1 - r)));
    if (!end)
        end = limit - 1;
    char* w = converted_place(s, r, end, latin1, extra, value);
    char* const start = w - (r - s);
    for (;;) {
        const char* const to = stop(r);
        if (!to)
            return nullptr;
        keep_run(r, w, to);
        const char ch = *r;
        if (ch == close) {
            size = static_cast<std::uint32_t>(w - start);
            extra.keep(start, w);
            return Value ? r + 1 : r;
        }
        if (ch == '\r') {
            *w++ = Value ? ' ' : '\n';
            r += r[1] == '\n' ? 2 : 1;
        } else if (Value && (ch == '\t' || ch == '\n')) {
            *w++ = ' ';
            ++r;
        } else if (ch == '&') {
            const Ref ref = reference(r, w);
            if (ref == Ref::refused)
                return nullptr;
            if (ref == Ref::literal)
                *w++ = *r++;
        } else if (ch == 0) {
            return nullptr;  // the end
        } else if (latin1 && static_cast<unsigned char>(ch) >= 0x80) {
            latin1_char(r, w);
        } else {
            *w++ = *r++;  // the other quote, or another control character
        }
    }
}

// The CDATA text from `s` up to "]]>": line ends become LF, Latin-1 becomes
// UTF-8. Sets `value` and `size`. Gives the position after the "]]>", or
// nullptr (also for bytes that are not UTF-8, which clears `utf8`).
const char* read_cdata(const char* s, bool latin1, Arena& extra, const char*& value, std::uint32_t& size,
                       bool& utf8)
{
    const char* end = std::strstr(s, "]]>");
    if (!end || !characters(s, end, latin1, utf8))
        return nullptr;
    const char* r = s;
    while (r < end && *r != '\r' && !(latin1 && static_cast<unsigned char>(*r) >= 0x80))
        ++r;
    if (r == end) {
        value = s;
        size = static_cast<std::uint32_t>(end - s);
        return end + 3;
    }
    char* const start = converted_place(s, r, end, latin1, extra, value) - (r - s);
    char* w = start + (r - s);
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
    size = static_cast<std::uint32_t>(w - start);
    extra.keep(start, w);
    return end + 3;
}

// The position after the first `end` at or after `s`, or nullptr.
const char* after(const char* s, const char* end)
{
    const char* at = std::strstr(s, end);
    return at ? at + std::strlen(end) : nullptr;
}

} // namespace

namespace {

// What a thread keeps for its next file. Each part is kept only while it
// is at most kKeep bytes, and at most kSpareChunks spare chunks are kept.
constexpr std::size_t kKeep = 8u << 20;
constexpr std::size_t kSpareChunks = 128;

thread_local bool scratch_gone = false;

struct Scratch {
    dom::Records<dom::NodeRec> nodes;
    dom::Records<dom::AttrRec> attrs;
    std::unique_ptr<char[]> copy;
    std::size_t copy_size = 0;
    std::vector<std::unique_ptr<char[]>> chunks;
    ~Scratch() { scratch_gone = true; }
};
thread_local Scratch scratch_of_thread;

// The thread's kept memory; none once the thread (or the program) is
// ending, when a tree or document ended later must give its memory back
// to the system.
Scratch* kept()
{
    return scratch_gone ? nullptr : &scratch_of_thread;
}

} // namespace

std::size_t scratch_bytes()
{
    const Scratch* k = kept();
    return k ? k->nodes.room_bytes() + k->attrs.room_bytes() + k->copy_size + k->chunks.size() * Arena::kChunk
             : 0;
}

Arena::~Arena()
{
    if (Scratch* k = kept())
        for (auto& c : chunks_) {
            if (k->chunks.size() >= kSpareChunks)
                break;
            k->chunks.push_back(std::move(c));
        }
}

char* Arena::grow(std::size_t n)
{
    if (n == 0)
        n = 1;
    if (n <= left_)
        return next_;
    if (n > kChunk) {
        // A value of its own in a chunk of its own, as the current room.
        large_.push_back(std::make_unique_for_overwrite<char[]>(n));
        next_ = large_.back().get();
        left_ = n;
        return next_;
    }
    Scratch* k = kept();
    if (k && !k->chunks.empty()) {
        chunks_.push_back(std::move(k->chunks.back()));
        k->chunks.pop_back();
    } else {
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
    }
    next_ = chunks_.back().get();
    left_ = kChunk;
    return next_;
}

Text_Copy::Text_Copy(const char* bytes, std::size_t size)
{
    Scratch* k = kept();
    if (k && k->copy && k->copy_size > size) {
        room_ = std::move(k->copy);
        size_ = k->copy_size;
        k->copy_size = 0;
    } else {
        size_ = size + 1;
        room_ = std::make_unique_for_overwrite<char[]>(size_);
    }
    std::memcpy(room_.get(), bytes, size);
    room_[size] = 0;
}

Text_Copy::~Text_Copy()
{
    Scratch* k = kept();
    if (k && size_ <= kKeep && size_ > k->copy_size) {
        k->copy = std::move(room_);
        k->copy_size = size_;
    }
}

Dom::Dom()
{
    if (Scratch* k = kept()) {
        nodes_.swap(k->nodes);
        attrs_.swap(k->attrs);
    }
}

Dom::~Dom()
{
    Scratch* k = kept();
    if (!k)
        return;
    if (nodes_.room_bytes() <= kKeep && nodes_.room_bytes() > k->nodes.room_bytes())
        nodes_.swap(k->nodes);
    if (attrs_.room_bytes() <= kKeep && attrs_.room_bytes() > k->attrs.room_bytes())
        attrs_.swap(k->attrs);
}

std::uint32_t Dom::append(std::vector<Open>& open, pugi::xml_node_type type, const char* at)
{
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    Open& parent = open.back();
    nodes_.push_back(dom::NodeRec{static_cast<std::uint32_t>(at - text_), parent.node, 0, 0, 0, 0,
                                  static_cast<std::uint8_t>(type)});
    // The link to the new node: the last child's next sibling, or the
    // parent's first child. Chosen without a branch, which would miss at
    // every first child (the document record stands in for no last child).
    dom::NodeRec* const base = &nodes_[0];
    std::uint32_t* const first = &base[parent.node].first_child;
    std::uint32_t* const next = &base[parent.last_child].next_sibling;
    *(parent.last_child ? next : first) = index;
    parent.last_child = index;
    return index;
}

bool Dom::parse(const char* text, std::size_t size, bool latin1)
{
    nodes_.clear();
    attrs_.clear();
    extra_ = Arena();
    text_ = text;
    utf8_ = true;
    // Values are kept up to 16 MB, attribute names up to 255 bytes.
    constexpr std::size_t kMaxValue = 0xFFFFFF;
    if (size == 0 || size >= std::numeric_limits<std::uint32_t>::max())
        return false;
    // Description files hold about one element in 80 bytes and one attribute
    // record (the end of an element's list included) in 33: room for a
    // little more, so that the records are seldom moved.
    nodes_.reserve(size / 48 + 16);
    attrs_.reserve(size / 24 + 16);
    nodes_.push_back(dom::NodeRec{0, 0, 0, 0, 0, 0, pugi::node_document});
    attrs_.push_back(dom::AttrRec{nullptr, 0, 0});  // index 0 stands for "no attributes"
    std::vector<Open> open{{0, 0}};
    open.reserve(32);
    // A text node's text in its own record.
    auto text_record = [&](std::uint32_t node, const char* value, const char* end) {
        if (static_cast<std::size_t>(end - value) > kMaxValue)
            return false;
        nodes_[node].first_attr = static_cast<std::uint32_t>(attrs_.size());
        attrs_.push_back(dom::AttrRec{value, 0, static_cast<std::uint32_t>(end - value) << 8});
        return true;
    };

    const char* s = text;
    const char* const end = text + size;
    const char* const limit = end + 1;  // the zero byte may be read
    while (*s) {
        if (*s != '<') {
            const char* mark = s;
            s = skip_blanks(s, limit);
            if (*s == '<' || !*s)
                continue;  // blanks between markup are not kept
            if (open.size() == 1) {
                // Text beside the root element is passed over.
                while (*s && *s != '<')
                    ++s;
                if (!characters(mark, s, latin1, utf8_))
                    return false;
                if (!*s)
                    break;
            } else {
                const std::uint32_t t = append(open, pugi::node_pcdata, mark);
                const char* value = nullptr;
                std::uint32_t value_size = 0;
                s = read_converted<false>(mark, limit, 0, latin1, extra_, value, value_size, utf8_);
                if (!s || !text_record(t, value, value + value_size))
                    return false;
            }
        }
        // On a '<'.
        ++s;
        if (is(*s, kStart)) {
            const std::uint32_t e = append(open, pugi::node_element, s);
            const char* name = s;
            s = run_end<Run::name>(s, limit);
            if (s - name > 0xFFFF)
                return false;
            nodes_[e].name_size = static_cast<std::uint16_t>(s - name);
            char ch = *s++;
            if (ch == '>') {
                open.push_back({e, 0});
            } else if (ch == '/') {
                if (*s != '>')
                    return false;
                ++s;
            } else if (is(ch, kSpace)) {
                bool closed = false;
                const auto first = static_cast<std::uint32_t>(attrs_.size());
                for (;;) {
                    s = skip_blanks(s, limit);
                    if (is(*s, kStart)) {
                        const char* attr = s;
                        s = run_end<Run::name>(s, limit);
                        const std::size_t name_size = static_cast<std::size_t>(s - attr);
                        ch = *s++;
                        if (is(ch, kSpace)) {
                            s = skip_blanks(s, limit);
                            ch = *s++;
                        }
                        if (ch != '=' || name_size > 0xFF)
                            return false;
                        s = skip_blanks(s, limit);
                        if (*s != '"' && *s != '\'')
                            return false;
                        const char quote = *s++;
                        const char* value = nullptr;
                        std::uint32_t value_size = 0;
                        s = read_converted<true>(s, limit, quote, latin1, extra_, value, value_size, utf8_);
                        // A name right after the quote is not well formed.
                        if (!s || is(*s, kStart) || value_size > kMaxValue)
                            return false;
                        attrs_.push_back(dom::AttrRec{value, static_cast<std::uint32_t>(attr - text),
                                                      static_cast<std::uint32_t>(name_size) | value_size << 8});
                    } else if (*s == '/') {
                        if (s[1] != '>')
                            return false;
                        s += 2;
                        closed = true;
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
                    attrs_.push_back(dom::AttrRec{nullptr, 0, 0});
                }
                if (!closed)
                    open.push_back({e, 0});
            } else {
                return false;
            }
        } else if (*s == '/') {
            ++s;
            if (open.size() == 1)
                return false;
            const dom::NodeRec& n = nodes_[open.back().node];
            // The same name, and no more of a name after it.
            if (end - s < n.name_size || !dom::same_bytes(s, text + n.name, n.name_size) ||
                is(s[n.name_size], kName))
                return false;
            s += n.name_size;
            s = skip_blanks(s, limit);
            if (*s != '>')
                return false;
            ++s;
            open.pop_back();
        } else if (*s == '?') {
            // The declaration and processing instructions are passed over.
            ++s;
            if (!is(*s, kStart))
                return false;
            while (is(*s, kName))
                ++s;
            const char* from = s;
            if (!*s || !(s = after(s, "?>")) || !characters(from, s, latin1, utf8_))
                return false;
        } else if (*s == '!') {
            ++s;
            if (s[0] == '-' && s[1] == '-') {
                // Comments are passed over.
                const char* from = s + 2;
                if (!(s = after(from, "-->")) || !characters(from, s, latin1, utf8_))
                    return false;
            } else if (std::strncmp(s, "[CDATA[", 7) == 0) {
                const std::uint32_t t = append(open, pugi::node_cdata, s + 7);
                const char* value = nullptr;
                std::uint32_t value_size = 0;
                s = read_cdata(s + 7, latin1, extra_, value, value_size, utf8_);
                if (!s || !text_record(t, value, value + value_size))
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
    return s == end && open.size() == 1 && document_element();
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
