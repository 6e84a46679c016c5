/*
 * Carries a modal dialog through building, showing, closing and being shown again. Panels are
 * built in the constructor or, for a deferred form, on the first showing; each resize then lays
 * out the panels before the subclass's on_resized. Showing sets the point from which edits count
 * as unsaved, and Escape and the close box check against it. show_modal blocks in exec unless an
 * action is queued in g_modal_actions, which all forms share.
 */
#include "ui/Form.h"

#include "ui/GridView.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <deque>

namespace tx::ui {

namespace {
std::deque<std::function<void(Form&)>> g_modal_actions;
}

// Only the panels are built here. P_Title is then set, so ensure_built returns at once and build()
// does not run for such a form.
Form::Form(QWidget* parent, int title_height, int button_panel_height)
    : Form(Deferred{}, parent, title_height, button_panel_height)
{
    build_panels();
}

Form::Form(Deferred, QWidget* parent, int title_height, int button_panel_height)
    : QDialog(parent), title_height_(title_height), button_height_(button_panel_height)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

void Form::ensure_built()
{
    if (built())
        return;
    // This sets P_Title first, so a call of ensure_built from inside build() returns instead of
    // recursing.
    build_panels();
    build();
}

void Form::build_panels()
{
    apply_look(this);

    P_Title = new QFrame(this);
    P_Title->setObjectName("P_Title");
    apply_look(P_Title);
    L_SW_Code = new QLabel(P_Title);
    L_SW_Code->setObjectName("L_SW_Code");
    style_code_label(L_SW_Code);
    place(L_SW_Code, 16, 8, 200, 32);
    L_SW_Desc = new QLabel(P_Title);
    L_SW_Desc->setObjectName("L_SW_Desc");
    style_desc_label(L_SW_Desc);
    place(L_SW_Desc, 16, 42, 400, 18);

    P_Button = new QFrame(this);
    P_Button->setObjectName("P_Button");
    apply_look(P_Button);
    P_Button->setFrameShape(QFrame::StyledPanel);
    // layout_panels checks only P_Title but uses the other panel widgets too, so it must not run
    // before all of them exist.
    layout_panels();
}

void Form::set_client_size(int width, int height, bool resizable)
{
    if (resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    } else {
        setFixedSize(width, height);
    }
    // A hidden widget gets its resize event only when shown, so the layout is done here at once.
    layout_panels();
    on_resized();
}

QPushButton* Form::add_panel_button(const char* name, int right, int width, int height)
{
    auto* b = new QPushButton(P_Button);
    b->setObjectName(name);
    b->resize(width, height);
    panel_buttons_.push_back({b, right});
    layout_panels();
    return b;
}

// At 110 pixels wide, neighbours 120 apart leave a gap of 10; Btn_PasteRow at 290 leaves 50 beside
// Btn_OK, which ends at 240.
void Form::add_rule_buttons(Rule_Buttons& b)
{
    b.Btn_Cancel = add_panel_button("Btn_Cancel", 10);
    b.Btn_OK = add_panel_button("Btn_OK", 130);
    b.Btn_PasteRow = add_panel_button("Btn_PasteRow", 290);
    b.Btn_CopyRow = add_panel_button("Btn_CopyRow", 410);
    b.Btn_InsRow = add_panel_button("Btn_InsRow", 530);
    b.Btn_DelRow = add_panel_button("Btn_DelRow", 650);
    for (QPushButton* p : {b.Btn_OK, b.Btn_Cancel, b.Btn_DelRow, b.Btn_InsRow, b.Btn_CopyRow, b.Btn_PasteRow})
        p->setAutoDefault(false);
}

// With a title of 69, a button panel of 41 and a form 500 high, the content starts at 71 and is
// 459 - 69 - 4 = 386 high.
void Form::place_content(QWidget* w)
{
    if (w && built())
        w->setGeometry(4, P_Title->height() + 2, width() - 8, P_Button->y() - P_Title->height() - 4);
}

void Form::layout_panels()
{
    if (!built())
        return;
    P_Title->setGeometry(0, 0, width(), title_height_);
    L_SW_Desc->resize(std::max(0, width() - 32), L_SW_Desc->height());
    P_Button->setGeometry(0, height() - button_height_, width(), button_height_);
    for (const PanelButton& pb : panel_buttons_) {
        QPushButton* b = pb.button;
        // On a panel 600 wide, a 110 x 28 button with right 130 lands at x 360, y 6.
        b->move(P_Button->width() - pb.right - b->width(), (button_height_ - b->height()) / 2);
    }
}

void Form::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layout_panels();
    on_resized();
}

bool Form::has_unsaved_changes() const { return grid_tables_modified(const_cast<Form*>(this)); }

bool Form::confirm_discard()
{
    // An edit still open in a cell must reach its table first, or it would not count as a change.
    commit_grid_edits(this);
    return !has_unsaved_changes() ||
           ask_yes_no(this, QStringLiteral("The changes in this form are not saved. Close it and discard them?"));
}

void Form::setVisible(bool visible)
{
    if (visible)
        ensure_built();
    // Both flags are taken before the base call, which changes isVisible() and runs the showEvent
    // that fills the tables.
    const bool showing = visible && !isVisible();
    const bool hiding = !visible && isVisible();
    QDialog::setVisible(visible);
    const auto grids = findChildren<GridView*>();
    if (showing)
        for (GridView* v : grids)
            if (v->table())
                v->table()->mark_unmodified();
    if (hiding) {
        // The next showing starts afresh: the widths of the descriptions, the
        // top left of every grid, and the keyboard in the first grid rather
        // than on the button pressed last (a Space would press it again).
        GridView* first = nullptr;
        for (GridView* v : grids) {
            v->reset_view();
            // The form is hidden by now, so isVisible() would be false for every grid.
            if (!first && v->isVisibleTo(this))  // not one on a page out of sight
                first = v;
        }
        if (first)
            first->setFocus(Qt::OtherFocusReason);
    }
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // QDialog would answer Escape with reject() and no question.
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        if (confirm_discard())
            reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Form::closeEvent(QCloseEvent* e)
{
    if (isVisible() && !confirm_discard()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

int Form::show_modal()
{
    if (g_modal_actions.empty())
        return exec();
    // The action leaves the queue before it runs, so a form it opens in turn takes the next one.
    auto action = std::move(g_modal_actions.front());
    g_modal_actions.pop_front();
    // Forms are reused, so the result of an earlier showing has to be cleared.
    setResult(QDialog::Rejected);
    show();
    action(*this);
    if (isVisible())
        reject();
    return result();
}

namespace testing {
void set_next_modal(std::function<void(Form&)> action) { g_modal_actions.push_back(std::move(action)); }
std::size_t pending_modals() { return g_modal_actions.size(); }
void clear_modals() { g_modal_actions.clear(); }
} // namespace testing

} // namespace tx::ui
