#pragma once
// A fresh program state in a scratch program folder for every test.
#include "support/EnvGuard.h"
#include "support/TempDir.h"
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/Settings.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include <optional>

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_type_ = Product_Type;
        Reset_Globals();
        base_dir_.emplace("TESSRIX_BASE_DIR", dir.path().string());
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        tx::ui::testing::clear_modals();
        tx::settings::reload();
    }
    void TearDown() override
    {
        EXPECT_EQ(tx::ui::testing::pending_modals(), 0u) << "a queued form action was not used";
        tx::ui::testing::clear_modals();
        tx::ui::testing::clear();
        base_dir_.reset();
        Product_Type = saved_type_;
        Reset_Globals();
        tx::settings::reload();
    }

    // Folders as the main window sets them, without the window.
    void use_program_folders()
    {
        Base_Dir = dir.path().string();
        Projects_Dir = Base_Dir + "/PROJECTS";
        Language_Dir = Base_Dir + "/LANGUAGE";
        Master_Dir = Base_Dir + "/MASTER";
    }

    txtest::TempDir dir;

private:
    std::optional<txtest::EnvGuard> base_dir_;
    int saved_type_ = 300;
};
