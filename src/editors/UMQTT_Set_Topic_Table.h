#pragma once
// The MQTT publish and subscribe rules: the two tables' descriptions, the file
// MQTT_Set_Topic.xml, the topic names offered from MQTTBroker.xml and the row
// checks. No display needed.
#include "editors/UTopicKeywords.h"
#include "editors/URuleTables.h"
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <optional>
#include <string>
#include <vector>

namespace mqtt_set_topic {

constexpr int Topic_Rows = 1024;
// Size in bytes of the data areas the rules read from and write to.
constexpr int Default_Byte_IN = 1440;
constexpr int Default_Byte_OUT = 1440;

// Columns of the publish table.
enum Pub_Col {
    Pub_N = 0, Pub_Topic, Pub_Retained, Pub_QoS, Pub_DataType, Pub_Dimension, Pub_Position, Pub_IPAddress,
    Pub_FormatHex, Pub_InputTemplate, Pub_Template, Pub_OnChange, Pub_OnCMD, Pub_OnTimer, Pub_Time, Pub_Channel,
    Pub_Swap, Pub_Swap_Word, Pub_Mnemonic, Pub_Columns
};
// Columns of the subscribe table.
enum Sub_Col {
    Sub_N = 0, Sub_Topic, Sub_Retained, Sub_QoS, Sub_DataType, Sub_Dimension, Sub_Position, Sub_IPAddress, Sub_Port,
    Sub_EthType, Sub_InputTemplate, Sub_FormatHex, Sub_TemplateType, Sub_Template, Sub_Swap, Sub_Swap_Word,
    Sub_Mnemonic, Sub_Columns
};

// Product types whose rows carry Swap and Swap_Word, and the one whose publish
// rows carry a Channel.
bool Has_Swap(int product_type);
bool Has_Channel(int product_type);
// Product types whose subscribe rules are neither checked nor saved.
bool Has_Subscribe(int product_type);
// Whether a double click on a Template cell of that table opens the template
// editor.
bool Template_Editor_Opens(int product_type, bool subscribe);

tx::ui::GridDescription Pub_Description(int product_type);
tx::ui::GridDescription Sub_Description(int product_type);

// The editor's rules: both tables and the option.
struct Rules {
    explicit Rules(int product_type);
    tx::ui::GridTable pub;
    tx::ui::GridTable sub;
    bool allow_cr_lf = false;
};

// Clears both tables and the option and fills them from `path` when the file
// exists. The report is partial when the file did not read completely:
// saving would replace it with less.
rule_tables::Load_Report Load(Rules& rules, const std::string& path);

// Topic names offered in the Topic columns, from MQTTBroker.xml: topics an
// enabled user (the first, anonymous user always) may read go to `pub`,
// topics it may write to `sub`; file order, duplicates kept.
struct Broker_Topics {
    std::vector<std::string> pub;
    std::vector<std::string> sub;
    std::string warning;  // the file could not be read as a broker file
};
Broker_Topics Read_Broker_Topics(const std::string& path);

// True when the text holds an odd number of "$".
using topic_keywords::Error_In_Topic_Template;

// The first failing row check.
struct Row_Error {
    bool subscribe = false;  // the table: publish or subscribe
    int row = 0;
    int col = 0;             // the cell to show
    int text = 0;            // language text of the check
    std::string argument;    // put after the text (the last valid position)
    std::string message;     // text 1551, the row, the check's text, the argument
};
std::optional<Row_Error> Check(const Rules& rules, int product_type, int byte_in = Default_Byte_IN,
                               int byte_out = Default_Byte_OUT);

// The file text of the rules, and its save.
std::string File_Text(const Rules& rules, int product_type);
[[nodiscard]] tx::Status Save(const Rules& rules, int product_type, const std::string& path);

} // namespace mqtt_set_topic
