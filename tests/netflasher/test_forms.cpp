/*
 * Drives the updater's dialogs as real widgets in the main thread: the relay that carries calls
 * from worker threads, the login dialog, and the main form with its log. The form tests prepare
 * the fixture's device answers and settings first, show the form, let its own worker run the
 * update, and then read the log rows, buttons and titles. Widgets are touched in the main thread
 * only, so whenever a worker needs an answer the test has to keep processing events instead of
 * just sleeping or joining.
 */
#include "NfFixture.h"

#include "netflasher/UMain.h"
#include "netflasher/USyncCall.h"
#include "netflasher/UUserPass.h"
#include "support/PumpUntil.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <thread>

using namespace nftest;
using Lines = std::vector<std::string>;

namespace {

using txtest::pump_until;

Lines widget_lines(QPlainTextEdit* edit)
{
    Lines out;
    for (const QString& l : edit->toPlainText().split('\n'))
        out.push_back(l.toStdString());
    // Splitting an empty text still gives one empty string, so a log without rows would come back
    // as one blank row. It is returned as no rows.
    if (out.size() == 1 && out[0].empty())
        out.clear();
    return out;
}

// The two paths go into the XML as they are, so they must not hold characters that XML reserves.
// There is no microcontroller section, and with title set to false the form has to fall back on
// its default caption.
std::string parameter_file(const std::string& sandbox, const std::string& network, bool title = true)
{
    std::string t = "<Ethernet_Update_Sitara><Version>1000</Version>";
    if (title)
        t += "<Title>TarvexOnline - CFK9H98 Ethernet Update</Title>";
    t += "<IP_Address_Dev>127.0.0.1</IP_Address_Dev><PathFirmwareSitara></PathFirmwareSitara>"
         "<SoftwareName>CFK9H98</SoftwareName><SoftwareVersion>1.000</SoftwareVersion>"
         "<HardwareName>GWK9H98-MQB</HardwareName><OperationsSitara>"
         "<Operation><EndPoint>/api/configuration/sandbox</EndPoint><FileName>" + sandbox +
         "</FileName><EndPointStatus/><Description>SandBox</Description></Operation>"
         "<Operation><EndPoint>/api/configuration/network</EndPoint><FileName>" + network +
         "</FileName><EndPointStatus/><Description>Network</Description></Operation>"
         "</OperationsSitara></Ethernet_Update_Sitara>";
    return t;
}

} // namespace

TEST(SyncCalls, RunInTheMainThreadAndNeverBlockAfterClose)
{
    // The second argument of Call is what the caller gets back when the function could not be run.
    // Each call below uses a value its function never returns, so the result tells which of the
    // two happened.
    nf::TSyncCalls calls;
    const auto main_id = std::this_thread::get_id();
    EXPECT_EQ(calls.Call<int>([] { return 7; }, -1), 7);  // from the main thread: at once

    // Zero means no result yet; it is atomic because the worker writes it while this thread polls
    // it. The plain ran_on is read only after the join.
    std::atomic<int> got{0};
    std::thread::id ran_on;
    std::thread worker([&] { got = calls.Call<int>([&] { ran_on = std::this_thread::get_id(); return 42; }, -1); });
    // Events must be processed before the join. Joining first would deadlock: the worker waits for
    // this thread to run its function while this thread waits for the worker.
    ASSERT_TRUE(pump_until([&] { return got.load() != 0; }));
    worker.join();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(ran_on, main_id);

    // A worker waiting on a main thread that no longer runs calls is let go.
    std::atomic<int> late{0};
    std::thread waiting([&] { late = calls.Call<int>([] { return 1; }, -1); });
    // Gives the worker time to get into its wait. No events are processed meanwhile, so the
    // function cannot run and only Close can release the worker.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    calls.Close();
    waiting.join();
    EXPECT_EQ(late, -1);
    // A call made after Close returns its fallback without waiting; -3 differs from the -1 above,
    // so a stale value would be noticed.
    std::thread after([&] { late = calls.Call<int>([] { return 2; }, -3); });
    after.join();
    EXPECT_EQ(late, -3);
    // Lets events that the released calls may have left in the queue arrive while the relay still
    // exists.
    QApplication::processEvents();
}

TEST(UserPass, EmptyLoginIsRefusedAndTheTypedLoginIsKept)
{
    nf::TFUserPass dlg;
    tx::ui::testing::clear();
    // Message boxes are recorded instead of waiting for a click. The switch is not tied to this
    // test's objects, so it is turned off again at the end.
    tx::ui::testing::set_never_block(true);
    // Blank means empty after trimming, so three spaces are refused, but an accepted login is
    // handed over untrimmed: " admin " comes back with both spaces.
    struct Case {
        const char* user;
        const char* pass;
        bool accepted;
    } cases[] = {
        {"", "", false}, {"   ", "pw", false}, {"admin", "  ", false}, {" admin ", " pw ", true},
    };
    for (const auto& c : cases) {
        tx::ui::testing::clear();
        bool ok = false;
        std::string user, pass;
        // Run blocks until the dialog closes, so the answer is queued beforehand and fires from
        // the dialog's own event loop.
        QTimer::singleShot(0, &dlg, [&] {
            dlg.E_User->setText(c.user);
            dlg.E_Pass->setText(c.pass);
            dlg.Btn_OK->click();
            // A refused login leaves the dialog open, and without the Cancel click Run would not
            // return.
            if (dlg.isVisible())
                dlg.Btn_Cancel->click();  // it stayed open: leave it
        });
        ok = dlg.Run(user, pass);
        EXPECT_EQ(ok, c.accepted) << c.user;
        if (c.accepted) {
            EXPECT_EQ(user, c.user);
            EXPECT_EQ(pass, c.pass);
            EXPECT_TRUE(tx::ui::testing::shown_messages().empty());
        } else {
            ASSERT_EQ(tx::ui::testing::shown_messages().size(), 1u) << c.user;
            EXPECT_EQ(tx::ui::testing::shown_messages()[0].text, "Error!! User and Password cannot be empty");
        }
    }
    EXPECT_EQ(dlg.E_Pass->echoMode(), QLineEdit::Password);
    if (const char* keep = std::getenv("TX_KEEP_SCREENSHOTS")) {
        dlg.L_SW_Code->setText("CFK9H98");
        dlg.E_User->setText("admin");
        dlg.E_Pass->setText("secret");
        dlg.grab().save(QString(keep) + "/netflasher_userpass.png");
    }
    EXPECT_EQ(dlg.windowTitle(), "User and Password");
    tx::ui::testing::set_never_block(false);
}

TEST_F(UpdateRun, FormRunsTheUpdateAndShowsOk)
{
    // The first answer makes the form ask for a login. The second reports the version the server
    // offers, so no firmware is due and no download question interrupts the run.
    device->script("GET", "/api/state",
                   {Reply::text(401, "no"), Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})")});
    settings.Firmware_Cache = cache();
    auto param = tmp.write("Ethernet_Update_Sitara.xml",
                           parameter_file(shared.Sitara_Operations[0].FileName(), shared.Sitara_Operations[1].FileName()));
    nf::TFUserPass dlg;
    nf::TFMain form(shared, settings, {param.string()}, &dlg, timings);
    // The login dialog is answered when it shows.
    QTimer typer;
    // The test does not know when the worker will ask for the login, so a repeating timer looks
    // for the dialog every 20 ms and fills it in.
    QObject::connect(&typer, &QTimer::timeout, &dlg, [&] {
        if (dlg.isVisible()) {
            dlg.E_User->setText("admin");
            dlg.E_Pass->setText("pw");
            dlg.Btn_OK->click();
        }
    });
    typer.start(20);
    form.show();
    EXPECT_FALSE(form.Btn_Cancel->isHidden());
    // The two buttons swap at the end of the run, so a visible OK button is the sign that the log
    // is complete.
    ASSERT_TRUE(pump_until([&] { return !form.Btn_OK->isHidden(); }));
    EXPECT_TRUE(form.Btn_Cancel->isHidden());
    const std::string dev = "Read Version of Main Firmware from device 127.0.0.1...";
    // The retry after the login adds a second device row; the refused attempt stays in the log.
    Lines expected{"Init Update...",
                   "Check Internet Connection... OK",
                   "Read Last Version of Main Firmware...1.1.0",
                   dev + "Client Error Unauthorized",
                   dev + "1.1.0",
                   "Update Configuration SandBox...OK",
                   "Update Configuration Network...OK",
                   "... Update Finished"};
    EXPECT_EQ(widget_lines(form.RE_UpdateOutput), expected);
    EXPECT_EQ(form.PB_Update->value(), 100);
    EXPECT_EQ(form.windowTitle(), "TarvexOnline - CFK9H98 Ethernet Update");
    EXPECT_EQ(form.L_SW_Code->text(), "CFK9H98");
    EXPECT_EQ(form.L_SW_Desc->text(), "Update device GWK9H98-MQB");
    EXPECT_EQ(dlg.L_SW_Code->text(), "CFK9H98");
    // The last request is the network configuration, so the typed login is used for uploads too
    // and not just for the repeated state request.
    EXPECT_EQ(device->requests().back().basic_login(), "admin:pw");
    form.grab().save(QString::fromStdString((tmp / "netflasher_main.png").string()));
    if (const char* keep = std::getenv("TX_KEEP_SCREENSHOTS"))
        form.grab().save(QString(keep) + "/netflasher_main.png");
    form.close();
}

TEST_F(UpdateRun, FormWithoutParameterFileOffersOnlyCancel)
{
    // No login dialog is passed, since without parameters the worker is not started and nothing
    // can ask for a login.
    nf::TFMain form(shared, settings, {(tmp / "missing.xml").string()}, nullptr, timings);
    form.show();
    QApplication::processEvents();
    // The log names the file and why it could not be read.
    EXPECT_EQ(widget_lines(form.RE_UpdateOutput),
              (Lines{"Parameter file " + (tmp / "missing.xml").string() + " could not be read: it does not exist"}));
    EXPECT_TRUE(form.Btn_OK->isHidden());
    EXPECT_FALSE(form.Btn_Cancel->isHidden());
    EXPECT_FALSE(form.UTTPS_Update->Started());
    EXPECT_EQ(form.windowTitle(), "TarvexOnline - Ethernet Update");
    form.close();
    EXPECT_TRUE(device->requests().empty());
}

TEST_F(UpdateRun, ClosingTheFormDuringARequestEndsTheThreads)
{
    Reply slow = Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})");
    // Twice the limit checked below: a close that waited for the answer would take about 3 s and
    // fail the 1.5 s check.
    slow.delay = std::chrono::milliseconds(3000);
    device->script("GET", "/api/state", {slow});
    auto param = tmp.write("p.xml", parameter_file("/none/a.json", "/none/b.json", false));
    nf::TFMain form(shared, settings, {param.string()}, nullptr, timings);
    form.show();
    // Closing only after the device has recorded the request makes sure that the worker is in the
    // middle of the transfer.
    ASSERT_TRUE(pump_until([&] { return !device->requests().empty(); }));
    auto start = std::chrono::steady_clock::now();
    form.close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_TRUE(form.UTTPS_Update->Finished());
    EXPECT_EQ(form.windowTitle(), "TarvexOnline - Ethernet Update");
}

TEST_F(UpdateRun, LogRowsStayOneLineEach)
{
    nf::TFMain form(shared, settings, {(tmp / "missing.xml").string()}, nullptr, timings);
    form.show();
    QApplication::processEvents();
    // Row 0 holds the line about the missing parameter file.
    struct Step {
        // Row -1 appends and returns the new index; an existing row is replaced and its own index
        // returned. With rows 0 to 2 present, a write to row 3 is refused with 0 and leaves no
        // text behind.
        std::string text;
        int row;
        int result;
    } steps[] = {
        {"Update Main Firmware to device 10.0.0.1...", -1, 1},
        {"Update Main Firmware to device 10.0.0.1...HTTP Error: HTTP/1.1 500 Internal Server Error (<html>\r\n<b>x</b>\n</html>)", 1, 1},
        {"Waiting reboot...", -1, 2},
        {"Waiting reboot...ok", 2, 2},
        {"past the end", 3, 0},
        {"two\nlines", -1, 3},
    };
    for (const auto& s : steps)
        EXPECT_EQ(form.Log_Line(s.text, s.row), s.result) << s.text;
    // Each line break character becomes one space, so the CR LF pair after html gives two spaces
    // and the single LF gives one. A break left in would shift the rows below it, and later
    // replacements would hit the wrong line.
    const Lines expected{
        "Parameter file " + (tmp / "missing.xml").string() + " could not be read: it does not exist",
        "Update Main Firmware to device 10.0.0.1...HTTP Error: HTTP/1.1 500 Internal Server Error (<html>  <b>x</b> </html>)",
        "Waiting reboot...ok", "two lines"};
    EXPECT_EQ(widget_lines(form.RE_UpdateOutput), expected);
    // The form's log object and the widget are compared separately, since row numbers are only
    // usable while both hold the same lines.
    EXPECT_EQ(form.Log().Lines(), expected);
    form.close();
}
