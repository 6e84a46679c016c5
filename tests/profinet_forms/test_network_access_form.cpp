// The PROFINET network editor and the module editor driven offscreen as a
// user drives them: adding devices from the catalog form, the properties
// panel and its limits, deleting, the module editor's Cancel and OK, saving
// and a network file that was not read completely.
#include "core/CoreFormFixture.h"
#include "core/ULanguage.h"
#include "core/UProjects.h"
#include "profinet/GsdmlTestFiles.h"
#include "profinet/PROFINET_Network_File.h"
#include "profinet/UPROFINETCatalog.h"
#include "profinet/UPROFINET_Modules_Def.h"
#include "profinet/UPROFINET_Network_Access.h"
#include "support/ShownTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace tx::profinet;
namespace fs = std::filesystem;

// Drives the network editor with real mouse and key events, together with the catalog and module
// forms it opens. Both of those are modal, so a test sets a callback with set_next_modal before
// the click that opens one. Messages are recorded instead of shown and have to be cleared between
// steps. The project is a temporary folder: adding a device copies its GSDML file there, OK writes
// the network file, and showing the editor reads that file again.
class NetworkAccessForm : public CoreFormFixture {
protected:
    void SetUp() override
    {
        CoreFormFixture::SetUp();
        Init_Lang_Default();
        SW_Code = "CFK9C27";
        Conf_Version = "1.000";
        Project_Dir = (dir / "project").string();
        fs::create_directories(Project_Dir);
        // Derives the project's file paths, the network file among them, from Project_Dir. It has
        // to run again whenever Project_Dir changes.
        Set_Files();
        // Send clock 32 with the ratios 1 and 128 offers two update times. The send clock counts
        // in units of 31.25 microseconds, so 32 is 1 ms and the times are 1 ms and 128 ms.
        dir.write("catalog/GSDML-net.xml", pntest::net_gsdml("0..1", "32", "1 128"));
        ASSERT_TRUE(catalog_file.Decode_GSDML((dir / "catalog").string() + "/", "GSDML-net.xml"))
            << catalog_file.Error_Message();
        catalog = std::make_unique<TFPROFINETCatalog>();
        catalog->Catalog = &root;
        modules = std::make_unique<TFPROFINET_Modules_Def>();
        form = std::make_unique<TFPROFINET_Network_Access>();
        // The editor gets plain pointers to the two forms it opens. They stay owned by the fixture
        // and have to outlive the editor.
        form->Catalog_Form = catalog.get();
        form->Modules_Form = modules.get();
    }
    void TearDown() override
    {
        // The editor goes first because it points to the other two forms. The base class is taken
        // down after all of them.
        form.reset();
        modules.reset();
        catalog.reset();
        CoreFormFixture::TearDown();
    }

    // The user picks the device of the catalog file and presses OK.
    void pick_from_catalog()
    {
        // Sets the selection directly instead of clicking in the tree, as the catalog root is
        // empty here.
        tx::ui::testing::set_next_modal([this](tx::ui::Form&) {
            catalog->Selected_GSDML = &catalog_file;
            catalog->Selected_Device_ID = "T_DAP";
            catalog->Selected_Device = "Device";
            catalog->Selected_CategoryRef.clear();
            catalog->accept();
        });
    }
    void add_device()
    {
        pick_from_catalog();
        QTest::mouseClick(form->Btn_Add_Catalog, Qt::LeftButton);
        // The catalog form is a window of its own here: the editor gets the keyboard back.
        form->activateWindow();
        // Key events and focus changes need an active window; without it, type() could not make an
        // edit lose the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Types `text` into an edit and leaves it for the other edit.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QLineEdit* other = edit == form->E_Dev_DevProp_NameStation ? form->E_Dev_DevProp_IPAddress
                                                                   : form->E_Dev_DevProp_NameStation;
        // Leaving the edit is what makes the editor check and store the text, so the focus goes to
        // the other of the two edits.
        other->setFocus();
        // Lets pending events run before the caller checks anything, such as the focus going back
        // to an edit whose text was refused.
        QCoreApplication::processEvents();
    }
    static void choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        // Setting the index in code does not emit activated, which Qt sends for a choice made by
        // the user, so it is emitted by hand.
        emit combo->activated(index);
        QCoreApplication::processEvents();
    }
    static void grab(QWidget& w, const char* name)
    {
        // Pictures go to the folder named by TX_GRAB_DIR, or to /tmp when it is unset or empty.
        // The result of saving is not checked, so a picture that cannot be written does not fail a
        // test.
        const char* where = std::getenv("TX_GRAB_DIR");
        w.grab().save(QString::fromUtf8(where && *where ? where : "/tmp") + "/" + name);
    }
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        // Warnings and questions are recorded in the same list and are left out here.
        for (const auto& m : tx::ui::testing::shown_messages())
            if (m.kind == tx::ui::MsgKind::Error)
                out.push_back(m.text.toStdString());
        return out;
    }
    QString cell(int row, int col) const
    {
        const QTableWidgetItem* i = form->ACG_ListDevice->item(row, col);
        return i ? i->text() : QString();
    }

    // Declared before the forms, so it is destroyed after them. The catalog form is given a
    // pointer to it, not a copy.
    TGSDML catalog_file;
    TCat_Root root;
    std::unique_ptr<TFPROFINETCatalog> catalog;
    std::unique_ptr<TFPROFINET_Modules_Def> modules;
    std::unique_ptr<TFPROFINET_Network_Access> form;
};

TEST_F(NetworkAccessForm, AddEditDeleteAndSave)
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->windowTitle(), "PROFINET Network Access");
    EXPECT_EQ(form->ACG_ListDevice->rowCount(), 1) << "an empty network shows one empty row";
    EXPECT_FALSE(form->E_Dev_DevProp_NameStation->isEnabled());
    // With no device selected the module editor must not open. The click gives an error instead.
    QTest::mouseClick(form->Btn_Modules, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<std::string>{"Error!! Select a Device before Managed Modules"});
    tx::ui::testing::clear();

    add_device();
    ASSERT_EQ(form->network().count(), 1);
    EXPECT_TRUE(fs::exists(fs::path(Project_Dir) / "GSDML" / "GSDML-net.xml")) << "the device reads the project's copy";
    EXPECT_EQ(form->network().device(0)->GSDML()->GSDML_Path(), Project_Dir + "/GSDML/");
    EXPECT_EQ(cell(0, 0), "0");
    EXPECT_EQ(cell(0, 1), "Vendor");
    EXPECT_EQ(cell(0, 4), "GSDML-net.xml");
    EXPECT_EQ(form->E_Dev_DevProp_NameStation->text(), "gw");
    EXPECT_EQ(form->CB_Dev_CycTime_Update->count(), 2);
    // The entries are the factors 3 to 255, so the factor is the index plus 3.
    EXPECT_EQ(form->CB_Dev_CycTime_Answer->count(), 253);
    // Index 0 is factor 3, and 3 times the update time of 1 ms gives 3 ms.
    EXPECT_EQ(form->L_Dev_CycTime_Answer_Real->text(), "3");

    // Name of station: 32 characters are refused, 31 stored.
    type(form->E_Dev_DevProp_NameStation, QString(32, 'n'));
    EXPECT_EQ(errors(), std::vector<std::string>{"PROFINET Name of Station must have 31 characters or less"});
    EXPECT_EQ(form->network().device(0)->NameOfStation, "gw");
    // A refused text leaves the device as it was and brings the user back to the edit.
    EXPECT_EQ(QApplication::focusWidget(), form->E_Dev_DevProp_NameStation)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    tx::ui::testing::clear();
    type(form->E_Dev_DevProp_NameStation, QString(31, 'n'));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(form->network().device(0)->NameOfStation, std::string(31, 'n'));

    type(form->E_Dev_DevProp_IPAddress, "300.1.1.1");
    EXPECT_EQ(errors(), std::vector<std::string>{"IP Address must be Valid (Ex. 192.168.1.112)"});
    tx::ui::testing::clear();
    type(form->E_Dev_DevProp_IPAddress, "192.168.1.112");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(form->network().device(0)->IPAddress, "192.168.1.112");
    // Aims at the box near the left edge, since the middle of a wide check box can lie outside the
    // area that reacts to a click.
    QTest::mouseClick(form->CB_Dev_DevProp_Reset_Data, Qt::LeftButton, {},
                      QPoint(8, form->CB_Dev_DevProp_Reset_Data->height() / 2));
    EXPECT_TRUE(form->network().device(0)->ResetDataOnFail);

    // 128 ms: factor 15 gives 1920 ms, factor 16 is refused and the list goes back.
    choose(form->CB_Dev_CycTime_Update, 1);
    // The answer time is a factor, so a new update time changes the real time without a new
    // choice: 3 times 128 ms is 384 ms.
    EXPECT_EQ(form->L_Dev_CycTime_Answer_Real->text(), "384");
    choose(form->CB_Dev_CycTime_Answer, 12);
    EXPECT_EQ(form->L_Dev_CycTime_Answer_Real->text(), "1920");
    // Index 13 is factor 16, and 16 times 128 ms would be 2048 ms, above the limit of 1920 ms.
    choose(form->CB_Dev_CycTime_Answer, 13);
    EXPECT_EQ(errors(), std::vector<std::string>{"Answer Time must be lower or equal to 1920"});
    EXPECT_EQ(form->network().device(0)->AnswerTime, 12);
    EXPECT_EQ(form->CB_Dev_CycTime_Answer->currentIndex(), 12);
    EXPECT_EQ(form->L_Dev_CycTime_Answer_Real->text(), "1920");
    tx::ui::testing::clear();
    grab(*form, "profinet_network_access.png");

    // Ten devices at most: the eleventh does not even open the catalog.
    for (int i = 1; i < 10; ++i)
        add_device();
    ASSERT_EQ(form->network().count(), 10);
    // A newly added device becomes the current row, so the panel shows it right away.
    EXPECT_EQ(form->ACG_ListDevice->currentRow(), 9);
    QTest::mouseClick(form->Btn_Add_Catalog, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<std::string>{"Error!! Maximun number devices are already present"});
    EXPECT_EQ(form->network().count(), 10);
    tx::ui::testing::clear();

    // Deleting the first device: the panel shows the device that took its row.
    form->ACG_ListDevice->setCurrentCell(0, 0);
    // Of the ten devices this one alone has an address, so the empty address after the deletion
    // proves that the panel was filled again.
    EXPECT_EQ(form->E_Dev_DevProp_IPAddress->text(), "192.168.1.112");
    QTest::mouseClick(form->Btn_Delete_Device, Qt::LeftButton);
    EXPECT_EQ(form->network().count(), 9);
    EXPECT_EQ(form->ACG_ListDevice->rowCount(), 9);
    EXPECT_EQ(form->E_Dev_DevProp_IPAddress->text(), "");
    EXPECT_EQ(form->E_Dev_DevProp_NameStation->text(), "gw");
    EXPECT_FALSE(form->CB_Dev_DevProp_Reset_Data->isChecked());
    // Marks the device now in row 0. The current row stays 0, so the next click deletes this one,
    // and the device left at the end shows the plain name gw.
    form->network().device(0)->NameOfStation = "next";
    while (form->network().count() > 1)
        QTest::mouseClick(form->Btn_Delete_Device, Qt::LeftButton);
    EXPECT_EQ(form->E_Dev_DevProp_NameStation->text(), "gw");
    QTest::mouseClick(form->Btn_Delete_Device, Qt::LeftButton);
    EXPECT_EQ(form->network().count(), 0);
    EXPECT_EQ(form->E_Dev_DevProp_NameStation->text(), "") << "the panel is cleared with the last device";
    EXPECT_FALSE(form->E_Dev_DevProp_NameStation->isEnabled());
    EXPECT_TRUE(errors().empty());

    // Adding has to work again after the list was emptied and the panel disabled.
    add_device();
    type(form->E_Dev_DevProp_NameStation, "saved");
    QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const Network_Load back = Load_PROFINET_Network_Project(PROFINET_Master_Network_File, Project_Dir + "/GSDML");
    ASSERT_TRUE(back.status.ok) << back.status.message;
    ASSERT_EQ(back.devices.size(), 1u);
    EXPECT_EQ(back.devices[0].NameOfStation, "saved");

    // Showing the form loads the network from the file, so the saved name comes from disk.
    form->show();
    ASSERT_EQ(form->network().count(), 1);
    EXPECT_EQ(form->E_Dev_DevProp_NameStation->text(), "saved");
}

TEST_F(NetworkAccessForm, WithoutAProjectNothingIsCopiedAnywhere)
{
    Project_Dir.clear();
    Set_Files();
    form->show();
    // No callback is set for a catalog form: the missing project has to be noticed before the
    // catalog opens.
    QTest::mouseClick(form->Btn_Add_Catalog, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<std::string>{"No project is open."});
    EXPECT_EQ(form->network().count(), 0);
}

TEST_F(NetworkAccessForm, DoubleClicksAddBelowTheRowsAndOpenTheModulesOnARow)
{
    form->show();
    QWidget* area = form->ACG_ListDevice->viewport();
    pick_from_catalog();
    // Table mouse events go to the viewport and use its coordinates. A point 5 pixels above its
    // lower edge lies below the rows, where a double click adds a device.
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(20, area->height() - 5));
    ASSERT_EQ(form->network().count(), 1);
    // The module editor has to get the device of the clicked row. The count checked afterwards
    // shows that a double click on a row adds nothing.
    tx::ui::testing::set_next_modal([this](tx::ui::Form& shown) {
        EXPECT_EQ(&shown, modules.get());
        EXPECT_EQ(modules->Device, form->network().device(0));
    });
    const QRect row = form->ACG_ListDevice->visualItemRect(form->ACG_ListDevice->item(0, 1));
    QTest::mouseDClick(area, Qt::LeftButton, {}, row.center());
    EXPECT_EQ(form->network().count(), 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(NetworkAccessForm, CancelWritesNothing)
{
    dir.write("project/PROFINET_Master_Network.xml", "<PROFINET_Master_Network><Network/></PROFINET_Master_Network>");
    form->show();
    add_device();
    add_device();
    QTest::mouseClick(form->Btn_Cancel, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dir.read("project/PROFINET_Master_Network.xml"),
              "<PROFINET_Master_Network><Network/></PROFINET_Master_Network>");
    // The two added devices were in memory only. Showing the form reads the untouched file, which
    // has none.
    form->show();
    EXPECT_EQ(form->network().count(), 0);
}

TEST_F(NetworkAccessForm, AFileNotReadCompletelyIsReportedAndNotSavedOverWithoutAsking)
{
    // The second device names a GSDML copy the project does not have.
    fs::create_directories(fs::path(Project_Dir) / "GSDML");
    fs::copy_file(dir / "catalog" / "GSDML-net.xml", fs::path(Project_Dir) / "GSDML" / "GSDML-net.xml",
                  fs::copy_options::overwrite_existing);
    auto g = std::make_shared<TGSDML>();
    ASSERT_TRUE(g->Decode_GSDML(Project_Dir + "/GSDML/", "GSDML-net.xml"));
    // Both devices share one decoded GSDML object.
    std::vector<TPROFINET_Device> two{Build_Device(g, "T_DAP", "Device", ""), Build_Device(g, "T_DAP", "Device", "")};
    ASSERT_TRUE(Save_PROFINET_Netword_Project(PROFINET_Master_Network_File, two, "1.000").ok);
    std::string text = dir.read("project/PROFINET_Master_Network.xml");
    // The search from the end finds the second device, so the first one stays usable.
    const auto second = text.rfind("GSDML_FileName=\"GSDML-net.xml\"");
    ASSERT_NE(second, std::string::npos);
    // 30 is the length of the searched text: 16 characters up to the opening quote, 13 for the
    // file name and 1 for the closing quote.
    text.replace(second, 30, "GSDML_FileName=\"GSDML-gone.xml\"");
    dir.write("project/PROFINET_Master_Network.xml", text);

    form->show();
    EXPECT_EQ(form->network().count(), 1);
    const auto& shown = tx::ui::testing::shown_messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, tx::ui::MsgKind::Warning);
    EXPECT_TRUE(shown[0].text.contains("GSDML-gone.xml")) << shown[0].text.toStdString();
    tx::ui::testing::clear();

    QTest::mouseClick(form->Btn_OK, Qt::LeftButton);  // the question is answered No
    ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    EXPECT_EQ(tx::ui::testing::shown_messages()[0].buttons, tx::ui::Buttons::YesNo);
    // With No the editor stays open and the file keeps its text, including the device that could
    // not be loaded.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dir.read("project/PROFINET_Master_Network.xml"), text);

    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // After Yes the file is written from the network in memory, which holds just the one device
    // that was read.
    EXPECT_NE(dir.read("project/PROFINET_Master_Network.xml"), text);
}

TEST_F(NetworkAccessForm, TheModuleEditorChangesTheDeviceOnlyOnOk)
{
    form->show();
    add_device();
    // The network's text serves as a snapshot: comparing it later covers all saved values of the
    // device at once.
    const std::string before = Network_File_Text(form->network().List_PROFINET_Device, "1");

    // Choose module B in slot 1, type a mnemonic, then Cancel.
    auto change = [this](bool ok) {
        // Runs during the click on Btn_Modules at the end of this lambda, while the module editor
        // is open. A failed ASSERT in it ends just the callback.
        tx::ui::testing::set_next_modal([this, ok](tx::ui::Form&) {
            QTableWidget* t = modules->ASG_SlotModule;
            // There is one row per subslot: two for the access point in slot 0 and one for module
            // A, so row 2 is slot 1. Module B has two subslots, which makes four rows.
            ASSERT_EQ(t->rowCount(), 3);
            EXPECT_EQ(t->item(0, SC_Module)->text(), "Device (DAP-ORDER)");
            EXPECT_EQ(t->cellWidget(0, SC_Module), nullptr) << "the access point's module is fixed";
            auto* combo = qobject_cast<QComboBox*>(t->cellWidget(2, SC_Module));
            ASSERT_NE(combo, nullptr);
            choose(combo, combo->findText("Module B (B-1)"));
            QCoreApplication::processEvents();
            ASSERT_EQ(t->rowCount(), 4);
            EXPECT_EQ(t->item(3, SC_Submodule)->text(), "Sub two");
            t->item(3, SC_Mnemonic)->setText("mn");
            // Parameters of the first subslot of module B.
            t->setCurrentCell(2, SC_Slot);
            ASSERT_EQ(modules->ASG_ModProp->rowCount(), 2);
            EXPECT_EQ(modules->ASG_ModProp->item(0, 0)->text(), "Record");
            EXPECT_EQ(modules->ASG_ModProp->columnSpan(0, 0), 5);
            auto* value = qobject_cast<QComboBox*>(modules->ASG_ModProp->cellWidget(1, PC_Value));
            ASSERT_NE(value, nullptr);
            // The list shows texts while the device stores the value behind them: the entry
            // "Module B" is stored as 5.
            choose(value, value->findText("Module B"));
            if (ok) {
                grab(*modules, "profinet_modules_def.png");
                QTest::mouseClick(modules->Btn_OK, Qt::LeftButton);
            } else {
                QTest::mouseClick(modules->Btn_Cancel, Qt::LeftButton);
            }
        });
        QTest::mouseClick(form->Btn_Modules, Qt::LeftButton);
    };
    // Cancel comes first. The second run expects three rows at its start again, so it also shows
    // that the cancelled choices were not kept in the editor.
    change(false);
    EXPECT_EQ(Network_File_Text(form->network().List_PROFINET_Device, "1"), before);
    EXPECT_EQ(form->network().device(0)->SlotList[1].Selected_Module->ID, "A");

    change(true);
    const TPROFINET_Device& d = *form->network().device(0);
    EXPECT_EQ(d.SlotList[1].Selected_Module->ID, "B");
    ASSERT_EQ(d.SlotList[1].SubSlotList.size(), 2u);
    EXPECT_EQ(d.SlotList[1].SubSlotList[1].Mnemonic, "mn");
    EXPECT_EQ(d.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "5");
    // The editor lets go of the device once it closes, so it holds no pointer to one that may be
    // deleted later.
    EXPECT_EQ(modules->Device, nullptr);
    EXPECT_TRUE(errors().empty());
}

} // namespace
