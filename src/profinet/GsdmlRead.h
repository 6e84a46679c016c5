#pragma once
// The reading conventions shared by every GSDML decoder class: the number and
// flag conversions, per-class attribute tables, and the child and list
// helpers. A decoder class lists its attributes once in a table and calls
// these helpers; no class writes its own attribute or list loop.
#include "profinet/GsdmlDom.h"
#include "profinet/GsdmlText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <type_traits>
#include <vector>

namespace tx::profinet::gsdml {

// ---- element storage -------------------------------------------------------

// A decoded file is thousands of small element objects, made one after the
// other and dropped together. They come from per-thread free lists of a few
// size classes instead of the general heap: taking or giving back a block is
// a pointer swap. A block goes back to the list of the thread that frees it,
// and the pool keeps its memory for the next file. Sanitizer builds use the
// general heap so that they still see every object.
namespace pool {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kEnabled = false;
#else
inline constexpr bool kEnabled = true;
#endif
#else
inline constexpr bool kEnabled = true;
#endif

inline constexpr std::size_t kGrain = 16;     // block sizes are multiples of this
inline constexpr std::size_t kClasses = 32;   // so blocks of up to 512 bytes are pooled

struct FreeBlock {
    FreeBlock* next;
};

// Zero-initialised per thread; needs no constructor.
struct ThreadLists {
    FreeBlock* free[kClasses];
    char* next;  // the unused rest of the current chunk
    char* end;
};
inline thread_local ThreadLists lists;

// Takes a block of size class `cls` from a fresh chunk.
void* carve(std::size_t cls);

inline void* allocate(std::size_t n)
{
    const std::size_t cls = (n + kGrain - 1) / kGrain;
    if (!kEnabled || cls >= kClasses || n == 0)
        return ::operator new(n);
    if (FreeBlock* b = lists.free[cls]) {
        lists.free[cls] = b->next;
        // The next block of this size is read when it is taken: fetch it now.
        __builtin_prefetch(b->next);
        return b;
    }
    return carve(cls);
}

inline void release(void* p, std::size_t n) noexcept
{
    const std::size_t cls = (n + kGrain - 1) / kGrain;
    if (!kEnabled || cls >= kClasses || n == 0) {
        ::operator delete(p);
        return;
    }
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = lists.free[cls];
    lists.free[cls] = b;
}

// The pool as a standard allocator: the item lists of the element objects
// keep their (mostly small) arrays in it too.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

} // namespace pool

// ---- conversions -----------------------------------------------------------

// A GSDML integer: leading blanks (spaces only), then either an optional sign and decimal
// digits in the range of a signed 32-bit value, or "0x"/"0X" and hexadecimal
// digits up to 0xFFFFFFFF (the bit pattern of all 32 bits). Anything after the
// number fails the conversion.
std::optional<std::int32_t> to_int32(std::string_view text);

namespace detail {

// Most values are a few plain digits: one to nine of them cannot leave the
// range. Stores the number in `out` and gives true for such a text.
inline bool short_decimal(std::string_view text, std::int32_t& out)
{
    if (text.empty() || text.size() > 9)
        return false;
    std::int32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

} // namespace detail

inline std::int32_t to_int32_def(std::string_view text, std::int32_t def)
{
    return to_int32(text).value_or(def);
}

// True exactly when the text, trimmed of blanks and control characters,
// reads "TRUE" in any letter case (the program's one Boolean test).
bool str_is_true(std::string_view text);

// A decimal number with a point as the separator, whatever the user's
// locale; blanks around it are allowed. Anything else, a value beyond the
// range of a 32-bit float included, gives `def`.
float to_single_def(std::string_view text, float def = 0.0f);

// Removes characters up to and including the blank (control characters and
// blanks) at both ends.
std::string_view trim_ctl(std::string_view text);

// Blank-separated non-negative integers of a value list, with ranges
// "a..b" expanded; at most `max_count` numbers are produced, so a range such
// as "0..2147483647" neither hangs nor exhausts memory. Tokens that are not
// numbers or ranges are skipped. `truncated` (when given) tells whether the
// cap cut the list short.
// The cap suits slot and subslot numbers, which are 16-bit.
inline constexpr std::size_t kMaxValueListNumbers = 65536;
std::vector<std::int32_t> expand_value_list(std::string_view text, std::size_t max_count = kMaxValueListNumbers,
                                            bool* truncated = nullptr);

// The non-negative integers of a blank-separated list, at most `max_count`
// of them; ranges and words are skipped.
std::vector<std::int32_t> plain_value_list(std::string_view text, std::size_t max_count = SIZE_MAX);

// ---- failure notes ---------------------------------------------------------

// While a decode runs, the first reason a read gave False is noted here so the
// caller can say why a file was refused. Outside a decode nothing is noted.
class FailureNote {
public:
    FailureNote();
    ~FailureNote();
    FailureNote(const FailureNote&) = delete;
    FailureNote& operator=(const FailureNote&) = delete;
    const std::string& text() const { return text_; }
    std::ptrdiff_t offset() const { return offset_; }

    static void note(Node where, std::string what);

    // While one lives, failures of a read whose result is not used are
    // forgotten again when it ends.
    class Ignore {
    public:
        Ignore();
        ~Ignore();
        Ignore(const Ignore&) = delete;
        Ignore& operator=(const Ignore&) = delete;

    private:
        bool had_text_;
    };

private:
    std::string text_;
    std::ptrdiff_t offset_ = -1;
    FailureNote* previous_;
};

// Notes that `parent` lacks its required child `name`; gives false.
bool missing(Node parent, std::string_view name);

// ---- attribute tables ------------------------------------------------------

// How an attribute's text becomes its field.
enum class AttrKind : std::uint8_t { text, string, u8, u16, u32, i32, flag, real };

template <class C>
struct Attr {
    // The field, by its kind: only the member named by `kind` is set.
    union Member {
        Text C::*text;
        std::string C::*string;
        std::uint8_t C::*u8;
        std::uint16_t C::*u16;
        std::uint32_t C::*u32;
        std::int32_t C::*i32;
        bool C::*flag;
        float C::*real;
    };
    std::string_view name;
    Member field;
    AttrKind kind;
    bool strict = false;   // an integer that does not read fails the element
    std::int32_t def = 0;  // what an integer that does not read becomes
};

namespace detail {

template <class C, class T>
constexpr Attr<C> attr(std::string_view name, T C::*m, std::int32_t def, bool strict)
{
    using M = typename Attr<C>::Member;
    if constexpr (std::is_same_v<T, Text>)
        return {name, M{.text = m}, AttrKind::text, strict, def};
    else if constexpr (std::is_same_v<T, std::string>)
        return {name, M{.string = m}, AttrKind::string, strict, def};
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return {name, M{.u8 = m}, AttrKind::u8, strict, def};
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return {name, M{.u16 = m}, AttrKind::u16, strict, def};
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return {name, M{.u32 = m}, AttrKind::u32, strict, def};
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return {name, M{.i32 = m}, AttrKind::i32, strict, def};
    else if constexpr (std::is_same_v<T, bool>)
        return {name, M{.flag = m}, AttrKind::flag, strict, def};
    else {
        static_assert(std::is_same_v<T, float>, "no attribute conversion for this field type");
        return {name, M{.real = m}, AttrKind::real, strict, def};
    }
}

} // namespace detail

// One attribute of class C stored in field `m`; `def` is the conversion default.
template <class C, class T>
constexpr Attr<C> A(std::string_view name, T C::*m, std::int32_t def = 0)
{
    return detail::attr(name, m, def, false);
}
// An integer attribute that must read as a whole.
template <class C, class T>
constexpr Attr<C> Strict(std::string_view name, T C::*m)
{
    return detail::attr(name, m, 0, true);
}

using dom::same_name;

// Stores a value in a text field.
[[gnu::always_inline]] inline void set_text(Text& field, std::string_view text) { field.keep(text); }
inline void set_text(std::string& field, std::string_view text) { field.assign(text); }

namespace detail {

template <class T>
bool store_int(T& field, std::string_view text, std::int32_t def, bool strict)
{
    // Plain short numbers are read here, the rest by the full conversion.
    if (std::int32_t n; short_decimal(text, n)) {
        field = static_cast<T>(static_cast<std::uint32_t>(n));
        return true;
    }
    std::optional<std::int32_t> v = to_int32(text);
    if (!v) {
        if (strict)
            return false;
        v = def;
    }
    // Stored in the field's width: a wider value keeps its low-order bits.
    field = static_cast<T>(static_cast<std::uint32_t>(*v));
    return true;
}

template <class C>
[[gnu::always_inline]] inline bool store(C& obj, const Attr<C>& a, std::string_view text)
{
    switch (a.kind) {
    case AttrKind::text:
        set_text(obj.*a.field.text, text);
        return true;
    case AttrKind::string:
        set_text(obj.*a.field.string, text);
        return true;
    case AttrKind::u8:
        return store_int(obj.*a.field.u8, text, a.def, a.strict);
    case AttrKind::u16:
        return store_int(obj.*a.field.u16, text, a.def, a.strict);
    case AttrKind::u32:
        return store_int(obj.*a.field.u32, text, a.def, a.strict);
    case AttrKind::i32:
        return store_int(obj.*a.field.i32, text, a.def, a.strict);
    case AttrKind::flag:
        obj.*a.field.flag = str_is_true(text);
        return true;
    case AttrKind::real:
        obj.*a.field.real = to_single_def(text);
        return true;
    }
    return true;
}

using dom::same_bytes;

} // namespace detail

// Reads the attributes of `table`, in table order, into `obj`. An absent
// attribute leaves its field alone. False when a strict integer does not
// read; the fields before it keep what was read.
template <class C, std::size_t N>
bool read_attrs(Node node, C& obj, const Attr<C> (&table)[N])
{
    static_assert(N <= 64, "one bit per table entry");
    const std::uint64_t all = N == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << N) - 1;
    // The entry of the attribute named `name` not yet seen, or N.
    auto entry = [&table](std::string_view name, std::uint64_t seen) {
        for (std::size_t i = 0; i < N; ++i)
            if (table[i].name.size() == name.size() && !(seen >> i & 1) &&
                detail::same_bytes(name.data(), table[i].name.data(), name.size()))
                return i;
        return N;
    };
    bool strict = false;
    for (const Attr<C>& a : table)
        strict = strict || a.strict;
    std::uint64_t seen = 0;
    if (!strict) {
        // No entry can fail: each value is stored as it is found.
        for (Attribute at = node.first_attribute(); at && seen != all; at = at.next_attribute()) {
            const std::size_t i = entry(at.name(), seen);
            if (i < N) {
                seen |= std::uint64_t{1} << i;
                detail::store(obj, table[i], at.value());
            }
        }
        return true;
    }
    // One pass over the element's attributes finds the value of each entry.
    std::string_view values[N];
    for (Attribute at = node.first_attribute(); at && seen != all; at = at.next_attribute()) {
        const std::size_t i = entry(at.name(), seen);
        if (i < N) {
            values[i] = at.value();
            seen |= std::uint64_t{1} << i;
        }
    }
    // Stored in table order (lowest bit first).
    for (; seen; seen &= seen - 1) {
        const std::size_t i = static_cast<std::size_t>(__builtin_ctzll(seen));
        if (!detail::store(obj, table[i], values[i])) {
            FailureNote::note(node, std::string("attribute ").append(table[i].name) + " is not a number");
            return false;
        }
    }
    return true;
}

// ---- children --------------------------------------------------------------

inline bool is_named(Node n, std::string_view name) { return same_name(n.name(), name); }

// The first child element named `name`, or an empty node.
inline Node first_child(Node parent, std::string_view name) { return parent.child(name); }

// The first child element of each of `names` (an empty node for a name no
// child has), found in one pass over the children: a reader that looks for
// several children walks them once instead of once per name.
template <std::size_t N>
std::array<Node, N> first_children(Node parent, const std::string_view (&names)[N])
{
    static_assert(N <= 64, "one bit per name");
    std::array<Node, N> found{};
    std::uint64_t left = N == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << N) - 1;
    for (Node c = parent.first_child(); c && left; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const std::string_view name = c.name();
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if (names[i].size() == name.size() && (left & bit) &&
                detail::same_bytes(name.data(), names[i].data(), name.size())) {
                found[i] = c;
                left &= ~bit;
                break;
            }
        }
    }
    return found;
}

// The attribute `attr` of the child `c`, stored in `field` only when both are
// present. Gives whether the child is present.
template <class F>
inline bool read_child_attr(Node c, std::string_view attr, F& field)
{
    if (!c)
        return false;
    for (Attribute a = c.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (name.size() == attr.size() && detail::same_bytes(name.data(), attr.data(), name.size())) {
            set_text(field, a.value());
            break;
        }
    }
    return true;
}
// The same for the first child `child` of `parent`.
template <class F>
inline bool read_child_attr(Node parent, std::string_view child, std::string_view attr, F& field)
{
    return read_child_attr(first_child(parent, child), attr, field);
}

// The child `c`: when present, a new T is stored in `slot` and read with
// `read`; gives the read's result, or true when the child is absent.
template <class T, class R>
bool read_child(Node c, std::unique_ptr<T>& slot, R read)
{
    if (!c)
        return true;
    // `new T`, not `new T()`: every field of a decoder class has its initial
    // value in the class, so the object is not first cleared to zeros.
    slot.reset(new T);
    return std::invoke(read, *slot, c);
}
// The same for the first child `name` of `parent`.
template <class T, class R>
bool read_child(Node parent, std::string_view name, std::unique_ptr<T>& slot, R read)
{
    return read_child(first_child(parent, name), slot, read);
}

// The first child `name` read into an object that already exists; true when absent.
template <class T, class R>
bool read_into(Node parent, std::string_view name, T& obj, R read)
{
    const Node c = first_child(parent, name);
    return !c || std::invoke(read, obj, c);
}

// Reads like read_child / read_into, for children whose result the owner
// does not use.
template <class T, class R>
void read_child_ignored(Node c, std::unique_ptr<T>& slot, R read)
{
    FailureNote::Ignore ignore;
    read_child(c, slot, read);
}
template <class T, class R>
void read_child_ignored(Node parent, std::string_view name, std::unique_ptr<T>& slot, R read)
{
    read_child_ignored(first_child(parent, name), slot, read);
}
template <class T, class R>
void read_into_ignored(Node parent, std::string_view name, T& obj, R read)
{
    FailureNote::Ignore ignore;
    read_into(parent, name, obj, read);
}

// ---- lists -----------------------------------------------------------------

template <class T>
using List = std::vector<std::unique_ptr<T>, pool::Allocator<std::unique_ptr<T>>>;

// One kind of item of a list walk: elements named `name` become a new T that
// is read with `read` and appended to `list` (whose items may be a base of T).
template <class T, class L, class R>
struct ItemKind {
    std::string_view name;
    L* list;
    R read;
};
template <class T, class L, class R>
ItemKind<T, L, R> item(std::string_view name, L& list, R read)
{
    return {name, &list, read};
}

namespace detail {

// 0: not this kind, 1: appended, -1: the item failed.
template <class T, class L, class R>
[[gnu::always_inline]] inline int take(Node c, std::string_view name, const ItemKind<T, L, R>& k)
{
    if (name.size() != k.name.size() || !same_bytes(name.data(), k.name.data(), name.size()) ||
        c.type() != pugi::node_element)
        return 0;
    std::unique_ptr<T> obj(new T);  // not cleared first, as in read_child
    if (!std::invoke(k.read, *obj, c)) {
        FailureNote::note(c, std::string(k.name) + " could not be read");
        return -1;
    }
    // Most lists hold a few items: room for four saves the first regrowths.
    if (k.list->capacity() == 0)
        k.list->reserve(4);
    k.list->push_back(std::move(obj));
    return 1;
}

} // namespace detail

// Walks the element children of `parent` in document order (comments and
// other nodes are passed over, as are elements of no listed kind); every
// element of a listed kind is read into a new item. The first item that reads
// False is dropped and ends the walk with False; items before it stay.
template <class... K>
[[gnu::always_inline]] inline bool read_items(Node parent, const K&... kinds)
{
    for (Node c = parent.first_child(); c; c = c.next_sibling()) {
        // Only elements of the kinds are taken (their type is checked on a
        // match). Text has an empty name.
        const std::string_view name = c.name();
        if (name.empty())
            continue;
        int r = 0;
        ((r == 0 ? (r = detail::take(c, name, kinds)) : r), ...);
        if (r < 0)
            return false;
    }
    return true;
}

// The list walk over the children of `holder`; true (and nothing read) when
// there is no such child.
template <class... K>
bool read_items_in(Node holder, const K&... kinds)
{
    return !holder || read_items(holder, kinds...);
}
// The same over the children of the first child `holder` of `parent`.
template <class... K>
bool read_items_of(Node parent, std::string_view holder, const K&... kinds)
{
    return read_items_in(first_child(parent, holder), kinds...);
}

} // namespace tx::profinet::gsdml
