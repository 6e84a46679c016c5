// The core forms are made at start but build their controls only when first
// needed: a made form is a bare dialog; its first showing builds it once, in
// the language current then; members called on a form never shown build it.
#include "CoreFormFixture.h"
#include "core/UAbout.h"
#include "core/UNew_Project.h"
#include "core/UOpenConf.h"
#include "core/USoftOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class CoreFormBuilding : public CoreFormFixture {
protected:
    void SetUp() override
    {
        CoreFormFixture::SetUp();
        use_program_folders();
        Init_Lang_Default();
        SW_Code = "CFK9H98";
        Product_Type = 300;
    }
};

struct Made_Form {
    const char* name;
    std::function<tx::ui::Form*()> make;
    int title_text;           // language entry of the window title; 0: fixed title
    const char* fixed_title;  // when title_text is 0
    std::vector<const char*> controls;
};

const std::vector<Made_Form>& made_forms()
{
    static const std::vector<Made_Form> forms = {
        {"FNew_Project", [] { return new TFNew_Project; }, 100, nullptr,
         {"P_Title", "P_Button", "Label1", "E_New_Proj", "Btn_OK", "Btn_Cancel"}},
        {"FOpenConf", [] { return new TFOpenConf; }, 200, nullptr,
         {"P_Title", "P_Button", "Label1", "ListBox1", "Btn_OK", "Btn_Cancel"}},
        {"FAbout", [] { return new TFAbout; }, 0, "About",
         {"Image2", "Label1", "Label2", "Label9", "Label10", "Label12", "Label4", "LbButton1"}},
        {"FSoftOptions",
         [] {
             auto* f = new TFSoftOptions;
             f->Language_Loader = [] {};
             return f;
         },
         300, nullptr,
         {"P_Title", "P_Button", "PC_Options", "TS_Language", "L_Sel_Lang", "I_L1", "L_L6", "Btn_Next",
          "CB_En_Con", "CB_Update", "Btn_Check_Update", "CB_Soft_Set_Jump_Table", "Btn_OK", "Btn_Cancel"}},
    };
    return forms;
}

} // namespace

TEST_F(CoreFormBuilding, MadeBareAndBuiltOnceAtTheFirstShowingInTheLanguageOfThen)
{
    for (const Made_Form& m : made_forms()) {
        SCOPED_TRACE(m.name);
        Init_Lang_Default();
        std::unique_ptr<tx::ui::Form> f(m.make());
        EXPECT_EQ(f->objectName().toStdString(), m.name);
        EXPECT_FALSE(f->built());
        EXPECT_TRUE(f->findChildren<QWidget*>().isEmpty());
        // A relabelling before the first showing changes nothing and builds nothing.
        f->Set_Lang();
        EXPECT_FALSE(f->built());

        // The language picked after the form was made is the one it shows.
        if (m.title_text)
            Lang_Texts[static_cast<std::size_t>(m.title_text)] = "Titolo";
        f->show();
        ASSERT_TRUE(f->built());
        EXPECT_EQ(f->windowTitle().toStdString(), m.title_text ? "Titolo" : m.fixed_title);
        for (const char* name : m.controls)
            EXPECT_NE(f->findChild<QWidget*>(name), nullptr) << name;
        const auto children = f->findChildren<QObject*>().size();
        f->reject();
        f->show();
        EXPECT_EQ(f->findChildren<QObject*>().size(), children) << "built a second time";
        f->reject();
    }
}

// What the main window and the forms' own handlers call works on a form
// that was never shown.
TEST_F(CoreFormBuilding, MembersCalledBeforeTheFirstShowingBuildTheForm)
{
    {
        TFAbout about;
        about.FormShow();
        ASSERT_TRUE(about.built());
        EXPECT_EQ(about.Label9->text().toStdString(), "CFK9H98");
        EXPECT_EQ(about.size(), QSize(425, 148));
    }
    {
        TFSoftOptions options;
        Opt_Enable_Internet = true;
        Opt_Jump_Field_Tables = true;
        options.FormShow();
        ASSERT_TRUE(options.built());
        EXPECT_TRUE(options.CB_En_Con->isChecked());
        EXPECT_TRUE(options.CB_Soft_Set_Jump_Table->isChecked());
        EXPECT_EQ(options.L_Page_Lang->text().toStdString(), "Page 1 / 0");
    }
    {
        TFSoftOptions options;
        options.Update_Lang_Page(1);
        EXPECT_TRUE(options.built());
    }
    {
        // OK on the empty name refuses it with its message.
        TFNew_Project project;
        project.Btn_OKClick();
        ASSERT_TRUE(project.built());
        ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
        EXPECT_EQ(tx::ui::testing::shown_messages()[0].text.toStdString(), "Error! Name Project is not valid");
        EXPECT_EQ(Project_Dir, "");
    }
}
