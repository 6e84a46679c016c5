// The template editor and the MQTT publish and subscribe editor driven
// offscreen through their widgets.
#include "core/UComon.h"
#include "core/ULinks.h"
#include "core/UMainCommands.h"
#include "editors/UMQTT_Set_Topic.h"
#include "editors/UTopicTemplate.h"
#include "editors/URegisterEditors.h"
#include "ui/MessageBox.h"

#include "EditorFixture.h"
#include "MqttTestTexts.h"
#include "support/ShownTexts.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace mst = mqtt_set_topic;
namespace msg = tx::ui::testing;
using tx::ui::GridTable;

namespace {

// Gives each test its own directory and points the editor's global file names into it, so loading
// and saving touch only files the test wrote. Dialogs are driven by a queue: a handler passed to
// set_next_modal runs inside the call that opens the next modal form, and it must close that form
// or the call does not return.
class MqttForms : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        txtest::install_mqtt_texts();
        // Product_Type is a global that the tests overwrite, sometimes while a form is open. It is
        // kept here and put back in TearDown, so one test's type does not reach the next.
        saved_type_ = Product_Type;
        // Only the names are set here. Neither file exists until a test writes it, so a test that
        // skips this step opens the editor without a rules file.
        MQTT_Set_Topic_File = (dir_.path() / "MQTT_Set_Topic.xml").string();
        MQTTBroker_File = (dir_.path() / "MQTTBroker.xml").string();
        SW_Code = "CFK9H98";
        tx::ui::testing::clear_modals();
    }
    void TearDown() override
    {
        // Handlers capture locals of the test body by reference, and those are gone by now. One
        // left in the queue would use dangling references if a later form ran it.
        tx::ui::testing::clear_modals();
        // Destroying the form also sets FTopicTemplate to null, so no later test finds a pointer
        // to a dead form.
        template_.reset();
        Product_Type = saved_type_;
        EditorFixture::TearDown();
    }

    // template_ owns the form and the global FTopicTemplate only points to it. Show_Form_Template
    // works on that global and returns false when it is null, so a test that expects the template
    // editor to open has to call this first.
    void make_template_form()
    {
        template_ = std::make_unique<TFTopicTemplate>();
        FTopicTemplate = template_.get();
    }

    // Reads column 0 of the keyword grid, top to bottom, from the global form, so FTopicTemplate
    // must be set. A caller without keywords yields one empty string, not an empty vector, because
    // the grid then keeps one blank row.
    std::vector<std::string> legend() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < FTopicTemplate->ASG_Keywords->rowCount(); ++r)
            out.push_back(FTopicTemplate->ASG_Keywords->item(r, 0)->text().toStdString());
        return out;
    }

    // Saves a picture of the widget only when TX_GRAB_DIR is set; otherwise it does nothing. The
    // directory must already exist, since saving a pixmap does not create it.
    void grab(QWidget& w, const char* name)
    {
        if (const char* dir = std::getenv("TX_GRAB_DIR"))
            w.grab().save(QString::fromUtf8(dir) + "/" + name);
    }

    // Sends the clicks to the viewport, because that is the widget which receives mouse events in
    // an item view. The grid should be on the page in front.
    void double_click(tx::ui::GridView* grid, int row, int col)
    {
        const QModelIndex index = grid->cellIndex(row, col);
        // A cell outside the visible part has a rectangle outside the viewport, so the view has to
        // scroll before the click point is computed.
        grid->scrollTo(index);
        const QPoint p = grid->visualRect(index).center();
        // An item view reports a double click only for the cell it last saw pressed, so a plain
        // press and release on the same point comes first.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    }

    txtest::TempDir dir_;
    std::unique_ptr<TFTopicTemplate> template_;
    int saved_type_ = 0;
};

// Two publish rules, one subscribe rule and one option. The tests compare the file with this whole
// string to show that nothing was written. The rows carry no Swap attribute, which the editor
// accepts without a message and shows as "N".
const char* const Rules_File =
    "<MQTT_Set_Topic>\n  <MQTT_Publish>\n"
    "    <row Topic=\"plant/temp\" Retained=\"N\" QoS=\"1\" DataType=\"Float\" Dimension=\"4\" Position=\"0\" "
    "IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" Template=\"$VALUE$\" OnChange=\"Y\" OnCMD=\"N\" "
    "OnTimer=\"N\" Time=\"\" Mnemonic=\"temperature\" />\n"
    "    <row Topic=\"plant/level\" Retained=\"Y\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"4\" "
    "IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" Template=\"$VALUE$\" OnChange=\"N\" OnCMD=\"N\" "
    "OnTimer=\"Y\" Time=\"1000\" Mnemonic=\"\" />\n"
    "  </MQTT_Publish>\n  <MQTT_Subscribe>\n"
    "    <row Topic=\"plant/set\" Retained=\"N\" QoS=\"2\" DataType=\"Int\" Dimension=\"4\" Position=\"0\" "
    "IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" FormatHex=\"N\" TemplateType=\"raw\" "
    "Template=\"$VALUE$\" Mnemonic=\"\" />\n"
    "  </MQTT_Subscribe>\n  <MQTT_Options>\n    <Option_Allow_CR_LF>N</Option_Allow_CR_LF>\n"
    "  </MQTT_Options>\n</MQTT_Set_Topic>\n<!--SW_VERSION = 1.000-->\n";

} // namespace

TEST_F(MqttForms, TemplateFormEditsTheTextWithItsLegend)
{
    Product_Type = 3;
    make_template_form();
    // The text holds CR LF breaks. The editor shows them as bare LF, and OK turns each LF back
    // into CR LF, including the one typed in the handler.
    std::string text = "{\r\n\"v\": $VALUE$\r\n}";
    // Only queued here; it runs inside Show_Form_Template below. The cast relies on the next modal
    // form being the template editor.
    msg::set_next_modal([&](tx::ui::Form& f) {
        auto& t = static_cast<TFTopicTemplate&>(f);
        EXPECT_EQ(t.windowTitle().toStdString(), "Set Template");
        EXPECT_EQ(t.L_SW_Desc->text().toStdString(), "Set Template");
        EXPECT_EQ(t.L_SW_Code->text().toStdString(), "CFK9H98");
        EXPECT_EQ(t.L_List_Keywords->text().toStdString(), "List of keywords");
        EXPECT_EQ(t.ASG_Keywords->horizontalHeaderItem(1)->text().toStdString(), "Description of Keyword");
        EXPECT_EQ(legend(), (std::vector<std::string>{"$VALUE$"}));
        EXPECT_EQ(t.ASG_Keywords->item(0, 1)->text().toStdString(), "Modbus Values of Registers/Status");
        EXPECT_FALSE(t.ASG_Keywords->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(t.ASG_Keywords->item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(t.RE_TopicTemplate->toPlainText().toStdString(), "{\n\"v\": $VALUE$\n}");
        EXPECT_EQ(t.focusWidget(), t.RE_TopicTemplate);
        // Typing goes in at the cursor, so it is moved behind the last brace first. $TIME$ is not
        // in this legend and is still accepted: the legend informs, it does not restrict the text.
        t.RE_TopicTemplate->moveCursor(QTextCursor::End);
        QTest::keyClick(t.RE_TopicTemplate, Qt::Key_Return);
        QTest::keyClicks(t.RE_TopicTemplate, "$TIME$");
        grab(t, "topic_template.png");
        t.Btn_OK->click();
    });
    ASSERT_TRUE(Show_Form_Template(text, 1, topic_keywords::Subscribe));
    EXPECT_EQ(text, "{\r\n\"v\": $VALUE$\r\n}\r\n$TIME$");
    // Zero shows that the handler was taken from the queue. Without this check its expectations
    // could be skipped unnoticed.
    EXPECT_EQ(msg::pending_modals(), 0u);

    // Cancel and the close box give the text back unchanged; the close box
    // asks first, since the edits would be lost.
    for (bool cancel : {true, false}) {
        // Drops the messages of the round before, so the counts below belong to this round alone.
        msg::clear();
        bool stayed_open = false;
        msg::set_next_modal([&](tx::ui::Form& f) {
            auto& t = static_cast<TFTopicTemplate&>(f);
            QTest::keyClicks(t.RE_TopicTemplate, "changed");
            if (cancel) {
                t.Btn_Cancel->click();
                return;
            }
            // The answer has to be queued before the action that asks, because the question is
            // answered during close(). No leaves the form visible; the second close with Yes ends
            // the modal call, which makes two questions in all.
            msg::set_next_answer(tx::ui::Answer::No);
            t.close();
            stayed_open = t.isVisible();
            msg::set_next_answer(tx::ui::Answer::Yes);
            t.close();
        });
        std::string kept = "a$VALUE$";
        EXPECT_FALSE(Show_Form_Template(kept, 1, topic_keywords::Publish));
        EXPECT_EQ(kept, "a$VALUE$");
        if (cancel) {
            EXPECT_TRUE(txtest::shown_texts().empty()) << "Cancel does not ask";
        } else {
            EXPECT_TRUE(stayed_open) << "No keeps the form open";
            ASSERT_EQ(txtest::shown_texts().size(), 2u);
            EXPECT_EQ(msg::shown_messages()[0].kind, tx::ui::MsgKind::Confirmation);
        }
    }
}

TEST_F(MqttForms, TemplateLegendFollowsTheCaller)
{
    Product_Type = 4;
    make_template_form();
    std::vector<std::string> seen;
    // One handler serves all three calls: it copies the legend into seen and then cancels, so text
    // stays empty throughout.
    auto look = [&](tx::ui::Form& f) {
        seen = legend();
        static_cast<TFTopicTemplate&>(f).Btn_Cancel->click();
    };
    std::string text;
    msg::set_next_modal(look);
    (void)Show_Form_Template(text, 1, topic_keywords::Subscribe);
    EXPECT_EQ(seen, (std::vector<std::string>{"$VALUE$"}));
    // The next caller passes its own mode and direction: nothing is left over.
    msg::set_next_modal(look);
    (void)Show_Form_Template(text, 0, topic_keywords::Publish);
    // The same product type gives one keyword for mode 1 with Subscribe and ten for mode 0 with
    // Publish, so the grid is refilled for each call.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen[2], "$ADDRESS$");

    Product_Type = 300;
    msg::set_next_modal(look);
    (void)Show_Form_Template(text, 1, topic_keywords::Publish);
    EXPECT_EQ(seen, (std::vector<std::string>{""})) << "one empty row";

    template_.reset();
    EXPECT_EQ(FTopicTemplate, nullptr);
    EXPECT_FALSE(Show_Form_Template(text, 1, 0)) << "no form, nothing opens";
}

TEST_F(MqttForms, EditorLoadsEditsChecksAndSaves)
{
    Product_Type = 300;
    make_template_form();
    dir_.write("MQTT_Set_Topic.xml", Rules_File);
    // The access type decides which list a topic is offered in: "plant/rw" with ReadWrite lands in
    // both lists, "plant/r" with Read only in the publish list.
    dir_.write("MQTTBroker.xml",
               "<MQTT_Users_Topics><MQTT_Users><MQTT_User Enable=\"TRUE\" UserName=\"\" Password=\"\" Mnemonic=\"\">"
               "<MQTT_Topics><MQTT_Topic Enable=\"TRUE\" Topic=\"plant/rw\" AccessType=\"ReadWrite\" Mnemonic=\"\"/>"
               "<MQTT_Topic Enable=\"TRUE\" Topic=\"plant/r\" AccessType=\"Read\" Mnemonic=\"\"/>"
               "</MQTT_Topics></MQTT_User></MQTT_Users></MQTT_Users_Topics>");

    // The files are read when the form is shown, so both have to be written before show().
    TFMQTT_Set_Topic form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(txtest::shown_texts().empty());
    // References into the form's own tables. They stay usable when the form is shown again and
    // reloads, as the last check of this test does.
    GridTable& pub = form.rules().pub;
    GridTable& sub = form.rules().sub;
    EXPECT_EQ(form.windowTitle().toStdString(), "Set MQTT Topics");
    EXPECT_EQ(form.PageControl1->tabText(1).toStdString(), "MQTT Subscribe (Received from MQTT Clients)");
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.ACG_Pub->model()->rowCount(), 1024);
    EXPECT_EQ(form.ACG_Sub->model()->rowCount(), 1024);
    // Which columns are hidden depends on Product_Type; these expectations hold for type 300.
    // Channel, for example, is hidden for type 1 and visible for type 11.
    EXPECT_TRUE(form.ACG_Pub->isColumnHidden(mst::Pub_IPAddress));
    EXPECT_TRUE(form.ACG_Pub->isColumnHidden(mst::Pub_Swap));
    EXPECT_FALSE(form.ACG_Pub->isColumnHidden(mst::Pub_Time));
    EXPECT_TRUE(form.ACG_Sub->isColumnHidden(mst::Sub_Retained));
    EXPECT_EQ(pub.cell(2, mst::Pub_Time), "1000");
    EXPECT_EQ(pub.cell(1, mst::Pub_Swap), "N");
    EXPECT_EQ(form.TopicsListPub, (std::vector<std::string>{"plant/rw", "plant/r"}));
    EXPECT_EQ(form.TopicsListSub, (std::vector<std::string>{"plant/rw"}));
    EXPECT_EQ(pub.column(mst::Pub_Topic).items, form.TopicsListPub);
    EXPECT_EQ(sub.column(mst::Sub_Topic).items, form.TopicsListSub);
    EXPECT_EQ(form.Hint_MQTT_Set_Topic_Pub.size(), 18u);
    EXPECT_EQ(form.focusWidget(), form.ACG_Pub) << "each showing puts the focus in the publish grid";
    EXPECT_EQ(pub.current_row(), 1);
    EXPECT_EQ(pub.current_col(), mst::Pub_Topic);
    grab(form, "mqtt_set_topic.png");

    // A double click on a publish Template cell opens the template editor
    // with the publish legend; OK puts the text back with its line breaks.
    Product_Type = 5;  // a type with a legend for working mode 1
    // The legend is chosen at the double click and not when the form is shown, so the type can be
    // changed while the editor is open.
    std::vector<std::string> seen;
    msg::set_next_modal([&](tx::ui::Form& f) {
        auto& t = static_cast<TFTopicTemplate&>(f);
        seen = legend();
        EXPECT_EQ(t.windowTitle().toStdString(), "Set Template");
        // Passed in with a bare LF; the cell compared below holds CR LF, as after typing in the
        // editor.
        t.Set_Text("{\"v\":$VALUE$,\n\"d\":\"$DESC$\"}");
        t.Btn_OK->click();
    });
    double_click(form.ACG_Pub, 2, mst::Pub_Template);
    EXPECT_EQ(msg::pending_modals(), 0u);
    EXPECT_EQ(seen, (std::vector<std::string>{"$VALUE$", "$DESC$", "$TIME$"}));
    EXPECT_EQ(pub.cell(2, mst::Pub_Template), "{\"v\":$VALUE$,\r\n\"d\":\"$DESC$\"}");

    // The page is switched first so that the clicks reach a grid that is on screen.
    form.PageControl1->setCurrentIndex(1);
    msg::set_next_modal([&](tx::ui::Form& f) {
        seen = legend();
        static_cast<TFTopicTemplate&>(f).Btn_Cancel->click();
    });
    double_click(form.ACG_Sub, 1, mst::Sub_Template);
    EXPECT_EQ(seen, (std::vector<std::string>{"$VALUE$"})) << "subscribe legend";
    EXPECT_EQ(sub.cell(1, mst::Sub_Template), "$VALUE$") << "Cancel changes nothing";
    Product_Type = 300;

    // Copy on the publish page, paste on the subscribe page: refused.
    form.PageControl1->setCurrentIndex(0);
    // The row buttons act on the current row of the page in front, so both the page and the
    // current cell are set before each click.
    pub.set_current(1, mst::Pub_Topic);
    form.Btn_CopyRow->click();
    // The flag records that the copied row came from the publish page. That row is not valid for
    // the subscribe table, so Paste shows the error and leaves the target cell empty.
    EXPECT_TRUE(form.Do_Copy_Pub);
    form.PageControl1->setCurrentIndex(1);
    sub.set_current(3, mst::Sub_Topic);
    form.Btn_PasteRow->click();
    EXPECT_EQ(txtest::shown_texts(), (std::vector<std::string>{"Error!!! Copy a valid row before Paste it"}));
    EXPECT_EQ(sub.cell(3, mst::Sub_Topic), "");

    // Insert Row on the publish page moves its rows down; the subscribe table stays.
    msg::clear();
    form.PageControl1->setCurrentIndex(0);
    pub.set_current(1, mst::Pub_QoS);
    form.Btn_InsRow->click();
    EXPECT_EQ(pub.cell(1, mst::Pub_Topic), "");
    EXPECT_EQ(pub.cell(2, mst::Pub_Topic), "plant/temp");
    EXPECT_EQ(sub.cell(1, mst::Sub_Topic), "plant/set");
    // ... and the empty row 1 now ends the table: nothing would be saved. Delete it.
    msg::set_next_answer(tx::ui::Answer::Yes);
    // Row 1 is still the current row after the insertion, as the question's text confirms.
    // Deleting it moves "plant/temp" from row 2 back to row 1.
    form.Btn_DelRow->click();
    EXPECT_EQ(txtest::shown_texts().back(), "Are you sure to delete the Row number 1");
    EXPECT_EQ(pub.cell(1, mst::Pub_Topic), "plant/temp");

    // A failing check: the message, the page and cell of the error, nothing written.
    msg::clear();
    // Row 2 has Dimension 2, and the check looks at where the data would end: 1439 + 2 = 1441 is
    // refused, while 1438 + 2 = 1440 passes further down.
    pub.set_cell(2, mst::Pub_Position, "1439");
    form.Btn_OK->click();
    EXPECT_EQ(txtest::shown_texts(),
              (std::vector<std::string>{"Error row 2!! [MQTT Publish] Too many bytes starting from the Position indicate"}));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(pub.current_row(), 2);
    EXPECT_EQ(pub.current_col(), mst::Pub_Position);
    EXPECT_EQ(dir_.read("MQTT_Set_Topic.xml"), Rules_File);

    msg::clear();
    // The type is compared with its case: "RAW" is refused, while "json" passes below. The publish
    // position is corrected in the same step so that the subscribe error is the one reported.
    sub.set_cell(1, mst::Sub_TemplateType, "RAW");
    pub.set_cell(2, mst::Pub_Position, "1438");
    form.Btn_OK->click();
    EXPECT_EQ(txtest::shown_texts(), (std::vector<std::string>{"Error row 1!! [MQTT Subscribe] Template Type not Correct"}));
    EXPECT_EQ(form.PageControl1->currentIndex(), 1) << "the page of the error is shown";

    msg::clear();
    sub.set_cell(1, mst::Sub_TemplateType, "json");
    form.CB_Allow_CR_LF->setChecked(true);
    form.Btn_OK->click();
    // No question either: the tables hold as many rules as the file did, so OK saves at once.
    EXPECT_TRUE(txtest::shown_texts().empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string saved = dir_.read("MQTT_Set_Topic.xml");
    EXPECT_NE(saved.find("Position=\"1438\""), std::string::npos);
    // An XML parser turns a raw line break inside an attribute into a space. The CR LF is
    // therefore expected as character references, which bring it back unchanged on reload.
    EXPECT_NE(saved.find("Template=\"{&quot;v&quot;:$VALUE$,&#13;&#10;&quot;d&quot;:&quot;$DESC$&quot;}\""),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("TemplateType=\"json\""), std::string::npos);
    EXPECT_NE(saved.find("<Option_Allow_CR_LF>Y</Option_Allow_CR_LF>"), std::string::npos);

    // A new showing reloads what was saved.
    form.show();
    EXPECT_TRUE(form.CB_Allow_CR_LF->isChecked());
    EXPECT_EQ(pub.cell(2, mst::Pub_Position), "1438");
}

TEST_F(MqttForms, SubscribeTemplateOpensNothingForTypes1And11)
{
    make_template_form();
    for (int type : {1, 11}) {
        Product_Type = type;
        TFMQTT_Set_Topic form;
        form.show();
        form.PageControl1->setCurrentIndex(1);
        form.rules().sub.set_cell(1, mst::Sub_Topic, "t");
        // One handler covers both clicks. The subscribe click must leave it queued, count 1, and
        // the publish click must use it up, count 0.
        msg::set_next_modal([](tx::ui::Form& f) { f.reject(); });
        double_click(form.ACG_Sub, 1, mst::Sub_Template);
        EXPECT_EQ(msg::pending_modals(), 1u) << type;
        form.PageControl1->setCurrentIndex(0);
        double_click(form.ACG_Pub, 1, mst::Pub_Template);
        EXPECT_EQ(msg::pending_modals(), 0u) << type << ": the publish cell opens it";
        EXPECT_EQ(form.ACG_Pub->isColumnHidden(mst::Pub_Channel), type != 11);
    }
}

TEST_F(MqttForms, IncompleteFileAsksBeforeOkReplacesIt)
{
    Product_Type = 300;
    // Two gaps: the publish row has no QoS, and the whole MQTT_Subscribe element is absent. Both
    // are expected in one message.
    const std::string partial =
        "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"N\" DataType=\"Int\" Dimension=\"1\" "
        "Position=\"0\" Mnemonic=\"\"/></MQTT_Publish></MQTT_Set_Topic>";
    dir_.write("MQTT_Set_Topic.xml", partial);
    TFMQTT_Set_Topic form;
    form.show();
    ASSERT_EQ(txtest::shown_texts().size(), 1u) << "reported once";
    EXPECT_NE(txtest::shown_texts()[0].find("row 1: QoS"), std::string::npos);
    EXPECT_NE(txtest::shown_texts()[0].find("No element MQTT_Subscribe"), std::string::npos);

    msg::clear();
    // With No, OK neither closes the form nor writes, so the file stays identical to the partial
    // text.
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_OK->click();
    EXPECT_EQ(msg::shown_messages().back().kind, tx::ui::MsgKind::Confirmation);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(dir_.read("MQTT_Set_Topic.xml"), partial);

    msg::set_next_answer(tx::ui::Answer::Yes);
    form.Btn_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // After Yes the missing value is written as an empty attribute: the gap is not filled with a
    // default, and it does not stop the save.
    EXPECT_NE(dir_.read("MQTT_Set_Topic.xml").find("QoS=\"\""), std::string::npos);
}

TEST_F(MqttForms, FailedSaveReportsAndKeepsTheFormOpen)
{
    Product_Type = 300;
    // Replaces the name set in SetUp with one in a folder that is never created, so opening the
    // file for writing fails.
    MQTT_Set_Topic_File = (dir_.path() / "missing-folder" / "MQTT_Set_Topic.xml").string();
    TFMQTT_Set_Topic form;
    form.show();
    // The row is complete enough to pass the checks, so OK gets as far as the save itself.
    form.rules().pub.set_row_texts(1, {"t", "N", "0", "Int", "1", "0"});
    form.Btn_OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The count includes the showing of the form, so the absent rules file was not reported on
    // loading; the single message is about the failed save.
    ASSERT_EQ(txtest::shown_texts().size(), 1u);
    EXPECT_NE(txtest::shown_texts()[0].find("could not be saved"), std::string::npos);
    EXPECT_EQ(form.rules().pub.cell(1, mst::Pub_Topic), "t") << "the edits stay";
}

TEST_F(MqttForms, RegisteredForTheMainWindowStep)
{
    Product_Type = 300;
    Project_Dir = dir_.path().string();
    QWidget window;
    Register_Editors(&window);
    Create_Forms(&window);
    ASSERT_NE(FMQTT_Set_Topic, nullptr);
    ASSERT_NE(FTopicTemplate, nullptr);
    EXPECT_EQ(Linked_Form(Form_Id::FMQTT_Set_Topic), FMQTT_Set_Topic);

    TMainCommands commands(&window);
    commands.actions.Show_MQTT_Set_Topic = [] { Show_Linked_Form(Form_Id::FMQTT_Set_Topic); };
    bool opened = false;
    // Btn_Click blocks while the editor is open modally, so the timer is set beforehand and fires
    // inside the modal loop. It notes which form is active and cancels it, which lets Btn_Click
    // return.
    QTimer::singleShot(0, [&] {
        if (auto* modal = QApplication::activeModalWidget()) {
            opened = modal == FMQTT_Set_Topic;
            FMQTT_Set_Topic->Btn_Cancel->click();
        }
    });
    commands.Btn_Click(Main_Button::Btn_MQTT_Set_Topic);
    // If no form opened, the timer is still waiting. It fires here, while opened still exists, and
    // the test then fails on the check below.
    QApplication::processEvents();
    EXPECT_TRUE(opened);

    // Entry 1500 supplies the title of this form. Changing it has no effect on the open window
    // until Change_Language passes the texts on to the registered forms.
    Lang_Texts[1500] = "Relabelled";
    Main_Commands().Change_Language();
    EXPECT_EQ(FMQTT_Set_Topic->windowTitle().toStdString(), "Relabelled");
    // The links are global and would outlast this test, so they are reset to an empty set.
    Links() = Subsystem_Links{};
}

TEST_F(MqttForms, OkAsksBeforeSavingFewerRulesThanTheFileHeld)
{
    Product_Type = 300;
    dir_.write("MQTT_Set_Topic.xml", Rules_File);
    TFMQTT_Set_Topic form;
    form.show();
    GridTable& pub = form.rules().pub;
    // A single space counts as no topic, and the rows from there on are not saved. The publish
    // rules would drop from 2 to 0, so OK asks first.
    pub.set_cell(1, mst::Pub_Topic, " ");  // row 1 now ends the table: row 2 would be lost
    msg::set_next_answer(tx::ui::Answer::No);
    form.Btn_OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(txtest::shown_texts().size(), 1u);
    EXPECT_EQ(msg::shown_messages()[0].kind, tx::ui::MsgKind::Confirmation);
    EXPECT_EQ(dir_.read("MQTT_Set_Topic.xml"), Rules_File);

    // Escape with the edit asks too; No keeps the form and the edit.
    msg::clear();
    msg::set_next_answer(tx::ui::Answer::No);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(txtest::shown_texts().size(), 1u);
    EXPECT_EQ(pub.cell(1, mst::Pub_Topic), " ");

    // The option alone counts as a change.
    pub.set_cell(1, mst::Pub_Topic, "plant/temp");
    // Putting the old text back is followed by clearing the table's modified mark, so the next
    // checks see the check box as the only difference.
    pub.mark_unmodified();
    EXPECT_FALSE(form.has_unsaved_changes());
    form.CB_Allow_CR_LF->setChecked(true);
    EXPECT_TRUE(form.has_unsaved_changes());
}
