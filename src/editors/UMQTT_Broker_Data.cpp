/*
 * Moves the broker's user list between the XML file, the two grids and the editor's commands.
 * Loading fills the list, the Show functions draw it, and SaveUsers and SaveTopicsforUser read
 * edited cells back into it. Broker_Session ties these steps together: edits live in the grids
 * until Take_Back, so its commands and its check call that before they use the list. List index 0
 * is the anonymous access throughout, and users row r shows index r - 1. Topics have no such fixed
 * relation, because empty grid rows are skipped when they are read back.
 */
#include "editors/UMQTT_Broker_Data.h"

#include "core/UComon.h"
#include "editors/URuleFile.h"
#include "platform/Strings.h"

#include <algorithm>

using tx::ui::CellAlign;
using tx::ui::CellKind;
using tx::ui::GridColumn;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace mqtt_broker {

namespace {

// Used for both reading and writing; if it changed, files saved earlier would no longer be found
// under it.
constexpr const char* Root = "MQTT_Users_Topics";

// Colours of the columns.
constexpr std::uint32_t Orange = 0xFFD8B0;
constexpr std::uint32_t Blue = 0xE0FAFE;
constexpr std::uint32_t Green = 0xA8FFA8;
constexpr std::uint32_t White = 0xFFFFFF;

// Enable flags of this file: "TRUE" in any letter case, nothing trimmed.
bool flag(const std::string& text)
{
    // "true" and "True" count as on; "1", "Y" and the empty text count as off.
    return tx::upper_ascii(text) == "TRUE";
}

// The spelling flag() reads back. The grids use "Y" and "N" instead, so a flag is converted on
// each way.
const char* flag_text(bool on)
{
    return on ? "TRUE" : "FALSE";
}

// Applied to names and passwords given to AddUser and ModifyUser; texts loaded from the file are
// kept as they are.
std::string trimmed(const std::string& s)
{
    return std::string(tx::trim_controls(s));
}

} // namespace

TUser Anonymous_User()
{
    return TUser{};
}

// ------------------------------------------------------------------ the file

Load_Report Load_Configuration(const std::filesystem::path& path, User_List& users)
{
    // The anonymous entry goes in before the file is opened, so index 0 exists on every return,
    // also when there is no file.
    users.clear();
    users.push_back(Anonymous_User());
    rule_file::Reader r(path);
    if (!r.exists())
        return {};
    pugi::xml_node list = r.open(Root, "MQTT_Users");
    int index = 0;
    // Position decides who is who: the first element supplies only topics, for entry 0, and its
    // attributes are not read. With three elements the list ends up with entry 0 and the named
    // users 1 and 2.
    for (pugi::xml_node u : rule_file::elements(list)) {
        const std::string where = index == 0 ? "anonymous user" : "user " + std::to_string(index);
        TUser* user = &users.front();
        if (index > 0) {
            users.emplace_back();
            // Taken after emplace_back, which may move the whole vector and leave older pointers
            // dangling.
            user = &users.back();
            user->Enable = flag(r.attr(u, "Enable", where));
            user->UserName = r.attr(u, "UserName", where);
            user->Password = r.attr(u, "Password", where);
            user->Mnemonic = r.attr(u, "Mnemonic", where);
        }
        ++index;
        pugi::xml_node topics = r.child(u, "MQTT_Topics", where);
        int t = 0;
        for (pugi::xml_node n : rule_file::elements(topics)) {
            // Topic 512 is still stored; from 513 on each one is only reported as dropped.
            if (++t > Topic_Rows) {
                r.drop_row(where);
                continue;
            }
            const std::string at = where + ", topic " + std::to_string(t);
            TTopic topic;
            topic.Enable = flag(r.attr(n, "Enable", at));
            topic.Topic = r.attr(n, "Topic", at);
            // A missing attribute replaces the default "Read" with empty text, which Check_data
            // later reports for an enabled topic of an enabled user.
            topic.AccessType = r.attr(n, "AccessType", at);
            topic.Mnemonic = r.attr(n, "Mnemonic", at);
            user->TopicList.push_back(std::move(topic));
        }
    }
    return r.report();
}

namespace {

void build(const User_List& users, int product_type, pugi::xml_document& doc)
{
    rule_file::start_document(doc, Root, product_type);
    pugi::xml_node list = doc.child(Root).append_child("MQTT_Users");
    // The first entry is written as the anonymous access because of its place, whatever its fields
    // hold. Its topics are written like those of the others.
    bool first = true;
    for (const TUser& u : users) {
        pugi::xml_node e = list.append_child("MQTT_User");
        // The anonymous access is always enabled and unnamed.
        e.append_attribute("Enable") = first ? "TRUE" : flag_text(u.Enable);
        e.append_attribute("UserName") = first ? "" : u.UserName.c_str();
        e.append_attribute("Password") = first ? "" : u.Password.c_str();
        e.append_attribute("Mnemonic") = first ? "" : u.Mnemonic.c_str();
        first = false;
        pugi::xml_node topics = e.append_child("MQTT_Topics");
        for (const TTopic& t : u.TopicList) {
            pugi::xml_node n = topics.append_child("MQTT_Topic");
            n.append_attribute("Enable") = flag_text(t.Enable);
            n.append_attribute("Topic") = t.Topic.c_str();
            n.append_attribute("AccessType") = t.AccessType.c_str();
            n.append_attribute("Mnemonic") = t.Mnemonic.c_str();
        }
    }
}

} // namespace

std::string File_Text(const User_List& users, int product_type)
{
    pugi::xml_document doc;
    // Uses the same builder as Save_Configuration, so the text and the saved document have the
    // same content.
    build(users, product_type, doc);
    return rule_file::to_text(doc);
}

tx::Status Save_Configuration(const std::filesystem::path& path, const User_List& users, int product_type)
{
    pugi::xml_document doc;
    build(users, product_type, doc);
    return rule_file::save(doc, path);
}

// ------------------------------------------------------------------ the checks

namespace {

// For texts without arguments. The message is looked up at once, in the language in use at that
// moment.
Refusal refusal(int text, int user = -1)
{
    return Refusal{text, Lang(text), user, -1};
}

} // namespace

bool CheckUserPass(const User_List& users, const std::string& name, int own_index)
{
    // Starts at 1 because the anonymous entry has no name to clash with. Skipping own_index lets a
    // user keep the name while the password changes: with "bob" at index 2, modifying user 2 to
    // "bob" passes, while modifying user 1 to "bob" fails.
    for (std::size_t i = 1; i < users.size(); ++i)
        if (static_cast<int>(i) != own_index && users[i].UserName == name)
            return false;
    return true;
}

std::optional<Refusal> AddUser(User_List& users, const std::string& name, const std::string& password)
{
    // Trimmed before the tests, so text that trims to nothing counts as empty, and the name
    // compared is exactly the name stored.
    const std::string n = trimmed(name);
    const std::string p = trimmed(password);
    if (n.empty() || p.empty())
        return refusal(1443);
    if (!CheckUserPass(users, n, -1))
        return refusal(1442);
    // The new user starts enabled and without topics. It goes to the end, so the indexes of the
    // others stay valid.
    TUser u;
    u.UserName = n;
    u.Password = p;
    users.push_back(std::move(u));
    return std::nullopt;
}

std::optional<Refusal> ModifyUser(User_List& users, int selected, const std::string& name,
                                  const std::string& password)
{
    // Turns away both no selection (-1) and the anonymous access (0). With three entries only 1
    // and 2 pass.
    if (selected < 1 || selected >= static_cast<int>(users.size()))
        return refusal(1446);
    const std::string n = trimmed(name);
    const std::string p = trimmed(password);
    if (n.empty() || p.empty())
        return refusal(1445, selected);
    if (!CheckUserPass(users, n, selected))
        return refusal(1444, selected);
    users[static_cast<std::size_t>(selected)].UserName = n;
    users[static_cast<std::size_t>(selected)].Password = p;
    return std::nullopt;
}

std::optional<Refusal> DeleteUser(User_List& users, int selected)
{
    // Tested first, because the range test below would also catch 0 and give the message for no
    // selection.
    if (selected == 0)
        return refusal(1447, 0);
    if (selected < 1 || selected >= static_cast<int>(users.size()))
        return refusal(1448);
    // Later users move down by one index, so an index held from before now names another user or
    // none.
    users.erase(users.begin() + selected);
    return std::nullopt;
}

std::optional<Refusal> Check_data(const User_List& users, const std::function<int(int user, int topic)>& row_of)
{
    // Starts at 0: the anonymous access has topics to check as well. Disabled users and topics are
    // passed over, so they can be saved unfinished.
    for (std::size_t u = 0; u < users.size(); ++u) {
        const TUser& user = users[u];
        if (!user.Enable)
            continue;
        for (std::size_t t = 0; t < user.TopicList.size(); ++t) {
            const TTopic& topic = user.TopicList[t];
            if (!topic.Enable)
                continue;
            int text = 0;
            // A topic that fails both tests is reported for its template only.
            if (Error_In_Topic_Template(topic.Topic))
                text = 1449;
            else if (tx::trim_controls(topic.AccessType).empty())
                text = 1450;
            if (text == 0)
                continue;
            const int ui = static_cast<int>(u);
            const int ti = static_cast<int>(t);
            const int row = row_of ? row_of(ui, ti) : ti + 1;
            // The anonymous access has no name to put into the message, so its argument is empty;
            // the row number is the second argument.
            const std::string name = u == 0 ? std::string() : user.UserName;
            return Refusal{text, tx::fill_args(Lang(text), {name, std::to_string(row)}), ui, ti};
        }
    }
    return std::nullopt;
}

// ------------------------------------------------------------------ the grids

namespace {

GridColumn column(int header, CellKind kind, int width, std::uint32_t colour)
{
    GridColumn c;
    c.header_text = header;
    c.kind = kind;
    c.width = width;
    c.colour = colour;
    return c;
}

} // namespace

// The columns are pushed in the order of Users_Col, whose values serve as column numbers when
// cells are read and written. A new column must be added in both places.
GridDescription Users_Description()
{
    GridDescription d;
    // Only the starting size; ShowUsersTable sets one row per user.
    d.rows = 1;
    d.key_column = UCol_User;
    d.columns.push_back(tx::ui::row_number_column(1424, 40));
    GridColumn enable = column(1425, CellKind::Check, 60, Orange);
    enable.align = CellAlign::Center;
    d.columns.push_back(enable);
    d.columns.push_back(column(1426, CellKind::ReadOnly, 200, Blue));
    GridColumn password = column(1427, CellKind::MaskedText, 200, Green);
    password.read_only = true;  // names and passwords change through the user panel
    d.columns.push_back(password);
    d.columns.push_back(column(1428, CellKind::Text, 470, White));
    return d;
}

// The push order must match Topics_Col in the same way.
GridDescription Topics_Description()
{
    GridDescription d;
    // Fixed at the number of topics the loader accepts per user, so each loaded topic has a row.
    d.rows = Topic_Rows;
    d.key_column = TCol_Topic;
    d.enable_column = TCol_Enable;
    d.columns.push_back(tx::ui::row_number_column(1433, 40));
    GridColumn enable = column(1434, CellKind::Check, 60, Orange);
    enable.align = CellAlign::Center;
    d.columns.push_back(enable);
    d.columns.push_back(column(1435, CellKind::Text, 300, Blue));
    GridColumn access = column(1436, CellKind::List, 100, Green);
    // The chosen text itself is stored as the AccessType and written to the file, so changing an
    // entry changes what is saved.
    access.items = {"Read", "Write", "ReadWrite", "Deny"};
    d.columns.push_back(access);
    d.columns.push_back(column(1437, CellKind::Text, 610, White));
    return d;
}

void ShowUsersTable(const User_List& users, GridTable& grid)
{
    GridTable::Batch batch(grid);
    grid.set_data_rows(static_cast<int>(users.size()));
    for (std::size_t i = 0; i < users.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const TUser& u = users[i];
        grid.set_cell(r, UCol_N, std::to_string(r));
        if (i == 0) {
            // The four texts fill the columns after the row number. "Anonymous Access" is only
            // displayed: SaveUsers skips this row, so it never reaches the list.
            grid.set_row_texts(r, {"Y", "", "", "Anonymous Access"});
        } else {
            grid.set_row_texts(r, {u.Enable ? "Y" : "N", u.UserName, u.Password, u.Mnemonic});
        }
        // The anonymous access cannot be changed in the grid.
        grid.set_row_read_only(r, i == 0);
    }
}

void SaveUsers(const GridTable& grid, User_List& users)
{
    // Takes the smaller count, so neither the grid nor the list is read past its end if they
    // differ.
    const int rows = std::min(grid.data_rows(), static_cast<int>(users.size()));
    // Row 2 is index 1, the first named user. Name and password are not read back, since those
    // columns are read-only.
    for (int r = 2; r <= rows; ++r) {
        TUser& u = users[static_cast<std::size_t>(r - 1)];
        u.Enable = grid.cell(r, UCol_Enable) == "Y";
        u.Mnemonic = grid.cell(r, UCol_Mnemonic);
    }
}

void DeleteUserTopicsTable(GridTable& grid, int start_row)
{
    GridTable::Batch batch(grid);
    // Row 0 is the header and is never cleared, even for a start_row below 1.
    for (int r = std::max(start_row, 1); r < grid.row_count(); ++r) {
        grid.set_cell(r, TCol_N, std::to_string(r));
        // A cleared row is ticked but has no access type. A topic typed there needs one before the
        // check passes, unless the topic or its user is disabled.
        grid.set_row_texts(r, {"Y", "", "", ""});
    }
}

void ShowUserTopicsTable(const TUser& user, GridTable& grid)
{
    GridTable::Batch batch(grid);
    const int shown = std::min(static_cast<int>(user.TopicList.size()), grid.data_rows());
    for (int r = 1; r <= shown; ++r) {
        const TTopic& t = user.TopicList[static_cast<std::size_t>(r - 1)];
        grid.set_cell(r, TCol_N, std::to_string(r));
        grid.set_row_texts(r, {t.Enable ? "Y" : "N", t.Topic, t.AccessType, t.Mnemonic});
    }
    // Removes what the previously shown user left below. After 3 topics it clears from row 4;
    // after 512 it starts at 513 and does nothing.
    DeleteUserTopicsTable(grid, shown + 1);
}

void SaveTopicsforUser(const GridTable& grid, TUser& user)
{
    // The list is rebuilt from the grid, so a topic whose text was emptied disappears.
    user.DeleteTopicList();
    for (int r = 1; r < grid.row_count(); ++r) {
        // Skipping closes gaps: topics in rows 1 and 3 become indexes 0 and 1. A row with only a
        // mnemonic or an access type is lost.
        if (grid.cell(r, TCol_Topic).empty())
            continue;
        TTopic t;
        t.Enable = grid.cell(r, TCol_Enable) == "Y";
        t.Topic = grid.cell(r, TCol_Topic);
        t.AccessType = grid.cell(r, TCol_AccessType);
        t.Mnemonic = grid.cell(r, TCol_Mnemonic);
        user.TopicList.push_back(std::move(t));
    }
}

// Must use the same key column as the skip in SaveTopicsforUser. With topics in rows 1 and 3, row
// 3 gives index 1 and row 2 gives nothing.
std::optional<int> Topic_Of_Row(const GridTable& grid, int row)
{
    return rule_file::index_of_row(grid, row, TCol_Topic);
}

// The way back: in the same example index 1 gives row 3, not row 2.
int Row_Of_Topic(const GridTable& grid, int index)
{
    return rule_file::row_of_index(grid, index, TCol_Topic);
}

} // namespace mqtt_broker

// ------------------------------------------------------------------ the editor

namespace mqtt_broker {

Broker_Session::Broker_Session() : Master_Detail(Users_Description(), Topics_Description())
{
    // Makes the list valid before any file is loaded, since other code relies on entry 0.
    items_.push_back(Anonymous_User());
    Loaded();
}

Load_Report Broker_Session::Show(const std::filesystem::path& path)
{
    // Read before the table is redrawn, because a changed row count may move the current row.
    const int row = master_.current_row();
    Load_Report report = Load_Configuration(path, items_);
    Loaded();
    ShowUsersTable(items_, master_);
    // The anonymous row is there in any case, so the upper limit is at least 1, as std::clamp
    // needs. If row 5 was current and the file now gives 3 rows, row 3 is selected.
    master_.set_current(std::clamp(row, 1, master_.data_rows()), UCol_Mnemonic);
    // Follows set_current, as it draws the topics of the row selected there.
    Show_Selected();
    return report;
}

std::string Broker_Session::Topics_Label() const
{
    if (shown() < 0)
        return Lang(1451);
    return Lang(1451) + (shown() == 0 ? std::string("Anonymous") : items_[static_cast<std::size_t>(shown())].UserName);
}

std::optional<Refusal> Broker_Session::Add(const std::string& name, const std::string& password)
{
    // The redraw below fills the users grid from the list, so ticks and mnemonics not yet taken
    // back would be lost.
    Take_Back();
    auto r = AddUser(items_, name, password);
    if (!r) {
        const int row = master_.current_row();
        ShowUsersTable(items_, master_);
        // The selection stays where it was and does not move to the new user, so the topics grid
        // needs no redraw.
        master_.set_current(row, master_.current_col());
    }
    return r;
}

std::optional<Refusal> Broker_Session::Modify(const std::string& name, const std::string& password)
{
    Take_Back();
    auto r = ModifyUser(items_, selected(), name, password);
    // Neither the number of users nor their order changes, so the topics grid still belongs to the
    // same user.
    if (!r)
        ShowUsersTable(items_, master_);
    return r;
}

std::optional<Refusal> Broker_Session::Delete()
{
    Take_Back();
    auto r = DeleteUser(items_, selected());
    if (!r) {
        // The topics grid showed the user just removed: nothing goes back from it.
        Forget_Shown();
        const int row = master_.current_row();
        ShowUsersTable(items_, master_);
        // Deleting row 2 of 4 keeps row 2, now the next user; deleting row 4 of 4 moves to row 3.
        master_.set_current(std::min(row, master_.data_rows()), master_.current_col());
        Show_Selected();
    }
    return r;
}

// Exactly one part of the result is set: an index, or a refusal with the index left at -1. It
// relies on the caller having run Take_Back.
Broker_Session::Topic_Choice Broker_Session::Topic_For_Delete(int row) const
{
    Topic_Choice c;
    if (const auto index = Detail_Of_Row(row))
        c.index = *index;
    else
        c.refusal = Refusal{1453, Lang(1453), shown(), -1};
    return c;
}

std::optional<Refusal> Broker_Session::Check()
{
    Take_Back();
    const int now = shown();
    // The shown user's grid may have gaps, so its row is looked up; other users would be drawn
    // without gaps, at index + 1. With topics in rows 1 and 4, index 1 is named as row 4 for the
    // shown user, but as row 2 for another.
    auto r = Check_data(items_, [this, now](int u, int t) { return u == now ? Row_Of_Topic(detail_, t) : t + 1; });
    if (r)
        Select(r->user, r->topic);
    return r;
}

// Writes the list as it stands and does not take the grids back; the caller runs Check first,
// which does.
tx::Status Broker_Session::Save(const std::filesystem::path& path, int product_type) const
{
    return Save_Configuration(path, items_, product_type);
}

} // namespace mqtt_broker
