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

} // namespace dom

class Attribute {
public:
    Attribute() = default;
    Attribute(pugi::xml_attribute a) : pugi_(a.internal_object()) {}

    explicit operator bool() const { return pugi_ != nullptr; }
    inline std::string_view name() const;
    std::string_view value() const
    {
        if (dom_)
            return {own_->value, own_->sizes >> 8};
        return pugi::xml_attribute(pugi_).value();
    }
    Attribute next_attribute() const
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

// Room for converted values: chunks that live as long as the tree.
class Arena {
public:
    // Room for at most `n` bytes at the end of the used part.
    char* take(std::size_t n);
    // Marks [from, to) of the room last taken as used.
    void keep(const char* from, const char* to);

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

class Dom {
public:
    // Reads the `size` bytes of UTF-8 (or of Latin-1, which becomes UTF-8)
    // at `text`, which must be followed by a zero byte and outlive the tree;
    // the text is not changed (converted values are kept beside it), and
    // offsets count its bytes. False when pugixml must read the bytes
    // instead: the tree is then unusable.
    bool parse(const char* text, std::size_t size, bool latin1);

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
    std::vector<dom::NodeRec> nodes_;
    std::vector<dom::AttrRec> attrs_;
    Arena extra_;  // values that differ from their text
};

// The tree under `node` as text, one line per node: its kind, name, offset
// (when asked for), attributes and value, indented by depth. Two trees read
// alike exactly when their outlines match.
std::string outline(Node node, bool offsets);

// ---- inline members --------------------------------------------------------

inline Node Node::at(std::uint32_t index) const
{
    return index ? Node(dom_, dom_->nodes_.data() + index) : Node();
}

inline std::string_view Attribute::name() const
{
    if (dom_)
        return {dom_->text_ + own_->name, own_->sizes & 0xFF};
    return pugi::xml_attribute(pugi_).name();
}

inline std::string_view Node::name() const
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

inline pugi::xml_node_type Node::type() const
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

inline Node Node::first_child() const
{
    if (dom_)
        return at(own_->first_child);
    return Node(pugi::xml_node(pugi_).first_child());
}

inline Node Node::next_sibling() const
{
    if (dom_)
        return at(own_->next_sibling);
    return Node(pugi::xml_node(pugi_).next_sibling());
}

inline Attribute Node::first_attribute() const
{
    if (dom_)
        return own_->first_attr && own_->type == pugi::node_element
                   ? Attribute(dom_, dom_->attrs_.data() + own_->first_attr)
                   : Attribute();
    return Attribute(pugi::xml_node(pugi_).first_attribute());
}

namespace dom {

// Whether two names are the same; the sizes are compared first, then the
// first character, so that few names that differ reach the library compare.
inline bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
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
