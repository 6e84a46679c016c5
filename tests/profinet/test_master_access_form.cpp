// The PROFINET slave access editor as a user drives it.
#include "profinet/UPROFINET_Master_Access.h"
#include "profinet/UPROFINET_Master_Access_Table.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "support/TempDir.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ma = tx::profinet::master_access;

namespace {

// Drives the slave access dialog with key and button events and checks it from three sides: the
// form's table, the messages recorded by tx::ui::testing and the file at PROFINET_Master_File.
// Where a test needs a slave file, it is written before the form is made. type_into needs a shown
// form, as the grid is built on first showing; OK then checks the table, writes the file and
// closes, or reports and stays open. Globals and recorded messages are shared between tests, so
// they are cleared before and after each one.
class MasterAccessForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        Init_Lang_Default();
        SW_Code = "CFK9C27";
        Conf_Version = "1.000";
        // Set after Reset_Globals so that the reset cannot undo it; the path lies in this test's
        // own directory.
        PROFINET_Master_File = (dir / "PROFINET_Master.xml").string();
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
    }
    void TearDown() override
    {
        tx::ui::testing::clear();
        Reset_Globals();
    }
    const std::vector<tx::ui::ShownMessage>& shown() { return tx::ui::testing::shown_messages(); }
    void type_into(TFPROFINET_Master_Access& form, int row, int col, const char* text)
    {
        tx::ui::GridView* grid = form.ACG;
        grid->setCurrentIndex(grid->cellIndex(row, col));
        grid->edit(grid->currentIndex());
        // The cell's editor is found as the widget with the focus, which is why callers wait until
        // the window is exposed. A failed ASSERT_NE leaves this helper, not the calling test.
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        line->selectAll();
        // Emptying the editor first makes the typed text replace the old one; with "" as text the
        // call clears the cell.
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }

    txtest::TempDir dir;
};

} // namespace

TEST_F(MasterAccessForm, TypeASlaveAndPressOk)
{
    dir.write("PROFINET_Master.xml",
              "<EtherNetIP_Master_Access><row Enable=\"N\" IP_Address=\"10.0.0.9\" Mnemonic=\"kept\"/>"
              "</EtherNetIP_Master_Access>");
    TFPROFINET_Master_Access form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Set EtherNet/IP Slaves Access");
    EXPECT_EQ(form.size(), QSize(1180, 337));
    EXPECT_EQ(form.table().cell(1, ma::Col_Mnemonic), "kept");
    EXPECT_TRUE(shown().empty());

    const char* cells[] = {"192.168.1.10", "0", "100", "0", "100", "1000", "plc1", "10", "10", "line 3"};
    // The ten texts go to the columns from the IP address to the mnemonic. Enable is not typed: a
    // reset row already has "Y".
    for (int c = 0; c < 10; ++c)
        type_into(form, 3, ma::Col_IP_Address + c, cells[c]);
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(shown().empty());
    const std::string file = dir.read("PROFINET_Master.xml");
    // The untouched row 1 is written too: OK saves the whole table, not the edited row alone.
    EXPECT_NE(file.find("IP_Address=\"10.0.0.9\""), std::string::npos);
    EXPECT_NE(file.find("IP_Address=\"192.168.1.10\""), std::string::npos);
    EXPECT_NE(file.find("Mnemonic=\"line 3\""), std::string::npos);
    if (const char* png = std::getenv("TX_GRAB_DIR"))
        form.grab().save(QString::fromUtf8(png) + "/profinet_master_access.png");
}

// Made at start without its controls, the form builds them when first
// shown, in the texts of its creation: a language change does not relabel it.
TEST_F(MasterAccessForm, BuiltWhenFirstShownWithTheTextsOfItsCreation)
{
    TFPROFINET_Master_Access form;
    EXPECT_FALSE(form.built());
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(form.ACG, nullptr);
    // Copied before the texts change; asking Lang(1900) after that would give "Titolo" and prove
    // nothing.
    const std::string title = Lang(1900);
    const std::string ok = Lang(1902);
    // The table exists before the controls do, so its headers can be read on an unbuilt form.
    const std::string header = form.table().header(ma::Col_IP_Address);
    Lang_Texts[1900] = "Titolo";
    Lang_Texts[1902] = "Bene";
    form.show();
    ASSERT_TRUE(form.built());
    ASSERT_NE(form.ACG, nullptr);
    EXPECT_EQ(form.ACG->objectName(), "ACG");
    EXPECT_EQ(form.findChild<tx::ui::GridView*>("ACG"), form.ACG);
    for (QPushButton* b : {form.Btn_OK, form.Btn_Cancel, form.Btn_DelRow, form.Btn_InsRow, form.Btn_CopyRow,
                           form.Btn_PasteRow})
        ASSERT_NE(b, nullptr);
    EXPECT_EQ(form.windowTitle().toStdString(), title);
    EXPECT_EQ(form.Btn_OK->text().toStdString(), ok);
    // Guards the comparison below, which two empty headers would pass as well.
    EXPECT_FALSE(header.empty());
    EXPECT_EQ(form.table().header(ma::Col_IP_Address), header);
    EXPECT_EQ(form.size(), QSize(1180, 337));
    form.hide();
}

TEST_F(MasterAccessForm, CheckFailureKeepsTheFormOpenAndWritesNothing)
{
    TFPROFINET_Master_Access form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    type_into(form, 1, ma::Col_IP_Address, "192.168.1.300");
    form.Btn_OK->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text.toStdString(),
              "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
    EXPECT_FALSE(std::filesystem::exists(dir / "PROFINET_Master.xml"));

    // A file that cannot be written is reported and the form stays open.
    tx::ui::testing::clear();
    // Without its address row 1 is an empty row again, which passes the check, so OK gets as far
    // as writing.
    type_into(form, 1, ma::Col_IP_Address, "");
    // The directory "missing" does not exist, so the write fails. The path changes while the form
    // is open: it is read when OK is pressed.
    PROFINET_Master_File = (dir / "missing" / "PROFINET_Master.xml").string();
    form.Btn_OK->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].text.toStdString().find("PROFINET_Master.xml"), std::string::npos);
}

TEST_F(MasterAccessForm, DeleteRowAsksWithTheRowNumber)
{
    dir.write("PROFINET_Master.xml",
              "<EtherNetIP_Master_Access><row Enable=\"N\" IP_Address=\"10.0.0.1\"/>"
              "<row Enable=\"N\" IP_Address=\"10.0.0.2\"/></EtherNetIP_Master_Access>");
    TFPROFINET_Master_Access form;
    form.show();
    form.table().set_current(1, ma::Col_IP_Address);
    // The answer must be waiting before the click, as the question is asked inside it.
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_DelRow->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text.toStdString(), "Are you sure to delete the Row number 1");
    EXPECT_EQ(form.table().cell(1, ma::Col_IP_Address), "10.0.0.2");
}

// Each showing starts at row 1 with the focus in the grid; Escape right
// after showing asks nothing.
TEST_F(MasterAccessForm, EachShowingStartsAtTheFirstRowAndEscapeWithoutEditsClosesAtOnce)
{
    dir.write("PROFINET_Master.xml",
              "<EtherNetIP_Master_Access><row Enable=\"N\" IP_Address=\"10.0.0.1\"/>"
              "<row Enable=\"N\" IP_Address=\"10.0.0.2\"/></EtherNetIP_Master_Access>");
    TFPROFINET_Master_Access form;
    // The same form object is shown twice, so the second pass tests what the first left behind.
    for (int showing = 1; showing <= 2; ++showing) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        tx::ui::testing::clear();
        EXPECT_EQ(form.table().current_row(), 1) << showing;
        EXPECT_EQ(form.table().current_col(), ma::Col_IP_Address) << showing;
        EXPECT_EQ(QApplication::focusWidget(), form.ACG) << showing;
        // Moving the current cell is no edit, and it gives the second showing a place to come back
        // from; otherwise row 1 would be current anyway.
        form.table().set_current(8, ma::Col_Mnemonic);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible()) << "no edits: Escape closes at once";
        EXPECT_TRUE(shown().empty()) << showing;
    }
}
