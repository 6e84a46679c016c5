/*
 * Reads rule files tolerantly, writes them, and maps topic grid rows to stored topics. A Reader is
 * used in order: open, then attr, child and drop_row while walking the nodes, then report.
 * Problems do not stop the reading but gather in the Reader until report turns them into one
 * message. The two mapping functions at the end are inverses for rows whose key cell is filled.
 */
#include "editors/URuleFile.h"

#include "platform/Xml.h"

namespace rule_file {

namespace fs = std::filesystem;

Reader::Reader(fs::path path) : path_(std::move(path)) {}

bool Reader::exists() const
{
    // With an error code the test does not throw; a path that cannot be examined counts as not
    // existing.
    std::error_code ec;
    return !path_.empty() && fs::exists(path_, ec);
}

// The returned node is a handle into doc_, so the Reader must outlive each node taken from it.
pugi::xml_node Reader::open(const char* root, const char* list)
{
    if (tx::Status st = tx::xml::load_file(doc_, path_); !st) {
        fatal_ = "It could not be read: " + st.message;
        return {};
    }
    pugi::xml_node r = doc_.child(root);
    if (!r) {
        fatal_ = std::string("It holds no element ") + root + " at its top.";
        return {};
    }
    pugi::xml_node l = r.child(list);
    if (!l)
        fatal_ = std::string("Its element ") + root + " holds no element " + list + ".";
    return l;
}

std::string Reader::attr(pugi::xml_node node, const char* name, const std::string& where)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        missing_.push_back(where + ": " + name);
        return {};
    }
    return a.value();
}

pugi::xml_node Reader::child(pugi::xml_node node, const char* name, const std::string& where)
{
    pugi::xml_node c = node.child(name);
    if (!c)
        missing_.push_back(where + ": element " + name);
    return c;
}

void Reader::drop_row(const std::string& where)
{
    // Only consecutive drops at the same place are merged: A, A, B gives A with 2 and B with 1.
    if (!dropped_.empty() && dropped_.back().first == where)
        ++dropped_.back().second;
    else
        dropped_.emplace_back(where, 1);
}

Findings Reader::report() const
{
    Findings f;
    if (fatal_.empty() && missing_.empty() && dropped_.empty())
        return f;
    f.incomplete = true;
    f.warning = "The file " + path_.string() + " was not read whole; the editor shows what could be read.\n";
    if (!fatal_.empty())
        f.warning += fatal_ + "\n";
    for (const auto& [where, count] : dropped_)
        f.warning += where + ": " + std::to_string(count) +
                     " topic row(s) beyond the last row of the table were not loaded.\n";
    if (!missing_.empty()) {
        f.warning += "Missing (read as empty):";
        // At most ten names are listed so the message stays readable; 13 missing ones show ten and
        // "and 3 more".
        const std::size_t shown = std::min<std::size_t>(missing_.size(), 10);
        for (std::size_t i = 0; i < shown; ++i)
            f.warning += (i ? "; " : " ") + missing_[i];
        if (missing_.size() > shown)
            f.warning += "; and " + std::to_string(missing_.size() - shown) + " more";
        f.warning += "\n";
    }
    f.warning += "OK will ask before it replaces the file.";
    return f;
}

std::vector<pugi::xml_node> elements(pugi::xml_node node)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
}

void start_document(pugi::xml_document& doc, const char* root, int product_type)
{
    doc.reset();
    doc.append_child(root);
    doc.append_child(pugi::node_comment)
        .set_value(product_type == 7 ? "SW_VERSION = 1.001" : "SW_VERSION = 1.000");
}

std::string to_text(const pugi::xml_document& doc)
{
    // Uses the same style as save, so this text matches what is written to the file.
    return tx::xml::to_string(doc, tx::xml::Style{""});
}

tx::Status save(const pugi::xml_document& doc, const fs::path& path)
{
    return tx::xml::save_file(doc, path, tx::FileAccess::OwnerOnly, tx::xml::Style{""});
}

// Counts the filled key cells above the row. With keys in rows 1, 3 and 4, row 4 gives 2, while
// the empty row 2 gives nullopt.
std::optional<int> index_of_row(const tx::ui::GridTable& grid, int row, int key_col)
{
    if (row < 1 || row >= grid.row_count() || grid.cell(row, key_col).empty())
        return std::nullopt;
    int index = 0;
    for (int r = 1; r < row; ++r)
        if (!grid.cell(r, key_col).empty())
            ++index;
    return index;
}

int row_of_index(const tx::ui::GridTable& grid, int index, int key_col)
{
    int n = 0;
    // n advances only on rows with a key, because the empty test is evaluated first. With keys in
    // rows 1, 3 and 4, index 1 finds row 3, and index 3 finds none and gives 4.
    for (int r = 1; r < grid.row_count(); ++r)
        if (!grid.cell(r, key_col).empty() && n++ == index)
            return r;
    return index + 1;
}

} // namespace rule_file
