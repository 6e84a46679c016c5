/*
 * Looks up single elements in a loaded XML document and turns their text into strings, flags,
 * numbers or dotted addresses. load() has to succeed first: the getters all go through text(),
 * which finds nothing without a root, so they then give their fallback, or false for a flag. The
 * free functions split a dotted address without using the reader.
 */
#include "devicefiles/ParGenReader.h"

#include "platform/Integers.h"
#include "platform/Xml.h"

namespace tx::devicefiles {

Status ParGenReader::load(const std::filesystem::path& file)
{
    // Cleared before loading, so that after a failed load the getters see no document instead of a
    // handle into the old one.
    root_ = {};
    Status st = xml::load_file(doc_, file);
    if (st)
        root_ = xml::root(doc_);
    return st;
}

std::optional<std::string> ParGenReader::text(const std::string& name) const
{
    if (!root_)
        return std::nullopt;
    return xml::child_text(root_, name.c_str());
}

std::string ParGenReader::text_or(const std::string& name, std::string_view fallback) const
{
    auto t = text(name);
    return t ? *t : std::string(fallback);
}

bool ParGenReader::flag(const std::string& name) const
{
    auto t = text(name);
    return t && *t == "1";
}

std::int32_t ParGenReader::number_or(const std::string& name, std::int32_t fallback) const
{
    auto t = text(name);
    if (!t)
        return fallback;
    auto v = parse_int(trim(*t), INT32_MIN, INT32_MAX);
    return v ? static_cast<std::int32_t>(*v) : fallback;
}

std::string ParGenReader::dotted(const std::string& name, const std::array<std::string, 4>& fallback) const
{
    std::string out;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            out += '.';
        out += text_or(name + std::to_string(i + 1), fallback[static_cast<std::size_t>(i)]);
    }
    return out;
}

bool project_file_exists(const std::filesystem::path& file)
{
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(file, ec);
}

std::array<std::string, 4> octet_texts(std::string_view dotted)
{
    std::array<std::string, 4> out{"0", "0", "0", "0"};
    auto values = octet_values(dotted);
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = std::to_string(values[i]);
    return out;
}

std::array<std::uint8_t, 4> octet_values(std::string_view dotted)
{
    std::array<std::uint8_t, 4> out{0, 0, 0, 0};
    std::size_t i = 0;
    // A part that does not read keeps its 0 and the loop goes on: "10.300.7" gives 10, 0, 7, 0.
    // The fourth part takes the whole rest, further dots included.
    while (i < 4) {
        const std::size_t dot = dotted.find('.');
        const std::string_view part = dot == std::string_view::npos || i == 3 ? dotted : dotted.substr(0, dot);
        if (auto v = parse_int(trim(part), 0, 255))
            out[i] = static_cast<std::uint8_t>(*v);
        ++i;
        if (dot == std::string_view::npos)
            break;
        dotted.remove_prefix(dot + 1);
    }
    return out;
}

} // namespace tx::devicefiles
