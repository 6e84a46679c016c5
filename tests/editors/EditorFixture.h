#pragma once
// Fresh globals, the editor texts and message boxes that never block, for
// every editor form test.
#include "EditorTablesFixture.h"
#include "ui/MessageBox.h"

class EditorFixture : public EditorTablesFixture {
protected:
    void SetUp() override
    {
        EditorTablesFixture::SetUp();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
    }
};
