#pragma once
// Who may use the gateway's MQTT broker: the anonymous access and the named
// users, each with the topics it may use. The data objects behind the broker
// editor's two grids, the file MQTTBroker.xml, the user commands, the checks
// and the moves between grids and objects. No display needed.
#include "editors/URuleFile.h"
#include "editors/UTopicKeywords.h"
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mqtt_broker {

inline constexpr int Topic_Rows = 512;

// One topic permission.
struct TTopic {
    bool Enable = true;
    std::string Topic;
    std::string AccessType = "Read";  // "Read", "Write", "ReadWrite", "Deny"; empty when none chosen
    std::string Mnemonic;

    bool operator==(const TTopic&) const = default;
};

// One broker user; entry 0 of a user list is the anonymous access.
struct TUser {
    bool Enable = true;
    std::string UserName;
    std::string Password;
    std::string Mnemonic;
    std::vector<TTopic> TopicList;

    void DeleteTopicList() { TopicList.clear(); }
    bool operator==(const TUser&) const = default;
};

// The anonymous user: enabled, unnamed, no topics.
TUser Anonymous_User();

// The user list as the editor holds it: the anonymous user first, then the
// named users in the order they were added or loaded.
using User_List = std::vector<TUser>;

// ------------------------------------------------------------------ the file

// A message for the user about what the file held that the editor could not
// take as it stands (empty when there is nothing to say), and whether the
// file was read whole (when not, OK asks before it overwrites it).
using Load_Report = rule_file::Findings;

// The anonymous user alone, then what `path` holds; nothing more when the
// file does not exist. A file that is broken or lacks elements or attributes
// is read as far as it goes; a missing attribute reads as the empty text
// (a missing Enable therefore as False). Topics beyond the grid's 512 rows
// are not loaded and are counted in the warning.
[[nodiscard]] Load_Report Load_Configuration(const std::filesystem::path& path, User_List& users);

// The file text: root, version comment, every user and topic (disabled ones
// included), texts unchanged.
[[nodiscard]] std::string File_Text(const User_List& users, int product_type);
// Saves the file (owner-only: it holds passwords).
[[nodiscard]] tx::Status Save_Configuration(const std::filesystem::path& path, const User_List& users, int product_type);

// ------------------------------------------------------------------ the checks

// A refusal or a failed check: the language text, its arguments put in.
struct Refusal {
    int text = 0;
    std::string message;
    int user = -1;   // index in the user list of the user it names, -1: none
    int topic = -1;  // index in that user's topic list, -1: none
};

// True when no named user other than the one at `own_index` (a list index,
// -1 for none) has `name` (exact comparison).
[[nodiscard]] bool CheckUserPass(const User_List& users, const std::string& name, int own_index);

// The user commands. `selected` is the list index of the user whose row is
// selected, -1 for none. On success the list is changed; on a refusal it is
// not.
[[nodiscard]] std::optional<Refusal> AddUser(User_List& users, const std::string& name, const std::string& password);
[[nodiscard]] std::optional<Refusal> ModifyUser(User_List& users, int selected, const std::string& name,
                                  const std::string& password);
[[nodiscard]] std::optional<Refusal> DeleteUser(User_List& users, int selected);

using topic_keywords::Error_In_Topic_Template;

// The first failing topic of an enabled user: odd "$" count (1449) or no
// access type (1450). The row number of the message is `row_of(user, topic)`,
// the row the topic is shown in; by default its position in the list + 1.
[[nodiscard]] std::optional<Refusal> Check_data(const User_List& users,
                                  const std::function<int(int user, int topic)>& row_of = {});

// ------------------------------------------------------------------ the grids

enum Users_Col { UCol_N = 0, UCol_Enable = 1, UCol_User = 2, UCol_Password = 3, UCol_Mnemonic = 4 };
enum Topics_Col { TCol_N = 0, TCol_Enable = 1, TCol_Topic = 2, TCol_AccessType = 3, TCol_Mnemonic = 4 };

tx::ui::GridDescription Users_Description();
tx::ui::GridDescription Topics_Description();

// Users grid: one row per user (row r shows entry r - 1); row 1 is the
// anonymous access ("1", ticked, "Anonymous Access").
void ShowUsersTable(const User_List& users, tx::ui::GridTable& grid);
// Takes Enable and Mnemonic of rows 2 onwards back; row 1 never.
void SaveUsers(const tx::ui::GridTable& grid, User_List& users);

// Topics grid: topic n in row n, the rows after the last topic cleared
// (enabled, all else empty).
void ShowUserTopicsTable(const TUser& user, tx::ui::GridTable& grid);
void DeleteUserTopicsTable(tx::ui::GridTable& grid, int start_row);
// The user's topics become the grid's rows with a Topic, in row order.
void SaveTopicsforUser(const tx::ui::GridTable& grid, TUser& user);
// The index in the taken-back list of the topic that grid row `row` shows
// (the n-th row with a Topic shows topic n); nullopt for a row without one.
[[nodiscard]] std::optional<int> Topic_Of_Row(const tx::ui::GridTable& grid, int row);
// The grid row that shows topic `index` of the taken-back list.
int Row_Of_Topic(const tx::ui::GridTable& grid, int index);

// ------------------------------------------------------------------ the editor

// How the broker editor's grids meet its objects.
struct Users_Traits {
    using Item = TUser;
    static constexpr auto details = &TUser::TopicList;
    static constexpr int detail_key = TCol_Topic;
    static void save_master(const tx::ui::GridTable& g, User_List& users) { SaveUsers(g, users); }
    static void show_details(const TUser& u, tx::ui::GridTable& g) { ShowUserTopicsTable(u, g); }
    static void clear_details(tx::ui::GridTable& g, int start_row) { DeleteUserTopicsTable(g, start_row); }
    static void save_details(const tx::ui::GridTable& g, TUser& u) { SaveTopicsforUser(g, u); }
};

// What the broker editor holds while it is shown: the user list, the users
// grid and the topics grid of the selected user. Taking the grids back into
// the objects is one explicit step (Take_Back) that every command, every
// change of the selected user and OK run first.
class Broker_Session : public rule_file::Master_Detail<Users_Traits> {
public:
    Broker_Session();

    tx::ui::GridTable& users_grid() { return master_; }
    tx::ui::GridTable& topics_grid() { return detail_; }
    const User_List& users() const { return items_; }

    // Loads the file and draws both grids; the users-grid row stays where it
    // was (row 1 the first time), limited to the rows there are.
    [[nodiscard]] Load_Report Show(const std::filesystem::path& path);
    int selected_user() const { return selected(); }
    int shown_user() const { return shown(); }
    void Show_Selected_User() { Show_Selected(); }
    // "User Name : " and the shown user's name ("Anonymous" for the first).
    std::string Topics_Label() const;

    [[nodiscard]] std::optional<Refusal> Add(const std::string& name, const std::string& password);
    [[nodiscard]] std::optional<Refusal> Modify(const std::string& name, const std::string& password);
    [[nodiscard]] std::optional<Refusal> Delete();

    // Delete Row: the stored topic of topics-grid row `row`, or the refusal
    // 1453 when the row shows none.
    struct Topic_Choice {
        std::optional<Refusal> refusal;
        int index = -1;
    };
    Topic_Choice Topic_For_Delete(int row) const;
    void Delete_Topic(int index) { Delete_Detail(index); }

    // The checks over the taken-back objects; the row named in a message of
    // the shown user is the row it is shown in. A failure selects the user
    // and the topic's row.
    [[nodiscard]] std::optional<Refusal> Check();
    [[nodiscard]] tx::Status Save(const std::filesystem::path& path, int product_type) const;
};

} // namespace mqtt_broker
