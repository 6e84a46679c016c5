#pragma once
// Element-by-element reading of ParGen.xml for the compile step: every element
// is looked up on its own under the document element and falls back to its
// own default when missing or unreadable.
#include "platform/Result.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tx::devicefiles {

class ParGenReader {
public:
    // Loads the file; a file that does not parse is an error of the step.
    Status load(const std::filesystem::path& file);

    // The element's text as it stands; nullopt when missing.
    std::optional<std::string> text(const std::string& name) const;
    std::string text_or(const std::string& name, std::string_view fallback) const;
    // A flag is set only by the text "1".
    bool flag(const std::string& name) const;
    // A decimal integer (blanks around it allowed, range of a 32-bit signed
    // value); the default for a missing element or any other text.
    std::int32_t number_or(const std::string& name, std::int32_t fallback) const;
    // "a.b.c.d" from the texts of name+"1" to name+"4"; a missing element
    // gives its default octet.
    std::string dotted(const std::string& name, const std::array<std::string, 4>& fallback) const;

private:
    pugi::xml_document doc_;
    pugi::xml_node root_;
};

// The file-exists test of the readers: a project file that is missing means
// its defaults.
bool project_file_exists(const std::filesystem::path& file);

// The four octet texts of a dotted IPv4 setting; "0" for parts that do not read.
std::array<std::string, 4> octet_texts(std::string_view dotted);
// The four octets as numbers; 0 for parts that do not read.
std::array<std::uint8_t, 4> octet_values(std::string_view dotted);

} // namespace tx::devicefiles
