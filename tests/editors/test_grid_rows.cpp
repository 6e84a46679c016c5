// The row commands shared by the rule tables, on the table model (no display).
#include "core/UComon.h"
#include "core/UGridRows.h"
#include "ui/MessageBox.h"

#include "EditorTestTexts.h"

#include <gtest/gtest.h>

using namespace tx::ui;
namespace msg = tx::ui::testing;

namespace {

// Tests the insert, delete, copy, paste, Enter and double-click commands on a bare GridTable,
// without a window. Helpers build a table with a row-number column, a check, a list and one hidden
// column, fill it, and read it back as rows of text. Most tests are tables of cases that make a
// fresh GridTable for each case and compare the whole outcome. Copy and paste meet in the global
// Copied_Row, and the Enter and double-click commands obey global options, so the fixture resets
// the globals around each test.
GridColumn column(CellKind kind, bool hidden = false)
{
    GridColumn c;
    c.kind = kind;
    c.hidden = hidden;
    return c;
}

// N | Enable(check) | Key | Method(list) | Hidden text | Mnemonic
GridDescription desc(int rows = 3)
{
    GridDescription s;
    // Counts data rows only: 3 gives a row_count() of 4, because the header is row 0.
    s.rows = rows;
    s.key_column = 2;
    s.columns = {row_number_column(1), column(CellKind::Check), column(CellKind::Text), column(CellKind::List),
                 column(CellKind::Text, true), column(CellKind::Text)};
    return s;
}

using Row = std::vector<std::string>;

// rows[0] goes into table row 1, since row 0 is the header. Rows beyond those given are left as
// they are.
void fill(GridTable& t, const std::vector<Row>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        t.set_row_texts(static_cast<int>(i) + 1, rows[i]);
}

// Starts at 1 to leave out the header; the row number in column 0 is not among the texts either,
// so a row of this six-column table has five.
std::vector<Row> rows_of(const GridTable& t)
{
    std::vector<Row> out;
    for (int r = 1; r < t.row_count(); ++r)
        out.push_back(t.row_texts(r));
    return out;
}

// The number belongs to the place and not to the row: after an insert or delete, column 0 must
// still count 1, 2, 3.
void expect_numbers(const GridTable& t)
{
    for (int r = 1; r < t.row_count(); ++r)
        EXPECT_EQ(t.cell(r, 0), std::to_string(r));
}

class GridRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        txtest::install_editor_texts();
        msg::clear();
        msg::set_never_block(true);
    }
    void TearDown() override { Reset_Globals(); }

    // The texts in the order in which the boxes appeared; kind and buttons have to be read from
    // shown_messages() itself.
    std::vector<QString> shown() const
    {
        std::vector<QString> out;
        for (const auto& m : msg::shown_messages())
            out.push_back(m.text);
        return out;
    }
};

// Five texts each, for columns 1 to 5, with the hidden column as the fourth. E is an empty row,
// and EY is what an insert with Enable leaves.
const Row A{"Y", "a", "GET", "ha", "ma"};
const Row B{"N", "b", "POST", "hb", "mb"};
const Row C{"Y", "c", "", "hc", "mc"};
const Row E{"", "", "", "", ""};
const Row EY{"Y", "", "", "", ""};

} // namespace

TEST_F(GridRows, InsertAndDelete)
{
    struct Case {
        const char* what;
        bool insert;
        int row;
        // Matters for inserts only; Grid_Delete_Row has no such argument.
        bool enable;
        std::vector<Row> expected;
    };
    // The number of rows is fixed. Inserting at row 1 of A, B, C moves A and B down and drops C;
    // deleting row 1 moves B and C up and leaves an empty row at the end.
    const Case cases[] = {
        {"insert into a full table loses the last row", true, 1, false, {E, A, B}},
        {"insert in the middle with Enable", true, 2, true, {A, EY, B}},
        {"insert at the last row only empties it", true, 3, false, {A, B, E}},
        {"insert at the last row with Enable", true, 3, true, {A, B, EY}},
        {"delete the first row", false, 1, false, {B, C, E}},
        {"delete in the middle", false, 2, false, {A, C, E}},
        {"delete the last row only empties it", false, 3, false, {A, B, E}},
        {"row 0 is no data row", true, 0, true, {A, B, C}},
        {"a row past the end does nothing", false, 4, false, {A, B, C}},
    };
    for (const auto& c : cases) {
        GridTable t(desc());
        // Set so that a shift reaching into row 0 would be noticed.
        t.set_header(2, "Key");
        fill(t, {A, B, C});
        if (c.insert)
            Grid_Insert_Row(c.row, t, c.enable);
        else
            Grid_Delete_Row(c.row, t);
        EXPECT_EQ(rows_of(t), c.expected) << c.what;
        EXPECT_EQ(t.row_count(), 4) << c.what;
        EXPECT_EQ(t.header(2), "Key") << c.what;
        expect_numbers(t);
    }
}

TEST_F(GridRows, CopyTakesEveryDataColumnHiddenIncluded)
{
    GridTable t(desc());
    fill(t, {A, B});
    Grid_Copy_Row(t, 2);
    EXPECT_EQ(Copied_Row, B);
    // Five visible columns and one hidden, less the row-number column, make five texts.
    EXPECT_EQ(Copied_Row.size(), static_cast<std::size_t>(t.visible_column_count() + t.hidden_column_count() - 1));
}

TEST_F(GridRows, PasteAcrossTablesAndItsRefusals)
{
    struct Case {
        const char* what;
        bool do_copy;
        int copied_columns;     // columns of the table copied from (column 0 included)
        Row target;             // row 1 of the table pasted into
        std::vector<Answer> answers;
        Row expected;
        std::vector<int> texts;  // texts shown, in order
    };
    const Case cases[] = {
        {"copy flag off: refused even with a row copied elsewhere", false, 6, E, {}, E, {1302}},
        {"copied row of another width", true, 5, E, {}, E, {1301}},
        {"empty target: pasted without a question", true, 6, E, {}, A, {}},
        {"only the Enable check is set: no question", true, 6, EY, {}, A, {}},
        {"a check other than Enable does not count either", true, 6, {"N", " ", "", "", ""}, {}, A, {}},
        {"used row, answer No", true, 6, B, {Answer::No}, B, {1300}},
        {"used row, answer Yes", true, 6, B, {Answer::Yes}, A, {1300}},
        {"a hidden column counts as used", true, 6, {"", "", "", "x", ""}, {Answer::No}, {"", "", "", "x", ""}, {1300}},
    };
    for (const auto& c : cases) {
        msg::clear();
        // Copy on one table...
        GridDescription from_desc = desc();
        // With 5 the last column is cut off, so the copied row has four texts and does not fit the
        // five of the target; 6 leaves the description as it is.
        from_desc.columns.resize(static_cast<std::size_t>(c.copied_columns));
        GridTable from(from_desc);
        Row source = A;
        source.resize(static_cast<std::size_t>(c.copied_columns - 1));
        from.set_row_texts(2, source);
        // The copy is made even when do_copy is false, so that refusal comes from the flag and not
        // from a missing row.
        Grid_Copy_Row(from, 2);
        // ...paste on another.
        GridTable to(desc());
        to.set_row_texts(1, c.target);
        // Answers are queued before the paste, which asks its question before it returns.
        for (auto a : c.answers)
            msg::set_next_answer(a);
        Grid_Paste_Row(to, 1, c.do_copy);
        EXPECT_EQ(to.row_texts(1), c.expected) << c.what;
        std::vector<QString> want;
        for (int n : c.texts)
            want.push_back(QString::fromStdString(Lang(n)));
        EXPECT_EQ(shown(), want) << c.what;
        // The refusals are error boxes with OK; the overwrite question asks Yes or No.
        for (std::size_t i = 0; i < msg::shown_messages().size() && i < c.texts.size(); ++i) {
            const auto& m = msg::shown_messages()[i];
            const bool question = c.texts[i] == 1300;
            EXPECT_EQ(m.kind, question ? MsgKind::Confirmation : MsgKind::Error) << c.what;
            EXPECT_EQ(m.buttons, question ? Buttons::YesNo : Buttons::Ok) << c.what;
        }
    }
    // The loop compares the boxes with Lang itself and would accept any wording, so one text is
    // spelled out here.
    EXPECT_EQ(Lang(1302), "Error!!! Copy a valid row before Paste it");
}

TEST_F(GridRows, PasteBeforeAnyCopyIsRefused)
{
    GridTable t(desc());
    fill(t, {A});
    Grid_Paste_Row(t, 1, true);  // Copied_Row is empty: it does not fit
    EXPECT_EQ(t.row_texts(1), A);
    // Both reasons to refuse hold now, the flag is off and nothing was copied. The flag is tested
    // first, so the text is 1302 and not 1301.
    Grid_Paste_Row(t, 1, false);
    EXPECT_EQ(shown(), (std::vector<QString>{QString::fromStdString(Lang(1301)), QString::fromStdString(Lang(1302))}));
}

TEST_F(GridRows, EnterJump)
{
    struct Case {
        const char* what;
        bool option;
        char key;
        int row, col;
        // The key is passed by reference, and 0 means that the command has used it up and the grid
        // must not act on it.
        char key_after;
        int row_after, col_after;
    };
    // Visible columns 0 to 3 and 5; column 4 is hidden; 3 data rows.
    const Case cases[] = {
        {"option off: Enter reaches the grid", false, 13, 1, 1, 13, 1, 1},
        {"another key is left alone", true, 'a', 1, 1, 'a', 1, 1},
        {"moves right", true, 13, 1, 1, 0, 1, 2},
        {"runs over the hidden column", true, 13, 2, 3, 0, 2, 5},
        {"last visible column: next row, column 1", true, 13, 2, 5, 0, 3, 1},
        {"last column of the last row: back to row 1", true, 13, 3, 5, 0, 1, 1},
        {"row-number cell: no move, key swallowed", true, 13, 2, 0, 0, 2, 0},
        {"header cell: no move, key swallowed", true, 13, 0, 2, 0, 0, 2},
    };
    for (const auto& c : cases) {
        Opt_Jump_Field_Tables = c.option;
        GridTable t(desc());
        t.set_current(c.row, c.col);
        char key = c.key;
        Grid_Enter_Jump(t, key);
        EXPECT_EQ(key, c.key_after) << c.what;
        EXPECT_EQ(t.current_row(), c.row_after) << c.what;
        EXPECT_EQ(t.current_col(), c.col_after) << c.what;
    }
}

TEST_F(GridRows, DoubleClickAutoSizesFromTheHeaderOnly)
{
    struct Case {
        const char* what;
        bool option;
        int row;
        int width;
    };
    const Case cases[] = {
        {"header with the option on", true, 0, 70},
        {"data row", true, 2, 64},
        {"option off", false, 0, 64},
    };
    for (const auto& c : cases) {
        Opt_Double_Click_Auto_Size = c.option;
        GridTable t(desc());
        // Stands in for the font: 10 pixels a character make "longest" 70 wide, "Mnem" 40 and
        // "short" 50. The widest text wins, so the column becomes 70; in the other two cases it
        // keeps its 64.
        t.set_measure([](int, int, const std::string& s) { return static_cast<int>(s.size()) * 10; });
        t.set_header(5, "Mnem");
        t.set_cell(2, 5, "longest");
        t.set_cell(3, 5, "short");
        Grid_DblClick_AutoSize(t, c.row, 5);
        EXPECT_EQ(t.column(5).width, c.width) << c.what;
    }
}
