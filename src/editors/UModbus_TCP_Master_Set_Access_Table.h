#pragma once
// The Modbus TCP master polling rules: the read and write tables, the file
// ModbusTCPM_SetAccess.xml and the rule checks. No display needed.
#include "editors/URuleTables.h"
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <optional>
#include <string>
#include <vector>

namespace modbus_master {

constexpr int Rule_Rows = 512;
constexpr int NByte_IN = 1500;
constexpr int NByte_OUT = 1500;

// Columns of the read table.
enum Read_Col {
    R_N = 0, R_Enable, R_IP_Address, R_Port, R_Slave_ID, R_Type, R_Address, R_NPoint, R_PollTime,
    R_MaxError, R_Position, R_Bit, R_Swap, R_SwapWord, R_Topic, R_Mnemonic
};
// Columns of the write table.
enum Write_Col {
    W_N = 0, W_Enable, W_IP_Address, W_Port, W_Slave_ID, W_Type, W_Address, W_NPoint, W_PollTime,
    W_OnChange, W_OnCMD, W_MaxError, W_Position, W_Bit, W_Swap, W_SwapWord, W_Mnemonic
};

tx::ui::GridDescription Read_Description();
tx::ui::GridDescription Write_Description();

// The topics the read table's Topic column is numbered against; none are
// offered, so every topic index is -1.
const std::vector<std::string>& List_Publish_Topic();
int Get_Index_From_Topic(const std::string& topic);
std::string Get_Topic_From_Index(int index);

// The editor's own address test: true when `text` is NOT four whole numbers
// 0 to 255 split at the first three dots (empty is not an address).
bool Check_IP_Address(std::string_view text);

// Clears both tables and fills them from `path` when it exists.
rule_tables::Load_Report Load(tx::ui::GridTable& read, tx::ui::GridTable& write, const std::string& path);

// The first failing check: the read table's rules first, then the write
// table's; disabled rules are not checked.
std::optional<rule_tables::Row_Error> Check(const tx::ui::GridTable& read, const tx::ui::GridTable& write);

std::string File_Text(const tx::ui::GridTable& read, const tx::ui::GridTable& write);
[[nodiscard]] tx::Status Save(const tx::ui::GridTable& read, const tx::ui::GridTable& write, const std::string& path);

} // namespace modbus_master
