// The grid view over a rule table, offscreen with real widgets.
#include "ui/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tx::ui;

namespace {

enum C { N, Check, Text, Masked, List, Editable, ReadOnly, Hidden };

GridDescription desc()
{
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
    s.columns = {row_number_column(-1, 30, 0xFFD8B0),
                 col(CellKind::Check, 40),
                 col(CellKind::Text, 90, 0xE0FAFE),
                 col(CellKind::MaskedText, 80),
                 col(CellKind::List, 70),
                 col(CellKind::EditableList, 70),
                 col(CellKind::ReadOnly, 50),
                 col(CellKind::Text, 50)};
    s.columns[List].items = {"GET", "POST"};
    s.columns[Editable].items = {"$VALUE$"};
    s.columns[Hidden].hidden = true;
    return s;
}

struct Fixture {
    GridTable table{desc()};
    QWidget form;
    GridView* view;
    Fixture()
    {
        auto* lay = new QVBoxLayout(&form);
        view = new GridView(table, &form);
        lay->addWidget(view);
        form.resize(600, 200);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
    }
    QRect rect(int row, int col) const { return view->visualRect(view->cellIndex(row, col)); }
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
    f.table.set_cell(1, Hidden, "kept");
    QAbstractItemModel* m = f.view->model();
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 8);
    EXPECT_EQ(m->headerData(Text, Qt::Horizontal).toString(), "Endpoint");
    EXPECT_EQ(m->headerData(Text, Qt::Horizontal, Qt::ToolTipRole).toString(), "hint of the endpoint");
    EXPECT_FALSE(m->headerData(Masked, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(m->index(1, N).data().toString(), "2");
    EXPECT_EQ(m->index(0, Masked).data().toString(), QString(6, QChar(0x25CF))) << "masked when shown";
    EXPECT_EQ(m->index(0, Masked).data(Qt::EditRole).toString(), "secret");
    EXPECT_TRUE(f.view->isColumnHidden(Hidden));
    EXPECT_EQ(m->index(0, Hidden).data().toString(), "kept");
    EXPECT_EQ(f.view->columnWidth(Text), 90);
    EXPECT_EQ(m->index(0, N).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xD8, 0xB0));
    EXPECT_EQ(m->index(2, Text).data(Qt::BackgroundRole).value<QColor>(), QColor(0xE0, 0xFA, 0xFE));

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
    EXPECT_EQ(m->index(4, N).data().toString(), "5");
}

TEST(GridView, CheckCellsToggleYAndNAndStayEmptyUntilTouched)
{
    Fixture f;
    EXPECT_EQ(f.table.cell(1, Check), "");
    const QPoint centre = f.rect(1, Check).center();
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(f.table.cell(1, Check), "Y");
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(f.table.cell(1, Check), "N");
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.rect(1, Check).topLeft() + QPoint(1, 1));
    EXPECT_EQ(f.table.cell(1, Check), "N") << "a click beside the box does not toggle";
    EXPECT_EQ(f.table.cell(2, Check), "") << "other rows untouched";
    f.view->setCurrentIndex(f.view->cellIndex(2, Check));
    QTest::keyClick(f.view, Qt::Key_Space);
    EXPECT_EQ(f.table.cell(2, Check), "Y");
}

TEST(GridView, EditorsWriteTheirTexts)
{
    Fixture f;
    auto* line = qobject_cast<QLineEdit*>(f.open(1, Masked));
    ASSERT_NE(line, nullptr);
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
    f.view->commit_pending_edit();
    EXPECT_EQ(f.table.cell(1, List), "PUT");
    list = qobject_cast<QComboBox*>(f.open(1, List));
    ASSERT_NE(list, nullptr);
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
    f.view->set_key_press_handler([&](char& key) {
        ++calls;
        EXPECT_EQ(key, 13);
        if (swallow) {
            key = 0;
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
    swallow = false;
    QTest::keyClick(f.view, Qt::Key_Return);
    EXPECT_EQ(f.table.current_col(), List);
}

TEST(GridView, ClicksAndDoubleClicks)
{
    Fixture f;
    std::vector<std::pair<int, int>> dbl;
    f.view->set_double_click_handler([&](int r, int c) { dbl.emplace_back(r, c); });
    QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, f.rect(2, ReadOnly).center());
    QTest::mouseRelease(f.view->viewport(), Qt::LeftButton, {}, f.rect(2, ReadOnly).center());
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, f.rect(2, ReadOnly).center());
    QHeaderView* header = f.view->horizontalHeader();
    const QPoint on_header(header->sectionViewportPosition(Text) + 5, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, on_header);
    EXPECT_EQ(dbl, (std::vector<std::pair<int, int>>{{2, ReadOnly}, {0, Text}}));

    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.rect(3, N).center());
    EXPECT_EQ(f.table.current_row(), 3);
    EXPECT_TRUE(f.view->selectionModel()->isRowSelected(2, {})) << "a click on the number selects the row";

    // Auto-size measures with the view's font: the widest text, not less.
    f.table.set_cell(2, Text, "a rather long endpoint text");
    const int need = f.table.measure(2, Text);
    EXPECT_GE(need, f.view->fontMetrics().horizontalAdvance("a rather long endpoint text"));
}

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
    button->click();
    EXPECT_EQ(seen, "typed");
}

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
    d.columns[Editable].double_click_picks = true;
    GridTable table(d);
    QWidget form;
    auto* view = new GridView(table, &form);
    form.resize(600, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::vector<std::pair<int, int>> edited, dbl;
    view->set_cell_edited_handler([&](int r, int c) { edited.emplace_back(r, c); });
    view->set_double_click_handler([&](int r, int c) { dbl.emplace_back(r, c); });

    table.set_cell(1, Text, "from code");  // not an edit of the user
    view->setCurrentIndex(view->cellIndex(2, Text));
    view->edit(view->currentIndex());
    QTest::keyClicks(QApplication::focusWidget(), "x");
    view->commit_pending_edit();
    view->setCurrentIndex(view->cellIndex(2, Masked));
    view->edit(view->currentIndex());
    view->commit_pending_edit();  // unchanged text: no edit
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->cellIndex(3, Check)).center());
    EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{2, Text}, {3, Check}}));

    const QPoint p = view->visualRect(view->cellIndex(1, Editable)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(dbl, (std::vector<std::pair<int, int>>{{1, Editable}}));
    EXPECT_FALSE(view->editing());
}
