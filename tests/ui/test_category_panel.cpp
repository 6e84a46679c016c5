/*
 * Checks how a group stacks its panels from top to bottom, through their y positions and heights.
 * Each test starts from a shown group 300 high with three panels of 100, 50 and 70, so the tops
 * are 0, 100 and 150 and nothing needs scrolling. Reordering, hiding, resizing or collapsing one
 * panel must move the others at once, since positions are read straight after the call.
 */
#include "ui/CategoryPanel.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using tx::ui::CategoryPanel;
using tx::ui::CategoryPanelGroup;

namespace {

struct GroupFixture : ::testing::Test {
    CategoryPanelGroup group;
    CategoryPanel* a = nullptr;
    CategoryPanel* b = nullptr;
    CategoryPanel* c = nullptr;

    void SetUp() override
    {
        group.resize(460, 300);
        a = group.addPanel("A");
        b = group.addPanel("B");
        c = group.addPanel("C");
        a->setPanelHeight(100);
        b->setPanelHeight(50);
        c->setPanelHeight(70);
        group.show();
    }
};

} // namespace

TEST_F(GroupFixture, StacksVisiblePanelsInOrderWithoutGaps)
{
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(b->y(), 100);
    EXPECT_EQ(c->y(), 150);

    // c now comes first with 70, a follows at 70 and b at 70 + 100 = 170.
    group.setOrder({c, a});  // b keeps its place after the named ones
    EXPECT_EQ(c->y(), 0);
    EXPECT_EQ(a->y(), 70);
    EXPECT_EQ(b->y(), 170);

    a->hide();
    EXPECT_EQ(c->y(), 0);
    EXPECT_EQ(b->y(), 70);
    a->show();
    EXPECT_EQ(b->y(), 170);
}

TEST_F(GroupFixture, HeightChangeMovesThePanelsBelow)
{
    a->setPanelHeight(30);
    EXPECT_EQ(a->height(), 30);
    EXPECT_EQ(b->y(), 30);
    EXPECT_EQ(c->y(), 80);
    // The header is the least a panel can be.
    a->setPanelHeight(3);
    EXPECT_EQ(a->height(), CategoryPanel::Header_Height);
}

TEST_F(GroupFixture, HidingWhileTheGroupIsHiddenStillRestacks)
{
    // Children of a hidden parent are not visible anyway, so stacking must go by each panel's own
    // hidden state.
    group.hide();
    b->hide();
    EXPECT_EQ(c->y(), 100);
}

TEST_F(GroupFixture, HeaderClickCollapsesAndExpands)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(b->isCollapsed());
    EXPECT_EQ(b->height(), CategoryPanel::Header_Height);
    EXPECT_EQ(c->y(), 100 + CategoryPanel::Header_Height);
    EXPECT_EQ(b->panelHeight(), 50);  // the expanded height is kept

    // A click into the client area does not toggle.
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(20, 60));
    EXPECT_FALSE(a->isCollapsed());

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(b->isCollapsed());
    EXPECT_EQ(c->y(), 150);
}

TEST_F(GroupFixture, ScrollsWhenThePanelsAreTallerThanTheGroup)
{
    // 100 + 50 + 400 = 550 is more than the 300 of the group.
    c->setPanelHeight(400);
    QScrollBar* bar = group.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    group.scrollLine(false);
    EXPECT_EQ(bar->value(), bar->singleStep());
    group.scrollLine(true);
    EXPECT_EQ(bar->value(), 0);
    group.scrollLine(true);  // stops at the top
    EXPECT_EQ(bar->value(), 0);
}
