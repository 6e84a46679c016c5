/*
 * Edits rule tables by moving texts between rows whose number stays fixed. Row 0 is the header,
 * and a command aimed at it or past the end does nothing. Copy and paste meet in the global
 * Copied_Row, so a row can travel from one grid to another with the same number of columns.
 */
#include "core/UGridRows.h"

#include "core/UComon.h"
#include "ui/MessageBox.h"
#include "ui/QtText.h"
#include "platform/Strings.h"

#include <QString>

#include <algorithm>

using tx::ui::CellKind;
using tx::ui::GridTable;

namespace {

// With a row_count of 5 the data rows are 1 to 4.
bool data_row(const GridTable& grid, int row) { return row >= 1 && row < grid.row_count(); }

using tx::ui::qs;

} // namespace

void Grid_Insert_Row(int row, GridTable& grid, bool put_enable)
{
    if (!data_row(grid, row))
        return;
    GridTable::Batch batch(grid);
    const int last = grid.row_count() - 1;
    // Goes from the bottom up so that a row is read before it is overwritten. With 5 rows and
    // `row` 2, 3 goes to 4 and 2 to 3, then 2 is emptied; for the last row the loop does not run.
    for (int r = last - 1; r >= row; --r)
        grid.set_row_texts(r + 1, grid.row_texts(r));
    grid.set_row_texts(row, {});
    if (put_enable && grid.column_count() > 1)
        grid.set_cell(row, 1, "Y");
}

void Grid_Delete_Row(int row, GridTable& grid)
{
    if (!data_row(grid, row))
        return;
    GridTable::Batch batch(grid);
    const int last = grid.row_count() - 1;
    // Goes top down, the reverse of the insert, for the same reason: with 5 rows and `row` 2, 3
    // goes to 2 and 4 to 3.
    for (int r = row; r < last; ++r)
        grid.set_row_texts(r, grid.row_texts(r + 1));
    grid.set_row_texts(last, {});
}

void Grid_Copy_Row(GridTable& grid, int row)
{
    if (!data_row(grid, row))
        return;
    Copied_Row = grid.row_texts(row);
}

void Grid_Paste_Row(GridTable& grid, int row, bool do_copy, QWidget* parent)
{
    if (!do_copy) {
        tx::ui::show_error(parent, qs(Lang(1302)));
        return;
    }
    // The copied row lacks column 0, hence the + 1: a grid of 6 columns takes 5 texts.
    if (static_cast<std::size_t>(grid.column_count()) != Copied_Row.size() + 1) {
        tx::ui::show_error(parent, qs(Lang(1301)));
        return;
    }
    if (!data_row(grid, row))
        return;
    bool used = false;
    for (int c = 1; c < grid.column_count() && !used; ++c)
        used = grid.column(c).kind != CellKind::Check && !tx::trim_controls(grid.cell(row, c)).empty();
    if (used && !tx::ui::ask_yes_no(parent, qs(Lang(1300))))
        return;
    grid.set_row_texts(row, Copied_Row);
}

void Grid_Enter_Jump(GridTable& grid, char& key)
{
    if (!Opt_Jump_Field_Tables || key != 13)
        return;
    // Cleared before the cell is looked at, so Enter is consumed even when the current cell is no
    // data cell.
    key = 0;
    const int row = grid.current_row(), col = grid.current_col();
    if (!grid.is_data_cell(row, col))
        return;
    auto visible = [&](int c) { return !grid.column(c).hidden; };
    for (int c = col + 1; c < grid.column_count(); ++c) {
        if (visible(c)) {
            grid.set_current(row, c);
            return;
        }
    }
    // Column 1 may be hidden, so the jump lands on the first visible data column; with none
    // visible the cell stays where it is.
    int first = 1;
    while (first < grid.column_count() && !visible(first))
        ++first;
    if (first >= grid.column_count())
        return;
    const int next = row + 1 < grid.row_count() ? row + 1 : 1;
    grid.set_current(next, first);
}

void Grid_DblClick_AutoSize(GridTable& grid, int row, int col)
{
    if (!Opt_Double_Click_Auto_Size || row != 0 || col < 0 || col >= grid.column_count())
        return;
    int widest = 0;
    // Starts at row 0, so the header text counts towards the width too.
    for (int r = 0; r < grid.row_count(); ++r)
        widest = std::max(widest, grid.measure(r, col));
    grid.set_width(col, widest);
}
