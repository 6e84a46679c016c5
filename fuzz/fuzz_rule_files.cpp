// A rule file of an editor, read by the editor's own reader. RULE_FILE
// (0 to 7) picks the reader; each is its own target.
#include "FuzzSupport.h"
#include "core/UComon.h"
#include "editors/UBACnetSlaveSetAccess_Table.h"
#include "editors/UHTTPREST_Client_Rules.h"
#include "editors/UHTTPREST_Server_Table.h"
#include "editors/UMQTT_Bridges_Data.h"
#include "editors/UMQTT_Broker_Data.h"
#include "editors/UMQTT_Set_Topic_Table.h"
#include "editors/UModbus_TCP_Master_Set_Access_Table.h"
#include "profinet/UPROFINET_Master_Access_Table.h"

// Writes the input to one file, then hands its path to the reader that the build-time constant
// RULE_FILE selects. The tables, lists and rules are local to the chosen case, so each input
// starts with empty targets and only the file itself, under the same name, is used again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = txfuzz::write_input("rules.xml", data, size).string();
    switch (RULE_FILE) {
    case 0: {
        mqtt_broker::User_List users;
        (void)mqtt_broker::Load_Configuration(path, users);
        break;
    }
    case 1: {
        mqtt_bridges::Bridge_List bridges;
        (void)mqtt_bridges::Load_Configuration(path, bridges);
        break;
    }
    case 2: {
        // The same file goes through two readers here: once for the rules and once for the broker
        // topics.
        mqtt_set_topic::Rules rules(300);
        (void)mqtt_set_topic::Load(rules, path);
        (void)mqtt_set_topic::Read_Broker_Topics(path);
        break;
    }
    case 3: {
        // One file fills two tables, so both must exist, each with its own column description,
        // before the load.
        tx::ui::GridTable read(modbus_master::Read_Description()), write(modbus_master::Write_Description());
        (void)modbus_master::Load(read, write, path);
        break;
    }
    case 4: {
        tx::ui::GridTable read(bacnet_slave::Page_Description(false, 1000)), write(bacnet_slave::Page_Description(true, 1000));
        (void)bacnet_slave::Load(read, write, path);
        break;
    }
    case 5: {
        std::vector<httprest_client::TClient> clients;
        (void)httprest_client::Load_HTTP_REST_Client_Configuration(path, clients);
        break;
    }
    case 6: {
        tx::ui::GridTable t(httprest_server::Table_Description());
        (void)httprest_server::Load(t, path);
        break;
    }
    // Takes 7, and also any value outside 0 to 6.
    default: {
        tx::ui::GridTable t(tx::profinet::master_access::Table_Description());
        (void)tx::profinet::master_access::Load(t, path);
        break;
    }
    }
    return 0;
}
