#include "platform/Xml.h"

#include "platform/Text.h"


namespace tx::xml {

Status load_string(pugi::xml_document& doc, std::string_view bytes)
{
    doc.reset();
    const std::string utf8 = text::decode(bytes, text::Fallback::Utf8);
    // The declaration is not kept: the text is UTF-8 now, whatever encoding the
    // declaration named, and a save writes none of its own.
    pugi::xml_parse_result r = doc.load_buffer(utf8.data(), utf8.size(),
                                               pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
    if (!r) {
        doc.reset();
        return Status::failure(std::string("XML error: ") + r.description() + " at offset " +
                               std::to_string(r.offset));
    }
    if (!doc.document_element()) {
        doc.reset();
        return Status::failure("XML error: no document element");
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
    return std::move(w.out);
}

Status save_file(const pugi::xml_document& doc, const std::filesystem::path& path, FileAccess access,
                 const Style& style)
{
    return atomic_save(path, to_string(doc, style), access);
}

} // namespace tx::xml
