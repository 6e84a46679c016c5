#pragma once
// XML documents over pugixml. Readers take the document element (the first
// element of the document), whatever declaration, comments or processing
// instructions stand before it. Writers emit no declaration, UTF-8 without a
// byte-order mark, and go through the atomic save.
#include "platform/AtomicSave.h"
#include "platform/Result.h"

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tx::xml {

// How a document is laid out when written.
struct Style {
    std::string indent = "  ";  // empty: everything on one line; lines end in LF
};

// Parses bytes (decoded by their byte-order mark, else UTF-8, else Windows-1252
// when they are not valid UTF-8). The document is emptied first.
Status load_string(pugi::xml_document& doc, std::string_view bytes);
Status load_file(pugi::xml_document& doc, const std::filesystem::path& path);

// The document element, or an empty node.
inline pugi::xml_node root(const pugi::xml_document& doc) { return doc.document_element(); }

// The text of child `name` of `parent`; nullopt when the element is missing.
std::optional<std::string> child_text(pugi::xml_node parent, const char* name);

std::string to_string(const pugi::xml_document& doc, const Style& style = {});
Status save_file(const pugi::xml_document& doc, const std::filesystem::path& path,
                 FileAccess access = FileAccess::Normal, const Style& style = {});

} // namespace tx::xml
