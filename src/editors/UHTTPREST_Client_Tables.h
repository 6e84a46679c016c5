#pragma once
// The three tables of the HTTP/REST client editor as views of its objects:
// the connections, the rules of one connection, and the headers or
// parameters of one rule. Filling a table from the objects and taking it
// back are explicit steps, run without a display.
#include "editors/UHTTPREST_Client_Rules.h"
#include "ui/GridTable.h"

#include <optional>
#include <string>
#include <vector>

namespace httprest_client {

// Columns of the connection table.
enum Client_Col {
    CC_N = 0, CC_Enable, CC_URL, CC_TLS, CC_ServerCert, CC_ClientCert, CC_ClientKey, CC_ClientKeyPass, CC_Mnemonic
};
// Columns of the rule table (their numbers hold also while OnCMD is hidden).
enum Rule_Col {
    RC_N = 0, RC_Enable, RC_Read, RC_Method, RC_Path, RC_Headers, RC_Parameters, RC_TimeOut, RC_OnChange,
    RC_OnCommand, RC_OnTimer, RC_Time, RC_Template, RC_Mnemonic
};
// Columns of the header and parameter dialog.
enum Entry_Col { EC_N = 0, EC_Enable, EC_Key, EC_Value, EC_Mnemonic };

tx::ui::GridDescription Client_Table_Description();
// OnCMD is hidden for product type 222.
tx::ui::GridDescription Rules_Table_Description(int product_type);
// Header keys are offered from a list; parameter keys are plain text.
tx::ui::GridDescription Header_Params_Description(bool headers);

// The placeholder row of an empty list: "1", "N", empty, "N", empty cells.
void Erase_Table_Clients(tx::ui::GridTable& table);
// One row per connection (the placeholder row when there is none).
void Show_Clients(tx::ui::GridTable& table, const std::vector<TClient>& clients);

// Every rule row: its number, "Y" in Enable, "N" in the three trigger
// columns, every other cell empty.
void Erase_Table_Rules(tx::ui::GridTable& table);
// The rules of `client`, or the erased table without one.
void Show_Rules(tx::ui::GridTable& table, const TClient* client);
// The table back into the rule slots of `client`. The Headers and
// Parameters columns are never read back.
void Save_Rules(const tx::ui::GridTable& table, TClient& client);

void Erase_Table_Entries(tx::ui::GridTable& table);
void Show_Entries(tx::ui::GridTable& table, const std::vector<THeaderParam>& entries);
// Rows 1 up to the first row whose key is blank; entries the dialog could not
// show (past its last row) are kept after them.
std::vector<THeaderParam> Take_Entries(const tx::ui::GridTable& table, const std::vector<THeaderParam>& before);

struct Entry_Error {
    int row = 0;
    int text = 0;
    std::string message;
};
// Enabled rows up to the first blank key: a value must be given and neither
// key nor value may hold a control character.
std::optional<Entry_Error> Check_Entries(const tx::ui::GridTable& table);

} // namespace httprest_client
