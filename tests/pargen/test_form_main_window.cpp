// The main window's Set Communication button opens the parameter editor.
#include "core/CoreFormFixture.h"
#include "core/ULinks.h"
#include "core/UPallixeFirmWare.h"
#include "pargen/UParGen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Builds a real main window and its editor for each test. The window is the editor's Qt parent and
// so deletes it, which leaves the editor pointer here as a plain borrowed one.
class Set_Communication : public CoreFormFixture {
protected:
    void SetUp() override
    {
        CoreFormFixture::SetUp();
        Product_Type = 300;
        window = std::make_unique<TFPallixeFirmWare>();
        FPallixeFirmWare = window.get();
        editor = new TFParGen(window.get());
        Links().forms[Form_Id::FParGen] = editor;
    }
    void TearDown() override
    {
        // The links go first, so that no entry still points at the editor once the window has
        // deleted it.
        Links() = Subsystem_Links{};
        FPallixeFirmWare = nullptr;
        window.reset();  // owns the editor
        CoreFormFixture::TearDown();
    }
    std::unique_ptr<TFPallixeFirmWare> window;
    TFParGen* editor = nullptr;
};

} // namespace

TEST_F(Set_Communication, ButtonOpensTheEditorWhichSavesOnOk)
{
    Project_Dir = (dir.path() / "PROJECTS" / "P1").string();
    fs::create_directories(Project_Dir);
    ParGen_File = Project_Dir + "/ParGen.xml";

    EXPECT_FALSE(editor->built());  // the button's showing builds it
    bool opened = false;
    // Queued before the click because the handler has to be in place when the editor opens during
    // Btn_Click. A failed ASSERT_EQ leaves only the lambda, and opened then stays false for the
    // check after the click.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto* e = qobject_cast<TFParGen*>(&f);
        ASSERT_EQ(e, editor);
        opened = true;
        e->Memo("RE_SandBox_Public_Key")->setPlainText("ssh-ed25519 AAAAKEY sandbox");
        e->Btn_OK->click();
    });
    window->Btn_Click("Btn_Prm_Gen");
    EXPECT_TRUE(opened);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(ParGen_File));
}

TEST_F(Set_Communication, WithoutAProjectTheEditorStaysClosed)
{
    window->Btn_Click("Btn_Prm_Gen");
    EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
    // ASSERT rather than EXPECT, since reading element 0 of an empty list would be undefined.
    ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    EXPECT_EQ(tx::ui::testing::shown_messages()[0].text.toStdString(), Lang(18));
    EXPECT_FALSE(editor->isVisible());
}
