#pragma once
// The bridges of the gateway's MQTT broker to remote brokers, each with the
// topics that pass between a local and a remote name. The data objects behind
// the bridges editor's two grids, the file MQTT_Bridges.xml, the checks and
// the moves between grids and objects. No display needed.
#include "editors/URuleFile.h"
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mqtt_bridges {

inline constexpr int Topic_Rows = 512;

// The protocol versions of the Version list, in list order.
extern const std::vector<std::string> Versioni_SL;

struct TBridgeTopic {
    bool Enable = true;
    std::string LocalTopic;
    std::string RemoteTopic;
    std::string Direction = "IN";  // "IN", "OUT", "BOTH"
    std::string QoS = "QoS0";      // "QoS0", "QoS1", "QoS2"
    std::string Mnemonic;

    bool operator==(const TBridgeTopic&) const = default;
};

struct TBridge {
    std::string Address;
    std::string Port;
    std::string Version;
    bool CleanSession = false;
    std::string KeepAlive;
    bool Retain = false;
    bool Unsecure = false;  // shown as "Insecure"
    std::string RemoteIDClient;
    std::string User;
    std::string Password;
    bool EnTLS = false;
    std::string CACert;      // bare file names in the project's Certificates folder
    std::string ClientCert;
    std::string PrivateKey;
    std::string Mnemonic;
    std::vector<TBridgeTopic> Topics_List;

    void DeleteTopicList() { Topics_List.clear(); }
    bool operator==(const TBridge&) const = default;
};

// Never empty while the editor shows it: one empty bridge at least.
using Bridge_List = std::vector<TBridge>;

// Flags of this file: "TRUE" after upper-casing and trimming blanks and
// control characters.
bool Bridge_Flag(const std::string& text);

// ------------------------------------------------------------------ the file

using Load_Report = rule_file::Findings;

// One empty bridge, then what `path` holds (the first bridge element fills
// it, each further one adds a bridge); nothing more when the file does not
// exist. Read as far as it goes, like the broker file; topics beyond the
// grid's 512 rows are counted, not loaded.
[[nodiscard]] Load_Report Load_Configuration(const std::filesystem::path& path, Bridge_List& bridges);

// Bridges without an address are left out, with their topics.
[[nodiscard]] std::string File_Text(const Bridge_List& bridges, int product_type);
[[nodiscard]] tx::Status Save_Configuration(const std::filesystem::path& path, const Bridge_List& bridges, int product_type);

// ------------------------------------------------------------------ the checks

struct Refusal {
    int text = 0;
    std::string message;
    int bridge = -1;  // list index
    int topic = -1;   // index in the bridge's topic list, -1: a field of the bridge
};

// The first failing check over the bridges with an address (1859 to 1865,
// then 1868 to 1871 topic by topic); bridge and topic numbers count from 1.
[[nodiscard]] std::optional<Refusal> Check_Data(const Bridge_List& bridges);

// ------------------------------------------------------------------ the grids

enum Bridges_Col {
    BCol_N = 0, BCol_Address = 1, BCol_Port = 2, BCol_Version = 3, BCol_CleanSession = 4, BCol_KeepAlive = 5,
    BCol_Retain = 6, BCol_RemoteIDClient = 7, BCol_User = 8, BCol_Password = 9, BCol_TLS = 10,
    BCol_Insecure = 11, BCol_CACert = 12, BCol_ClientCert = 13, BCol_PrivateKey = 14, BCol_Mnemonic = 15
};
enum Topics_Col {
    TCol_N = 0, TCol_Enable = 1, TCol_LocalTopic = 2, TCol_RemoteTopic = 3, TCol_Direction = 4, TCol_QoS = 5,
    TCol_Mnemonic = 6
};

tx::ui::GridDescription Bridges_Description();
tx::ui::GridDescription Topics_Description();

// True for the certificate columns (12 to 14).
bool Certificate_Column(int col);

// Bridge grid: row r shows bridge r.
void ShowBridgesTable(const Bridge_List& bridges, tx::ui::GridTable& grid);
// Every row back into its bridge; check cells give True only for "Y".
void Save_Bridges(const tx::ui::GridTable& grid, Bridge_List& bridges);

void ShowBridgeTopicsTable(const TBridge& bridge, tx::ui::GridTable& grid);
void DeleteBridgeTopicsTable(tx::ui::GridTable& grid, int start_row);
void SaveBridgeTopics(const tx::ui::GridTable& grid, TBridge& bridge);
// The stored topic that a taken-back row shows (see rule_file::index_of_row).
[[nodiscard]] std::optional<int> Topic_Of_Row(const tx::ui::GridTable& grid, int row);

// ------------------------------------------------------------------ the editor

// How the bridges editor's grids meet its objects.
struct Bridges_Traits {
    using Item = TBridge;
    static constexpr auto details = &TBridge::Topics_List;
    static constexpr int detail_key = TCol_LocalTopic;
    static void save_master(const tx::ui::GridTable& g, Bridge_List& b) { Save_Bridges(g, b); }
    static void show_details(const TBridge& b, tx::ui::GridTable& g) { ShowBridgeTopicsTable(b, g); }
    static void clear_details(tx::ui::GridTable& g, int start_row) { DeleteBridgeTopicsTable(g, start_row); }
    static void save_details(const tx::ui::GridTable& g, TBridge& b) { SaveBridgeTopics(g, b); }
};

// What the bridges editor holds while it is shown. The topic grid shows the
// topics of the bridge in the selected bridge row and takes them back into
// that bridge only, so one bridge's topics never overwrite another's.
class Bridges_Session : public rule_file::Master_Detail<Bridges_Traits> {
public:
    Bridges_Session();

    tx::ui::GridTable& bridges_grid() { return master_; }
    tx::ui::GridTable& topics_grid() { return detail_; }
    const Bridge_List& bridges() const { return items_; }

    // Loads the file, draws both grids with bridge row 1 selected.
    [[nodiscard]] Load_Report Show(const std::filesystem::path& path);
    int selected_bridge() const { return selected(); }
    int shown_bridge() const { return shown(); }
    void Show_Selected_Bridge() { Show_Selected(); }
    // The certificate cells of a row are editable only with its TLS ticked.
    void Update_Certificate_Cells(int row);
    // A certificate cell that a double click may fill: TLS ticked.
    bool Certificate_Pick_Allowed(int row, int col) const;

    // Delete Row: the stored topic that topic row `row` shows.
    std::optional<int> Topic_For_Delete(int row) const { return Detail_Of_Row(row); }
    void Delete_Topic(int index) { Delete_Detail(index); }

    // The checks over the taken-back objects; a failure selects the bridge
    // (its topics shown) and the topic's row.
    [[nodiscard]] std::optional<Refusal> Check();
    [[nodiscard]] tx::Status Save(const std::filesystem::path& path, int product_type) const;
};

} // namespace mqtt_bridges
