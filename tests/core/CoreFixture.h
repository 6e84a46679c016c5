#pragma once
// A fresh program state in a scratch program folder for every test (the
// form tests add the message-box and form hooks: CoreFormFixture.h).
#include "support/EnvGuard.h"
#include "support/TempDir.h"
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <optional>

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_type_ = Product_Type;
        Reset_Globals();
        base_dir_.emplace("TESSRIX_BASE_DIR", dir.path().string());
        tx::settings::reload();
    }
    void TearDown() override
    {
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
