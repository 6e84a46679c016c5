#pragma once
// The PROFINET slave access table: up to ten slaves that a PROFINET master
// gateway polls, their file PROFINET_Master.xml and the row checks. No
// display needed; the form TFPROFINET_Master_Access shows it.
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <optional>
#include <string>

namespace tx::profinet::master_access {

constexpr int Slave_Rows = 10;
constexpr int Num_Byte_In = 1438;
constexpr int Num_Byte_Out = 1438;

enum Col {
    Col_N = 0,
    Col_Enable,
    Col_IP_Address,
    Col_Start_Input,
    Col_Num_Input,
    Col_Start_Output,
    Col_Num_Output,
    Col_Time_Poll,
    Col_Name_of_Station,
    Col_PROFINET_Num_Input,
    Col_PROFINET_Num_Output,
    Col_Mnemonic
};

tx::ui::GridDescription Table_Description();

// Resets the ten rows (Enable "Y") and fills them from `path` when it exists.
// The result is a warning for the user (a file that does not load, rows
// beyond the tenth, missing attributes); empty when there is nothing to say.
std::string Load(tx::ui::GridTable& table, const std::string& path);

// A row takes part when its IP address is not empty after trimming; the
// others are empty rows, skipped wherever they stand.
bool Row_In_Use(const tx::ui::GridTable& table, int row);

// The first failing check: the message in full ("Error row 3!! ...").
struct Check_Error {
    int row = 0;   // 0 for the totals
    int text = 0;  // language text of the failing test
    std::string message;
};
// Checks every enabled row in use (an empty row above does not end the checks),
// and a row whose IP address is empty while it holds other values (it could
// not be saved). Then the input and output totals.
std::optional<Check_Error> Check(const tx::ui::GridTable& table);

// The file: the root EtherNetIP_Master_Access, the version comment, one `row`
// per row in use, in table order.
std::string File_Text(const tx::ui::GridTable& table);
tx::Status Save(const tx::ui::GridTable& table, const std::string& path);

} // namespace tx::profinet::master_access
