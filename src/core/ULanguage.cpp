#include "core/ULanguage.h"

#include "core/UComon.h"
#include "core/ULangDefault.h"
#include "platform/AtomicSave.h"
#include "platform/Folders.h"
#include "platform/Integers.h"
#include "platform/Strings.h"
#include "platform/Text.h"

#include <atomic>

int Lang_Texts_Count = Lang_Default_Count;

namespace {

constexpr int kEntries = Lang_Default_Count;
const std::string kBlank = " ";
const std::string kPilcrow = "\xC2\xB6";  // U+00B6 in UTF-8

// The built-in texts as strings, each made the first time it is read and
// kept for the rest of the run (readers on other threads may race to make
// one; the first made is kept).
std::atomic<const std::string*> g_builtin[kEntries];

} // namespace

void Init_Lang_Default()
{
    Lang_Texts.assign_builtin(kEntries);
    Lang_Texts_Count = kEntries;
}

const std::string& Default_Lang_Text(int n)
{
    if (n < 0 || n >= kEntries)
        return kBlank;
    std::atomic<const std::string*>& slot = g_builtin[static_cast<std::size_t>(n)];
    const std::string* text = slot.load(std::memory_order_acquire);
    if (!text) {
        const auto entry = Lang_Default_Entry(n);
        if (!entry)
            return kBlank;
        auto* made = new std::string(*entry);
        if (slot.compare_exchange_strong(text, made, std::memory_order_acq_rel, std::memory_order_acquire)) {
            text = made;
        } else {
            delete made;
        }
    }
    return *text;
}

bool Apply_Lang_Line(std::string_view raw)
{
    const std::string_view line = tx::trim_controls(raw);
    if (line.substr(0, 3) != "STR")
        return false;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq < 4)
        return false;
    // The key stands between "STR" and the one character before the "=".
    const std::string_view key = tx::trim_controls(line.substr(3, eq - 4));
    const auto n = tx::parse_int(key);
    if (!n || *n < 0 || *n >= Lang_Texts_Count || *n >= static_cast<std::int64_t>(Lang_Texts.size()))
        return false;
    std::string_view value = tx::trim_controls(line.substr(eq + 1));
    if (value.empty())
        return false;
    if (const std::size_t remark = value.find("/#/"); remark != std::string_view::npos) {
        value = tx::trim_controls(value.substr(0, remark));
        if (value.empty())
            return false;
    }
    if (value.substr(0, kPilcrow.size()) == kPilcrow)
        value.remove_prefix(kPilcrow.size());
    if (const std::size_t p = value.find(kPilcrow); p != std::string_view::npos)
        value = value.substr(0, p);
    Lang_Texts[static_cast<std::size_t>(*n)] = std::string(value);
    return true;
}

void Apply_Lang_Bytes(std::string_view bytes)
{
    // Without a byte-order mark: UTF-8 when the bytes are valid UTF-8 (plain
    // ASCII reads the same either way), else ANSI.
    const std::string text = tx::text::decode(bytes, tx::text::Fallback::Utf8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        Apply_Lang_Line(std::string_view(text).substr(pos, end - pos));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        pos = end + 1;
    }
}

bool Load_Lang_File(const std::filesystem::path& file)
{
    const auto bytes = tx::read_file(file);
    if (!bytes)
        return false;
    Apply_Lang_Bytes(*bytes);
    return true;
}

void Load_Language()
{
    Init_Lang_Default();
    const std::filesystem::path dir(Language_Dir);
    std::error_code ec;
    // The language name comes from the settings file: only a bare file name
    // may reach the file system.
    const std::string file_name = Current_Language + ".lng";
    if (!Current_Language.empty() && tx::folders::is_bare_file_name(file_name) &&
        std::filesystem::is_regular_file(dir / file_name, ec)) {
        Load_Lang_File(dir / file_name);
        return;
    }
    // English.lng was just looked for when English was the language.
    const bool english_looked_for = Current_Language == "English";
    Current_Language = "English";
    if (!english_looked_for && std::filesystem::is_regular_file(dir / "English.lng", ec))
        Load_Lang_File(dir / "English.lng");
}
