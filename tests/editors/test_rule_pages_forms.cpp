// The Modbus TCP master editor, the BACnet objects editor and the unit picker
// driven offscreen: showing, editing through the grids, the row commands per
// page, the checks at OK, a file that did not load completely, and the main
// window's buttons.
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ULinks.h"
#include "core/UMainActions.h"
#include "core/UMainCommands.h"
#include "editors/UBACnetSlaveSetAccess.h"
#include "editors/UBACnetSlaveSetAccess_Table.h"
#include "editors/UBACnet_Eng_Unit.h"
#include "editors/UModbus_TCP_Master_Set_Access.h"
#include "editors/UModbus_TCP_Master_Set_Access_Table.h"
#include "editors/URegisterEditors.h"
#include "ui/MessageBox.h"

#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace msg = tx::ui::testing;
namespace mm = modbus_master;
namespace bs = bacnet_slave;
using tx::ui::GridTable;

namespace {

// Every test starts from reset globals, default language texts and an empty message log, with the
// file globals pointing into a temporary directory of its own. No editor file exists there at
// first, so a test that needs one writes it through dir_ before it shows the form.
class RuleForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the assignments below, so whatever it does to these globals, the
        // paths and settings chosen for the test are the ones that hold.
        Reset_Globals();
        Init_Lang_Default();
        msg::clear();
        // Nobody sits in front of an offscreen run to press a button, so a message box that really
        // waited would hang the test.
        msg::set_never_block(true);
        tx::ui::testing::clear_modals();
        // Some tests set Product_Type to choose a device; the value found here is put back in
        // TearDown so that it does not leak into the next test.
        saved_type_ = Product_Type;
        Project_Dir = dir_.path().string();
        ParGen_File = (dir_ / "ParGen.xml").string();
        ModbusTCPM_SetAccess_File = (dir_ / "ModbusTCPM_SetAccess.xml").string();
        BACnet_Slave_File = (dir_ / "BACnet_Slave.xml").string();
    }
    void TearDown() override
    {
        Product_Type = saved_type_;
        tx::ui::testing::clear_modals();
        msg::clear();
        Reset_Globals();
    }
    std::vector<std::string> shown() const { return txtest::shown_texts(); }
    // Saves a picture of the widget only when TX_GRAB_DIR is set, so a normal run writes nothing.
    // The result of save is not looked at: a picture that cannot be written does not fail the
    // test.
    static void grab(QWidget& w, const char* name)
    {
        if (const char* dir = std::getenv("TX_GRAB_DIR"))
            w.grab().save(QString::fromUtf8(dir) + "/" + name);
    }

    txtest::TempDir dir_;
    int saved_type_ = 0;
};

// Goes through the real cell editor, as a user would: it makes the cell current, opens its editor
// and takes the focused widget as the line edit. The form must therefore be shown and the grid's
// page must be the open one, or the focus lies elsewhere and the assertion fires. ASSERT_NE leaves
// only this helper; the calling test goes on and fails at its later checks.
void type_into(tx::ui::GridView* grid, GridTable& t, int row, int col, const char* text)
{
    (void)t;
    grid->setCurrentIndex(grid->cellIndex(row, col));
    grid->edit(grid->currentIndex());
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr) << row << "/" << col;
    // The old text is selected so that the typed one replaces it. The correction of 124 to 123
    // further down relies on this.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

// The counterpart of type_into for cells whose editor is a drop-down list. findText gives -1 for a
// text that is not in the list, which leaves the combo without a selection, so a misspelled item
// shows up as a wrong cell value later and not as a failure here.
void pick_in_list(tx::ui::GridView* grid, GridTable& t, int row, int col, const char* item)
{
    (void)t;
    grid->setCurrentIndex(grid->cellIndex(row, col));
    grid->edit(grid->currentIndex());
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr) << row << "/" << col;
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(item)));
    QTest::keyClick(combo, Qt::Key_Return);
}

// One pass through the editor's life: a read rule entered cell by cell, a write rule refused at
// OK, its correction, the saved file, and the reload on a new showing.
TEST_F(RuleForms, ModbusEditorTypedRulesSavedAtOk)
{
    Product_Type = 103;
    TFModbus_TCP_Master_Set_Access form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    GridTable& r = form.read_table();
    GridTable& w = form.write_table();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    // Data rows count from 1, so 512 is also the number of the last row. The next check shows that
    // even this untouched row is preset with Y in column 1.
    EXPECT_EQ(r.data_rows(), 512);
    EXPECT_EQ(r.cell(512, 1), "Y");
    EXPECT_TRUE(r.column(mm::R_Topic).hidden);
    EXPECT_EQ(form.PageControl1->tabText(1).toStdString(), "Modbus Write");
    EXPECT_EQ(form.Btn_CopyRow->text().toStdString(), "Copy Row");

    // Only these fields are entered; column 1 keeps its preset Y. The values must pass the checks
    // at OK, because the test expects the first complaint to come from the write table.
    type_into(form.ACG_Modbus_Read, r, 1, mm::R_IP_Address, "192.168.1.20");
    type_into(form.ACG_Modbus_Read, r, 1, mm::R_Port, "502");
    type_into(form.ACG_Modbus_Read, r, 1, mm::R_Slave_ID, "3");
    pick_in_list(form.ACG_Modbus_Read, r, 1, mm::R_Type, "Holding Register");
    type_into(form.ACG_Modbus_Read, r, 1, mm::R_Address, "10");
    type_into(form.ACG_Modbus_Read, r, 1, mm::R_NPoint, "4");
    type_into(form.ACG_Modbus_Read, r, 1, mm::R_PollTime, "500");
    type_into(form.ACG_Modbus_Read, r, 1, mm::R_MaxError, "0");
    pick_in_list(form.ACG_Modbus_Read, r, 1, mm::R_Position, "1492");

    // A write rule with a bad NPoint: the message names the write table and
    // its page comes up.
    form.PageControl1->setCurrentIndex(1);
    // The seventh text is NPoint: 124 is one above the limit of 123. The row is set straight into
    // the table, which skips the cell editors, so the value is first judged at OK.
    w.set_row_texts(1, {"Y", "10.0.0.1", "502", "1", "Holding Register", "0", "124", "0", "N", "N", "0", "0", "",
                        "N", "N", "w"});
    // Going back to the read page first makes the later index of 1 meaningful: only the failed
    // check can have brought the write page up.
    form.PageControl1->setCurrentIndex(0);
    form.Btn_OK->click();
    // Comparing the whole list proves two things at once: the read table gave no complaint, and
    // one bad field gives one message.
    EXPECT_EQ(shown(), std::vector<std::string>{"Error row 1!! [Modbus Write] NPoint must be between 1 and 123"});
    EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The file did not exist before, so its absence shows that a refused OK writes nothing, not
    // even the read table that was in order.
    EXPECT_FALSE(std::filesystem::exists(ModbusTCPM_SetAccess_File));

    // The message log keeps growing until it is cleared; without this the check for an empty log
    // after the second OK would see the earlier error.
    msg::clear();
    // The failed check left the write page open, so its grid can take the focus here. 123 is the
    // highest value allowed and has to pass.
    type_into(form.ACG_Modbus_Write, w, 1, mm::W_NPoint, "123");
    grab(form, "modbus_master.png");
    form.Btn_OK->click();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shown().empty()) << shown().front();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string saved = dir_.read("ModbusTCPM_SetAccess.xml");
    // The attributes are searched as one string, so their order and spacing in the file are
    // checked along with their values.
    EXPECT_NE(saved.find("IP_Address=\"192.168.1.20\" Port=\"502\" Slave_ID=\"3\" Type=\"Holding Register\" "
                         "Address=\"10\" NPoint=\"4\" PollTime=\"500\" MaxError=\"0\" Position=\"1492\""),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<!--SW_VERSION = 1.001-->"), std::string::npos);

    // A new showing reloads the file; edits of a cancelled showing are gone.
    form.hide();
    // The form is hidden first because show() on a visible window does nothing, and the reload
    // hangs on a new showing. The references r and w stay in use across showings, so the form has
    // to refill its tables and not replace them.
    form.show();
    // The file holds 502 from the save above. If Cancel kept the edit, or the next showing did not
    // read the file, the check below would find 1.
    r.set_cell(1, mm::R_Port, "1");
    form.Btn_Cancel->click();
    form.show();
    EXPECT_EQ(r.cell(1, mm::R_Port), "502");
    EXPECT_EQ(w.cell(1, mm::W_NPoint), "123");
}

// Each page has its own copy flag: a row copied in the read table may be pasted there, but not in
// the write table, whose columns differ.
TEST_F(RuleForms, ModbusRowCommandsWorkOnTheOpenPage)
{
    // The one loaded rule carries the mnemonic a, by which it is followed through the row
    // commands. Its Enable is N, so a freshly inserted row, preset with Y, can be told from it.
    dir_.write("ModbusTCPM_SetAccess.xml",
               "<R><Modbus_Read><row Enable=\"N\" IP_Address=\"1.1.1.1\" Port=\"1\" Slave_ID=\"1\" Type=\"Coil Status\" "
               "Address=\"0\" NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Swap=\"N\" "
               "SwapWord=\"N\" Index_Topic=\"-1\" Mnemonic=\"a\"/></Modbus_Read><Modbus_Write/></R>");
    TFModbus_TCP_Master_Set_Access form;
    form.show();
    GridTable& r = form.read_table();
    GridTable& w = form.write_table();
    // The row buttons act on the current row of the open page's table, so each command below is
    // preceded by choosing the page and the row.
    r.set_current(1, 2);
    form.Btn_CopyRow->click();
    EXPECT_TRUE(form.Do_Copy_In_Read);
    EXPECT_FALSE(form.Do_Copy_In_Write);
    form.PageControl1->setCurrentIndex(1);
    w.set_current(1, 2);
    // Only Do_Copy_In_Read is set at this point, so pasting on the write page is refused and the
    // target row stays empty.
    form.Btn_PasteRow->click();
    EXPECT_EQ(shown(), std::vector<std::string>{"Error!!! Copy a valid row before Paste it"});
    EXPECT_EQ(w.cell(1, mm::W_IP_Address), "");

    msg::clear();
    form.PageControl1->setCurrentIndex(0);
    // The paste copies row 1 to row 2, so both now hold the mnemonic a.
    r.set_current(2, 2);
    form.Btn_PasteRow->click();
    EXPECT_EQ(r.cell(2, mm::R_Mnemonic), "a");
    r.set_current(1, 2);
    // Inserting at row 1 pushes the rest down: row 1 is blank with its preset Y, and the copied
    // rule that was in row 1 is now in row 2.
    form.Btn_InsRow->click();
    EXPECT_EQ(r.cell(1, 1), "Y");
    EXPECT_EQ(r.cell(1, 2), "");
    EXPECT_EQ(r.cell(2, mm::R_Mnemonic), "a");
    // The answer has to be queued before the click, since the question is asked and answered while
    // the click is being handled. Deleting the blank row 1 moves the rule from row 2 up again.
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_DelRow->click();
    EXPECT_EQ(shown().back(), "Are you sure to delete the Row number 1");
    EXPECT_EQ(r.cell(1, mm::R_Mnemonic), "a");

    // Enter moves on only in the write table.
    Opt_Jump_Field_Tables = true;
    w.set_current(1, 2);
    // handle_enter returns true when it has dealt with the key. In the write table it moves from
    // column 2 to column 3; in the read table it returns false and the column stays 2, although
    // the option is on for both.
    EXPECT_TRUE(form.ACG_Modbus_Write->handle_enter());
    EXPECT_EQ(w.current_col(), 3);
    r.set_current(1, 2);
    EXPECT_FALSE(form.ACG_Modbus_Read->handle_enter());
    EXPECT_EQ(r.current_col(), 2);

    // A new showing clears the copy flags.
    form.hide();
    // The flag was set by the copy at the start of the test and would still allow a paste if
    // showing did not clear it.
    form.show();
    EXPECT_FALSE(form.Do_Copy_In_Read);
}

// Rows that do not fit are lost to the editor, so saving would remove them from the file as well.
// The test follows this risk from the warning at showing to the question at OK.
TEST_F(RuleForms, PartialFileIsReportedAndOkAsksBeforeReplacingIt)
{
    std::string rows;
    // 514 rows for a table of 512 leave 2 over, the number expected in the warning.
    for (int i = 0; i < 514; ++i)
        rows += "<row Enable=\"N\" IP_Address=\"1.1.1.1\" Port=\"1\" Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" "
                "NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Swap=\"N\" SwapWord=\"N\" "
                "Index_Topic=\"-1\" Mnemonic=\"m\"/>";
    // The text is kept so that the file can later be compared with it byte for byte.
    const std::string file = "<R><Modbus_Read>" + rows + "</Modbus_Read><Modbus_Write/></R>";
    dir_.write("ModbusTCPM_SetAccess.xml", file);
    TFModbus_TCP_Master_Set_Access form;
    form.show();
    // An ASSERT and not an EXPECT, because the next lines read element 0 and the test must stop if
    // there is none.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("2 row(s) beyond the last row"), std::string::npos) << shown()[0];
    EXPECT_EQ(msg::shown_messages()[0].kind, tx::ui::MsgKind::Warning);

    msg::clear();
    // No must leave both the form and the file as they are: no Accepted result, and the text on
    // disk unchanged.
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_OK->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("was not read completely"), std::string::npos);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(dir_.read("ModbusTCPM_SetAccess.xml"), file);

    // Refusing once does not settle the matter: the next OK asks again, and this Yes lets it
    // replace the file.
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_NE(dir_.read("ModbusTCPM_SetAccess.xml"), file);
}

// A row emptied in the middle would end the table there: OK says how many
// rows it would leave out, on that row's page, and saves only on Yes.
TEST_F(RuleForms, OkAsksBeforeLeavingRowsOut)
{
    // Three complete rows, told apart by their mnemonics, go into the write table, which is the
    // second page and so not the one open at first.
    std::string rows;
    for (const char* name : {"a", "b", "c"})
        rows += std::string("<row Data_Type=\"Analog Out\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" "
                            "SwapWord=\"N\" Mnemonic=\"") + name + "\"/>";
    const std::string file =
        "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write>" + rows + "</BACnet_in_Write></BACnet_to_Modbus>";
    dir_.write("BACnet_Slave.xml", file);
    TFBACnetSlaveSetAccess form;
    form.show();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(form.write_table().loaded_rows(), 3);
    // Clearing the data type of row 2 leaves row 3 complete but behind a gap. The table then
    // counts as ending after row 1, hence 1 row to be saved out of 3 loaded.
    form.write_table().set_cell(2, bs::C_Data_Type, "");
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_OK->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("Row 2 has no Data Type, so the table ends there: 1 row(s) will be saved."),
              std::string::npos)
        << shown()[0];
    // The form opened on page 0, so index 1 shows that the question brought up the page of the row
    // concerned.
    EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(dir_.read("BACnet_Slave.xml"), file);

    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Row c was complete and is still left out, which shows that the saving stops at the gap and
    // does not skip over it.
    EXPECT_EQ(dir_.read("BACnet_Slave.xml").find("Mnemonic=\"c\""), std::string::npos);
}

// Escape with unsaved edits asks before it drops them.
TEST_F(RuleForms, EscapeWithChangesAsks)
{
    // The edit is made by set_cell and not through a cell editor, and still counts as an unsaved
    // change.
    TFModbus_TCP_Master_Set_Access form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.read_table().set_cell(1, mm::R_IP_Address, "10.0.0.1");
    // No keeps the form open with its edit; the same key with Yes then closes it, and no file
    // appears in either case.
    msg::set_next_answer(tx::ui::Answer::No);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(shown().size(), 1u);
    msg::set_next_answer(tx::ui::Answer::Yes);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(ModbusTCPM_SetAccess_File));
}

// Showing fills the grids (and the BACnet objects editor sizes them) by code:
// Escape right after showing, on a file or without one, asks nothing.
TEST_F(RuleForms, EscapeWithoutEditsAfterShowingClosesAtOnce)
{
    TFModbus_TCP_Master_Set_Access modbus;
    TFBACnetSlaveSetAccess bacnet;
    // The casts to the common base give the list a single element type, so both editors go through
    // the same steps.
    for (TRulePagesForm* form : {static_cast<TRulePagesForm*>(&modbus), static_cast<TRulePagesForm*>(&bacnet)}) {
        for (int showing = 1; showing <= 2; ++showing) {
            msg::clear();
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            // Had filling or sizing the grids counted as an edit, a question would appear here and
            // the check for an empty log would fail.
            QTest::keyClick(form, Qt::Key_Escape);
            EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString() << " showing " << showing;
            EXPECT_TRUE(shown().empty()) << form->objectName().toStdString() << " showing " << showing;
            // Saved once, so the second showing reads a file.
            if (showing == 1) {
                // OK on a form without any rules is accepted and still writes a file, which the
                // second round then loads.
                form->show();
                form->Btn_OK->click();
                ASSERT_EQ(form->result(), QDialog::Accepted) << txtest::shown_texts().size();
            }
        }
    }
}

// The keyboard alone: the focus starts in the open page's grid, Ctrl+Tab
// leaves it for OK, Space on OK saves.
TEST_F(RuleForms, KeyboardReachesOk)
{
    TFBACnetSlaveSetAccess form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The first cell of the open page is current as soon as the form is shown, so typing can start
    // without the mouse.
    EXPECT_EQ(QApplication::focusWidget(), form.ACG_BACnet_in_Read);
    EXPECT_EQ(form.read_table().current_row(), 1);
    EXPECT_EQ(form.read_table().current_col(), bs::C_Data_Type);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Btn_OK);
    QTest::keyClick(form.Btn_OK, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.Btn_Cancel);
    // Shift+Tab goes back from Cancel towards OK. Space is then sent to Btn_OK, which presses it
    // as it does any focused push button.
    QTest::keyClick(form.Btn_Cancel, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(form.Btn_OK, Qt::Key_Space);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A table without rows is still written, as an empty element.
    EXPECT_NE(dir_.read("BACnet_Slave.xml").find("<BACnet_in_Read />"), std::string::npos);
}

TEST_F(RuleForms, FailedSaveIsReportedAndTheFormStaysOpen)
{
    // The directory missing does not exist, so the file cannot be created there. Showing the form
    // with this path gives no message: the single one expected below is that of the failed save.
    BACnet_Slave_File = (dir_ / "missing" / "BACnet_Slave.xml").string();
    TFBACnetSlaveSetAccess form;
    form.show();
    // The row is complete and valid, so OK gets past its checks and fails only at the writing.
    form.read_table().set_row_texts(1, {"Analog Input", "62", "0", "", "4", "N", "N", "kept"});
    form.Btn_OK->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("could not be saved"), std::string::npos) << shown()[0];
    EXPECT_EQ(msg::shown_messages()[0].kind, tx::ui::MsgKind::Error);
    // The form stays open with the row intact, so the user can still save it after the cause has
    // been removed.
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.read_table().cell(1, bs::C_Mnemonic), "kept");
}

TEST_F(RuleForms, BACnetEditorPagesLengthsUnitsAndChecks)
{
    // This setting turns Desc_Lenght on and halves the tables: 1000 rows a page instead of the
    // 2000 used without it. It has to be written before the form is shown.
    dir_.write("ParGen.xml", "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    TFBACnet_Eng_Unit picker;
    // The global points to a picker on the stack. The picker is declared before the form, so it is
    // destroyed after it, and the pointer is cleared at the end of the test because it would
    // dangle otherwise.
    FBACnet_Eng_Unit = &picker;
    TFBACnetSlaveSetAccess form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    GridTable& r = form.read_table();
    GridTable& w = form.write_table();
    EXPECT_TRUE(form.Desc_Lenght);
    EXPECT_EQ(r.data_rows(), 1000);
    EXPECT_EQ(w.data_rows(), 1000);
    EXPECT_EQ(form.PageControl1->tabText(0).toStdString(), "BACnet in Read");
    EXPECT_EQ(form.Btn_CopyRow->toolTip().toStdString(), "Copy all Fields of the Selected Row");

    // Choosing a data type: the write page sets Length, the read page does not.
    pick_in_list(form.ACG_BACnet_in_Read, r, 1, bs::C_Data_Type, "Large Analog Value");
    EXPECT_EQ(r.cell(1, bs::C_Length), "");
    form.PageControl1->setCurrentIndex(1);
    pick_in_list(form.ACG_BACnet_in_Write, w, 1, bs::C_Data_Type, "Large Analog Value");
    EXPECT_EQ(w.cell(1, bs::C_Length), "8");
    // Choosing from another list column must not touch Length, which keeps its 8.
    pick_in_list(form.ACG_BACnet_in_Write, w, 1, bs::C_Position, "12");
    EXPECT_EQ(w.cell(1, bs::C_Length), "8");

    // The unit picker on a double click of an Eng. Unit cell: Area, fourth unit.
    w.set_cell(1, bs::C_Eng_Unit, "abc");
    // The picker runs modally and would block the double click, so the user's part is queued
    // beforehand and runs once the picker is open.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& p = static_cast<TFBACnet_Eng_Unit&>(f);
        EXPECT_EQ(p.E_Selected_EU->text().toStdString(), "abc");
        EXPECT_EQ(p.Label5->text().toStdString(), "-> unknown");
        // Setting the index by code is followed by a direct call of the selection handler, which
        // fills the unit list for the chosen type. Only then does index 3, the fourth entry, mean
        // square-inches, whose number 115 ends up in the cell.
        p.CB_Select_Type->setCurrentIndex(1);
        p.CB_Select_TypeSelect();
        p.CB_Select_Unit->setCurrentIndex(3);
        p.Btn_Select_Eng_Unit->click();
        EXPECT_EQ(p.Label5->text().toStdString(), "-> square-inches");
        p.Btn_OK->click();
    });
    form.DblClickCell(w, 1, bs::C_Eng_Unit);
    EXPECT_EQ(w.cell(1, bs::C_Eng_Unit), "115");
    // A double click on the header or another column opens no picker.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { f.reject(); });
    form.DblClickCell(w, 0, bs::C_Eng_Unit);
    form.DblClickCell(w, 1, bs::C_Length);
    EXPECT_EQ(tx::ui::testing::pending_modals(), 1u);
    tx::ui::testing::clear_modals();

    // The read row still lacks its unit; then a name with ";" is refused.
    form.PageControl1->setCurrentIndex(1);
    form.Btn_OK->click();
    EXPECT_EQ(shown(), std::vector<std::string>{"Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"});
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    msg::clear();
    // The whole row is now valid except for the semicolon, so the one message left is that for the
    // mnemonic.
    r.set_row_texts(1, {"Large Analog Value", "62", "0", "", "8", "N", "N", "Flow;Main"});
    form.Btn_OK->click();
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "Error row 1!! [BACnet in Read] Mnemonic cannot hold \";\" or control characters"});
    msg::clear();
    r.set_cell(1, bs::C_Mnemonic, "Flow Main");
    grab(form, "bacnet_slave.png");
    form.Btn_OK->click();
    EXPECT_TRUE(shown().empty()) << shown().front();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The complete file is compared: of 1000 rows a page only the one in use is written. The read
    // row was set with N for the swaps, while the write row's untouched cells are saved as empty
    // attributes and are not given a default.
    EXPECT_EQ(dir_.read("BACnet_Slave.xml"),
              "<BACnet_to_Modbus>\n  <BACnet_in_Read>\n"
              "    <row Data_Type=\"Large Analog Value\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"8\" "
              "Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Flow Main\" />\n  </BACnet_in_Read>\n  <BACnet_in_Write>\n"
              "    <row Data_Type=\"Large Analog Value\" Eng_Unit=\"115\" Position=\"12\" Bit=\"\" Length=\"8\" "
              "Swap=\"\" SwapWord=\"\" Mnemonic=\"\" />\n  </BACnet_in_Write>\n</BACnet_to_Modbus>\n"
              "<!--SW_VERSION = 1.000-->\n");
    // The picker is a local and is destroyed when this test returns.
    FBACnet_Eng_Unit = nullptr;
}

// The same file of 1001 objects fits or does not fit depending on the setting alone, and the
// setting is read again at each showing.
TEST_F(RuleForms, BACnetPagesFollowTheNameSettingAndReportRowsThatDoNotFit)
{
    std::string rows;
    // 1001 is one more than the smaller table holds: all fit in 2000 rows, and 1 is left over with
    // 1000.
    for (int i = 1; i <= 1001; ++i)
        rows += "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"n\"/>";
    dir_.write("BACnet_Slave.xml", "<BACnet_to_Modbus><BACnet_in_Read>" + rows +
                                       "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    TFBACnetSlaveSetAccess form;
    form.show();
    EXPECT_FALSE(form.Desc_Lenght);
    EXPECT_EQ(form.read_table().data_rows(), 2000);
    EXPECT_EQ(form.read_table().used_rows(), 1001);
    EXPECT_TRUE(shown().empty());
    form.hide();

    // The setting changes between two showings of the same form, so the table has to shrink and
    // the file has to be loaded again.
    dir_.write("ParGen.xml", "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    form.show();
    EXPECT_EQ(form.read_table().data_rows(), 1000);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("1 object(s) beyond the last row (1000)"), std::string::npos) << shown()[0];
    msg::clear();
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The test wrote the first row directly after the opening tag, while the editor puts a line
    // break there when it saves. Finding the two side by side shows that the file was not
    // rewritten.
    EXPECT_NE(dir_.read("BACnet_Slave.xml").find("BACnet_in_Read><row"), std::string::npos);
}

TEST_F(RuleForms, UnitPicker)
{
    TFBACnet_Eng_Unit picker;
    picker.show();
    EXPECT_EQ(picker.CB_Select_Type->count(), 23);
    EXPECT_EQ(picker.CB_Select_Type->currentText().toStdString(), "Acceleration");
    EXPECT_EQ(picker.windowTitle().toStdString(), "Select the BACnet Engineering Unit");
    // Type 18 has a single unit, so the list must shrink to one entry and select it without
    // further action.
    picker.CB_Select_Type->setCurrentIndex(18);
    picker.CB_Select_TypeSelect();
    EXPECT_EQ(picker.CB_Select_Unit->count(), 1);
    EXPECT_EQ(picker.CB_Select_Unit->currentText().toStdString(), "newton-meters");
    // Index 22 is the last of the 23 types. Its thirtieth unit, index 29, carries the number 207,
    // so a unit's place in the list is not its number.
    picker.CB_Select_Type->setCurrentIndex(22);
    picker.CB_Select_TypeSelect();
    picker.CB_Select_Unit->setCurrentIndex(29);
    picker.Btn_Select_Eng_Unit->click();
    EXPECT_EQ(picker.E_Selected_EU->text().toStdString(), "207");
    EXPECT_EQ(picker.Label5->text().toStdString(), "-> per-mille");
    grab(picker, "bacnet_eng_unit.png");
    picker.hide();

    // The category stays; each showing selects its first unit again.
    picker.show();
    EXPECT_EQ(picker.CB_Select_Type->currentIndex(), 22);
    EXPECT_EQ(picker.CB_Select_Unit->currentIndex(), 0);
    picker.hide();

    // OK without a selection returns what the caller put in, unchanged.
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
        auto& p = static_cast<TFBACnet_Eng_Unit&>(f);
        EXPECT_EQ(p.Label5->text().toStdString(), "-> degrees-Celsius");
        // 70000 is above the 65535 that the objects editor accepts. The picker passes it on all
        // the same: the range is checked at the editor's OK, not here.
        p.E_Selected_EU->setText(QStringLiteral("70000"));
        p.Btn_OK->click();
    });
    // Pick uses the string in both directions: 62 goes in and is labelled degrees-Celsius, and
    // after OK the string holds what the edit field contained. After Cancel it returns false and
    // leaves the string alone.
    std::string text = "62";
    EXPECT_TRUE(picker.Pick(text));
    EXPECT_EQ(text, "70000");
    tx::ui::testing::set_next_modal([](tx::ui::Form& f) { static_cast<TFBACnet_Eng_Unit&>(f).Btn_Cancel->click(); });
    text = "5";
    EXPECT_FALSE(picker.Pick(text));
    EXPECT_EQ(text, "5");
    EXPECT_EQ(Unit_Label("abc"), "-> unknown");
}

TEST_F(RuleForms, MainWindowButtonsOpenTheEditors)
{
    QWidget window;
    // The editors are registered before Create_Forms is called, and the three globals checked next
    // are expected to be set once both calls are done.
    Register_Editors(&window);
    Create_Forms(&window);
    ASSERT_NE(FModbus_TCP_Master_Set_Access, nullptr);
    ASSERT_NE(FBACnetSlaveSetAccess, nullptr);
    ASSERT_NE(FBACnet_Eng_Unit, nullptr);
    TMainCommands commands(&window);
    commands.actions.Show_Modbus_Set_Access = [] { Show_Linked_Form(Form_Id::FModbus_TCP_Master_Set_Access); };
    commands.actions.Show_BACnet_SetAccess = [] { Show_Linked_Form(Form_Id::FBACnetSlaveSetAccess); };
    struct Case {
        Main_Button button;
        int type;
        QDialog* form;  // nullptr: nothing opens
    };
    // The product type decides whether a button opens its editor. 103 appears for both buttons: it
    // opens the Modbus editor but not the BACnet one.
    const Case cases[] = {
        {Main_Button::Btn_Modbus_Set_Access, 103, FModbus_TCP_Master_Set_Access},
        {Main_Button::Btn_Modbus_Set_Access, 4, nullptr},
        {Main_Button::Btn_Modbus_Set_Access, 101, nullptr},
        {Main_Button::Btn_BACnet_SetAccess, 9, FBACnetSlaveSetAccess},
        {Main_Button::Btn_BACnet_SetAccess, 106, FBACnetSlaveSetAccess},
        {Main_Button::Btn_BACnet_SetAccess, 103, nullptr},
    };
    for (const Case& c : cases) {
        Product_Type = c.type;
        QDialog* opened = nullptr;
        // The timer is set before the click because a modal editor does not return until it is
        // closed. Its own event loop then fires the timer, which notes the dialog and rejects it.
        QTimer::singleShot(0, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = modal;
                modal->reject();
            }
        });
        commands.Btn_Click(c.button);
        // When no editor opens, the timer is still waiting. It must run before this round ends,
        // because it holds a reference to the local variable opened.
        QApplication::processEvents();
        EXPECT_EQ(opened, c.form) << c.type;
    }

    // The unit picker was not opened: its controls are made first.
    FBACnet_Eng_Unit->ensure_built();
    // These three entries supply the window titles, so changing them shows whether Change_Language
    // reaches each of the three forms.
    Lang_Texts[2300] = "Modbus relabelled";
    Lang_Texts[2600] = "BACnet relabelled";
    Lang_Texts[2700] = "Units relabelled";
    Main_Commands().Change_Language();
    EXPECT_EQ(FModbus_TCP_Master_Set_Access->windowTitle().toStdString(), "Modbus relabelled");
    EXPECT_EQ(FBACnetSlaveSetAccess->windowTitle().toStdString(), "BACnet relabelled");
    EXPECT_EQ(FBACnet_Eng_Unit->windowTitle().toStdString(), "Units relabelled");
    // The links are emptied while the window and its forms still exist, so that no later test
    // finds an entry for a form that is gone.
    Links().forms.clear();
    Links().create_bacnet_ede_file = nullptr;
}

} // namespace
