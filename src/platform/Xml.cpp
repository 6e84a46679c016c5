#include "platform/Xml.h"

#include "platform/Text.h"


namespace tx::xml {

namespace {

// The offset of the first character reference to NUL ("&#0;", "&#x00;", ...)
// in the text, or npos. Such a reference cuts a text short when it is read.
std::size_t nul_reference(std::string_view text)
{
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digits = i;
        while (i < text.size() && text[i] == '0')
            ++i;
        if (i > digits && i < text.size() && text[i] == ';')
            return at;
    }
    return std::string_view::npos;
}

// The element whose start tag stands last before `offset`.
pugi::xml_node element_before(const pugi::xml_document& doc, std::size_t offset)
{
    pugi::xml_node best;
    struct Walker : pugi::xml_tree_walker {
        std::ptrdiff_t limit;
        pugi::xml_node* best;
        bool for_each(pugi::xml_node& n) override
        {
            if (n.type() == pugi::node_element && n.offset_debug() >= 0 && n.offset_debug() < limit)
                *best = n;
            return true;
        }
    } w;
    w.limit = static_cast<std::ptrdiff_t>(offset);
    w.best = &best;
    const_cast<pugi::xml_document&>(doc).traverse(w);
    return best;
}

} // namespace

Status load_string(pugi::xml_document& doc, std::string_view bytes)
{
    doc.reset();
    const std::string utf8 = text::decode(bytes, text::Fallback::Utf8);
    // The declaration is not kept: the text is UTF-8 now, whatever encoding the
    // declaration named, and a save writes none of its own.
    // A text made only of blanks is a value like any other (a password of
    // three blanks); only the layout between elements is dropped.
    pugi::xml_parse_result r =
        doc.load_buffer(utf8.data(), utf8.size(),
                        pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!r) {
        doc.reset();
        return Status::failure(std::string("XML error: ") + r.description() + " at offset " +
                               std::to_string(r.offset));
    }
    if (!doc.document_element()) {
        doc.reset();
        return Status::failure("XML error: no document element");
    }
    if (const std::size_t at = nul_reference(utf8); at != std::string_view::npos) {
        const pugi::xml_node e = element_before(doc, at);
        const std::string name = e ? e.name() : "";
        doc.reset();
        return Status::failure("XML error: a text of element " + (name.empty() ? std::string("?") : name) +
                               " holds a NUL character (&#0;) at offset " + std::to_string(at));
    }
    return Status::success();
}

Status load_file(pugi::xml_document& doc, const std::filesystem::path& path)
{
    doc.reset();
    auto bytes = read_file(path);
    if (!bytes)
        return Status::failure("Cannot read " + path.string());
    Status st = load_string(doc, *bytes);
    if (!st)
        st.message = path.string() + ": " + st.message;
    return st;
}

std::optional<std::string> child_text(pugi::xml_node parent, const char* name)
{
    pugi::xml_node n = parent.child(name);
    if (!n)
        return std::nullopt;
    return std::string(n.text().get());
}

namespace {

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

} // namespace

std::string to_string(const pugi::xml_document& doc, const Style& style)
{
    StringWriter w;
    unsigned flags = pugi::format_no_declaration;
    if (style.indent.empty())
        flags |= pugi::format_raw;
    else
        flags |= pugi::format_indent;
    doc.save(w, style.indent.c_str(), flags, pugi::encoding_utf8);
    // Attribute values come out with CR, LF and tab escaped; element texts
    // with them raw, and a reader turns a raw CR (and CR LF) into LF. Writing
    // each CR as a reference keeps texts byte for byte.
    std::string out;
    out.reserve(w.out.size());
    for (char c : w.out) {
        if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    return out;
}

Status save_file(const pugi::xml_document& doc, const std::filesystem::path& path, FileAccess access,
                 const Style& style)
{
    return atomic_save(path, to_string(doc, style), access);
}

} // namespace tx::xml
