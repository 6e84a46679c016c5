#pragma once
// Base of the program's modal forms. Every form is created once at start,
// lives for the whole run and is shown modally when needed. The base gives
// the shared look: title panel P_Title (configurator code and description)
// at the top, button panel P_Button at the bottom, content between them at
// fixed pixel positions. Subclasses place their controls and implement
// Set_Lang, which copies their texts from the language table.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace tx::ui {

// The OK, Cancel and row-command buttons of a rule editor (made by
// Form::add_rule_buttons; each editor connects them to its commands).
struct Rule_Buttons {
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;
};

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr, int title_height = 69, int button_panel_height = 41);

    // A form made with this tag builds its controls only when they are first
    // needed: the constructor makes the bare dialog, and build() runs once,
    // before the first showing or when ensure_built() is called. Every form
    // exists from the start, but the ones never opened cost next to nothing.
    struct Deferred {};
    Form(Deferred, QWidget* parent = nullptr, int title_height = 69, int button_panel_height = 41);

    // Builds the panels and the form's own controls if they are not built yet.
    // Members that reach controls call it first.
    void ensure_built();
    bool built() const { return P_Title != nullptr; }

    // Sets every caption and hint from the language table.
    virtual void Set_Lang() = 0;

    // Shows the form modally and returns QDialog::Accepted or Rejected.
    // Tests queue an action (see testing::set_next_modal) that drives the
    // form instead of a user; then the call never blocks.
    int show_modal();

    // Escape and the close box ask before they discard unsaved changes and
    // keep the form open on No (Escape in an open cell editor only reverts
    // that cell). reject() itself, which Cancel buttons call, never asks.
    // True while the form holds edits that closing would lose. By default:
    // a grid of the form shows a table whose cells changed since the form
    // was shown (each showing marks its tables unmodified once the form's
    // own showEvent, which loads them, has run). Editors that keep objects
    // behind their grids may override it.
    virtual bool has_unsaved_changes() const;
    // Takes open cell edits; with unsaved changes asks whether to discard
    // them. True: the form may close.
    bool confirm_discard();
    // Showing marks the grids' tables unmodified (after the form's own
    // showEvent). Hiding puts every grid back to the widths of its
    // description and its top left, and the keyboard focus into the first
    // grid, so the next showing starts there.
    void setVisible(bool visible) override;

    // Client size (fixed unless the form is resizable).
    void set_client_size(int width, int height, bool resizable = false);

    QFrame* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QFrame* P_Button = nullptr;

    // A push button on the button panel, `right` pixels from the panel's
    // right edge, centred vertically (110 x 28 unless told).
    QPushButton* add_panel_button(const char* name, int right, int width = 110, int height = 28);
    // Makes the six buttons of a rule editor's button panel, in this order
    // from the right: Btn_Cancel, Btn_OK, Btn_PasteRow, Btn_CopyRow,
    // Btn_InsRow, Btn_DelRow. None is an auto-default button, so Enter in a
    // grid never presses one.
    void add_rule_buttons(Rule_Buttons& buttons);

    // Fills the room between the title panel and the button panel with `w`
    // (4 pixels from the sides, 2 from the panels); forms call it from
    // on_resized for their one content widget.
    void place_content(QWidget* w);

protected:
    // The controls of a deferred form (and its first Set_Lang); the panels
    // exist when it runs.
    virtual void build() {}

    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Called after the panels followed a resize.
    virtual void on_resized() {}

private:
    void build_panels();
    void layout_panels();
    struct PanelButton {
        QPushButton* button;
        int right;
    };
    std::vector<PanelButton> panel_buttons_;
    int title_height_;
    int button_height_;
};

namespace testing {
// The next show_modal() of any form shows it (without blocking), runs
// `action` on it and, when the action left it open, closes it with Rejected.
// Actions queue up in order.
void set_next_modal(std::function<void(Form&)> action);
// Number of queued actions not used yet.
std::size_t pending_modals();
void clear_modals();
} // namespace testing

} // namespace tx::ui
