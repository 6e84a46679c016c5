/*
 * Turns version texts and JSON answers into values that can be compared. Split_Version is the
 * base: Is_Newer_Version compares its three numbers, and Parse_Versions uses both to filter a list
 * and keep its newest entry. Unreadable input is reported through the result (false, -1, an empty
 * record or nullopt), and malformed JSON does not throw.
 */
#include "netflasher/UVersions.h"

#include "platform/Integers.h"

#include <nlohmann/json.hpp>

#include <tuple>

namespace nf {

namespace {

std::int64_t number_or_minus_one(std::string_view text)
{
    // The accepted range starts at 0, so -1 cannot be confused with a real part.
    return tx::parse_int(tx::trim(text), 0, INT32_MAX).value_or(-1);
}

} // namespace

bool Split_Version(std::string_view text, TVersionParts& parts)
{
    // Resetting first clears values of an earlier call: "1.2" fails with major 1 and the other two
    // at -1.
    parts = {};
    auto dot = text.find('.');
    if (dot == std::string_view::npos)
        return false;
    parts.major = number_or_minus_one(text.substr(0, dot));
    std::string_view rest = tx::trim(text.substr(dot + 1));
    auto dot2 = rest.find('.');
    if (dot2 == std::string_view::npos)
        return false;
    parts.minor = number_or_minus_one(rest.substr(0, dot2));
    std::string_view patch = tx::trim(rest.substr(dot2 + 1));
    // The suffix goes before the number is read: "1.2.10-rc1" gives 1, 2 and 10.
    if (auto dash = patch.find('-'); dash != std::string_view::npos)
        patch = tx::trim(patch.substr(0, dash));
    parts.patch = number_or_minus_one(patch);
    return parts.major >= 0 && parts.minor >= 0 && parts.patch >= 0;
}

bool Is_Newer_Version(std::string_view a, std::string_view b)
{
    TVersionParts pa, pb;
    if (!Split_Version(a, pa) || !Split_Version(b, pb))
        return false;
    // Numeric order puts 1.10.0 above 1.9.5, which a text comparison would not. Suffixes play no
    // part, so of "1.2.3-a" and "1.2.3" neither is newer.
    return std::tie(pa.major, pa.minor, pa.patch) > std::tie(pb.major, pb.minor, pb.patch);
}

bool Is_Firmware_File_Name(std::string_view name)
{
    // Both dot names consist of allowed characters, so the loop below would let them through.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

TFirmSitaraVersion Parse_Versions(std::string_view json_text)
{
    bool no_list = false;
    return Parse_Versions(json_text, no_list);
}

TFirmSitaraVersion Parse_Versions(std::string_view json_text, bool& no_list)
{
    TFirmSitaraVersion kept;
    no_list = false;
    // The last argument turns exceptions off; broken text gives a discarded value instead, and
    // no_list stays false for it.
    auto doc = nlohmann::json::parse(json_text.begin(), json_text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return kept;
    auto it = doc.find("versions");
    if (it == doc.end() || !it->is_array()) {
        no_list = true;
        return kept;
    }
    for (const auto& entry : *it) {
        if (!entry.is_object())
            continue;
        auto f = entry.find("file_name");
        auto v = entry.find("version");
        if (f == entry.end() || v == entry.end() || !f->is_string() || !v->is_string())
            continue;
        std::string file = f->get<std::string>();
        std::string version = v->get<std::string>();
        TVersionParts parts;
        if (!Is_Firmware_File_Name(file) || !Split_Version(version, parts))
            continue;
        // The first valid entry needs the empty test, because a comparison with an empty version
        // is false. Among equal versions the earliest entry stays.
        if (kept.file_name.empty() || Is_Newer_Version(version, kept.version))
            kept = {file, version};
    }
    return kept;
}

int Version_To_Int(std::string_view text)
{
    auto blank = text.find(' ');
    std::string_view rest = tx::trim(blank == std::string_view::npos ? text : text.substr(blank + 1));
    if (rest.size() < 5)
        return -1;
    // Index 1 is skipped unchecked as the separator, and anything after the fifth character is
    // ignored: "VER. 1.234" leaves "1.234", then "1234".
    std::string digits{rest[0], rest[2], rest[3], rest[4]};
    for (char c : digits)
        if (c < '0' || c > '9')
            return -1;
    return static_cast<int>(tx::parse_int(digits, 0, 9999).value_or(-1));
}

std::optional<TDeviceState> Parse_Device_State(std::string_view body)
{
    auto doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    // A discarded parse result is not an object either, so this one test also covers malformed
    // text.
    if (!doc.is_object())
        return std::nullopt;
    auto v = doc.find("version");
    if (v == doc.end() || !v->is_string())
        return std::nullopt;
    TDeviceState state;
    state.version = v->get<std::string>();
    auto m = doc.find("model");
    // A missing or non-string model is no failure; the field just stays empty.
    if (m != doc.end() && m->is_string())
        state.model = m->get<std::string>();
    return state;
}

std::optional<std::string> Parse_Progress_Info(std::string_view body)
{
    auto doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    auto info = doc.find("info");
    if (info == doc.end() || !info->is_string())
        return std::nullopt;
    return info->get<std::string>();
}

} // namespace nf
