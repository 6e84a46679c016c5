#pragma once
// CoreFixture for tests that build forms: message boxes never block, queued
// form actions start empty and must all be used by the end of the test.
#include "CoreFixture.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"

class CoreFormFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        tx::ui::testing::clear_modals();
    }
    void TearDown() override
    {
        EXPECT_EQ(tx::ui::testing::pending_modals(), 0u) << "a queued form action was not used";
        tx::ui::testing::clear_modals();
        tx::ui::testing::clear();
        CoreFixture::TearDown();
    }
};
