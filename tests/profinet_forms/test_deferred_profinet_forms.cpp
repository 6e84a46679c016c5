// The PROFINET forms build their controls on first need: made at start they
// are bare dialogs; the catalog loader fills the catalog meanwhile, and the
// catalog form's first showing builds its tree from it.
#include "core/CoreFormFixture.h"
#include "core/ULanguage.h"
#include "core/ULinks.h"
#include "profinet/GsdmlTestFiles.h"
#include "profinet/PROFINET_Catalog.h"
#include "profinet/UPROFINETCatalog.h"
#include "profinet/UPROFINET_Modules_Def.h"
#include "profinet/UPROFINET_Network_Access.h"
#include "profinet/UProfinetFileName.h"
#include "profinet/URegisterPROFINET.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks that the PROFINET forms exist from the start but get their controls only when needed, by
// ensure_built() or by being shown. SetUp registers and creates them as children of one window,
// and the tests reach them through Linked_Form or the global form pointers. Calls that only work
// on data, and the loading of the catalog, must cope with missing controls and leave the forms
// unbuilt. The first showing then has to display what was loaded before it.
class DeferredProfinetForms : public CoreFormFixture {
protected:
    void SetUp() override
    {
        CoreFormFixture::SetUp();
        Init_Lang_Default();
        Product_Type = 27;
        // Set before the forms are made. The first test expects this code in the L_SW_Code label
        // of each built form.
        SW_Code = "CFK9C27";
        window = std::make_unique<QWidget>();
        // The links are shared by the whole process, so the test starts from an empty set and sees
        // just what the registration below puts there.
        Links() = Subsystem_Links{};
        Register_PROFINET_Forms(window.get());
        Create_Forms(window.get());
    }
    void TearDown() override
    {
        // The linked forms belong to the window, so the links are emptied before the window
        // deletes them.
        Links().forms.clear();
        Links() = Subsystem_Links{};
        window.reset();
        // The forms went with their parent window. The global pointers are cleared so that the
        // next test cannot reach a deleted form.
        FPROFINETCatalog = nullptr;
        FPROFINET_Modules_Def = nullptr;
        FPROFINET_Network_Access = nullptr;
        CoreFormFixture::TearDown();
    }
    std::unique_ptr<QWidget> window;
};

TEST_F(DeferredProfinetForms, MadeBareAtStartAndCompleteOnceBuilt)
{
    struct Row {
        Form_Id id;
        const char* name;
        QSize size;
        std::vector<const char*> controls;
    } rows[] = {
        {Form_Id::FPROFINETCatalog, "FPROFINETCatalog", QSize(800, 500),
         {"TW_Catalog", "Btn_OK", "Btn_Cancel", "Btn_AddDevice"}},
        {Form_Id::FPROFINET_Modules_Def, "FPROFINET_Modules_Def", QSize(1150, 589),
         {"Splitter", "ASG_SlotModule", "ASG_ModProp", "Btn_OK", "Btn_Cancel"}},
        {Form_Id::FPROFINET_Network_Access, "FPROFINET_Network_Access", QSize(1150, 583),
         {"ACG_ListDevice", "Btn_Add_Catalog", "Btn_Delete_Device", "Btn_Modules", "SB_Device",
          "E_Dev_DevProp_NameStation", "E_Dev_DevProp_IPAddress", "CB_Dev_CycTime_Update", "CB_Dev_CycTime_Answer",
          "Btn_OK", "Btn_Cancel"}},
        {Form_Id::FProfinetFileName, "FProfinetFileName", QSize(540, 205),
         {"L_XML_Fix1", "E_XML_User", "L_XML_Fix2", "Btn_OK", "Btn_Cancel"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        tx::ui::Form* form = Linked_Form(r.id);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), r.name);
        EXPECT_EQ(form->parent(), window.get());
        EXPECT_FALSE(form->built());
        // The form has its name and parent by now, but not a single child widget.
        EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty());

        form->ensure_built();
        ASSERT_TRUE(form->built());
        EXPECT_EQ(form->size(), r.size);
        EXPECT_FALSE(form->windowTitle().isEmpty());
        EXPECT_EQ(form->L_SW_Code->text(), "CFK9C27");
        // findChild searches all levels, so a control inside a splitter or panel is found by its
        // object name too.
        for (const char* name : r.controls)
            EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    }
}

TEST_F(DeferredProfinetForms, DataCallsLeaveTheFormsUnbuilt)
{
    ASSERT_TRUE(FPROFINETCatalog && FPROFINET_Modules_Def && FPROFINET_Network_Access);
    // There is no tree to click yet. The handler has to accept that and leave the selection empty.
    FPROFINETCatalog->TW_CatalogClick();
    EXPECT_EQ(FPROFINETCatalog->Selected_GSDML, nullptr);
    FPROFINET_Modules_Def->Prepare_Temp_Data();
    FPROFINET_Modules_Def->Param_Combo_Change(0, "1");
    EXPECT_TRUE(FPROFINET_Modules_Def->slot_rows().empty());
    EXPECT_EQ(FPROFINET_Network_Access->selected_index(), -1);
    Change_Language();
    // The casts give the list one element type, which it could not deduce from pointers to three
    // different form classes.
    for (tx::ui::Form* f : {static_cast<tx::ui::Form*>(FPROFINETCatalog), static_cast<tx::ui::Form*>(FPROFINET_Modules_Def),
                            static_cast<tx::ui::Form*>(FPROFINET_Network_Access)})
        EXPECT_FALSE(f->built()) << f->objectName().toStdString();
}

TEST_F(DeferredProfinetForms, CatalogLoadedWhileUnbuiltIsInTheTreeOfTheFirstShowing)
{
    pntest::Desc d;
    d.main_family = "Deferred Family";
    d.vendor = "Lenze";
    d.product_family = "Later";
    d.daps = pntest::dap("");
    d.texts = R"(<Text TextId="T_DAP" Value="Drive"/>)";
    dir.write("PROFINET_Catalog/GSDML-deferred.xml", pntest::gsdml_text(d));
    // SetUp emptied the links, so a loader found here was put in place while the forms were
    // registered and created.
    ASSERT_TRUE(Links().load_catalog);
    Links().load_catalog((dir / "PROFINET_Catalog").string(), {});
    ASSERT_FALSE(FPROFINETCatalog->built());

    bool seen = false;
    // The callback runs while show_modal() has the form open, so it has to be set first. A failed
    // ASSERT inside leaves just the callback, and seen then stays false.
    tx::ui::testing::set_next_modal([&](tx::ui::Form&) {
        QTreeWidget* tree = FPROFINETCatalog->TW_Catalog;
        ASSERT_NE(tree, nullptr);
        seen = true;
        // Without MatchRecursive the search covers top-level items alone, so the family has to be
        // a root of the tree. The device below it is found by its text and file name.
        EXPECT_FALSE(tree->findItems("Deferred Family", Qt::MatchExactly).isEmpty());
        EXPECT_FALSE(tree->findItems("Drive (GSDML-deferred.xml)", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    });
    // The callback does not accept the form, so the result is Rejected.
    EXPECT_EQ(FPROFINETCatalog->show_modal(), QDialog::Rejected);
    EXPECT_TRUE(seen);
}

} // namespace
