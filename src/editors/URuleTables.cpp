/*
 * Builds the column descriptions, row messages and XML output that the rule editors share. Text
 * and file output each run the caller's build callback on a new document, so nothing carries over
 * between calls. The only state kept is the cache of number lists, guarded by a mutex.
 */
#include "editors/URuleTables.h"

#include "core/UComon.h"
#include "platform/Xml.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace rule_tables {

tx::ui::GridColumn column(int header, tx::ui::CellKind kind, const char* attribute, int width, std::uint32_t colour)
{
    tx::ui::GridColumn c;
    c.header_text = header;
    c.kind = kind;
    c.attribute = attribute;
    c.width = width;
    c.colour = colour;
    return c;
}

tx::ui::GridColumn check_column(int header, const char* attribute, int width, std::uint32_t colour,
                                const char* fallback)
{
    tx::ui::GridColumn c = column(header, tx::ui::CellKind::Check, attribute, width, colour);
    c.align = tx::ui::CellAlign::Center;
    // Null and empty both mean no fallback.
    if (fallback && *fallback) {
        c.has_fallback = true;
        c.fallback = fallback;
    }
    return c;
}

tx::ui::Item_List number_items(int first, int last)
{
    // Several tables list the same numbers (byte positions up to 1499): each
    // list is written once, when a list editor first shows it, and shared.
    static std::mutex lock;
    static std::map<std::pair<int, int>, tx::ui::Item_List> made;
    const std::lock_guard<std::mutex> guard(lock);
    // Only the first request for a pair inserts; a second {0, 1499} finds the stored entry and
    // leaves fresh false.
    auto [it, fresh] = made.try_emplace({first, last});
    if (fresh)
        it->second = tx::ui::Item_List::made_when_read([first, last] {
            std::vector<std::string> items;
            // A reversed range such as 5 to 3 gives -1, clamped to 0; cast unclamped, it would
            // request a huge size.
            items.reserve(static_cast<std::size_t>(std::max(last - first + 1, 0)));
            for (int i = first; i <= last; ++i)
                items.push_back(std::to_string(i));
            return items;
        });
    return it->second;
}

std::string Row_Message(int prefix, int row, int text, const std::string& suffix)
{
    return Lang(prefix) + std::to_string(row) + Lang(text) + suffix;
}

bool File_Exists(const std::string& path)
{
    std::error_code ec;
    // Passing ec makes a failed lookup return false instead of throwing; a directory also counts
    // as missing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string Document_Text(const Build& build)
{
    pugi::xml_document doc;
    build(doc);
    return tx::xml::to_string(doc);
}

tx::Status Save_Document(const Build& build, const std::string& path)
{
    pugi::xml_document doc;
    build(doc);
    return tx::xml::save_file(doc, path);
}

} // namespace rule_tables
