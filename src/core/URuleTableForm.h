#pragma once
// A modal rule editor over one table: the grid, the six buttons (OK, Cancel,
// Delete, Insert, Copy and Paste Row) and the row commands on the row the
// user sees, Enter jump and auto-size. The editors built on it give their
// table, texts, load, check and save. The controls are built when the form
// is first needed; the table exists from the start.
#include "ui/Form.h"
#include "ui/GridTable.h"
#include "ui/GridView.h"

#include <functional>
#include <string>

class TRuleTableForm : public tx::ui::Form, public tx::ui::Rule_Buttons {
    Q_OBJECT
public:
    virtual void Btn_OKClick() = 0;
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    tx::ui::GridTable& table() { return table_; }
    // A row was copied in this editor since it was last shown.
    bool Do_Copy = false;


protected:
    // `grid_name` (the grid's object name) is kept: a literal.
    TRuleTableForm(QWidget* parent, tx::ui::GridDescription desc, const char* grid_name);

    // The grid and the six buttons; an editor's build() calls it first.
    void build() override;

    // The caption (text `first`), the description (first + 1), the six button
    // captions (first + 2 ...) with their hints six texts later, and the
    // table's headers and hints.
    void set_texts(int first);
    // The same for the caption, the description and the buttons only, from
    // `text` (Lang, or the Kept_Texts of a form that keeps its first texts).
    void set_control_texts(int first, const std::function<const std::string&(int)>& text);
    // The question asked before Delete Row removes `row`.
    virtual std::string delete_question(int row) const = 0;

    void on_resized() override;

    tx::ui::GridView* grid_ = nullptr;

private:
    tx::ui::GridTable table_;
    const char* grid_name_;
};
