// The grid view over a rule table, offscreen with real widgets.
#include "ui/GridView.h"

#include "ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tx::ui;

namespace {

// Drives a GridView with synthetic clicks, keys and pastes and then reads the GridTable behind it,
// so that what the user sees and what the table stores are checked together. Most tests build a
// form with a table and its view, open an editor by key or call, and take its text with
// commit_pending_edit or by moving the focus. Table rows and cellIndex count from 1, model rows
// and header sections from 0, so table row 2 is model row 1; columns count from 0 in both. The
// enumerators here are those column numbers and must keep the order in which desc() lists its
// columns.
enum C { N, Check, Text, Masked, List, Editable, ReadOnly, Hidden };

// Gives a fresh description by value, so a test can alter its copy, say make a column read-only,
// before handing it to Fixture. The three rows are the lower limit for the tests: many write to
// row 3.
GridDescription desc()
{
    // Columns without a colour of their own are white, which lets the read-only test recognise
    // shading as a background that is no longer white.
    auto col = [](CellKind k, int width, std::uint32_t colour = 0xFFFFFF) {
        GridColumn c;
        c.kind = k;
        c.width = width;
        c.colour = colour;
        return c;
    };
    GridDescription s;
    s.rows = 3;
    s.key_column = Text;
    // The position in this list is the column number used everywhere below. The width 30 and the
    // colour of the first entry come back in the tests as the width and background of the
    // row-number header.
    s.columns = {row_number_column(-1, 30, 0xFFD8B0),
                 col(CellKind::Check, 40),
                 col(CellKind::Text, 90, 0xE0FAFE),
                 col(CellKind::MaskedText, 80),
                 col(CellKind::List, 70),
                 col(CellKind::EditableList, 70),
                 col(CellKind::ReadOnly, 50),
                 col(CellKind::Text, 50)};
    s.columns[List].items = {"GET", "POST"};
    // The item is a mere suggestion for this kind of column: the editor test stores a text that is
    // not in the list.
    s.columns[Editable].items = {"$VALUE$"};
    s.columns[Hidden].hidden = true;
    return s;
}

// Owns the table and the form; the view belongs to the form as its child and must not be deleted
// by hand. The table is declared before the form, so on destruction the form and its view go
// first, while the table they look at still exists.
struct Fixture {
    GridTable table;
    QWidget form;
    GridView* view;
    explicit Fixture(GridDescription d = desc()) : table(std::move(d))
    {
        auto* lay = new QVBoxLayout(&form);
        view = new GridView(table, &form);
        lay->addWidget(view);
        form.resize(600, 200);
        // The form has to be on screen before a test asks for cell rectangles or keyboard focus,
        // because layout and focus are settled only once the window is shown.
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
    }
    // The rectangle is in viewport coordinates, so mouse events aimed with it must go to
    // view->viewport(), not to the view itself.
    QRect rect(int row, int col) const { return view->visualRect(view->cellIndex(row, col)); }
    // Makes the cell current, starts its editor and returns whatever then has the focus. If no
    // editor opened, that is some other widget or null, which is why callers cast the result to
    // the expected editor type and assert that it is not null.
    QWidget* open(int row, int col)
    {
        view->setCurrentIndex(view->cellIndex(row, col));
        view->edit(view->currentIndex());
        return QApplication::focusWidget();
    }
};

} // namespace

TEST(GridView, ShowsTheTableAsDescribed)
{
    Fixture f;
    f.table.set_header(Text, "Endpoint");
    f.table.set_hint(Text, "hint of the endpoint");
    f.table.set_cell(1, Masked, "secret");
    // The column is hidden at this point, yet its cell must take and keep the text; the model is
    // asked for it below.
    f.table.set_cell(1, Hidden, "kept");
    QAbstractItemModel* m = f.view->model();
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 8);
    EXPECT_EQ(m->headerData(Text, Qt::Horizontal).toString(), "Endpoint");
    EXPECT_EQ(m->headerData(Text, Qt::Horizontal, Qt::ToolTipRole).toString(), "hint of the endpoint");
    // A column without a hint answers with an invalid value, not with an empty string.
    EXPECT_FALSE(m->headerData(Masked, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(m->index(1, N).data().toString(), "2");
    // One dot for each of the six letters of "secret". The plain text is still there under the
    // edit role, which the editor needs.
    EXPECT_EQ(m->index(0, Masked).data().toString(), QString(6, QChar(0x25CF))) << "masked when shown";
    EXPECT_EQ(m->index(0, Masked).data(Qt::EditRole).toString(), "secret");
    EXPECT_TRUE(f.view->isColumnHidden(Hidden));
    EXPECT_EQ(m->index(0, Hidden).data().toString(), "kept");
    EXPECT_EQ(f.view->columnWidth(Text), 90);
    // The description's 0xFFD8B0 splits into red FF, green D8 and blue B0; the Text column's
    // 0xE0FAFE is checked in the same way on the next line.
    EXPECT_EQ(m->index(0, N).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xD8, 0xB0));
    EXPECT_EQ(m->index(2, Text).data(Qt::BackgroundRole).value<QColor>(), QColor(0xE0, 0xFA, 0xFE));

    // Check counts as not editable here because it has no text editor: clicks and Space toggle it
    // directly.
    struct Case {
        int col;
        bool editable;
    };
    for (Case c : {Case{N, false}, Case{Check, false}, Case{Text, true}, Case{Masked, true}, Case{List, true},
                   Case{Editable, true}, Case{ReadOnly, false}})
        EXPECT_EQ(bool(m->flags(m->index(0, c.col)) & Qt::ItemIsEditable), c.editable) << c.col;

    // Changes of the table show at once; hiding keeps the cells.
    f.table.set_cell(3, Text, "/later");
    EXPECT_EQ(m->index(2, Text).data().toString(), "/later");
    f.table.set_hidden(Hidden, false);
    EXPECT_FALSE(f.view->isColumnHidden(Hidden));
    f.table.set_width(Text, 123);
    EXPECT_EQ(f.view->columnWidth(Text), 123);
    f.table.set_data_rows(5);
    EXPECT_EQ(m->rowCount(), 5);
    // Growing from 3 to 5 rows must extend the numbering too: model row 4 is table row 5.
    EXPECT_EQ(m->index(4, N).data().toString(), "5");
}

// A check cell has three stored states: empty until first used, then "Y" and "N" in turn. One row
// goes from "" to "Y", "N" and "Y" again, while the row below stays empty until Space is pressed
// on it.
TEST(GridView, CheckCellsToggleYAndNAndStayEmptyUntilTouched)
{
    Fixture f;
    EXPECT_EQ(f.table.cell(1, Check), "");
    const QPoint centre = f.rect(1, Check).center();
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(f.table.cell(1, Check), "Y");
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(f.table.cell(1, Check), "N");
    // Two pixels in from the corner is well away from the centre used above, so this click tests
    // the cell's area and not the box.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.rect(1, Check).topLeft() + QPoint(2, 2));
    EXPECT_EQ(f.table.cell(1, Check), "Y") << "a click anywhere in the cell toggles, not only on the box";
    EXPECT_EQ(f.table.cell(2, Check), "") << "other rows untouched";
    f.view->setCurrentIndex(f.view->cellIndex(2, Check));
    QTest::keyClick(f.view, Qt::Key_Space);
    EXPECT_EQ(f.table.cell(2, Check), "Y");
}

// Runs through the three kinds of editor: a masked line, a list with fixed items and a list with
// free text. Each is opened with Fixture::open and its text taken by commit_pending_edit, with no
// change of focus needed.
TEST(GridView, EditorsWriteTheirTexts)
{
    Fixture f;
    auto* line = qobject_cast<QLineEdit*>(f.open(1, Masked));
    ASSERT_NE(line, nullptr);
    // The typed characters must be hidden in the editor as well, not just in the painted cell.
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    QTest::keyClicks(line, "pw");
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(1, Masked), "pw");
    EXPECT_FALSE(f.view->editing());

    // A fixed list keeps a text that is not one of its items until one is picked.
    f.table.set_cell(1, List, "PUT");
    auto* list = qobject_cast<QComboBox*>(f.open(1, List));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    // Committing without a choice must not replace "PUT" by the first item, "GET", merely because
    // the editor was opened.
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(1, List), "PUT");
    list = qobject_cast<QComboBox*>(f.open(1, List));
    ASSERT_NE(list, nullptr);
    // Index 1 is "POST" in the items {"GET", "POST"}.
    list->setCurrentIndex(1);
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(1, List), "POST");

    auto* editable = qobject_cast<QComboBox*>(f.open(2, Editable));
    ASSERT_NE(editable, nullptr);
    EXPECT_TRUE(editable->isEditable());
    QTest::keyClicks(editable, "any text");
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(2, Editable), "any text");
}

TEST(GridView, EnterGoesThroughTheKeyHandlerAlsoFromAnOpenEditor)
{
    Fixture f;
    int calls = 0;
    bool swallow = true;
    // The handler gets the key by reference and swallows it by setting it to 0. Both Return and
    // the keypad's Enter arrive as 13. It captures locals by reference, so it must not be called
    // after this test's scope ends.
    f.view->set_key_press_handler([&](char& key) {
        ++calls;
        EXPECT_EQ(key, 13);
        if (swallow) {
            key = 0;
            // Moves one column right in the table, not in the view: the first Return goes from
            // Text to Masked, the next Enter from Masked to List. The checks below then show that
            // the view follows.
            f.table.set_current(f.table.current_row(), f.table.current_col() + 1);
        }
    });
    auto* line = qobject_cast<QLineEdit*>(f.open(1, Text));
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "/a");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(f.table.cell(1, Text), "/a") << "the edit is taken before the handler runs";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.view->currentIndex(), f.view->cellIndex(1, Masked)) << "the view follows the table's current cell";

    QTest::keyClick(f.view, Qt::Key_Enter);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(f.table.current_col(), List);
    // Now the handler leaves the 13 as it is, and the current cell still must not move: the step
    // to the right above came from the handler alone.
    swallow = false;
    QTest::keyClick(f.view, Qt::Key_Return);
    EXPECT_EQ(f.table.current_col(), List);
}

// A double click is reported with table coordinates, row 0 standing for the header. The cell in
// row 2 therefore gives {2, ReadOnly} and the header of the Text column gives {0, Text}.
TEST(GridView, ClicksAndDoubleClicks)
{
    Fixture f;
    std::vector<std::pair<int, int>> dbl;
    f.view->set_double_click_handler([&](int r, int c) { dbl.emplace_back(r, c); });
    // Press, release, then double click is the order in which a real double click arrives. The
    // first click must add no entry of its own.
    QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, f.rect(2, ReadOnly).center());
    QTest::mouseRelease(f.view->viewport(), Qt::LeftButton, {}, f.rect(2, ReadOnly).center());
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, f.rect(2, ReadOnly).center());
    QHeaderView* header = f.view->horizontalHeader();
    // Five pixels inside the section avoids its edge, where a header takes the mouse for resizing.
    const QPoint on_header(header->sectionViewportPosition(Text) + 5, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, on_header);
    EXPECT_EQ(dbl, (std::vector<std::pair<int, int>>{{2, ReadOnly}, {0, Text}}));

    QHeaderView* numbers = f.view->verticalHeader();
    // Section 2 of the number header is table row 3; the point is the middle of that section.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                      QPoint(numbers->width() / 2, numbers->sectionViewportPosition(2) + numbers->sectionSize(2) / 2));
    EXPECT_EQ(f.table.current_row(), 3);
    EXPECT_TRUE(f.view->selectionModel()->isRowSelected(2, {})) << "a click on the number selects the row";

    // Auto-size measures with the view's font: the widest text, not less.
    f.table.set_cell(2, Text, "a rather long endpoint text");
    const int need = f.table.measure(2, Text);
    // A lower bound only, since the measured width may include cell margins besides the text.
    EXPECT_GE(need, f.view->fontMetrics().horizontalAdvance("a rather long endpoint text"));
}

// The text is at first only in the editor. The command bound by connect_committing reads the
// table, so it can see "typed" only if the commit came before it.
TEST(GridView, ButtonCommitsThePendingEditBeforeItsCommand)
{
    Fixture f;
    auto* button = new QPushButton("OK", &f.form);
    std::string seen;
    connect_committing(button, &f.form, [&] { seen = f.table.cell(2, Text); });
    auto* line = qobject_cast<QLineEdit*>(f.open(2, Text));
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "typed");
    EXPECT_EQ(f.table.cell(2, Text), "") << "still in the editor";
    // click() moves no focus, so the edit cannot have been committed by the editor losing it.
    button->click();
    EXPECT_EQ(seen, "typed");
}

// The table is destroyed while its view is alive. The view must drop its pointer and its model
// must report no rows, so that later painting does not reach into the destroyed table.
TEST(GridView, OutlivedTableLeavesAnEmptyView)
{
    auto table = std::make_unique<GridTable>(desc());
    GridView view(*table);
    table.reset();
    EXPECT_EQ(view.table(), nullptr);
    EXPECT_EQ(view.model()->rowCount(), 0);
}

TEST(GridView, EditedCellsReachTheFormAndPickerColumnsOpenNoEditorOnDoubleClick)
{
    GridDescription d = desc();
    // In such a column a double click goes to the handler and opens no editor, although the column
    // can otherwise be edited.
    d.columns[Editable].double_click_picks = true;
    Fixture f(d);
    std::vector<std::pair<int, int>> edited, dbl;
    // Four things happen below and two are reported: the typed "x" in row 2 and the toggled check
    // in row 3. A cell set from code and a commit of unchanged text are not edits.
    f.view->set_cell_edited_handler([&](int r, int c) { edited.emplace_back(r, c); });
    f.view->set_double_click_handler([&](int r, int c) { dbl.emplace_back(r, c); });

    f.table.set_cell(1, Text, "from code");  // not an edit of the user
    f.view->setCurrentIndex(f.view->cellIndex(2, Text));
    f.view->edit(f.view->currentIndex());
    QTest::keyClicks(QApplication::focusWidget(), "x");
    f.view->commit_pending_edit();
    f.view->setCurrentIndex(f.view->cellIndex(2, Masked));
    f.view->edit(f.view->currentIndex());
    f.view->commit_pending_edit();  // unchanged text: no edit
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.view->visualRect(f.view->cellIndex(3, Check)).center());
    EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{2, Text}, {3, Check}}));

    const QPoint p = f.view->visualRect(f.view->cellIndex(1, Editable)).center();
    QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(f.view->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(dbl, (std::vector<std::pair<int, int>>{{1, Editable}}));
    EXPECT_FALSE(f.view->editing());
}

namespace {

// With TX_GRAB_DIR set, a picture of the widget for a person to look at.
void grab_if_asked(QWidget& w, const char* name)
{
    // Without the variable nothing is done. The directory must exist already, as save() creates
    // none and its result is not looked at.
    if (const char* dir = std::getenv("TX_GRAB_DIR"))
        w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Types `text` key by key into whatever has the keyboard focus, as a user does.
void type_keys(const std::string& text)
{
    for (char ch : text) {
        // The focus is looked up anew for each key: the first key may open an editor, and the rest
        // must then go to that editor and not to the grid.
        QWidget* target = QApplication::focusWidget();
        // A failed ASSERT returns from this helper only, not from the calling test, so the caller
        // runs on to its own checks.
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, ch);
    }
}

} // namespace

TEST(GridViewKeys, KeysTypedRightAfterAClickOnTheCurrentCellLandInIt)
{
    struct Case {
        const char* what;
        int row;  // the clicked row; row 1 is current before the click
        std::string typed;
        bool wait_first;  // the user waits before typing
    };
    // The third text starts with "/a3", the content of row 3, and the last equals the content of
    // row 2. A search by typed letters would jump to those rows instead of editing the clicked
    // one.
    const Case cases[] = {
        {"typed at once", 1, "/status", false},
        {"typed after a pause", 1, "/status", true},
        {"a text that matches another row", 1, "/a3zz", false},
        {"another row made current by the click", 3, "/a2", false},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps texts, current cell and click timing from carrying
        // over.
        Fixture f;
        for (int r = 1; r <= 3; ++r)
            f.table.set_cell(r, Text, "/a" + std::to_string(r));
        f.view->setFocus();
        // Row 1 is current before the click, so the first three cases click on a cell that is
        // already current, where an item view may start an editor after a delay.
        f.view->setCurrentIndex(f.view->cellIndex(1, Text));
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.rect(c.row, Text).center());
        if (c.wait_first)
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The first key opens the editor and replaces the old text: "/a1" becomes "/status", not
        // "/a1/status".
        type_keys(c.typed);
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // no delayed editor may start meanwhile
        f.view->commit_pending_edit();
        const int row = c.row;
        EXPECT_EQ(f.table.cell(row, Text), c.typed) << c.what;
        EXPECT_EQ(f.table.current_row(), row) << c.what;
        for (int r = 1; r <= 3; ++r) {
            if (r != row) {
                EXPECT_EQ(f.table.cell(r, Text), "/a" + std::to_string(r)) << c.what << " row " << r;
            }
        }
    }
}

// Item views by default search for typed letters, and "r3" would match the text of row 3. The
// current row staying at 1 shows that this search is off.
TEST(GridViewKeys, KeysOnACellWithoutAnEditorDoNotMoveTheCurrentRow)
{
    Fixture f;
    for (int r = 1; r <= 3; ++r)
        f.table.set_cell(r, ReadOnly, "r" + std::to_string(r));
    f.view->setFocus();
    f.view->setCurrentIndex(f.view->cellIndex(1, ReadOnly));
    type_keys("r3");
    EXPECT_EQ(f.table.current_row(), 1) << "no type-ahead search";
    EXPECT_FALSE(f.view->editing());
}

// Tries both ways of making a cell read-only: Masked for the whole column through the description,
// the others for single cells of row 2 through the view.
TEST(GridViewReadOnly, ReadOnlyCellsOfEveryKindTakeNothing)
{
    GridDescription d = desc();
    d.columns[Masked].read_only = true;
    Fixture f(d);
    f.table.set_cell(1, Masked, "secret");
    f.table.set_cell(2, Check, "N");
    f.table.set_cell(2, Text, "anonymous");
    f.table.set_cell(2, List, "GET");
    f.view->set_cell_read_only(2, Check, true);
    f.view->set_cell_read_only(2, Text, true);
    f.view->set_cell_read_only(2, List, true);
    f.view->setFocus();
    QAbstractItemModel* m = f.view->model();

    for (int col : {Check, Text, List, Masked}) {
        // Masked is tested in row 1, where "secret" was put; the other three cells are in row 2.
        const int row = col == Masked ? 1 : 2;
        EXPECT_FALSE(m->flags(f.view->cellIndex(row, col)) & Qt::ItemIsEditable) << col;
        EXPECT_NE(m->index(row - 1, col).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white))
            << "shaded " << col;
    }
    EXPECT_EQ(m->index(0, Masked).data().toString(), QString(6, QChar(0x25CF))) << "still masked";

    // Clicks, Space, typing, double clicks and F2 change nothing.
    const std::vector<std::string> before = f.table.row_texts(2);
    const QPoint box = f.view->visualRect(f.view->cellIndex(2, Check)).center();
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, box);
    QTest::keyClick(f.view, Qt::Key_Space);
    // Each cell is tried with all the ways that open an editor elsewhere: typing, F2 and a double
    // click.
    for (int col : {Text, List}) {
        f.view->setCurrentIndex(f.view->cellIndex(2, col));
        type_keys("xy");
        QTest::keyClick(f.view, Qt::Key_F2);
        QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, f.view->visualRect(f.view->cellIndex(2, col)).center());
        EXPECT_FALSE(f.view->editing()) << col;
    }
    f.view->setCurrentIndex(f.view->cellIndex(1, Masked));
    type_keys("pw");
    EXPECT_FALSE(f.view->editing());
    EXPECT_EQ(f.table.row_texts(2), before);
    EXPECT_EQ(f.table.cell(1, Masked), "secret");
    grab_if_asked(f.form, "grid_read_only");

    // The other rows stay editable; cleared flags give the cell back.
    f.view->setCurrentIndex(f.view->cellIndex(3, Text));
    type_keys("ok");
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(3, Text), "ok");
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.view->visualRect(f.view->cellIndex(3, Check)).center());
    EXPECT_EQ(f.table.cell(3, Check), "Y");
    // Clearing the flag works on the single cell; afterwards "z" replaces "anonymous" as in any
    // editable cell.
    f.view->set_cell_read_only(2, Text, false);
    f.view->setCurrentIndex(f.view->cellIndex(2, Text));
    type_keys("z");
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(2, Text), "z");
}

namespace {

// A master table of users, each with its own detail table of topics, kept in
// plain objects the way the rule editors keep them. Row 1 is the anonymous
// user: its name cannot be changed.
struct User {
    std::string name;
    std::vector<std::string> topics;
};

// Column 0 holds the row number and column 1 the name, so a user's name is at (row, 1), with row
// being the index in the users vector plus 1.
GridDescription users_desc()
{
    GridDescription d;
    d.rows = 3;
    d.key_column = 1;
    GridColumn name;
    name.width = 120;
    d.columns = {row_number_column(-1), name};
    return d;
}

// Topics are in column 1. The masked column 2 gives the test a second cell to move to; take_detail
// does not copy it back.
GridDescription topics_desc()
{
    GridDescription d;
    d.rows = 4;
    d.key_column = 1;
    GridColumn topic;
    topic.width = 160;
    GridColumn secret;
    secret.kind = CellKind::MaskedText;
    d.columns = {row_number_column(-1), topic, secret};
    return d;
}

// The users vector is the lasting store, and the detail grid shows one user at a time. Detail
// texts return to the store on two occasions: when the master's row changes and when the focus
// leaves the detail grid. The signal handlers hold this object's address, so it has to stay where
// it is.
struct MasterDetail {
    std::vector<User> users{{"anonymous", {"public/#"}}, {"alice", {"a/1", "a/2"}}, {"bob", {}}};
    GridTable master{users_desc()};
    GridTable detail{topics_desc()};
    QWidget form;
    GridView* master_view;
    GridView* detail_view;
    QLineEdit* elsewhere;
    std::vector<std::pair<int, int>> row_changes;
    int focus_left = 0;

    MasterDetail()
    {
        auto* lay = new QVBoxLayout(&form);
        master_view = new GridView(master, &form);
        detail_view = new GridView(detail, &form);
        elsewhere = new QLineEdit(&form);
        lay->addWidget(master_view);
        lay->addWidget(detail_view);
        lay->addWidget(elsewhere);
        for (std::size_t i = 0; i < users.size(); ++i)
            master.set_cell(static_cast<int>(i) + 1, 1, users[i].name);
        master.set_cell_read_only(1, 1, true);
        // Names and first detail are filled in before the signals are connected, so this set-up
        // leaves row_changes and focus_left untouched.
        show_detail(1);
        QObject::connect(master_view, &GridView::current_row_changed, [this](int row, int previous) {
            row_changes.emplace_back(row, previous);
            // Take before show: show_detail empties the grid first, so in the other order the
            // previous user's edits would be lost and replaced by the new user's topics.
            take_detail(previous);
            show_detail(row);
        });
        QObject::connect(detail_view, &GridView::focus_left, [this] {
            ++focus_left;
            // The master's row has not changed here, so the texts belong to the current user. The
            // grid keeps showing them.
            take_detail(master.current_row());
        });
        form.resize(400, 500);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
    }
    // Replaces the user's topics by the used rows of the detail grid. Numbers outside 1 to
    // users.size() are ignored, so a signal naming no valid row changes nothing.
    void take_detail(int user)
    {
        if (user < 1 || user > static_cast<int>(users.size()))
            return;
        auto& topics = users[static_cast<std::size_t>(user - 1)].topics;
        topics.clear();
        for (int r = 1; r <= detail.used_rows(); ++r)
            topics.push_back(detail.cell(r, 1));
    }
    void show_detail(int user)
    {
        // Clearing comes before the range check, so an invalid user leaves an empty grid and not
        // the topics of the last one.
        detail.clear_rows();
        if (user < 1 || user > static_cast<int>(users.size()))
            return;
        const auto& topics = users[static_cast<std::size_t>(user - 1)].topics;
        for (std::size_t i = 0; i < topics.size(); ++i)
            detail.set_cell(static_cast<int>(i) + 1, 1, topics[i]);
    }
};

} // namespace

TEST(GridViewMasterDetail, FocusLeavingAndRowChangesTakeTheDetailBack)
{
    MasterDetail md;
    // Type a topic for the anonymous user and leave the detail grid with the
    // editor still open: the text is in the objects.
    md.detail_view->setFocus();
    // Row 1 holds "public/#", so row 2 is the first free one.
    md.detail_view->setCurrentIndex(md.detail_view->cellIndex(2, 1));
    type_keys("public/status");
    ASSERT_TRUE(md.detail_view->editing());
    // The open editor must be committed before focus_left is sent, as the handler reads the table.
    // The count of 1 below also shows that the focus passing from the grid to its own editor was
    // not counted as leaving.
    md.elsewhere->setFocus();
    EXPECT_FALSE(md.detail_view->editing());
    EXPECT_EQ(md.focus_left, 1);
    EXPECT_EQ(md.users[0].topics, (std::vector<std::string>{"public/#", "public/status"}));

    // Moving inside the detail grid is no leaving; a drop-down of its own is none either.
    md.detail_view->setFocus();
    md.detail_view->setCurrentIndex(md.detail_view->cellIndex(3, 1));
    md.detail_view->setCurrentIndex(md.detail_view->cellIndex(3, 2));
    type_keys("pw");
    EXPECT_EQ(md.focus_left, 1);

    // Clicking another user takes the detail into the one left, shows the new one.
    md.master_view->setFocus();
    EXPECT_EQ(md.focus_left, 2);
    QTest::mouseClick(md.master_view->viewport(), Qt::LeftButton, {},
                      md.master_view->visualRect(md.master_view->cellIndex(2, 1)).center());
    ASSERT_FALSE(md.row_changes.empty());
    // The pair is the new row, then the previous one: from user 1 to user 2.
    EXPECT_EQ(md.row_changes.back(), (std::pair<int, int>{2, 1}));
    EXPECT_EQ(md.detail.cell(1, 1), "a/1");
    EXPECT_EQ(md.detail.cell(2, 1), "a/2");
    EXPECT_EQ(md.detail.cell(3, 1), "");

    // The keyboard moves rows too, and the master's read-only row stays as it is.
    QTest::keyClick(md.master_view, Qt::Key_Up);
    EXPECT_EQ(md.row_changes.back(), (std::pair<int, int>{1, 2}));
    // The grid was emptied and showed alice's topics in between, so this text can only have come
    // back from the users vector.
    EXPECT_EQ(md.detail.cell(2, 1), "public/status");
    type_keys("renamed");
    EXPECT_FALSE(md.master_view->editing());
    EXPECT_EQ(md.master.cell(1, 1), "anonymous");
    // A current row set by the editor itself is a change as well.
    md.master.set_current(3, 1);
    EXPECT_EQ(md.row_changes.back(), (std::pair<int, int>{3, 1}));
    // Row 3 is bob, who has no topics, so nothing of the previous user may remain.
    EXPECT_EQ(md.detail.used_rows(), 0);
}

TEST(GridViewKeys, TabLeavesTheGridAfterTheLastCellAndCtrlTabAtOnce)
{
    Fixture f;
    auto* before = new QPushButton("before", &f.form);
    auto* after = new QPushButton("after", &f.form);
    f.form.layout()->addWidget(after);
    // Children added to a form that is already visible stay hidden until shown, and a hidden
    // widget cannot take the focus from Tab.
    before->show();
    after->show();
    // Fixes the chain as before, grid, after, whatever the order in which the widgets were
    // created.
    QWidget::setTabOrder(before, f.view);
    QWidget::setTabOrder(f.view, after);

    struct Case {
        const char* what;
        int row, col;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool editing;  // a cell editor is open when the key comes
        QWidget* want;
        int want_col;  // when the focus stays in the grid
    };
    // The first cell is in Check and the last in ReadOnly, because the number column and Hidden
    // are not shown. A want_col of 0 is just a filler where the focus leaves the grid.
    const Case cases[] = {
        {"Tab inside the grid moves on", 1, Text, Qt::Key_Tab, {}, false, f.view, Masked},
        {"Tab on the last cell leaves forwards", 3, ReadOnly, Qt::Key_Tab, {}, false, after, 0},
        {"Shift+Tab on the first cell leaves backwards", 1, Check, Qt::Key_Backtab, Qt::ShiftModifier, false, before,
         0},
        {"Ctrl+Tab leaves from anywhere", 2, Text, Qt::Key_Tab, Qt::ControlModifier, false, after, 0},
        {"Ctrl+Tab leaves from an open editor", 2, Text, Qt::Key_Tab, Qt::ControlModifier, true, after, 0},
        {"Ctrl+Shift+Tab leaves backwards", 2, Text, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, true,
         before, 0},
    };
    for (const auto& c : cases) {
        f.view->setFocus();
        f.view->setCurrentIndex(f.view->cellIndex(c.row, c.col));
        if (c.editing) {
            type_keys("v");
            ASSERT_TRUE(f.view->editing()) << c.what;
        }
        // The key goes to the focused widget, which is the cell editor in the cases with editing
        // set and the grid in the others.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        EXPECT_EQ(QApplication::focusWidget(), c.want) << c.what;
        if (c.want == f.view) {
            EXPECT_EQ(f.table.current_col(), c.want_col) << c.what;
        }
        if (c.editing) {
            EXPECT_FALSE(f.view->editing()) << c.what;
            // Two cases type into the same cell. It must read "v" and not "vv" after the second,
            // as typing replaces the old text.
            EXPECT_EQ(f.table.cell(c.row, c.col), "v") << c.what << ": the edit is taken";
        }
    }

    // Tab out of an open editor on the last cell leaves too, with its text.
    f.table.set_hidden(ReadOnly, true);
    f.view->setFocus();
    // With ReadOnly hidden too, Editable is the last visible column, so Tab from row 3 has no cell
    // to go to.
    f.view->setCurrentIndex(f.view->cellIndex(3, Editable));
    type_keys("w");
    ASSERT_TRUE(f.view->editing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(f.table.cell(3, Editable), "w");
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_FALSE(f.view->editing());
}

TEST(GridView, RowNumbersAreAFixedColumnOutsideTheCells)
{
    Fixture f;
    // The visible cell columns need 40 + 90 + 80 + 70 + 70 + 50 = 400 pixels, so at a width of 260
    // the grid has to scroll sideways.
    f.form.resize(260, 200);
    QApplication::processEvents();
    QHeaderView* numbers = f.view->verticalHeader();
    ASSERT_TRUE(numbers->isVisible());
    EXPECT_EQ(numbers->width(), 30);
    for (int r = 0; r < numbers->count(); ++r)
        EXPECT_EQ(numbers->sectionSize(r), f.view->fontMetrics().height() + 6) << "row " << r + 1;
    EXPECT_TRUE(f.view->isColumnHidden(N)) << "no cell of column 0 to land on";
    EXPECT_EQ(f.view->model()->headerData(2, Qt::Vertical).toString(), "3");
    EXPECT_EQ(f.view->model()->headerData(2, Qt::Vertical, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0xFF, 0xD8, 0xB0));

    f.view->setFocus();
    f.view->setCurrentIndex(f.view->cellIndex(2, List));
    // Home goes to the first visible column, and two more steps left must stay there and not reach
    // the hidden column 0.
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Left, Qt::Key_Left}) {
        QTest::keyClick(f.view, key);
        EXPECT_EQ(f.table.current_col(), Check) << key;
    }
    QTest::keyClick(f.view, Qt::Key_End);
    EXPECT_EQ(f.table.current_col(), ReadOnly);
    ASSERT_GT(f.view->horizontalScrollBar()->value(), 0) << "scrolled sideways";
    EXPECT_TRUE(numbers->isVisible());
    EXPECT_EQ(numbers->geometry().left(), f.view->frameWidth()) << "the numbers stay at the left edge";
    // Two pixels into section 1 must be found as section 1 again, so clicks on the numbers hit the
    // right row after scrolling.
    EXPECT_EQ(numbers->logicalIndexAt(numbers->sectionViewportPosition(1) + 2), 1);
    grab_if_asked(f.form, "grid_scrolled_sideways");
}

TEST(GridView, PastedControlCharactersAreRefusedNamingRowAndColumn)
{
    GridDescription d = desc();
    // This lets tabs and line breaks into the column, but not other control characters; the last
    // case pastes one of those.
    d.columns[Editable].line_breaks = true;
    Fixture f(d);
    f.table.set_header(Text, "Endpoint");
    f.table.set_header(Editable, "Template");
    tx::ui::testing::clear();
    // Messages are recorded and do not wait for an answer, which would hang the test. The setting
    // is shared by all tests and is put back at the end.
    tx::ui::testing::set_never_block(true);
    struct Case {
        const char* what;
        int row, col;
        QString pasted;
        std::string want;  // the cell after the paste and a commit
        bool refused;
    };
    const Case cases[] = {
        {"a control character", 2, Text, QStringLiteral("a\x01b"), "", true},
        {"an escape character", 2, Text, QStringLiteral("\x1b[0m"), "", true},
        {"a line break where the column takes none", 1, Text, QStringLiteral("a\nb"), "", true},
        {"a tab where the column takes none", 1, Text, QStringLiteral("a\tb"), "", true},
        {"plain text", 1, Text, QStringLiteral("/a<&\"'>"), "/a<&\"'>", false},
        {"line breaks and tabs where the column takes them", 3, Editable, QStringLiteral("{\r\n\t\"v\": 1\n}"),
         "{\r\n\t\"v\": 1\n}", false},
        {"other controls there too", 2, Editable, QStringLiteral("a\x07"), "", true},
    };
    for (const auto& c : cases) {
        tx::ui::testing::clear();
        // An empty cell to start with makes a refused paste visible as "" and undoes what an
        // earlier case left there.
        f.table.set_cell(c.row, c.col, "");
        QApplication::clipboard()->setText(c.pasted);
        f.view->setFocus();
        f.view->setCurrentIndex(f.view->cellIndex(c.row, c.col));
        QTest::keyClick(f.view, Qt::Key_F2);
        ASSERT_TRUE(f.view->editing()) << c.what;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        // Runs pending events first, so a message the paste may have queued is recorded before the
        // count is checked.
        QApplication::processEvents();
        f.view->commit_pending_edit();
        EXPECT_EQ(f.table.cell(c.row, c.col), c.want) << c.what;
        const auto& shown = tx::ui::testing::shown_messages();
        // Exactly one message for a refused paste, even though a commit follows it. It has to be
        // an ASSERT, since shown[0] is read next.
        ASSERT_EQ(shown.size(), c.refused ? 1u : 0u) << c.what;
        if (c.refused) {
            const std::string name = c.col == Text ? "Endpoint" : "Template";
            EXPECT_EQ(shown[0].text.toStdString(),
                      "Row " + std::to_string(c.row) + ", " + name +
                          ": the text holds control characters, which this cell cannot keep. It was not taken.")
                << c.what;
            EXPECT_EQ(shown[0].kind, MsgKind::Error);
        }
    }

    // Texts a file brought with tabs, line breaks or other controls stay as
    // they are through the editor, and stay editable.
    tx::ui::testing::clear();
    // Holds a tab, a line break and another control character, so pasting it would be refused in
    // either column. Coming from the table, it must pass through the editor unchanged.
    const std::string loaded = "a\tb\r\nc\x02";
    for (int col : {Text, Editable})
        f.table.set_cell(1, col, loaded);
    for (int col : {Text, Editable}) {
        f.view->setCurrentIndex(f.view->cellIndex(1, col));
        QTest::keyClick(f.view, Qt::Key_F2);
        f.view->commit_pending_edit();
        EXPECT_EQ(f.table.cell(1, col), loaded) << "opened and closed, column " << col;
        QTest::keyClick(f.view, Qt::Key_F2);
        // End puts the cursor behind the text and drops any selection, so "d" is added and does
        // not replace the whole text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        type_keys("d");
        f.view->commit_pending_edit();
        EXPECT_EQ(f.table.cell(1, col), loaded + "d") << "typed after, column " << col;
    }
    QApplication::processEvents();
    EXPECT_TRUE(tx::ui::testing::shown_messages().empty());
    tx::ui::testing::set_never_block(false);
}

TEST(GridView, LongTextsSurviveTheCellEditor)
{
    Fixture f;
    std::string long_text;
    // The two-byte character makes bytes and characters differ. The 40000 bytes hold 2418 of them,
    // so the editor sees 37582 characters, still more than the 32767 a QLineEdit takes by default.
    for (int i = 0; long_text.size() < 40000; ++i)
        long_text += "segment " + std::to_string(i) + " \xC3\xA9; ";
    long_text.resize(40000);
    // The cut falls inside the word "segment", four letters in, so no two-byte character is split.
    // The distinct last letter shows whether the end of the text survived.
    long_text.back() = 'Z';
    for (int col : {Text, Masked, Editable})
        f.table.set_cell(1, col, long_text);
    for (int col : {Text, Masked, Editable}) {
        f.view->setFocus();
        f.view->setCurrentIndex(f.view->cellIndex(1, col));
        QTest::keyClick(f.view, Qt::Key_F2);
        ASSERT_TRUE(f.view->editing()) << col;
        f.view->commit_pending_edit();
        EXPECT_EQ(f.table.cell(1, col), long_text) << "opened and closed, column " << col;
    }
    f.view->setCurrentIndex(f.view->cellIndex(1, Text));
    QTest::keyClick(f.view, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    type_keys("!");
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(1, Text), long_text + "!");
}

TEST(GridView, AutoSizeShowsTheWidestTextWhole)
{
    Fixture f;
    f.form.resize(900, 200);
    QApplication::processEvents();
    // Covers a long path, one wide letter, many narrow ones and a non-ASCII sign. The last literal
    // is split before the C, which would otherwise be read as another hex digit of the escape.
    const std::vector<std::string> texts = {"/api/v1/sensors/temperature/room-12", "W", "iiiiiiiiiiiiiiiiiiil",
                                            "{\"value\":$VALUE$,\"unit\":\"\xC2\xB0""C\"}"};
    for (const std::string& text : texts) {
        f.table.set_cell(1, Text, text);
        f.table.set_width(Text, f.table.measure(1, Text));
        QApplication::processEvents();
        const QRect cell = f.rect(1, Text);
        // The same area is grabbed twice, at the measured width and 60 pixels wider. If the text
        // had been shortened with dots in the first, the pictures would differ. The last pixel
        // column is left out because the grid line is drawn there at the narrower width.
        const QImage fitted = f.view->viewport()->grab(cell.adjusted(0, 0, -1, 0)).toImage();
        f.table.set_width(Text, f.table.measure(1, Text) + 60);
        QApplication::processEvents();
        const QImage wide = f.view->viewport()->grab(cell.adjusted(0, 0, -1, 0)).toImage();
        EXPECT_EQ(fitted, wide) << text << ": elided at the measured width";
    }
}

TEST(GridView, ListEditorsLeaveTheArrowsToTheGrid)
{
    Fixture f;
    f.table.set_cell(2, List, "GET");
    f.view->setFocus();
    f.view->setCurrentIndex(f.view->cellIndex(2, List));
    QTest::keyClick(f.view, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    // In an ordinary combo box Down would select the next item, "POST". Here it must close the
    // editor and move the grid's row.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(f.table.cell(2, List), "GET") << "the value did not change";
    EXPECT_EQ(f.table.current_row(), 3) << "the current row moved down";
    EXPECT_FALSE(f.view->editing());
    QTest::keyClick(f.view, Qt::Key_F2);
    combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Up);
    // The text goes to row 3, where the editor was open, and not to row 2, which becomes current.
    EXPECT_EQ(f.table.cell(3, List), "POST") << "a value picked is taken before the move";
    EXPECT_EQ(f.table.current_row(), 2);
}

TEST(GridView, AnOpenEditorKeepsItsTextThroughBatchAndLayoutChanges)
{
    Fixture f;
    f.view->setFocus();
    f.view->setCurrentIndex(f.view->cellIndex(1, Text));
    type_keys("typed");
    ASSERT_TRUE(f.view->editing());
    {
        // The batch ends with this block, so the view learns of its changes while the editor in
        // row 1 is open. Refreshing other cells must not close that editor or reset its text.
        GridTable::Batch batch(f.table);
        f.table.set_cell(2, Text, "other");
        f.table.set_cell(3, Masked, "pw");
    }
    f.table.set_items(List, {"GET", "POST", "PUT"});
    f.table.set_hint(Text, "a hint");
    f.table.set_data_rows(6);
    f.table.set_texts([](int) { return std::string("x"); });
    ASSERT_TRUE(f.view->editing()) << "the editor stays open";
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(1, Text), "typed");
    EXPECT_EQ(f.table.cell(2, Text), "other");

    // A change of the very cell from code is shown in its editor.
    f.view->setCurrentIndex(f.view->cellIndex(2, Text));
    QTest::keyClick(f.view, Qt::Key_F2);
    // Unlike the changes above, this one hits the cell being edited, so the editor has to show the
    // new text; otherwise a later commit could write the old one back.
    f.table.set_cell(2, Text, "from code");
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "from code");
}

TEST(GridView, EachShowingStartsAtTheTopLeftWithTheDescribedWidths)
{
    Fixture f;
    f.form.resize(250, 150);
    f.table.set_data_rows(100);
    QApplication::processEvents();
    // Resizing in the header, as a user would by dragging, is written through to the table's
    // column width.
    f.view->horizontalHeader()->resizeSection(Text, 200);
    EXPECT_EQ(f.table.column(Text).width, 200);
    // Row 80 of 100 in the last visible column forces scrolling both ways, which gives
    // begin_showing something to undo.
    f.view->setCurrentIndex(f.view->cellIndex(80, ReadOnly));
    ASSERT_GT(f.view->verticalScrollBar()->value(), 0);
    ASSERT_GT(f.view->horizontalScrollBar()->value(), 0);
    auto* other = new QLineEdit(&f.form);
    other->setFocus();

    f.view->begin_showing();
    // Back to the 90 of the description, in the view and in the table alike, although both had
    // taken the 200.
    EXPECT_EQ(f.view->columnWidth(Text), 90);
    EXPECT_EQ(f.table.column(Text).width, 90);
    EXPECT_EQ(f.view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(f.view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(f.table.current_row(), 1);
    EXPECT_EQ(f.table.current_col(), Check) << "the first cell the user may change";
    EXPECT_TRUE(f.view->hasFocus());
    // With an argument, the current cell starts in the named column instead of the first one that
    // can be changed.
    f.view->begin_showing(Text);
    EXPECT_EQ(f.table.current_col(), Text);
}
