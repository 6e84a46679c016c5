#pragma once
// Fresh globals, the editor texts and message boxes that never block, for
// every editor form test.
#include "EditorTablesFixture.h"
#include "ui/GridView.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>

class EditorFixture : public EditorTablesFixture {
protected:
    void SetUp() override
    {
        EditorTablesFixture::SetUp();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
    }

    // Scrolls `view` so that its current row is out of view and presses
    // `button`: a row command must then only scroll back and tell the user.
    static void press_with_current_row_out_of_view(tx::ui::GridView* view, QAbstractButton* button)
    {
        const tx::ui::GridTable& t = *view->table();
        if (t.current_row() <= t.data_rows() / 2)
            view->scrollToBottom();
        else
            view->scrollToTop();
        QApplication::processEvents();
        tx::ui::testing::clear();
        button->click();
        const auto& shown = tx::ui::testing::shown_messages();
        ASSERT_EQ(shown.size(), 1u) << button->text().toStdString();
        EXPECT_EQ(shown[0].kind, tx::ui::MsgKind::Information) << button->text().toStdString();
    }
};
