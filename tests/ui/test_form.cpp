#include "ui/Form.h"
#include "ui/GridView.h"
#include "ui/MessageBox.h"
#include "ui/Look.h"
#include "ui/Spinner.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A small form: an edit, OK and Cancel. Built in its constructor, or, made
// with `deferred`, on first need.
class SampleForm : public tx::ui::Form {
public:
    // Called here and not by the base class, whose constructor could not reach this class's
    // build().
    SampleForm() { build(); }
    // Passes the tag on and builds nothing, so edit, ok and cancel stay null until the form is
    // first needed.
    explicit SampleForm(Deferred d) : Form(d) {}
    void Set_Lang() override
    {
        ++relabels;
        L_SW_Desc->setText("Sample");
    }
    QLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    // These two count calls, so that a test can tell a form built or labelled once from one done
    // twice.
    int relabels = 0;
    int builds = 0;

protected:
    void build() override
    {
        ++builds;
        edit = new QLineEdit(this);
        tx::ui::place(edit, 16, 80, 200, 21);
        // The number is the distance from the panel's right edge. With buttons 110 wide on a form
        // of 331, Cancel starts at 331 - 8 - 110 = 213 and OK at 331 - 126 - 110 = 95, which
        // leaves 8 between them.
        cancel = add_panel_button("Btn_Cancel", 8);
        ok = add_panel_button("Btn_OK", 126);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        set_client_size(331, 162);
        Set_Lang();
    }
};

class FormBase : public ::testing::Test {
protected:
    // Drops actions a test queued but did not use, which would otherwise drive a form in the next
    // test.
    void TearDown() override { tx::ui::testing::clear_modals(); }
};

TEST_F(FormBase, SharedLookOnFormAndPanels)
{
    SampleForm f;
    const QColor bg(248, 247, 237);
    for (QWidget* w : {static_cast<QWidget*>(&f), static_cast<QWidget*>(f.P_Title), static_cast<QWidget*>(f.P_Button)}) {
        EXPECT_EQ(w->palette().color(QPalette::Window), bg) << w->objectName().toStdString();
        EXPECT_TRUE(w->autoFillBackground());
    }
    EXPECT_EQ(f.font().pointSize(), 8);
    EXPECT_EQ(f.font().families(), tx::ui::form_font().families());
    EXPECT_EQ(QFontInfo(f.font()).family(), QFontInfo(tx::ui::form_font()).family());
    EXPECT_TRUE(f.L_SW_Desc->font().bold());
    EXPECT_GT(f.L_SW_Code->font().pointSize(), 8);
    EXPECT_EQ(f.L_SW_Code->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

TEST_F(FormBase, WindowsAndPanelsShowTheSharedLookWithOrWithoutTheApplicationsLook)
{
    const QPalette app_palette = QApplication::palette();
    const QFont app_font = QApplication::font();
    const QColor bg(248, 247, 237);
    for (bool app_look : {false, true}) {
        if (app_look)
            tx::ui::apply_application_look();
        QWidget window;
        tx::ui::apply_look(&window);
        QWidget other;  // a window of another colour
        QPalette p = other.palette();
        p.setColor(QPalette::Window, Qt::red);
        other.setPalette(p);
        auto* panel = new QWidget(&other);
        tx::ui::apply_look(panel);
        for (QWidget* w : {&window, panel}) {
            EXPECT_EQ(w->palette().color(QPalette::Window), bg) << app_look;
            EXPECT_TRUE(w->autoFillBackground()) << app_look;
            EXPECT_EQ(w->font().pointSize(), 8) << app_look;
            EXPECT_EQ(w->font().families(), tx::ui::form_font().families()) << app_look;
        }
        // The panel keeps the shared colour when its window's changes.
        p.setColor(QPalette::Window, Qt::blue);
        other.setPalette(p);
        EXPECT_EQ(panel->palette().color(QPalette::Window), bg) << app_look;
    }
    QApplication::setPalette(app_palette);
    QApplication::setFont(app_font);
}

TEST_F(FormBase, FontFallsBackToAnInstalledFamily)
{
    const QString family = tx::ui::form_font_family();
    EXPECT_FALSE(family.isEmpty());
    // Compares the first word of the family, such as "DejaVu" of "DejaVu Sans", because the
    // resolved name may be longer or shorter than the one asked for.
    EXPECT_TRUE(QFontInfo(tx::ui::form_font()).family().contains(family.section(' ', 0, 0), Qt::CaseInsensitive))
        << family.toStdString() << " is not what the font database resolves";
}

TEST_F(FormBase, PanelsSpanTheClientAreaAndButtonsKeepToTheRight)
{
    SampleForm f;
    EXPECT_EQ(f.size(), QSize(331, 162));
    EXPECT_EQ(f.P_Title->geometry(), QRect(0, 0, 331, 69));
    // The button panel is 41 high and sits at the bottom: 162 - 41 = 121 here, 300 - 41 = 259 and
    // 320 - 41 = 279 after the size changes below.
    EXPECT_EQ(f.P_Button->geometry(), QRect(0, 121, 331, 41));
    EXPECT_EQ(f.cancel->geometry(), QRect(331 - 8 - 110, 6, 110, 28));
    EXPECT_EQ(f.ok->geometry(), QRect(331 - 126 - 110, 6, 110, 28));

    f.set_client_size(500, 300, true);
    EXPECT_EQ(f.P_Button->geometry(), QRect(0, 259, 500, 41));
    f.show();
    f.resize(520, 320);
    // Lets pending resize and layout events arrive before the geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(f.P_Title->width(), 520);
    EXPECT_EQ(f.P_Button->geometry(), QRect(0, 279, 520, 41));
    EXPECT_EQ(f.cancel->x(), 520 - 8 - 110);
}

TEST_F(FormBase, DeferredFormBuildsOnceOnFirstNeedLikeAnEagerOne)
{
    SampleForm eager;
    SampleForm lazy{tx::ui::Form::Deferred{}};
    EXPECT_FALSE(lazy.built());
    EXPECT_TRUE(lazy.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(lazy.builds, 0);

    // Showing builds it, with the same controls where the eager form has them.
    lazy.show();
    // An assertion that stops the test, since the lines below use pointers that are null in a form
    // not yet built.
    ASSERT_TRUE(lazy.built());
    EXPECT_EQ(lazy.builds, 1);
    // Building labels the form once; a second labelling on showing would make this 2.
    EXPECT_EQ(lazy.relabels, 1);
    EXPECT_EQ(lazy.size(), eager.size());
    for (const char* name : {"P_Title", "P_Button", "L_SW_Code", "L_SW_Desc", "Btn_OK", "Btn_Cancel"}) {
        const QWidget* a = eager.findChild<QWidget*>(name);
        const QWidget* b = lazy.findChild<QWidget*>(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->geometry(), b->geometry()) << name;
    }
    EXPECT_EQ(lazy.edit->geometry(), eager.edit->geometry());
    EXPECT_EQ(lazy.palette().color(QPalette::Window), eager.palette().color(QPalette::Window));
    EXPECT_EQ(lazy.L_SW_Desc->text(), QStringLiteral("Sample"));

    // Later showings and calls build nothing again.
    lazy.hide();
    lazy.show();
    lazy.ensure_built();
    EXPECT_EQ(lazy.builds, 1);
    lazy.hide();
}

TEST_F(FormBase, DeferredFormBuildsForAModalShowingAndOnRequest)
{
    SampleForm lazy{tx::ui::Form::Deferred{}};
    bool seen = false;
    // The action runs inside show_modal(), so seen tells whether the form was already built when
    // it got control. The click then supplies the Accepted result.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        seen = f.built() && static_cast<SampleForm&>(f).ok != nullptr;
        static_cast<SampleForm&>(f).ok->click();
    });
    EXPECT_EQ(lazy.show_modal(), QDialog::Accepted);
    EXPECT_TRUE(seen);

    SampleForm asked{tx::ui::Form::Deferred{}};
    // Building on request gives the controls without showing the form.
    asked.ensure_built();
    EXPECT_TRUE(asked.built());
    EXPECT_NE(asked.edit, nullptr);
    EXPECT_FALSE(asked.isVisible());
}

TEST_F(FormBase, QueuedActionsDriveModalShowingsInOrderWithoutBlocking)
{
    SampleForm f;
    // Three actions for three showings, taken in the order queued: OK, Cancel, and one that does
    // nothing.
    tx::ui::testing::set_next_modal([](tx::ui::Form& form) {
        EXPECT_TRUE(form.isVisible());
        static_cast<SampleForm&>(form).ok->click();
    });
    tx::ui::testing::set_next_modal([](tx::ui::Form& form) { static_cast<SampleForm&>(form).cancel->click(); });
    tx::ui::testing::set_next_modal([](tx::ui::Form&) {});  // leaves it open: closed as Cancel
    EXPECT_EQ(f.show_modal(), QDialog::Accepted);
    EXPECT_EQ(f.show_modal(), QDialog::Rejected);
    EXPECT_EQ(f.show_modal(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
}

TEST_F(FormBase, RealModalLoopEndsWithTheButton)
{
    // Without a queued action the form runs its own loop: a timer presses OK.
    SampleForm f;
    // The timer can fire once an event loop runs, and the loop here is the one inside
    // show_modal(). It has to be set up first because that call does not return until the form
    // closes.
    QTimer::singleShot(0, &f, [&] { f.ok->click(); });
    EXPECT_EQ(f.show_modal(), QDialog::Accepted);
}

TEST_F(FormBase, SpinnerTurnsOnlyWhileAnimating)
{
    tx::ui::Spinner s;
    s.resize(32, 32);
    EXPECT_FALSE(s.is_animating());
    const QImage still1 = s.grab().toImage();
    // qWait keeps handling events, so a timer still running in the spinner would get to turn it.
    QTest::qWait(250);
    EXPECT_EQ(s.grab().toImage(), still1) << "a stopped spinner must not move";

    s.start_animation();
    EXPECT_TRUE(s.is_animating());
    const QImage frame1 = s.grab().toImage();
    QTest::qWait(250);
    EXPECT_NE(s.grab().toImage(), frame1) << "a running spinner must move";

    s.stop_animation();
    EXPECT_FALSE(s.is_animating());
    // A new reference image is taken because the spinner may stop at a different position from
    // where it began.
    const QImage still2 = s.grab().toImage();
    QTest::qWait(250);
    EXPECT_EQ(s.grab().toImage(), still2);
}

TEST_F(FormBase, LinesAreOnePixelHigh)
{
    QWidget parent;
    auto* line = new QFrame(&parent);
    tx::ui::make_line(line, 10, 251, 674);
    EXPECT_EQ(line->geometry(), QRect(10, 251, 674, 1));
}

} // namespace

namespace {

// A rule editor as the editors build one: a grid, OK and Cancel, and no
// code of its own for focus, widths or Escape.
class GridForm : public tx::ui::Form {
public:
    // The table is a member and the grid a child of the form, so on destruction the table goes
    // first and the grid later, in the base class's destructor.
    GridForm() : table(describe())
    {
        grid = new tx::ui::GridView(table, this);
        tx::ui::place(grid, 4, 72, 320, 140);
        cancel = add_panel_button("Btn_Cancel", 8);
        ok = add_panel_button("Btn_OK", 126);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        set_client_size(331, 260);
    }
    void Set_Lang() override {}
    static tx::ui::GridDescription describe()
    {
        tx::ui::GridDescription d;
        // 60 rows, and columns of 150 and 250 beside the row numbers, are more than the 320 by 140
        // grid can show, so both scroll bars have room to move.
        d.rows = 60;
        tx::ui::GridColumn a, b;
        a.width = 150;
        b.width = 250;
        d.columns = {tx::ui::row_number_column(-1), a, b};
        return d;
    }
    tx::ui::GridTable table;
    tx::ui::GridView* grid;
    QPushButton* ok;
    QPushButton* cancel;
};

} // namespace

TEST_F(FormBase, GridFormsStartAfreshAtEachShowingAndAskBeforeEscapeDiscards)
{
    tx::ui::testing::clear();
    // The question asked on Escape must not wait for a user; it is recorded in shown_messages()
    // instead.
    tx::ui::testing::set_never_block(true);
    GridForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Disturbs everything the next showing has to put back: a column width, the scroll position
    // and the focus.
    form.grid->horizontalHeader()->resizeSection(1, 40);
    form.grid->setCurrentIndex(form.grid->cellIndex(50, 2));
    ASSERT_GT(form.grid->verticalScrollBar()->value(), 0);
    form.ok->setFocus();
    // Space presses the focused button, so the form closes through OK as with a real user.
    QTest::keyClick(form.ok, Qt::Key_Space);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.grid) << "not the button pressed last";
    EXPECT_EQ(form.grid->columnWidth(1), 150);
    EXPECT_EQ(form.grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(form.grid->horizontalScrollBar()->value(), 0);

    // Escape without a change closes; after a change it asks, and No keeps
    // the form open; Cancel never asks.
    QTest::keyClick(form.grid, Qt::Key_Escape);
    // What the table held when the form was shown counts as unchanged, so there is nothing to ask
    // about.
    EXPECT_FALSE(form.isVisible());
    form.show();
    form.table.set_cell(2, 1, "changed");
    QTest::keyClick(form.grid, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // Must stop the test on failure, because the next line reads the first message.
    ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    EXPECT_EQ(tx::ui::testing::shown_messages()[0].text,
              "The changes in this form are not saved. Close it and discard them?");
    // The table still holds the unsaved change, so an unchanged message count shows that Cancel
    // closes without asking.
    form.cancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    // The switch is global and would also affect later tests.
    tx::ui::testing::set_never_block(false);
    tx::ui::testing::clear();
}
