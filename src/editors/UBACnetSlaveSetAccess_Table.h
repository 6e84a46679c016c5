#pragma once
// The BACnet objects: the read and write pages, the file BACnet_Slave.xml,
// the row checks and the write page's Length defaults. No display needed.
#include "editors/URuleTables.h"
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <optional>
#include <string>
#include <vector>

namespace bacnet_slave {

constexpr int NByte_IN = 1500;
constexpr int NByte_OUT = 1500;

enum Col { C_N = 0, C_Data_Type, C_Eng_Unit, C_Position, C_Bit, C_Length, C_Swap, C_SwapWord, C_Mnemonic };

// Object rows of each page, which also bound the objects of both pages
// together: 1000 with long (32-character) names, 2000 otherwise.
int Object_Rows(bool desc_lenght);

const std::vector<std::string>& Read_Data_Types();
const std::vector<std::string>& Write_Data_Types();

// The page descriptions with `rows` object rows (read page: write = false).
tx::ui::GridDescription Page_Description(bool write, int rows);

// True when ParGen.xml at `pargen_file` allows names of 32 characters
// (BACnet_Desc_Chars_Limit "1"); a missing file or element, or any failure
// of the read, gives false.
bool Read_Desc_Lenght(const std::string& pargen_file);

// The Length a data type chosen on the write page puts into its row;
// nullopt for a text without one.
std::optional<std::string> Write_Length_Default(std::string_view data_type);

// Clears both pages and fills them from `path` when it exists. Loading stops
// at a missing page element or at a row without one of its attributes
// (Swap and Swap Word read "N" when missing); rows read until then stay.
rule_tables::Load_Report Load(tx::ui::GridTable& read, tx::ui::GridTable& write, const std::string& path);

// The row checks of both pages, then the object count.
std::optional<rule_tables::Row_Error> Check(const tx::ui::GridTable& read, const tx::ui::GridTable& write,
                                            bool desc_lenght);

// A name that would break a semicolon-separated export: ";" or a control
// character.
bool Breaks_Export(std::string_view name);

std::string File_Text(const tx::ui::GridTable& read, const tx::ui::GridTable& write);
[[nodiscard]] tx::Status Save(const tx::ui::GridTable& read, const tx::ui::GridTable& write, const std::string& path);

} // namespace bacnet_slave
