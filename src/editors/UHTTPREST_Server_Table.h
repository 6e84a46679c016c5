#pragma once
// The endpoint table of the HTTP/REST server: its description, the file
// HTTP_REST_Server.xml and the row checks. No display needed.
#include "platform/Result.h"
#include "ui/GridTable.h"

#include <optional>
#include <string>

namespace httprest_server {

constexpr int Endpoint_Rows = 512;

// Columns of the table.
enum Col { Col_N = 0, Col_Enable = 1, Col_Endpoint = 2, Col_Method = 3, Col_Template = 4, Col_Mnemonic = 5 };

tx::ui::GridDescription Table_Description();

// Clears the table (Enable "Y" on every row) and fills it from `path` when
// the file exists. The result is a warning for the user about what the file
// held that this editor never writes (empty when there is nothing to say).
std::string Load(tx::ui::GridTable& table, const std::string& path);

// The first failing row check: the row and the message with the row number
// put in.
struct Row_Error {
    int row = 0;
    int text = 0;  // language text of the message
    std::string message;
};
std::optional<Row_Error> Check(const tx::ui::GridTable& table);

// An endpoint character: the characters of a URL path, with "%" of its escapes.
bool Endpoint_Char(char c);

// The file text of the table's rules: the root, the version comment, one
// `row` per rule. Endpoints are written trimmed, as they were checked.
std::string File_Text(const tx::ui::GridTable& table);
tx::Status Save(const tx::ui::GridTable& table, const std::string& path);

} // namespace httprest_server
