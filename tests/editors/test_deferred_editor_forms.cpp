// The editor forms are made at program start without their controls: each
// builds them when it is first needed (shown, or asked by a caller), labelled
// in the language of that moment, and works on its data before that.
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "editors/UBACnetSlaveSetAccess.h"
#include "editors/UBACnet_Eng_Unit.h"
#include "editors/UHTTPREST_Client.h"
#include "editors/UHTTPREST_Client_Add_Modify.h"
#include "editors/UHTTPREST_Client_Header_Params.h"
#include "editors/UHTTPREST_Server.h"
#include "editors/UMQTT_Bridges.h"
#include "editors/UMQTT_Broker.h"
#include "editors/UMQTT_Set_Topic.h"
#include "editors/UModbus_TCP_Master_Set_Access.h"
#include "editors/UTopicTemplate.h"
#include "ui/MessageBox.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace hc = httprest_client;

namespace {

// Checks that editor forms cost no controls until they are needed. A table of makers runs each
// form through its first and second showing, and further tests change the language or call members
// before any showing. Each form reports its state through built(); show() and ensure_built() make
// the controls, while many data calls work without them. The fixture resets the globals, the
// recorded messages and the queued dialog handlers around each test, because the forms share them.
class DeferredEditorForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        Init_Lang_Default();
        // The first showing is expected to put this same text into L_SW_Code.
        SW_Code = "CFK9C27";
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        tx::ui::testing::clear_modals();
        // The configuration files point at a name that is not created in the temporary folder, so
        // a form that reads its file finds nothing there and the result does not depend on files
        // of the machine.
        for (std::string* f : {&MQTTBroker_File, &MQTT_Set_Topic_File, &MQTT_Bridges_File, &HTTP_REST_Server_File,
                               &HTTP_REST_Client_File, &ModbusTCPM_SetAccess_File, &BACnet_Slave_File, &ParGen_File})
            *f = (dir_ / "missing.xml").string();
    }
    void TearDown() override
    {
        // A handler left in the queue would otherwise run in the first dialog of a later test.
        tx::ui::testing::clear_modals();
        tx::ui::testing::clear();
        Reset_Globals();
    }

    txtest::TempDir dir_;
};

// The forms and a few of the controls each one's tests reach.
struct Form_Case {
    const char* name;
    // Makes a new form at each call; nothing is constructed while the table itself is built, so
    // the test can look at the form while it is still bare.
    std::function<std::unique_ptr<tx::ui::Form>()> make;
    // Object names as findChild looks them up, so renaming a control in a form means changing them
    // here as well.
    std::vector<const char*> controls;
};

std::vector<Form_Case> form_cases()
{
    return {
        {"TFMQTT_Set_Topic", [] { return std::make_unique<TFMQTT_Set_Topic>(); },
         {"PageControl1", "TS_MQTT_Publish", "TS_MQTT_Subscribe", "ACG_Pub", "ACG_Sub", "CB_Allow_CR_LF", "Btn_OK",
          "Btn_PasteRow"}},
        {"TFModbus_TCP_Master_Set_Access", [] { return std::make_unique<TFModbus_TCP_Master_Set_Access>(); },
         {"PageControl1", "TS_Modbus_Read", "TS_Modbus_Write", "ACG_Modbus_Read", "ACG_Modbus_Write", "Btn_OK"}},
        {"TFBACnetSlaveSetAccess", [] { return std::make_unique<TFBACnetSlaveSetAccess>(); },
         {"PageControl1", "TS_BACnet_in_Read", "TS_BACnet_in_Write", "ACG_BACnet_in_Read", "ACG_BACnet_in_Write",
          "Btn_OK"}},
        {"TFHTTPREST_Server", [] { return std::make_unique<TFHTTPREST_Server>(); },
         {"ACG_HTTP_REST", "Btn_OK", "Btn_DelRow", "Btn_PasteRow"}},
        {"TFMQTT_Broker", [] { return std::make_unique<TFMQTT_Broker>(); },
         {"EUserName", "EPassword", "Btn_User_Add", "ACG_Users", "LTopics_User", "ACG_UserTopics", "Btn_OK"}},
        {"TFMQTT_Bridges", [] { return std::make_unique<TFMQTT_Bridges>(); },
         {"Splitter", "ACG_Bridges", "ACG_BridgeTopics", "Btn_OK"}},
        {"TFTopicTemplate", [] { return std::make_unique<TFTopicTemplate>(); },
         {"Splitter1", "RE_TopicTemplate", "L_List_Keywords", "ASG_Keywords", "Btn_OK"}},
        {"TFBACnet_Eng_Unit", [] { return std::make_unique<TFBACnet_Eng_Unit>(); },
         {"E_Selected_EU", "Label5", "CB_Select_Type", "CB_Select_Unit", "Btn_Select_Eng_Unit", "Btn_OK"}},
        {"TFHTTPREST_Client_Add_Modify", [] { return std::make_unique<TFHTTPREST_Client_Add_Modify>(); },
         {"CB_Enable", "E_Client_URL", "CB_Enable_TLS", "RE_TLS_Server_Cert", "E_Mnemonic", "Btn_OK"}},
        {"TFHTTPREST_Client_Header_Params", [] { return std::make_unique<TFHTTPREST_Client_Header_Params>(); },
         {"ACG_Headers", "ACG_Parameters", "Btn_OK"}},
        {"TFHTTPREST_Client",
         [] {
             // The dialogs come first because the client form takes pointers to both.
             auto* add = new TFHTTPREST_Client_Add_Modify;
             auto* params = new TFHTTPREST_Client_Header_Params;
             auto f = std::make_unique<TFHTTPREST_Client>(add, params);
             // The dialogs go with the form.
             add->setParent(f.get(), add->windowFlags());
             // Passing the flags again keeps the dialog a window; setParent with a parent alone
             // clears the window type and would embed it in the form.
             params->setParent(f.get(), params->windowFlags());
             return f;
         },
         {"Splitter", "ACG_Client", "Btn_Add_Client", "Btn_Delete_Client", "ACG_Rules", "LRulesTitle", "Btn_OK"}},
    };
}

// Made, a form holds no control; the first showing builds every control its
// tests reach, labelled, and a second showing builds nothing again.
TEST_F(DeferredEditorForms, MadeBareAndBuiltByTheFirstShowing)
{
    for (const Form_Case& c : form_cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<tx::ui::Form> form = c.make();
        EXPECT_FALSE(form->built());
        // Dialogs a form holds are forms of their own, not its controls.
        const auto own_controls = [&form] {
            int n = 0;
            // Direct children are enough: if the form has none of its own, nothing deeper can hang
            // below them.
            for (QWidget* w : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                n += qobject_cast<tx::ui::Form*>(w) ? 0 : 1;
            return n;
        };
        EXPECT_EQ(own_controls(), 0);
        // The control pointers are null before the build, so code that may run early has to check
        // built() or call ensure_built() before it uses one.
        EXPECT_EQ(form->P_Title, nullptr);

        form->show();
        QApplication::processEvents();
        // Stops here on failure, since the lines below go through pointers that only the build
        // sets.
        ASSERT_TRUE(form->built());
        for (const char* name : c.controls)
            EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_FALSE(form->windowTitle().trimmed().isEmpty());
        EXPECT_FALSE(form->L_SW_Desc->text().trimmed().isEmpty());
        EXPECT_EQ(form->L_SW_Code->text(), QStringLiteral("CFK9C27"));
        auto* ok = form->findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_FALSE(ok->text().isEmpty());
        // Counts the widgets at every depth, so a second build inside a tab or splitter would show
        // as well.
        const int controls = static_cast<int>(form->findChildren<QWidget*>().size());
        form->hide();
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(static_cast<int>(form->findChildren<QWidget*>().size()), controls);
        form->hide();
        tx::ui::testing::clear();
    }
}

// A language change before the first showing: the forms the language change
// relabels show the new texts; the template editor keeps those of its
// creation, as it does once built.
TEST_F(DeferredEditorForms, BuiltLaterInTheLanguageTheyWouldShow)
{
    TFMQTT_Set_Topic topics;
    TFHTTPREST_Server server;
    TFTopicTemplate templates;
    // Kept before the texts are overwritten, to compare with what the template editor shows later.
    const std::string legend = Lang(1704);
    // 1502 and 2502 label the OK buttons of the topic and server forms; 1704 and 1707 belong to
    // the template editor. The forms already exist at this point but have no controls yet.
    Lang_Texts[1502] = "Fatto";
    Lang_Texts[2502] = "Salva";
    Lang_Texts[1704] = "Parole chiave";
    Lang_Texts[1707] = "Bene";
    // Builds without showing, and only after the texts changed, so each label tells whether its
    // form reads the text when it is built or kept the one from its creation.
    topics.ensure_built();
    server.ensure_built();
    templates.ensure_built();
    EXPECT_EQ(topics.Btn_OK->text(), QStringLiteral("Fatto"));
    EXPECT_EQ(server.Btn_OK->text(), QStringLiteral("Salva"));
    EXPECT_EQ(templates.L_List_Keywords->text().toStdString(), legend);
    // Checked only as different from the new text, since the old one was not kept for this button.
    EXPECT_NE(templates.Btn_OK->text(), QStringLiteral("Bene"));
}

// The members callers use before a form was ever shown work on its data or
// build it; none reaches a control that is not there.
TEST_F(DeferredEditorForms, CallersReachUnbuiltFormsSafely)
{
    {
        TFHTTPREST_Client_Header_Params params;
        params.HeaderForm = false;
        params.Erase_Table();
        const std::vector<hc::THeaderParam> entries = {{true, "page", "2", "m"}};
        params.Show_Entries(entries);
        // The entries go through the table model and must come back with all their fields; no
        // control takes part.
        EXPECT_EQ(params.Take_Entries(entries), entries);
        EXPECT_TRUE(params.Check_Data());
        EXPECT_FALSE(params.built()) << "the entries live in its tables";
    }
    {
        TFHTTPREST_Client_Add_Modify add;
        EXPECT_FALSE(add.has_unsaved_changes());
        hc::TClient c;
        c.URL = "https://10.0.0.5/api";
        c.Mnemonic = "pump";
        // The connection is kept in the edit fields, so setting it has to build them; Take_Into
        // then reads the same fields back.
        add.Set_From(c);
        EXPECT_TRUE(add.built());
        hc::TClient back;
        add.Take_Into(back);
        EXPECT_EQ(back.URL, c.URL);
        EXPECT_EQ(back.Mnemonic, c.Mnemonic);
    }
    {
        TFHTTPREST_Client_Add_Modify add;
        hc::TClient read;
        read.URL = "untouched";
        add.Take_Into(read);  // the fields of a new dialog
        // Take_Into overwrites the URL even when the dialog was never filled: the empty field
        // replaces the text that the caller had.
        EXPECT_EQ(read.URL, "");
    }
    {
        TFTopicTemplate templates;
        EXPECT_EQ(templates.Text(), "");
        EXPECT_FALSE(templates.has_unsaved_changes());
        EXPECT_FALSE(templates.built());
        // Show_Form_Template takes no form as argument and works on the one this global points to.
        FTopicTemplate = &templates;
        // Queued before the call, because the dialog opens and closes inside it; the handler plays
        // the user in between.
        tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
            auto& t = static_cast<TFTopicTemplate&>(f);
            EXPECT_EQ(t.RE_TopicTemplate->toPlainText(), QStringLiteral("a\nb"));
            t.RE_TopicTemplate->setPlainText(QStringLiteral("c\nd"));
            t.Btn_OK->click();
        });
        // Line ends are converted both ways: "a\r\nb" is edited as "a\nb", and the new "c\nd"
        // comes back as "c\r\nd".
        std::string text = "a\r\nb";
        EXPECT_TRUE(Show_Form_Template(text, 1, topic_keywords::Publish));
        EXPECT_EQ(text, "c\r\nd");
        // The form is a local of this block, so the global must not point to it any longer.
        FTopicTemplate = nullptr;
    }
    {
        TFBACnet_Eng_Unit units;
        tx::ui::testing::set_next_modal([](tx::ui::Form& f) {
            auto& u = static_cast<TFBACnet_Eng_Unit&>(f);
            EXPECT_EQ(u.E_Selected_EU->text(), QStringLiteral("62"));
            u.E_Selected_EU->setText(QStringLiteral("95"));
            u.Btn_OK->click();
        });
        std::string unit = "62";
        // Pick takes the unit number as text and writes the accepted one back into the same
        // string, here "62" becoming "95".
        EXPECT_TRUE(units.Pick(unit));
        EXPECT_EQ(unit, "95");
    }
    {
        TFMQTT_Set_Topic topics;
        // The form can be made without its two dialogs as long as none of them is opened.
        TFHTTPREST_Client client(nullptr, nullptr);
        TFMQTT_Broker broker;
        for (tx::ui::Form* f : std::initializer_list<tx::ui::Form*>{&topics, &client, &broker}) {
            // The question must be answered without building the form, and a form nobody has used
            // has no changes.
            EXPECT_FALSE(f->has_unsaved_changes());
            EXPECT_FALSE(f->built());
        }
        EXPECT_FALSE(topics.subscribe_shown());
        // Clients count from 0, so -1 says that none is shown.
        EXPECT_EQ(client.shown_client(), -1);
        // The row commands make the controls they act on.
        broker.Btn_CopyRowClick();
        EXPECT_TRUE(broker.built());
    }
}

} // namespace
