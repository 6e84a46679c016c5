#include "core/UChecks.h"

#include "core/UComon.h"
#include "platform/Integers.h"
#include "platform/Regex.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

#include <filesystem>
#include <optional>

namespace {

// One octet: decimal digits only, 0 to 255. Anything else (an empty part, a
// sign, hexadecimal, inner blanks) does not read.
bool octet_ok(std::string_view part)
{
    if (part.empty())
        return false;
    for (char c : part)
        if (c < '0' || c > '9')
            return false;
    return tx::parse_int(part, 0, 255).has_value();
}

// Splits `rest` at its first "." into a trimmed head and a trimmed tail.
bool split_dot(std::string_view& rest, std::string& head)
{
    auto dot = rest.find('.');
    if (dot == std::string_view::npos)
        return false;
    head = std::string(tx::trim_controls(rest.substr(0, dot)));
    rest = tx::trim_controls(rest.substr(dot + 1));
    return true;
}

} // namespace

bool Check_IP_Address(std::string_view address, std::string& octet1, std::string& octet2,
                      std::string& octet3, std::string& octet4)
{
    std::string_view rest = tx::trim_controls(address);
    if (!split_dot(rest, octet1))
        return false;
    if (!split_dot(rest, octet2))
        return false;
    if (!split_dot(rest, octet3))
        return false;
    octet4 = std::string(rest);
    return octet_ok(octet1) && octet_ok(octet2) && octet_ok(octet3) && octet_ok(octet4);
}

bool Check_URL(std::string_view text)
{
    // "\z" rather than "$": the match must reach the true end, so a text with a
    // trailing line break is no URL. Case is ignored for ASCII letters only:
    // the scheme is spelt in both cases and the pattern compiled case-sensitive,
    // since a caseless UTF-8 match would let the Kelvin sign pass for "k" and
    // the long s for "s" (a top label like "co" + U+212A is no host name).
    static const std::optional<tx::Regex> url = tx::Regex::compile(
        R"(^(([hH][tT][tT][pP][sS]?|[fF][tT][pP]):\/\/)?((([\w-]+\.)+[a-zA-Z]{2,})|((\d{1,3}\.){3}\d{1,3}))(:\d{1,5})?(\/[^\s]*)?\z)",
        false);
    return url && url->match_whole(text);
}

bool Check_Invalid_Chars(std::string_view text)
{
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok)
            return true;
    }
    return false;
}

std::string Get_Protocol_Name(tx::Status* error)
{
    if (error)
        *error = tx::Status::success();
    std::error_code ec;
    if (ParGen_File.empty() || !std::filesystem::is_regular_file(ParGen_File, ec))
        return {};
    pugi::xml_document doc;
    tx::Status st = tx::xml::load_file(doc, ParGen_File);
    if (!st) {
        if (error)
            *error = st;
        return {};
    }
    auto root = tx::xml::root(doc);
    if (!root)
        return {};
    return tx::xml::child_text(root, "Select_Protocol_Name").value_or(std::string{});
}
