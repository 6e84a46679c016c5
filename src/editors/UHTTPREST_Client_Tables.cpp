/*
 * Describes the three grids and copies connections, rules and entries between them and the
 * vectors. Grid rows count from 1 and vector indices from 0, so row r shows element r - 1. Row
 * texts start at column 1, after the row number, so both their order and the push_back order of
 * the columns must follow Client_Col, Rule_Col and Entry_Col. Showing erases a table before
 * filling it; Save_Rules and Take_Entries carry edits back, and Check_Entries judges the dialog's
 * rows by the same reading of Enable as Take_Entries.
 */
#include "editors/UHTTPREST_Client_Tables.h"

#include "core/UComon.h"
#include "platform/Strings.h"

using tx::ui::CellAlign;
using tx::ui::CellKind;
using tx::ui::GridColumn;
using tx::ui::GridDescription;
using tx::ui::GridTable;

namespace httprest_client {

namespace {

// Fields not set here keep GridColumn's defaults. push_back stores a copy, so a caller has to
// adjust the returned column before pushing it.
GridColumn column(int header, int hint, CellKind kind, int width)
{
    GridColumn c;
    c.header_text = header;
    c.hint_text = hint;
    c.kind = kind;
    c.width = width;
    return c;
}

GridColumn check(int header, int hint, int width)
{
    GridColumn c = column(header, hint, CellKind::Check, width);
    c.align = CellAlign::Center;
    return c;
}

// The cell form of a flag. Save_Rules compares with exactly "Y", so any other text in a flag cell
// reads back as false.
const char* yn(bool b) { return b ? "Y" : "N"; }

const std::vector<std::string> Header_Keys = {"Content-Type",    "Content-Length", "Host",      "User-Agent",
                                              "Accept",          "Accept-Encoding", "Connection"};

} // namespace

GridDescription Client_Table_Description()
{
    GridDescription d;
    d.rows = 1;
    d.key_column = CC_URL;
    d.columns.push_back(tx::ui::row_number_column(3122, 40, 0xEDEDED));
    d.columns.push_back(check(3123, 3145, 55));
    d.columns.push_back(column(3124, 3146, CellKind::ReadOnly, 300));
    // Enable stays the one tick box of this table that can be changed in place; TLS is only
    // displayed.
    GridColumn tls = check(3125, 3147, 45);
    tls.read_only = true;
    d.columns.push_back(tls);
    d.columns.push_back(column(3126, 3148, CellKind::ReadOnly, 130));
    d.columns.push_back(column(3127, 3149, CellKind::ReadOnly, 130));
    d.columns.push_back(column(3128, 3150, CellKind::ReadOnly, 110));
    // Show_Clients puts the password text itself into this column, so hiding it on screen depends
    // on the masked kind.
    GridColumn pass = column(3129, 3151, CellKind::MaskedText, 130);
    pass.read_only = true;
    d.columns.push_back(pass);
    d.columns.push_back(column(3130, 3152, CellKind::ReadOnly, 200));
    return d;
}

GridDescription Rules_Table_Description(int product_type)
{
    GridDescription d;
    // The row count is fixed and equals the minimum size of Rules_List, so every row has a slot
    // behind it.
    d.rows = Max_HTTP_Rules;
    d.key_column = RC_Path;
    d.enable_column = RC_Enable;
    d.columns.push_back(tx::ui::row_number_column(3131, 40, 0xEDEDED));
    d.columns.push_back(check(3132, 3153, 55));
    GridColumn read = column(3133, 3154, CellKind::List, 75);
    read.items = {"Read", "Write"};
    d.columns.push_back(read);
    GridColumn method = column(3134, 3155, CellKind::List, 60);
    method.items = {"GET", "POST"};
    d.columns.push_back(method);
    d.columns.push_back(column(3135, 3156, CellKind::Text, 150));
    // The cell shows a summary built from Headers_List, not the list itself. It is read-only
    // because Save_Rules ignores it and typed text would be lost; the parameters column works the
    // same way.
    GridColumn headers = column(3136, 3157, CellKind::ReadOnly, 130);
    headers.double_click_picks = true;
    d.columns.push_back(headers);
    GridColumn params = column(3137, 3158, CellKind::ReadOnly, 130);
    params.double_click_picks = true;
    d.columns.push_back(params);
    d.columns.push_back(column(3138, 3159, CellKind::Text, 70));
    d.columns.push_back(check(3139, 3160, 65));
    GridColumn oncmd = check(3140, 3161, 60);
    // Hidden rather than left out: without the column, RC_OnTimer (10) and those after it would
    // point one column too far. The flag also still passes through the hidden cell, so showing and
    // saving a rule keeps its OnCommand value.
    oncmd.hidden = product_type == 222;
    d.columns.push_back(oncmd);
    d.columns.push_back(check(3141, 3162, 60));
    d.columns.push_back(column(3142, 3163, CellKind::Text, 65));
    GridColumn templ = column(3143, 3164, CellKind::EditableList, 120);
    templ.items = {"$VALUE$"};
    templ.double_click_picks = true;
    // Templates hold line breaks (the template editor puts them in).
    templ.line_breaks = true;
    d.columns.push_back(templ);
    d.columns.push_back(column(3144, 3165, CellKind::Text, 115));
    // A cleared rule is triggered by nothing.
    for (int c : {RC_OnChange, RC_OnCommand, RC_OnTimer})
        d.columns[static_cast<std::size_t>(c)].cleared = std::string("N");
    return d;
}

GridDescription Header_Params_Description(bool headers)
{
    GridDescription d;
    d.rows = Max_Header_Params;
    d.key_column = EC_Key;
    d.enable_column = EC_Enable;
    d.columns.push_back(tx::ui::row_number_column(3008, 40, 0xEDEDED));
    d.columns.push_back(check(3009, -1, 55));
    GridColumn key = column(3010, -1, headers ? CellKind::EditableList : CellKind::Text, 200);
    if (headers)
        key.items = Header_Keys;
    d.columns.push_back(key);
    d.columns.push_back(column(3011, -1, CellKind::Text, 300));
    d.columns.push_back(column(3012, -1, CellKind::Text, 190));
    return d;
}

// ---------------------------------------------------------------- connections

void Erase_Table_Clients(GridTable& table)
{
    // Show_Clients also starts from this state, so it has to undo the one-row size and the row
    // lock when there are connections.
    GridTable::Batch batch(table);
    table.set_data_rows(1);
    table.clear_read_only();
    table.set_row_texts(1, {"N", "", "N", "", "", "", "", ""});
    table.set_cell(1, CC_N, "1");
    // The placeholder belongs to no connection: nothing in it can change.
    table.set_row_read_only(1, true);
    table.set_current(1, table.current_col());
}

void Show_Clients(GridTable& table, const std::vector<TClient>& clients)
{
    GridTable::Batch batch(table);
    // Taken before the erase, which moves the selection to row 1.
    const int keep = table.current_row();
    Erase_Table_Clients(table);
    if (clients.empty())
        return;
    table.set_data_rows(static_cast<int>(clients.size()));
    // Lifts the lock the erase put on row 1; otherwise the first connection could not be edited.
    table.clear_read_only();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const TClient& c = clients[i];
        const int row = static_cast<int>(i) + 1;
        table.set_cell(row, CC_N, std::to_string(row));
        table.set_row_texts(row, {yn(c.Enable), c.URL, yn(c.EnableTLS), c.ServerCert, c.ClientCert, c.ClientKey,
                                  c.ClientKeyPass, c.Mnemonic});
    }
    // Shrinking moves the selection to the last remaining row.
    table.set_current(std::min(keep, table.data_rows()), table.current_col());
}

// ---------------------------------------------------------------- rules

void Erase_Table_Rules(GridTable& table)
{
    // The trigger columns of a cleared row read "N" (see the description).
    table.clear_rows();
}

void Show_Rules(GridTable& table, const TClient* client)
{
    GridTable::Batch batch(table);
    Erase_Table_Rules(table);
    if (!client)
        return;
    // Slots past the table's last row are not shown: with 600 slots and 512 rows, rows 1 to 512
    // are filled and slots 512 to 599 (from 0) stay in the object only.
    const int rows = std::min<int>(table.data_rows(), static_cast<int>(client->Rules_List.size()));
    for (int r = 1; r <= rows; ++r) {
        const TRule& rule = client->Rules_List[static_cast<std::size_t>(r - 1)];
        table.set_row_texts(r, {yn(rule.Enable), rule.ReadOpt, rule.Method, rule.Path, rule.GetHeaders(),
                                rule.GetParameters(), rule.TimeOut, yn(rule.OnChange), yn(rule.OnCommand),
                                yn(rule.OnTimer), rule.Time, rule.Template, rule.Mnemonic});
    }
}

// Overwrites the slots in place instead of building new ones, so Headers_List, Parameters_List and
// slots beyond the table keep their contents. The table must be showing this same client, since
// rows are matched to slots by position alone.
void Save_Rules(const GridTable& table, TClient& client)
{
    const int rows = std::min<int>(table.data_rows(), static_cast<int>(client.Rules_List.size()));
    for (int r = 1; r <= rows; ++r) {
        TRule& rule = client.Rules_List[static_cast<std::size_t>(r - 1)];
        rule.Enable = table.cell(r, RC_Enable) == "Y";
        rule.ReadOpt = table.cell(r, RC_Read);
        rule.Method = table.cell(r, RC_Method);
        rule.Path = table.cell(r, RC_Path);
        rule.TimeOut = table.cell(r, RC_TimeOut);
        rule.OnChange = table.cell(r, RC_OnChange) == "Y";
        rule.OnCommand = table.cell(r, RC_OnCommand) == "Y";
        rule.OnTimer = table.cell(r, RC_OnTimer) == "Y";
        rule.Time = table.cell(r, RC_Time);
        rule.Template = table.cell(r, RC_Template);
        rule.Mnemonic = table.cell(r, RC_Mnemonic);
    }
}

// ---------------------------------------------------------------- headers and parameters

void Erase_Table_Entries(GridTable& table)
{
    table.clear_rows();
}

void Show_Entries(GridTable& table, const std::vector<THeaderParam>& entries)
{
    GridTable::Batch batch(table);
    Erase_Table_Entries(table);
    const int rows = std::min<int>(table.data_rows(), static_cast<int>(entries.size()));
    for (int r = 1; r <= rows; ++r) {
        const THeaderParam& h = entries[static_cast<std::size_t>(r - 1)];
        table.set_row_texts(r, {yn(h.Enable), h.Key, h.Value, h.Mnemonic});
    }
}

std::vector<THeaderParam> Take_Entries(const GridTable& table, const std::vector<THeaderParam>& before)
{
    std::vector<THeaderParam> out;
    // The used rows end before the first blank key, so entries below a gap are dropped: keys in
    // rows 1, 2 and 4 give two entries.
    const int used = table.used_rows();
    for (int r = 1; r <= used; ++r) {
        THeaderParam h;
        // Looser than Save_Rules: a lower-case "y" also counts as enabled. Check_Entries has to
        // use the same expression, or an entry could be stored as enabled without having been
        // checked.
        h.Enable = tx::upper_ascii(tx::trim_controls(table.cell(r, EC_Enable))) == "Y";
        h.Key = table.cell(r, EC_Key);
        h.Value = table.cell(r, EC_Value);
        h.Mnemonic = table.cell(r, EC_Mnemonic);
        out.push_back(std::move(h));
    }
    // `before` must be the list the table was filled from. With 515 old entries, 512 rows and 10
    // rows in use, old entries 512 to 514 (from 0) follow the 10, giving 13.
    for (std::size_t i = static_cast<std::size_t>(table.data_rows()); i < before.size(); ++i)
        out.push_back(before[i]);
    return out;
}

// Stops at the first failing row. Disabled rows are skipped here although Take_Entries still
// stores them, so an incomplete entry can be kept while switched off.
std::optional<Entry_Error> Check_Entries(const GridTable& table)
{
    const int used = table.used_rows();
    for (int r = 1; r <= used; ++r) {
        if (tx::upper_ascii(tx::trim_controls(table.cell(r, EC_Enable))) != "Y")
            continue;
        int text = 0;
        // A blank key needs no test, because the used rows end before one. The missing value is
        // tested first, so a row with an empty value and a control character in its key reports
        // 3021, not 3022.
        if (tx::trim_controls(table.cell(r, EC_Value)).empty())
            text = 3021;
        else if (Has_Control_Char(table.cell(r, EC_Key)) || Has_Control_Char(table.cell(r, EC_Value)))
            text = 3022;
        if (text)
            return Entry_Error{r, text, Fill_Text(text, {r})};
    }
    return std::nullopt;
}

} // namespace httprest_client
