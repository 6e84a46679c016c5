#pragma once
// The element tree the GSDML decoder walks. Usually it is built by the
// decoder's own reader (`Dom`), which reads a description file in one pass
// where it lies and gives exactly the tree, names, values and offsets that
// pugixml gives for the same bytes with its default options; anything it
// does not take (a DOCTYPE, a name outside ASCII, a character reference it
// cannot write, a file that is not well formed) is left to pugixml. `Node`
// and `Attribute` stand for a node of either tree and offer the few calls
// the decoder makes, with pugixml's meaning, so a pugixml node converts to
// a `Node` where a reader is called with one.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tx::profinet::gsdml {

class Dom;

namespace dom {

struct AttrRec {
    const char* value;
    std::uint32_t name;   // its offset in the text
    std::uint32_t sizes;  // the name's in the low 8 bits (0 ends an element's attributes), the value's above
};

struct NodeRec {
    std::uint32_t name;  // the offset of the name (elements) or of the text (text nodes)
    std::uint32_t parent, first_child, next_sibling;  // 0: none
    std::uint32_t first_attr;  // elements: 0 for none; text: the record holding the text
    std::uint16_t name_size;
    std::uint8_t type;  // a pugi::xml_node_type
};

// A growing array of records, appended to in the reader's inner loop: the
// append is inline and only growing the room is not.
template <class T>
class Records {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    std::size_t size() const { return size_; }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }
    void reserve(std::size_t n)
    {
        if (n > room_)
            grow(n);
    }
    void push_back(const T& v)
    {
        if (size_ == room_)
            grow(2 * room_ + 16);
        data_[size_++] = v;
    }
    std::size_t room_bytes() const { return room_ * sizeof(T); }
    void swap(Records& o) noexcept
    {
        data_.swap(o.data_);
        std::swap(size_, o.size_);
        std::swap(room_, o.room_);
    }

private:
    void grow(std::size_t n)
    {
        auto bigger = std::make_unique_for_overwrite<T[]>(n);
        if (size_)
            std::memcpy(bigger.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(bigger);
        room_ = n;
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0, room_ = 0;
};

} // namespace dom

class Attribute {
public:
    Attribute() = default;
    Attribute(pugi::xml_attribute a) : pugi_(a.internal_object()) {}

    explicit operator bool() const { return pugi_ != nullptr; }
    inline std::string_view name() const;
    [[gnu::always_inline]] std::string_view value() const
    {
        if (dom_)
            return {own_->value, own_->sizes >> 8};
        return pugi::xml_attribute(pugi_).value();
    }
    [[gnu::always_inline]] Attribute next_attribute() const
    {
        if (dom_)
            return own_[1].sizes & 0xFF ? Attribute(dom_, own_ + 1) : Attribute();
        return Attribute(pugi::xml_attribute(pugi_).next_attribute());
    }

private:
    friend class Node;
    Attribute(const Dom* d, const dom::AttrRec* a) : dom_(d), own_(a) {}

    const Dom* dom_ = nullptr;  // null: a pugixml attribute (or none)
    union {
        const dom::AttrRec* own_;
        pugi::xml_attribute_struct* pugi_ = nullptr;
    };
};

class Node {
public:
    Node() = default;
    Node(pugi::xml_node n) : pugi_(n.internal_object()) {}

    explicit operator bool() const { return pugi_ != nullptr; }
    bool operator==(const Node& o) const { return pugi_ == o.pugi_; }

    inline std::string_view name() const;
    inline std::string_view value() const;
    inline pugi::xml_node_type type() const;
    inline Node parent() const;
    inline Node first_child() const;
    inline Node next_sibling() const;
    inline Attribute first_attribute() const;
    // The first child element named `name`, or an empty node.
    inline Node child(std::string_view name) const;
    // The next sibling element named `name`, or an empty node.
    inline Node next_sibling(std::string_view name) const;
    inline Attribute attribute(std::string_view name) const;
    // The position of the node in the parsed text, or -1.
    inline std::ptrdiff_t offset_debug() const;

private:
    friend class Dom;
    Node(const Dom* d, const dom::NodeRec* n) : dom_(d), own_(n) {}
    inline Node at(std::uint32_t index) const;
    // The first element named `name` among the siblings from `index` (own
    // tree) or `from` (pugixml).
    inline Node named_from(std::uint32_t index, pugi::xml_node from, std::string_view name) const;

    const Dom* dom_ = nullptr;  // null: a pugixml node (or none)
    union {
        const dom::NodeRec* own_;
        pugi::xml_node_struct* pugi_ = nullptr;
    };
};

// Room for texts, taken in chunks that live as long as the arena. Chunks
// of the usual size come from, and go back to, a few that each thread keeps
// for the next file (see scratch_bytes).
class Arena {
public:
    Arena() = default;
    Arena(Arena&& o) noexcept { swap(o); }
    Arena& operator=(Arena&& o) noexcept
    {
        Arena moved(std::move(o));
        swap(moved);
        return *this;
    }
    ~Arena();

    // Room for at most `n` bytes at the end of the used part.
    char* take(std::size_t n) { return n != 0 && n <= left_ ? next_ : grow(n); }
    // Marks [from, to) of the room last taken as used.
    void keep(const char* from, const char* to)
    {
        const auto n = static_cast<std::size_t>(to - from);
        next_ += n;
        left_ -= n;
    }

    void swap(Arena& o) noexcept
    {
        chunks_.swap(o.chunks_);
        large_.swap(o.large_);
        std::swap(next_, o.next_);
        std::swap(left_, o.left_);
    }

    static constexpr std::size_t kChunk = 16 * 1024;

private:
    char* grow(std::size_t n);

    std::vector<std::unique_ptr<char[]>> chunks_;  // of kChunk bytes each
    std::vector<std::unique_ptr<char[]>> large_;   // a value longer than a chunk each
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// Working memory that a thread keeps between files (the reader's record
// arrays, a copy of bytes in memory, spare arena chunks), so that decoding
// one file after another does not take fresh pages from the system each
// time: what it keeps now, in bytes. Files of up to a few megabytes are
// kept for; larger ones give their memory back.
std::size_t scratch_bytes();

// The `size` bytes at `bytes` followed by a zero byte, in the thread's kept
// copy room while it lives (a fresh one when that is in use).
class Text_Copy {
public:
    Text_Copy(const char* bytes, std::size_t size);
    ~Text_Copy();
    Text_Copy(const Text_Copy&) = delete;
    Text_Copy& operator=(const Text_Copy&) = delete;
    const char* text() const { return room_.get(); }

private:
    std::unique_ptr<char[]> room_;
    std::size_t size_ = 0;
};

class Dom {
public:
    // The record arrays are the thread's kept ones, and go back when the
    // tree ends.
    Dom();
    ~Dom();
    Dom(const Dom&) = delete;
    Dom& operator=(const Dom&) = delete;

    // Reads the `size` bytes of UTF-8 (or of Latin-1, which becomes UTF-8)
    // at `text`, which must be followed by a zero byte and outlive the tree;
    // the text is not changed (converted values are kept beside it), and
    // offsets count its bytes. False when pugixml must read the bytes
    // instead: the tree is then unusable. Read as UTF-8, a tree is only
    // made of bytes that are UTF-8 throughout.
    bool parse(const char* text, std::size_t size, bool latin1);
    // After a failed parse as UTF-8: false when the bytes were found not to
    // be UTF-8 (true says nothing of bytes not yet read).
    bool utf8() const { return utf8_; }

    Node document() const { return Node(this, nodes_.data()); }
    Node document_element() const;

private:
    friend class Node;
    friend class Attribute;
    struct Open {
        std::uint32_t node, last_child;
    };
    std::uint32_t append(std::vector<Open>& open, pugi::xml_node_type type, const char* at);

    const char* text_ = nullptr;
    dom::Records<dom::NodeRec> nodes_;
    dom::Records<dom::AttrRec> attrs_;
    Arena extra_;  // values that differ from their text
    bool utf8_ = true;
};

// The tree under `node` as text, one line per node: its kind, name, offset
// (when asked for), attributes and value, indented by depth. Two trees read
// alike exactly when their outlines match.
std::string outline(Node node, bool offsets);

// ---- inline members --------------------------------------------------------

[[gnu::always_inline]] inline Node Node::at(std::uint32_t index) const
{
    return index ? Node(dom_, dom_->nodes_.data() + index) : Node();
}

[[gnu::always_inline]] inline std::string_view Attribute::name() const
{
    if (dom_)
        return {dom_->text_ + own_->name, own_->sizes & 0xFF};
    return pugi::xml_attribute(pugi_).name();
}

[[gnu::always_inline]] inline std::string_view Node::name() const
{
    if (dom_)
        return {dom_->text_ + own_->name, own_->name_size};
    return pugi::xml_node(pugi_).name();
}

inline std::string_view Node::value() const
{
    if (dom_) {
        if (own_->type == pugi::node_element || own_->type == pugi::node_document)
            return {};
        const dom::AttrRec& t = dom_->attrs_[own_->first_attr];
        return {t.value, t.sizes >> 8};
    }
    return pugi::xml_node(pugi_).value();
}

[[gnu::always_inline]] inline pugi::xml_node_type Node::type() const
{
    if (dom_)
        return static_cast<pugi::xml_node_type>(own_->type);
    return pugi::xml_node(pugi_).type();
}

inline Node Node::parent() const
{
    if (dom_)
        // Index 0 is the document, the parent of the top level.
        return own_ == dom_->nodes_.data() ? Node() : Node(dom_, dom_->nodes_.data() + own_->parent);
    return Node(pugi::xml_node(pugi_).parent());
}

[[gnu::always_inline]] inline Node Node::first_child() const
{
    if (dom_)
        return at(own_->first_child);
    return Node(pugi::xml_node(pugi_).first_child());
}

[[gnu::always_inline]] inline Node Node::next_sibling() const
{
    if (dom_)
        return at(own_->next_sibling);
    return Node(pugi::xml_node(pugi_).next_sibling());
}

[[gnu::always_inline]] inline Attribute Node::first_attribute() const
{
    if (dom_)
        return own_->first_attr && own_->type == pugi::node_element
                   ? Attribute(dom_, dom_->attrs_.data() + own_->first_attr)
                   : Attribute();
    return Attribute(pugi::xml_node(pugi_).first_attribute());
}

namespace dom {

// Whether the `n` bytes at `a` and `b` are the same: two overlapping loads
// of the widest size that fits, so a name costs one or two compares and no
// loop (the names of a table are short).
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b, std::size_t n)
{
    auto load8 = [](const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    auto load4 = [](const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load8(a + i) != load8(b + i))
                return false;
        return load8(a + n - 8) == load8(b + n - 8);
    }
    if (n >= 4)
        return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether two names are the same: the sizes first, then the bytes.
inline bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && same_bytes(a.data(), b.data(), a.size());
}

inline bool named(const char* text, const NodeRec& n, std::string_view name)
{
    return n.type == pugi::node_element && same_name({text + n.name, n.name_size}, name);
}

} // namespace dom

inline Node Node::named_from(std::uint32_t index, pugi::xml_node from, std::string_view name) const
{
    if (dom_) {
        const dom::NodeRec* base = dom_->nodes_.data();
        for (std::uint32_t i = index; i; i = base[i].next_sibling)
            if (dom::named(dom_->text_, base[i], name))
                return Node(dom_, base + i);
        return Node();
    }
    for (pugi::xml_node c = from; c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return Node(c);
    return Node();
}

inline Node Node::child(std::string_view name) const
{
    return dom_ ? named_from(own_->first_child, {}, name) : named_from(0, pugi::xml_node(pugi_).first_child(), name);
}

inline Node Node::next_sibling(std::string_view name) const
{
    return dom_ ? named_from(own_->next_sibling, {}, name)
                : named_from(0, pugi::xml_node(pugi_).next_sibling(), name);
}

inline Attribute Node::attribute(std::string_view name) const
{
    for (Attribute a = first_attribute(); a; a = a.next_attribute())
        if (dom::same_name(a.name(), name))
            return a;
    return Attribute();
}

inline std::ptrdiff_t Node::offset_debug() const
{
    if (dom_)
        return own_ == dom_->nodes_.data() ? 0 : static_cast<std::ptrdiff_t>(own_->name);
    return pugi::xml_node(pugi_).offset_debug();
}

} // namespace tx::profinet::gsdml
