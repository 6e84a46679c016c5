// The MQTT broker editor as a user meets it: real widgets offscreen, typed
// into, buttons pressed, the file read back.
#include "editors/UMQTT_Broker.h"

#include "core/UComon.h"
#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "editors/UMQTT_Bridges.h"
#include "editors/URegisterEditors.h"
#include "ui/MessageBox.h"

#include "EditorFixture.h"
#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace mb = mqtt_broker;
namespace msg = tx::ui::testing;

namespace {

// Fixture that points the editor's global settings at a temporary folder and drives real widgets
// through focus and key events. A test writes MQTTBroker.xml first if it needs one, then shows the
// form, acts on it, and compares the grids, the shown messages and the file. The helpers take
// 1-based rows, where user row 1 is the anonymous user.
class MqttBrokerForm : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the values assigned below are the ones the test and the
        // form see.
        EditorFixture::SetUp();
        saved_type_ = Product_Type;
        Product_Type = 300;
        Project_Dir = dir_.path().string();
        // Only the path is set. Until a test writes the file or saves the form, there is nothing
        // at it, and several tests check exactly that.
        MQTTBroker_File = (dir_ / "MQTTBroker.xml").string();
        // With this option, Enter in a table cell moves on to the next field. The first test
        // relies on it when it expects the access type to be current after a topic.
        Opt_Jump_Field_Tables = true;
    }
    void TearDown() override
    {
        // Product_Type is a global shared with other tests in the process, so the value found in
        // SetUp goes back before the base class tears down.
        Product_Type = saved_type_;
        EditorFixture::TearDown();
    }

    // Opens the cell's editor and types `text` into it, then Enter.
    static void type_into(tx::ui::GridView* grid, int row, int col, const char* text)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->cellIndex(row, col));
        grid->edit(grid->currentIndex());
        // The cell editor is found through the keyboard focus that edit() gives it, which is why
        // the grid is focused first.
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed ASSERT leaves only this helper. The calling test runs on, so its later checks
        // may fail as well.
        ASSERT_NE(line, nullptr) << row << "," << col;
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    static void pick(tx::ui::GridView* grid, int row, int col, const char* item)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->cellIndex(row, col));
        grid->edit(grid->currentIndex());
        auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(combo, nullptr) << row << "," << col;
        // findText gives -1 for an item not in the list, and setting that index clears the choice.
        // A misspelled item therefore shows up later as an empty cell, not here.
        combo->setCurrentIndex(combo->findText(item));
        QTest::keyClick(combo, Qt::Key_Return);
    }
    static void select_user_row(TFMQTT_Broker& form, int row)
    {
        form.ACG_Users->setFocus();
        // Moving the current cell is what makes the form load that user's name and topics into the
        // other widgets.
        form.ACG_Users->setCurrentIndex(form.ACG_Users->cellIndex(row, mb::UCol_Mnemonic));
    }

    txtest::TempDir dir_;
    int saved_type_ = 0;
};

} // namespace

TEST_F(MqttBrokerForm, AddAUserTypeTopicsPressOkReadTheFile)
{
    SW_Code = "CFK9H98";
    TFMQTT_Broker form;
    form.show();
    // Key events and focus need a window that is really on screen, so the test waits for it before
    // typing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle().toStdString(), "MQTT Broker");
    EXPECT_EQ(form.LTopics_User->text().toStdString(), "User Name : Anonymous");
    EXPECT_EQ(form.ACG_UserTopics->model()->headerData(3, Qt::Horizontal).toString().toStdString(), "Access Type");
    // Without a file the form still offers row 1 for the anonymous user. Its label belongs to the
    // display: the saved file further down has an empty Mnemonic for this user.
    EXPECT_EQ(form.session().users_grid().cell(1, mb::UCol_Mnemonic), "Anonymous Access");
    EXPECT_TRUE(form.session().users_grid().cell_read_only(1, mb::UCol_Enable)) << "the anonymous row";

    // A user through the user panel, with blanks around the name.
    QTest::keyClicks(form.EUserName, "  op ");
    QTest::keyClicks(form.EPassword, "s3cret");
    EXPECT_EQ(form.EPassword->echoMode(), QLineEdit::Password);
    form.Btn_User_Add->click();
    ASSERT_EQ(form.session().users_grid().data_rows(), 2);
    // The typed "  op " is stored trimmed, and it lands in row 2 because row 1 is taken by the
    // anonymous user.
    EXPECT_EQ(form.session().users_grid().cell(2, mb::UCol_User), "op");

    // The anonymous user: a topic, Enter jumps to the access type, which is left empty.
    type_into(form.ACG_UserTopics, 1, mb::TCol_Topic, "pub/#");
    EXPECT_EQ(form.session().topics_grid().current_col(), mb::TCol_AccessType);

    // The user op: its own topics.
    select_user_row(form, 2);
    EXPECT_EQ(form.LTopics_User->text().toStdString(), "User Name : op");
    EXPECT_EQ(form.EUserName->text().toStdString(), "op");
    EXPECT_EQ(form.session().topics_grid().cell(1, mb::TCol_Topic), "") << "the anonymous topic stays with it";
    type_into(form.ACG_UserTopics, 1, mb::TCol_Topic, "cmd/$ID$");
    pick(form.ACG_UserTopics, 1, mb::TCol_AccessType, "ReadWrite");
    type_into(form.ACG_UserTopics, 1, mb::TCol_Mnemonic, "commands");

    // OK: the anonymous topic has no access type.
    form.Btn_OK->click();
    // OK checks the topics of every user, not only those on display: op is selected and complete,
    // yet the save is refused because of the anonymous user.
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The message names the user by user name, which is empty here, hence the two blanks after the
    // colon.
    EXPECT_EQ(txtest::shown_texts(),
              (std::vector<std::string>{"User :  - Row Number : 1 - Select an Access Type"}));
    // The refused OK has moved the selection back to the anonymous user, so the next pick can work
    // on the topics grid without selecting a row first.
    EXPECT_EQ(form.LTopics_User->text().toStdString(), "User Name : Anonymous") << "the failing user is shown";
    EXPECT_FALSE(std::filesystem::exists(MQTTBroker_File));

    // Messages accumulate until cleared. Without this the check for an empty list after the second
    // OK would still find the refusal.
    msg::clear();
    pick(form.ACG_UserTopics, 1, mb::TCol_AccessType, "Read");
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(txtest::shown_texts().empty());
    // The whole file is compared as one string, so attribute order and the absence of line breaks
    // count. Unused grid rows are not written, and $ID$ is stored as typed.
    EXPECT_EQ(dir_.read("MQTTBroker.xml"),
              "<MQTT_Users_Topics><MQTT_Users>"
              "<MQTT_User Enable=\"TRUE\" UserName=\"\" Password=\"\" Mnemonic=\"\"><MQTT_Topics>"
              "<MQTT_Topic Enable=\"TRUE\" Topic=\"pub/#\" AccessType=\"Read\" Mnemonic=\"\"/></MQTT_Topics>"
              "</MQTT_User>"
              "<MQTT_User Enable=\"TRUE\" UserName=\"op\" Password=\"s3cret\" Mnemonic=\"\"><MQTT_Topics>"
              "<MQTT_Topic Enable=\"TRUE\" Topic=\"cmd/$ID$\" AccessType=\"ReadWrite\" Mnemonic=\"commands\"/>"
              "</MQTT_Topics></MQTT_User></MQTT_Users></MQTT_Users_Topics><!--SW_VERSION = 1.000-->");

    // Saves a picture only when the variable names a folder. The form was closed by OK, so it is
    // shown again and its events are handled before the grab.
    if (const char* png = std::getenv("TX_GRAB_DIR")) {
        form.show();
        select_user_row(form, 2);
        QApplication::processEvents();
        form.grab().save(QString::fromUtf8(png) + "/mqtt_broker.png");
    }
}

TEST_F(MqttBrokerForm, RowButtonsRefusalsAndABrokenFile)
{
    // Topic 2 has no Mnemonic attribute. The file loads with a warning, and the form remembers the
    // incomplete read, which changes what OK does later in this test.
    dir_.write("MQTTBroker.xml",
               "<MQTT_Users_Topics><MQTT_Users><MQTT_User><MQTT_Topics>"
               "<MQTT_Topic Enable=\"TRUE\" Topic=\"a\" AccessType=\"Read\" Mnemonic=\"\"/>"
               "<MQTT_Topic Enable=\"TRUE\" Topic=\"b\" AccessType=\"Write\"/>"
               "</MQTT_Topics></MQTT_User></MQTT_Users></MQTT_Users_Topics>");
    TFMQTT_Broker form;
    form.show();
    ASSERT_EQ(txtest::shown_texts().size(), 1u) << "one warning for the missing attribute";
    EXPECT_NE(txtest::shown_texts()[0].find("topic 2: Mnemonic"), std::string::npos) << txtest::shown_texts()[0];
    msg::clear();

    // Insert Row at row 1, then Delete Row on the empty row and on the row showing b.
    auto& g = form.session().topics_grid();
    g.set_current(1, mb::TCol_Topic);
    form.Btn_InsRow->click();
    // The insert pushes a from row 1 to 2 and b from 2 to 3, leaving the new empty row 1 current
    // for the next click.
    EXPECT_EQ(g.cell(2, mb::TCol_Topic), "a");
    form.Btn_DelRow->click();
    EXPECT_EQ(txtest::shown_texts(), (std::vector<std::string>{"Select a Valid Topic"}));
    msg::clear();
    g.set_current(3, mb::TCol_Topic);
    // The answer is queued before the click, because the question is asked and answered inside the
    // click.
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_DelRow->click();
    EXPECT_EQ(msg::shown_messages().back().buttons, tx::ui::Buttons::YesNoCancel);
    EXPECT_EQ(g.cell(3, mb::TCol_Topic), "b") << "No deletes nothing";
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_DelRow->click();
    // Before this the grid held an empty row, a and b. Deleting row 3 leaves one stored topic, and
    // a is back in row 1, so the inserted empty row has gone too.
    EXPECT_EQ(form.session().users()[0].TopicList.size(), 1u);
    EXPECT_EQ(g.cell(1, mb::TCol_Topic), "a");
    EXPECT_EQ(g.cell(2, mb::TCol_Topic), "");

    // User refusals.
    msg::clear();
    // The anonymous user is still current and both input fields are empty, so each of the three
    // buttons meets its own refusal, listed in click order.
    form.Btn_User_Delete->click();
    form.Btn_User_Modify->click();
    form.Btn_User_Add->click();
    EXPECT_EQ(txtest::shown_texts(),
              (std::vector<std::string>{"Error!! Anonymous User cannot be Delete",
                                        "Error!! Select a User/Password before Modify",
                                        "Error!! User Name and Password cannot be empty"}));

    // OK on a file that was not read whole asks first; No keeps the file.
    msg::clear();
    const std::string before = dir_.read("MQTTBroker.xml");
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The topic deleted above exists only in the form's data, so the file must still match its
    // earlier content.
    EXPECT_EQ(dir_.read("MQTTBroker.xml"), before);
    ASSERT_EQ(txtest::shown_texts().size(), 1u);
    EXPECT_NE(txtest::shown_texts()[0].find("could not be read whole"), std::string::npos);

    // A failed save is reported and the form stays open.
    msg::clear();
    // The folder in this path does not exist, which makes the save fail after the question is
    // answered with Yes. The first text is that question, the second the error.
    MQTTBroker_File = (dir_ / "no-folder" / "MQTTBroker.xml").string();
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(txtest::shown_texts().size(), 2u);
    EXPECT_NE(txtest::shown_texts()[1].find("could not be saved"), std::string::npos);
}

// The main window's MQTT broker and bridges steps open the two editors;
// a language change relabels them.
TEST_F(MqttBrokerForm, MainWindowStepsOpenBothEditors)
{
    QWidget window;
    Register_Editors(&window);
    Create_Forms(&window);
    ASSERT_NE(FMQTT_Broker, nullptr);
    ASSERT_NE(FMQTT_Bridges, nullptr);
    EXPECT_EQ(Linked_Form(Form_Id::FMQTT_Broker), FMQTT_Broker);
    EXPECT_EQ(Linked_Form(Form_Id::FMQTT_Bridges), FMQTT_Bridges);

    TMainCommands commands(&window);
    // Each click goes from the main button to its action, then through the link table to the form,
    // so the loop below covers the whole chain.
    commands.actions.Show_MQTT_Broker = [] { Show_Linked_Form(Form_Id::FMQTT_Broker); };
    commands.actions.Show_MQTT_Bridges = [] { Show_Linked_Form(Form_Id::FMQTT_Bridges); };
    struct Case {
        Main_Button button;
        QDialog* form;
    };
    for (const Case& c : {Case{Main_Button::Btn_Set_MQTT_Broker, FMQTT_Broker},
                          Case{Main_Button::Btn_MQTT_Set_Bridges, FMQTT_Bridges}}) {
        QDialog* opened = nullptr;
        // A modal form holds up Btn_Click until it closes. The timer is therefore started first
        // and fires inside the form's own event loop, where it records the form and presses
        // Cancel.
        QTimer::singleShot(0, [&] {
            opened = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!opened)
                return;
            // The form's controls are made when it opens.
            if (auto* cancel = opened->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))) {
                cancel->click();
            } else {
                ADD_FAILURE() << "no Cancel button";
                // Without a Cancel button the form still has to be closed, or the modal loop would
                // never return.
                opened->reject();
            }
        });
        commands.Btn_Click(c.button);
        // If no form opened, the timer may still be waiting. Running it here, while the captured
        // variables exist, leaves opened null and the next check fails.
        QApplication::processEvents();
        EXPECT_EQ(opened, c.form);
        EXPECT_FALSE(c.form->isVisible());
    }
    EXPECT_FALSE(std::filesystem::exists(MQTTBroker_File)) << "Cancel writes nothing";

    Lang_Texts[1400] = "Broker relabelled";
    Lang_Texts[1800] = "Bridges relabelled";
    Main_Commands().Change_Language();
    EXPECT_EQ(FMQTT_Broker->windowTitle().toStdString(), "Broker relabelled");
    EXPECT_EQ(FMQTT_Bridges->windowTitle().toStdString(), "Bridges relabelled");
    // The link table outlives this test, so it is reset. Later tests would otherwise find the
    // entries made here.
    Links() = Subsystem_Links{};
}

TEST_F(MqttBrokerForm, EscapeAsksOnlyWhenTheObjectsChanged)
{
    TFMQTT_Broker form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "nothing changed: no question";
    EXPECT_TRUE(msg::shown_messages().empty());

    form.show();
    // The change is made in the table behind the grid, without typing, and still counts as an edit
    // when Escape is pressed.
    form.session().topics_grid().set_cell(1, mb::TCol_Topic, "typed");
    msg::set_next_answer(tx::ui::Answer::No);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(msg::shown_messages().size(), 1u);
    EXPECT_TRUE(form.isVisible()) << "No keeps the edits";
    // The edit is still pending, but Cancel is expected to close the form with no answer queued.
    form.Btn_Cancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(MQTTBroker_File));
}

// Row and user commands act on the rows the user sees; each showing starts
// the topics grid at its first row and keeps the selected user in view.
TEST_F(MqttBrokerForm, CommandsOnRowsScrolledOutOfViewDoNothingAndTellTheUser)
{
    std::string xml = "<MQTT_Users_Topics><MQTT_Users>"
                      "<MQTT_User Enable=\"TRUE\" UserName=\"\" Password=\"\" Mnemonic=\"\"><MQTT_Topics>";
    // Forty topics and fifteen named users give both grids rows to scroll. User uN stands in row N
    // + 1, after the anonymous user.
    for (int i = 1; i <= 40; ++i)
        xml += "<MQTT_Topic Enable=\"TRUE\" Topic=\"t" + std::to_string(i) + "\" AccessType=\"Read\" Mnemonic=\"\"/>";
    xml += "</MQTT_Topics></MQTT_User>";
    for (int i = 1; i <= 15; ++i)
        xml += "<MQTT_User Enable=\"TRUE\" UserName=\"u" + std::to_string(i) +
               "\" Password=\"p\" Mnemonic=\"\"><MQTT_Topics></MQTT_Topics></MQTT_User>";
    xml += "</MQTT_Users></MQTT_Users_Topics>";
    dir_.write("MQTTBroker.xml", xml);

    TFMQTT_Broker form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(txtest::shown_texts().empty());
    auto& topics = form.session().topics_grid();
    EXPECT_EQ(topics.current_row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.ACG_Users);

    // The current topic row is 1, the grid shows its last rows.
    press_with_current_row_out_of_view(form.ACG_UserTopics, form.Btn_DelRow);
    EXPECT_EQ(form.session().users()[0].TopicList.size(), 40u) << "nothing deleted off screen";
    EXPECT_EQ(topics.cell(1, mb::TCol_Topic), "t1");
    // Now it is in view again: the command asks and deletes.
    msg::clear();
    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_DelRow->click();
    EXPECT_EQ(form.session().users()[0].TopicList.size(), 39u);
    // The rows below move up, so t2 takes row 1 and 39 of the 40 topics remain.
    EXPECT_EQ(topics.cell(1, mb::TCol_Topic), "t2");

    // The selected user's row scrolled out of view: Delete and Modify refuse.
    msg::clear();
    select_user_row(form, 16);
    ASSERT_EQ(form.EUserName->text().toStdString(), "u15");
    press_with_current_row_out_of_view(form.ACG_Users, form.Btn_User_Delete);
    // The name field must differ from the stored name, otherwise a Modify that wrongly went
    // through could not be told from a refused one.
    form.EUserName->setText(QStringLiteral("renamed"));
    press_with_current_row_out_of_view(form.ACG_Users, form.Btn_User_Modify);
    ASSERT_EQ(form.session().users().size(), 16u) << "no user deleted";
    // The user list counts from 0 and the grid from 1: grid row 16 is list entry 15, which is u15.
    EXPECT_EQ(form.session().users()[15].UserName, "u15") << "no user renamed";

    // The next showing: topics from row 1, the selected user still selected and in view.
    topics.set_current(30, mb::TCol_Mnemonic);
    form.Btn_Cancel->click();
    msg::clear();
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(topics.current_row(), 1);
    EXPECT_EQ(topics.current_col(), mb::TCol_Topic);
    EXPECT_EQ(form.session().users_grid().current_row(), 16);
    // Deleting a user goes through without a question, unlike deleting a topic, so no answer is
    // queued.
    form.Btn_User_Delete->click();
    EXPECT_EQ(form.session().users().size(), 15u) << "the selected user is in view: deleted";
    EXPECT_TRUE(msg::shown_messages().empty());
}
