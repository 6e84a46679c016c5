// The device forms build their controls on first need: made at start they
// are bare dialogs, and whatever reaches them first (a showing, a command of
// the main window, a call from the test update path) finds them complete.
#include "devicefiles/UBoot.h"
#include "devicefiles/UChangeUserPassword.h"
#include "devicefiles/UGenerateKeys.h"
#include "devicefiles/UTestUpdate.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/Settings.h"
#include "support/TempDir.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Globals, the message log and the queued modal handlers are shared by the whole process, so each
// test starts from a fresh set and leaves one behind.
class DeferredDeviceForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_type_ = Product_Type;
        // Resetting comes first, so that the type and code set below are not wiped by it.
        Reset_Globals();
        Init_Lang_Default();
        Product_Type = 300;
        SW_Code = "CFK9H98";
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        tx::ui::testing::clear_modals();
    }
    void TearDown() override
    {
        // A handler still queued here means the form it was meant for was never opened.
        EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
        tx::ui::testing::clear_modals();
        tx::ui::testing::clear();
        Product_Type = saved_type_;
        Reset_Globals();
    }
    int saved_type_ = 300;
    // Parent of the forms. Those made with new are left to Qt's parent ownership; those on the
    // stack end before the fixture does.
    QWidget window;
};

TEST_F(DeferredDeviceForms, MadeBareAndCompleteOnceBuilt)
{
    struct Row {
        const char* name;
        std::function<tx::ui::Form*(QWidget*)> make;
        QSize size;
        std::vector<const char*> controls;
    } rows[] = {
        {"FBoot", [](QWidget* w) { return new TFBoot(w); }, QSize(449, 69 + 65 + 41),
         {"E_IP1", "E_IP4", "CB_Update_Options", "CB_COM_Port", "Btn_COM_List", "ACG_List_Devices", "Btn_Update",
          "Btn_Cancel"}},
        {"FChangeUserPassword", [](QWidget* w) { return new TFChangeUserPassword(w); }, QSize(497, 257),
         {"LDiscaimer1", "E_Old_User", "E_Old_Pwd", "E_New_User", "E_New_Pwd", "E_Ip_Address", "Btn_OK",
          "Btn_Cancel"}},
        {"FGenerateKeys", [](QWidget* w) { return new TFGenerateKeys(w); }, QSize(326, 145),
         {"L_Ip_Address", "E_Ip_Address", "Btn_OK", "Btn_Cancel"}},
        {"FDownloadProgress", [](QWidget* w) { return new TFDownloadProgress(w); }, QSize(400, 54),
         {"PB_Download"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        tx::ui::Form* form = r.make(&window);
        EXPECT_EQ(form->objectName(), r.name);
        // Bare means no child widgets at all and P_Title still null, so nothing may use a control
        // before ensure_built.
        EXPECT_FALSE(form->built());
        EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty());
        EXPECT_EQ(form->P_Title, nullptr);

        form->ensure_built();
        ASSERT_TRUE(form->built());
        EXPECT_EQ(form->size(), r.size);
        EXPECT_FALSE(form->windowTitle().isEmpty());
        for (const char* name : r.controls)
            EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
        // Building must not bring the form onto the screen.
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(DeferredDeviceForms, UpdateFormNeverShownOpensInTheModeAsked)
{
    // The main window's update command sets the mode, then shows the form;
    // whether an update program still runs is asked without building it.
    txtest::TempDir dev;
    // An empty file named like a serial port is enough for the form to list one.
    dev.write("ttyUSB0", "");
    Product_Type = 2;
    TFBoot form(&window);
    form.set_com_dir(dev.path());
    EXPECT_FALSE(form.Update_Program_Running());
    EXPECT_FALSE(form.built());

    form.Form_Type = 0;
    bool seen = false;
    // The checks sit in the handler because a panel is visible to Qt only while its window is
    // shown; after show_modal returns both would read as hidden.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        auto& boot = static_cast<TFBoot&>(f);
        seen = true;
        EXPECT_TRUE(boot.P_Serial->isVisible());
        EXPECT_FALSE(boot.P_IP_Address->isVisible());
        EXPECT_EQ(boot.windowTitle(), "Update Device by Serial");
        EXPECT_EQ(boot.CB_COM_Port->count(), 1);
        EXPECT_EQ(boot.L_SW_Code->text(), "CFK9H98");
    });
    // The handler does not accept the dialog, so the modal run ends as rejected.
    EXPECT_EQ(form.show_modal(), QDialog::Rejected);
    // Without this flag a handler that was never called would let its checks pass unseen.
    EXPECT_TRUE(seen);

    // The port list refilled on an unbuilt form builds it first.
    TFBoot other(&window);
    other.set_com_dir(dev.path());
    other.update_ComPort();
    ASSERT_TRUE(other.built());
    EXPECT_EQ(other.CB_COM_Port->count(), 1);
}

TEST_F(DeferredDeviceForms, LoginGivenBeforeTheBuildFillsTheEdits)
{
    TFChangeUserPassword form(&window);
    // Starting from the form's own settings keeps the other fields as they were.
    devicefiles::Device_Settings s = form.settings();
    s.User = "admin";
    s.Password = "secret";
    form.set_settings(s);
    // The login has to be held by the form until the edits exist, since giving it does not build
    // them.
    EXPECT_FALSE(form.built());
    form.ensure_built();
    EXPECT_EQ(form.E_Old_User->text(), "admin");
    EXPECT_EQ(form.E_Old_Pwd->text(), "secret");

    // Once built, a new login goes straight into the edits.
    s.User = "other";
    form.set_settings(s);
    EXPECT_EQ(form.E_Old_User->text(), "other");
}

TEST_F(DeferredDeviceForms, EntryCheckOfAFormNeverShownReportsTheEmptyUser)
{
    TFChangeUserPassword form(&window);
    // CheckData is called with no ensure_built before it, so it has to see to the edits itself.
    EXPECT_FALSE(form.CheckData());
    ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u);
    EXPECT_EQ(tx::ui::testing::shown_messages()[0].kind, tx::ui::MsgKind::Error);
}

} // namespace
