#pragma once
// A modal rule editor with two tables on two pages (read and write): the
// page control, the grids, the six buttons and the row commands on the page
// that is open, with one copy flag per page. The editors built on it give
// their tables, texts, check and save; each showing reloads the file, and OK
// saves only after the check passed (and, when the file did not load
// completely, only after the user agreed). The controls are built when the
// form is first needed; the tables behind them exist from the start.
#include "editors/URuleTables.h"
#include "platform/Result.h"
#include "ui/Form.h"
#include "ui/GridView.h"

#include <optional>
#include <string>

class QTabWidget;

class TRulePagesForm : public tx::ui::Form, public tx::ui::Rule_Buttons {
    Q_OBJECT
public:
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    // The page that is open: 0 the first (read) page, 1 the second (0 before
    // the form is built).
    int shown_page() const;
    tx::ui::GridTable& shown_table();
    tx::ui::GridView* grid(int page) { return page == 0 ? first_grid_ : second_grid_; }

    QTabWidget* PageControl1 = nullptr;

protected:
    struct Pages {
        tx::ui::GridTable* first;
        tx::ui::GridTable* second;
        const char* first_page;   // object names of the pages and grids
        const char* second_page;
        const char* first_grid;
        const char* second_grid;
        int delete_question;      // language text asked before Delete Row
        bool insert_puts_enable;  // Insert Row puts "Y" into column 1
    };
    explicit TRulePagesForm(QWidget* parent);
    // The two pages over the editor's tables (members of the editor, so this
    // runs in its constructor's body); they are built with the form.
    void init_pages(const Pages& pages) { pages_ = pages; }
    // The page control, the buttons and the two pages; an editor's build()
    // calls it first.
    void build() override;

    // The checks of both pages; the first failure.
    virtual std::optional<rule_tables::Row_Error> check() = 0;
    [[nodiscard]] virtual tx::Status save() = 0;
    // The file the editor writes (for the messages).
    virtual std::string file() const = 0;

    // The check: shows the first failure on its page and cell.
    bool run_check();
    // After loading: each grid at the top with cell (1, col) current and the
    // focus in the first grid; shows the warning and remembers a partial load.
    void loaded(const rule_tables::Load_Report& report, int first_col, int second_col);
    // Button and page captions from the language table.
    void set_button_texts(int first_text);

    bool copy_flags_[2] = {false, false};
    tx::ui::GridView* first_grid_ = nullptr;
    tx::ui::GridView* second_grid_ = nullptr;
    QWidget* first_page_ = nullptr;
    QWidget* second_page_ = nullptr;

    void showEvent(QShowEvent* event) override;
    void on_resized() override;
    // Each showing.
    virtual void FormShow() = 0;

private:
    Pages pages_{};
    bool load_incomplete_ = false;
};
