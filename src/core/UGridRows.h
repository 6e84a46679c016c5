#pragma once
// The commands every rule table offers: insert, delete, copy and paste a row,
// move on with Enter, auto-size a column from its header. They move cell
// texts and never add or remove rows. The copied row is the program-wide
// Copied_Row; each form keeps its own flag of whether it copied a row and
// hands it to the paste.
#include "ui/GridTable.h"

class QWidget;

// Shifts rows `row`.. down by one (the last row's texts are lost) and empties
// `row`; with `put_enable` column 1 of `row` gets "Y".
void Grid_Insert_Row(int row, tx::ui::GridTable& grid, bool put_enable);
// Shifts the rows below `row` up by one and empties the last row.
void Grid_Delete_Row(int row, tx::ui::GridTable& grid);
// Copied_Row := the texts of the data columns of `row`, column 1 first.
void Grid_Copy_Row(tx::ui::GridTable& grid, int row);
// Writes Copied_Row into `row`. Refuses with text 1302 when `do_copy` is
// false and with text 1301 when the copied row does not fit the table; asks
// text 1300 before overwriting a row that holds text outside its check columns.
void Grid_Paste_Row(tx::ui::GridTable& grid, int row, bool do_copy, QWidget* parent = nullptr);
// With the Enter-jump option on and `key` Enter (13): moves the current cell
// to the next visible data column, or to column 1 of the next row (row 1
// after the last), and clears `key`.
void Grid_Enter_Jump(tx::ui::GridTable& grid, char& key);
// With the auto-size option on and `row` 0: sizes column `col` to its widest text.
void Grid_DblClick_AutoSize(tx::ui::GridTable& grid, int row, int col);
