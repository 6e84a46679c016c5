#pragma once
// Fresh globals, the editor texts and message boxes that never block, for
// every editor test.
#include "core/UComon.h"
#include "ui/MessageBox.h"

#include "EditorTestTexts.h"

#include <gtest/gtest.h>

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        txtest::install_editor_texts();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
    }
    void TearDown() override { Reset_Globals(); }
};
