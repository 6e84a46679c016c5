// The device login change against a test HTTPS device on 127.0.0.1.
#include "devicefiles/UChangeUserPassword.h"
#include "devicefiles/UDeviceLogin.h"

#include "DevicePeer.h"
#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/Pinning.h"
#include "platform/Settings.h"
#include "support/TempDir.h"
#include "support/TestCert.h"
#include "support/TestServer.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace devicefiles;
using namespace std::chrono_literals;
using txtest::Reply;
using txtest::TestServer;

namespace {

using Scripted_Pinger = txtest::Echo_Script;
using txtest::device_cert;

// The built-in English texts; the expected texts below are written out.
void fill_texts() { Init_Lang_Default(); }

// Each test gets a TLS server on loopback and a form tied to it through the port, a key file in a
// temporary directory and a scripted pinger. A test changes entries, presses OK and then reads
// three logs: the message boxes shown, the addresses pinged and the requests that reached the
// server. Together the tests fix the form's order of work: check the entries, ping the device,
// settle its key, post the login.
class LoginForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so that it cannot undo the texts and the SW_Code set after it.
        Reset_Globals();
        fill_texts();
        SW_Code = "CFK9H98";
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        device_cert().write(dir.path(), "device");
        TestServer::Config cfg;
        cfg.kind = TestServer::Kind::Tls;
        cfg.cert = &device_cert();
        server = std::make_unique<TestServer>(cfg);
        form = std::make_unique<TFChangeUserPassword>();
        Device_Settings s;  // built-in defaults, the test device's port and key file
        // The server has to be built before this, because the form is given the port it listens
        // on.
        s.Port = std::to_string(server->port());
        s.Keys_File = (dir / "device-keys").string();
        form->set_settings(s);
        script_pinger("D");
        form->ensure_built();
        form->E_Ip_Address->setText(" 127.000.0.1 ");
        form->E_New_User->setText("new/us\xC3\xA9r");
        form->E_New_Pwd->setText(" p w ");
    }
    void TearDown() override
    {
        // The form goes before the server it talks to. The raw pinger pointer must not be used
        // after this, since the form owned the object.
        form.reset();
        server.reset();
        tx::ui::testing::clear();
        Reset_Globals();
    }
    void script_pinger(const std::string& script)
    {
        auto p = std::make_unique<Scripted_Pinger>(script);
        // Taken before the move, because a moved-from unique_ptr is null. A later call points this
        // at the new pinger, so the addresses read afterwards are those of the new one.
        pinger = p.get();
        form->set_pinger(std::move(p));
    }
    const std::vector<tx::ui::ShownMessage>& shown() { return tx::ui::testing::shown_messages(); }
    // This host:port text is both the expected Host header and the name under which the key file
    // holds the device.
    std::string address() const { return "127.0.0.1:" + std::to_string(server->port()); }

    txtest::TempDir dir;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<TFChangeUserPassword> form;
    Scripted_Pinger* pinger = nullptr;
};

} // namespace

TEST(LoginBody, CompactObjectWithThreeKeysInOrder)
{
    struct Row {
        Login_Change c;
        const char* body;
    } rows[] = {
        {{"x", "dizad", "admin", "secret"}, R"({"username":"admin","password":"secret","old_password":"dizad"})"},
        {{"x", " o ", " u ", "a/b\\c\"d"}, R"({"username":" u ","password":"a\/b\\c\"d","old_password":" o "})"},
        {{"x", "", "\xC3\xA9", "\t\n"}, R"({"username":"\u00E9","password":"\t\n","old_password":""})"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Login_Change_Body(r.c), r.body);
}

TEST(DeviceUrl, AddressPortAndPath)
{
    // The default port is empty, and the URL then has no colon either, which leaves the usual
    // https port.
    Device_Settings s;
    EXPECT_EQ(Device_Url("10.0.0.1", s, "/api/state"), "https://10.0.0.1/api/state");
    s.Port = "8443";
    EXPECT_EQ(Device_Url("10.0.0.1", s, "/api/configuration/user"), "https://10.0.0.1:8443/api/configuration/user");
}

TEST(DeviceSettings, DefaultsAndOverrides)
{
    tx::settings::testing::clear_overrides();
    Device_Settings d = Load_Device_Settings();
    EXPECT_EQ(d.User, "dizad");
    EXPECT_EQ(d.Password, "dizad");
    EXPECT_EQ(d.Port, "");
    // A port survives only as a plain number in range: 65535 is kept, 0 and 65536 are not, and
    // trailing text such as the x in 443x drops the whole value. Dropped means empty, so
    // Device_Url() then adds no port; 1/x would otherwise run on into the path.
    const std::pair<const char*, const char*> ports[] = {
        {"8443", "8443"}, {"65535", "65535"}, {"0", ""}, {"65536", ""}, {"443x", ""}, {"1/x", ""}};
    for (const auto& [given, kept] : ports) {
        tx::settings::testing::set_override(tx::settings::Setting::Device_Port, given);
        EXPECT_EQ(Load_Device_Settings().Port, kept) << given;
    }
    tx::settings::testing::set_override(tx::settings::Setting::Device_User, "admin");
    EXPECT_EQ(Load_Device_Settings().User, "admin");
    // Overrides outlive the test, so a leftover user would change the settings that later tests
    // load.
    tx::settings::testing::clear_overrides();
}

TEST_F(LoginForm, StartsWithTheDefaultLoginAndItsTexts)
{
    // A form of its own, because SetUp() has already typed into the shared one.
    TFChangeUserPassword fresh;
    fresh.ensure_built();
    EXPECT_EQ(fresh.E_Old_User->text(), "dizad");
    EXPECT_EQ(fresh.E_Old_Pwd->text(), "dizad");
    EXPECT_EQ(fresh.E_Old_Pwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(fresh.E_New_Pwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(fresh.E_New_User->text(), "");
    EXPECT_EQ(fresh.E_Ip_Address->text(), "192.168.2.205");
    EXPECT_EQ(fresh.windowTitle(), "Change User Password");
    EXPECT_EQ(fresh.Btn_OK->toolTip(), "Confirm and Change User and Password of Device");
    EXPECT_EQ(fresh.size(), QSize(497, 257));
    fresh.show();
    EXPECT_TRUE(fresh.grab().save(QString::fromStdString(std::string(TX_BINARY_DIR) + "/change_user_form.png")));
}

TEST_F(LoginForm, DeviceAnswersTheChange)
{
    // Only the 2xx rows count as changed. 401 gives the plain error text, while the other failures
    // add the status line after a line break.
    struct Row {
        int status;
        bool changed;
        tx::ui::MsgKind kind;
        std::string text;
    } rows[] = {
        {200, true, tx::ui::MsgKind::Information, "User and Password Changed"},
        {204, true, tx::ui::MsgKind::Information, "User and Password Changed"},
        {401, false, tx::ui::MsgKind::Error, "Error!! Old User/Password is not correct"},
        // A redirect is no success, and the login is not sent after it.
        {302, false, tx::ui::MsgKind::Error, "Error!! Old User/Password is not correct\nHTTP/1.1 302 Found"},
        {500, false, tx::ui::MsgKind::Error,
         "Error!! Old User/Password is not correct\nHTTP/1.1 500 Internal Server Error"},
    };
    // One form and one server serve all rows, so the logs, the dialog result and the visibility
    // are set back each time; a successful row has closed the form.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        tx::ui::testing::clear();
        server->clear_log();
        Reply reply = Reply::json("{}", r.status);
        if (r.status == 302)
            reply.headers.push_back({"Location", "https://127.0.0.2/elsewhere"});
        server->script("POST", "/api/configuration/user", {reply});
        // Without this the 401 row would still find the Accepted left by the 204 row.
        form->setResult(0);
        form->show();
        form->E_Old_User->setText("admin");
        form->E_Old_Pwd->setText("old/pw");
        // A real click, which also proves that the button is connected to the handler; the other
        // tests call Btn_OKClick() directly. The click is handled before this returns, so the
        // checks can follow at once.
        QTest::mouseClick(form->Btn_OK, Qt::LeftButton);

        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].kind, r.kind);
        EXPECT_EQ(shown()[0].text.toStdString(), r.text);
        EXPECT_EQ(form->isVisible(), !r.changed);
        EXPECT_EQ(form->result(), r.changed ? QDialog::Accepted : 0);

        ASSERT_EQ(server->request_lines(), std::vector<std::string>{"POST /api/configuration/user"});
        const auto req = server->requests()[0];
        EXPECT_EQ(req.body, R"({"username":"new\/us\u00E9r","password":" p w ","old_password":"old\/pw"})");
        // Base64 of admin:old/pw. The old login authorizes the request, and the old user appears
        // only here, not in the body.
        EXPECT_EQ(req.header("Authorization"), "Basic YWRtaW46b2xkL3B3");
        EXPECT_EQ(req.header("Content-Type"), "application/json");
        EXPECT_EQ(req.header("Connection"), "keep-alive");
        // Pinged and sent to the plain decimal address.
        EXPECT_EQ(pinger->addresses.back(), "127.0.0.1");
        EXPECT_EQ(req.header("Host"), address());
    }
}

TEST_F(LoginForm, EntryErrorsStopBeforeThePing)
{
    // The checks run in the order user, password, address, so the row with three empty entries
    // reports the user. Blanks alone count as empty. An address followed by a path or a port is
    // refused as a whole.
    struct Row {
        const char* user;
        const char* pwd;
        const char* ip;
        const char* text;
    } rows[] = {
        {"   ", "x", "127.0.0.1", "Error!! New User cannot be empty"},
        {"", "", "", "Error!! New User cannot be empty"},
        {"u", " \t", "127.0.0.1", "Error!! New Password cannot be empty"},
        {"u", "p", "192.168.2", "Error!! Ip Address must be Valid (Ex. 192.168.2.205)"},
        {"u", "p", "192.168.2.300", "Error!! Ip Address must be Valid (Ex. 192.168.2.205)"},
        {"u", "p", "127.0.0.1/evil", "Error!! Ip Address must be Valid (Ex. 192.168.2.205)"},
        {"u", "p", "127.0.0.1:99", "Error!! Ip Address must be Valid (Ex. 192.168.2.205)"},
    };
    server->script("POST", "/api/configuration/user", {Reply::json("{}")});
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.user) + "|" + r.pwd + "|" + r.ip);
        tx::ui::testing::clear();
        form->E_New_User->setText(r.user);
        form->E_New_Pwd->setText(r.pwd);
        form->E_Ip_Address->setText(r.ip);
        form->Btn_OKClick();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Error);
        EXPECT_EQ(shown()[0].text.toStdString(), r.text);
    }
    // Checked once after the loop: neither list is cleared between rows, so this covers them all.
    EXPECT_TRUE(pinger->addresses.empty());
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(LoginForm, EmptyOldLoginIsAllowed)
{
    server->script("POST", "/api/configuration/user", {Reply::json("{}")});
    // Unlike the new login, the old one may be empty; it is then sent as an empty old_password.
    form->E_Old_User->setText("");
    form->E_Old_Pwd->setText("");
    form->Btn_OKClick();
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].body, R"({"username":"new\/us\u00E9r","password":" p w ","old_password":""})");
}

TEST_F(LoginForm, DeviceThatDoesNotAnswerTheEchoGetsNothing)
{
    // No answer to the echo is told through ping_res alone, without a message box.
    script_pinger("N");
    form->Btn_OKClick();
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(form->ping_res, 2);

    // The first half showed no box, so the single box counted below belongs to this second press.
    script_pinger("E");
    form->Btn_OKClick();
    ASSERT_EQ(shown().size(), 1u);  // the echo could not be sent: said so
    EXPECT_EQ(shown()[0].text.toStdString(), "no ICMP socket");
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(LoginForm, TransportFailureIsShownAndTheFormStaysOpen)
{
    // The scripted ping still succeeds, so the failure comes from the connection and not from the
    // echo.
    server->stop();
    form->show();
    form->Btn_OKClick();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Error);
    EXPECT_FALSE(shown()[0].text.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->last_outcome().kind, Login_Outcome::Kind::Failed);
}

TEST_F(LoginForm, ChangedDeviceKeyIsAskedBeforeTheLoginTravels)
{
    server->script("POST", "/api/configuration/user", {Reply::json("{}")});
    // First contact: the key is stored for this address.
    form->Btn_OKClick();
    ASSERT_EQ(server->requests().size(), 1u);
    // Opens the same file the form was given in SetUp(), so it reads what the form has stored.
    tx::http::PinStore stored(dir / "device-keys");
    EXPECT_EQ(stored.key_of(address()), device_cert().key_fingerprint());

    // Another key was trusted for this address before: the user is asked and
    // refuses; the login is not sent.
    ASSERT_TRUE(stored.trust(address(), std::string(64, 'a')));
    server->clear_log();
    tx::ui::testing::clear();
    tx::ui::testing::set_next_answer(tx::ui::Answer::No);
    // The form has to notice a key written to the file through another PinStore object since its
    // last press.
    form->Btn_OKClick();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Confirmation);
    EXPECT_NE(shown()[0].text.toStdString().find(address()), std::string::npos);
    EXPECT_EQ(shown()[1].kind, tx::ui::MsgKind::Error);
    EXPECT_TRUE(server->requests().empty());
    // A new PinStore reads the file again; the refusal must have left the other key in place.
    EXPECT_EQ(tx::http::PinStore(dir / "device-keys").key_of(address()), std::string(64, 'a'));

    // Accepted: the new key is stored and the change goes through.
    tx::ui::testing::clear();
    tx::ui::testing::set_next_answer(tx::ui::Answer::Yes);
    form->Btn_OKClick();
    // The log was last cleared before the refused press, which added nothing, so this one request
    // is the accepted one.
    ASSERT_EQ(server->requests().size(), 1u);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].text.toStdString(), "User and Password Changed");
    EXPECT_EQ(tx::http::PinStore(dir / "device-keys").key_of(address()), device_cert().key_fingerprint());
}

namespace {

TEST(KeyChangeQuestion, IsWordedAsNetflasherAsksIt)
{
    tx::http::KeyChange change;
    change.address = "192.168.2.10:443";
    EXPECT_EQ(Key_Change_Question(change),
              "The certificate key of the device 192.168.2.10:443 is not the one seen before.\n\nTrust the new key?");
}

} // namespace
