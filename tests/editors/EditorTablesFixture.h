#pragma once
// Fresh globals and the editor texts for every test of an editor's tables and
// files (headless; form tests use EditorFixture, which adds message boxes
// that never block).
#include "core/UComon.h"

#include "EditorTestTexts.h"

#include <gtest/gtest.h>

class EditorTablesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        txtest::install_editor_texts();
    }
    void TearDown() override { Reset_Globals(); }
};
