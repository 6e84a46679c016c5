// The file-name form of the gateway's GSDML file and where the file is saved.
#include "profinet/UProfinetFileName.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/Settings.h"
#include "support/TempDir.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a known gateway project in a temporary folder. The code under test reads global
// variables, so the values are set before a form or a save is started and cleaned up afterwards.
class GsdmlNameForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Product_Type;
        // Comes before the assignments, so that the test's own values are the ones left standing.
        Reset_Globals();
        Init_Lang_Default();
        Product_Type = 300;
        SW_Code = "CFK9H98";
        Project_Dir = dir.path().string();
        ParGen_File = (dir / "ParGen.xml").string();
        tx::ui::testing::clear();
        // Keeps a dialog from waiting for a user in an unattended run.
        tx::ui::testing::set_never_block(true);
        tx::settings::testing::set_override(tx::settings::Setting::GSDML_Vendor_ID, "0x01AB");
    }
    void TearDown() override
    {
        // Queued answers, recorded messages and setting overrides are shared by the whole test
        // program and would leak into the next test.
        tx::ui::testing::clear();
        tx::settings::testing::clear_overrides();
        Product_Type = saved_;
        Reset_Globals();
    }
    const std::vector<tx::ui::ShownMessage>& shown() { return tx::ui::testing::shown_messages(); }
    // Month and day are padded to two digits, so the date part always has the same length.
    std::string date() const
    {
        const QDate d = QDate::currentDate();
        return QString::asprintf("-%04d%02d%02d.xml", d.year(), d.month(), d.day()).toStdString();
    }

    int saved_ = 300;
    txtest::TempDir dir;
};

} // namespace

TEST_F(GsdmlNameForm, ComposesTheNameOrRefusesTheUserPart)
{
    TFProfinetFileName form;
    // The labels are read before the form is shown, so its widgets have to be created explicitly.
    form.ensure_built();
    EXPECT_EQ(form.size(), QSize(540, 205));
    EXPECT_EQ(form.windowTitle(), "PROFINET XML File Name");
    EXPECT_EQ(form.L_XML_Fix1->text(), "GSDML-V2.31-Tarvex-GWK9H98");
    EXPECT_EQ(form.L_XML_Fix2->text().toStdString(), date());
    form.show();
    form.E_XML_User->setText("line-2");
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // An underscore joins the user part to the first fixed part; the date and extension follow
    // directly.
    EXPECT_EQ(form.Name_File_XML, "GSDML-V2.31-Tarvex-GWK9H98_line-2" + date());
    EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(TX_BINARY_DIR) + "/profinet_file_name.png")));

    // Clears the Accepted left by the first round, since the refusal below is recognised by a
    // result that stays 0.
    form.setResult(0);
    form.show();
    form.E_XML_User->setText("../evil");
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), 0);
    // A refused name leaves the form open for correction, and the name composed earlier stays
    // unchanged.
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Error);
    EXPECT_EQ(form.Name_File_XML, "GSDML-V2.31-Tarvex-GWK9H98_line-2" + date());
}

TEST_F(GsdmlNameForm, SaveGoesIntoTheChosenFolderUnderTheComposedName)
{
    const std::string name = "GSDML-V2.31-Tarvex-GWK9H98" + date();
    fs::create_directory(dir / "out");
    // The user typed another name in the dialog: only its folder counts.
    tx::ui::testing::set_next_file(QString::fromStdString((dir / "out" / "typed-over.xml").string()));
    EXPECT_TRUE(Save_GSDML_File(nullptr, name));
    const auto& req = tx::ui::testing::last_file_request();
    EXPECT_EQ(req.directory.toStdString(), Project_Dir);
    EXPECT_EQ(req.file_name.toStdString(), name);
    // The filter lists the exact composed name and no general pattern.
    EXPECT_EQ(req.filter.toStdString(), "PROFINET XML (" + name + ")");
    EXPECT_FALSE(fs::exists(dir / "out" / "typed-over.xml"));
    // A result of 0 from rfind with start 0 means the text begins with this: the UTF-8 byte order
    // mark, then the XML declaration.
    EXPECT_EQ(dir.read("out/" + name).rfind("\xEF\xBB\xBF<?xml", 0), 0u);
    EXPECT_TRUE(shown().empty());

    // Cancel in the dialog, or No to the overwrite question, write nothing.
    dir.write("out/" + name, "older");
    // An empty optional plays the part of Cancel.
    tx::ui::testing::set_next_file(std::nullopt);
    EXPECT_FALSE(Save_GSDML_File(nullptr, name));
    tx::ui::testing::set_next_file(QString::fromStdString((dir / "out" / name).string()));
    tx::ui::testing::set_next_answer(tx::ui::Answer::No);
    EXPECT_FALSE(Save_GSDML_File(nullptr, name));
    EXPECT_EQ(dir.read("out/" + name), "older");
    // One message for both attempts: Cancel asks nothing, and only the existing file raises the
    // question.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text.toStdString(), "File already exists! Do you want to overwrite the file?");

    tx::ui::testing::set_next_file(QString::fromStdString((dir / "out" / name).string()));
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    EXPECT_TRUE(Save_GSDML_File(nullptr, name));
    EXPECT_NE(dir.read("out/" + name), "older");
}

TEST_F(GsdmlNameForm, ProjectThatDoesNotLoadIsReportedAndNothingIsWritten)
{
    const std::string name = "gw.xml";
    // The elements are never closed, so the project file cannot be parsed.
    dir.write("ParGen.xml", "<Par_Gen><PROFINET_NB_IN>");
    // A folder is chosen all the same, so the failure can only come from the project.
    tx::ui::testing::set_next_file(QString::fromStdString((dir / "x.xml").string()));
    EXPECT_FALSE(Save_GSDML_File(nullptr, name));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Error);
    EXPECT_NE(shown()[0].text.toStdString().find("ParGen.xml"), std::string::npos);
    // The output would have been called gw.xml, not x.xml, because only the folder of the choice
    // is used.
    EXPECT_FALSE(fs::exists(dir / name));
}

#include "core/ULinks.h"
#include "profinet/UPROFINET_Master_Access.h"
#include "profinet/URegisterPROFINET.h"

TEST_F(GsdmlNameForm, MainWindowCommandNamesAndWritesTheFile)
{
    QWidget window;
    // The links are global, so the test starts from an empty set. Registering has to precede
    // Create_Forms, which builds the forms looked up below.
    Links() = Subsystem_Links{};
    Register_PROFINET_Forms(&window);
    Create_Forms(&window);
    EXPECT_NE(qobject_cast<TFPROFINET_Master_Access*>(Linked_Form(Form_Id::FPROFINET_Master_Access)), nullptr);
    ASSERT_NE(qobject_cast<TFProfinetFileName*>(Linked_Form(Form_Id::FProfinetFileName)), nullptr);
    ASSERT_TRUE(Links().profinet_xml);

    // Must be queued before the command runs, because the name form is modal and the command
    // returns only once it is closed. The cast relies on the name form being the next modal one.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& form = static_cast<TFProfinetFileName&>(f);
        form.E_XML_User->setText("line1");
        form.Btn_OK->click();
    });
    tx::ui::testing::set_next_file(QString::fromStdString((dir / "any.xml").string()));
    Links().profinet_xml();
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(fs::exists(dir / ("GSDML-V2.31-Tarvex-GWK9H98_line1" + date())));

    // Cancel on the name form writes nothing.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { f.reject(); });
    Links().profinet_xml();
    // Nothing left in the queue proves that the second call really opened the name form and was
    // cancelled there.
    EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
    // Done while the local window still exists, so that no global link to its forms outlives it.
    Links().forms.clear();
    Links() = Subsystem_Links{};
}
