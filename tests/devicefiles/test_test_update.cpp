// The test update path: its thread against scripted download server and
// device on 127.0.0.1, and the main window's timer with the progress form.
#include "DevicePeer.h"
#include "devicefiles/UTestUpdate.h"
#include "devicefiles/UUpdateViaHTTP.h"

#include "core/UComon.h"
#include "platform/Settings.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/Form.h"

#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace devicefiles;
using namespace std::chrono_literals;
using txtest::Reply;
using txtest::TestServer;
namespace fs = std::filesystem;

namespace {

// The download server is scripted under this path and the client's list address is built from it,
// so both sides always agree.
const char* kList = "/download/filefold/lin/tvx-am335x/versions.json";
// The newest entry is 1.1.0. The text is also compared with the cached copy, so its exact spelling
// matters.
const std::string kServerList =
    R"({"versions":[{"file_name":"tvx-1.0.5.bin","version":"1.0.5"},{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})";

// The two scripted servers with their certificates. The member order counts: the server
// certificate is signed with ca and needs it built first, and the servers come last so that they
// are destroyed before the certificate their configuration points to.
struct Peers {
    txtest::TempDir dir;
    txtest::TestCert ca = txtest::make_test_ca();
    txtest::TestCert server_cert = txtest::make_server_cert("127.0.0.1", {"127.0.0.1"}, &ca);
    std::unique_ptr<TestServer> download, device;
    Peers()
    {
        // The files are written here because the clients take the test authority from a file,
        // through cert_file in services().
        ca.write(dir.path(), "ca");
        server_cert.write(dir.path(), "server");
        txtest::device_cert().write(dir.path(), "device");
        TestServer::Config dl;
        dl.cert = &server_cert;
        download = std::make_unique<TestServer>(dl);
        TestServer::Config dev;
        // The device shows its own certificate, not one signed by the test authority, so its
        // client cannot use the chain check of the download client.
        dev.cert = &txtest::device_cert();
        device = std::make_unique<TestServer>(dev);
    }
};

// Waits for something another thread does by asking every 5 ms until the limit. It only reports
// the outcome, so callers wrap it in ASSERT_TRUE to end the test.
bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (cond())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last look after the limit, for a condition that came true during the final sleep.
    return cond();
}

// Gives each test its servers, an empty firmware cache and the event the thread waits on. A thread
// made inside a test body is destroyed before these members, so it never outlives what it uses.
class TestUpdate : public ::testing::Test {
protected:
    // Builds a complete new set of services on each call, aimed at the local servers with short
    // time limits. The echo text decides the internet check: with "D" the internet counts as
    // reachable, with "N" it does not.
    TUpdateViaHTTP::Services services(const std::string& echo = "D")
    {
        TUpdateViaHTTP::Services s;
        auto p = std::make_unique<txtest::Echo_Script>(echo);
        // The plain pointer is taken before ownership moves into the services. It stays usable
        // only as long as the thread that receives them lives, and the next call replaces it.
        pinger = p.get();
        s.internet_pinger = std::move(p);
        s.internet_host = "127.0.0.1";
        tx::http::Options server;
        // The download server must prove itself through a certificate chain, and the test
        // authority is the only bundle named for it.
        server.trust = tx::http::Options::Trust::Chain;
        server.ca_bundle = peers.ca.cert_file.string();
        server.connect_timeout_ms = 2000;
        server.stall_timeout_s = 3;
        s.server = std::make_unique<tx::http::Client>(server);
        s.versions_url = peers.download->url(kList);
        s.device_settings.Port = std::to_string(peers.device->port());
        // The keys file lies in the test's own folder, so each test starts without keys from an
        // earlier one.
        s.device_settings.Keys_File = (peers.dir / "keys").string();
        // The options come from the function under test, so its login and certificate handling
        // take part; only the time limits are shortened afterwards.
        tx::http::Options dev = Device_Http_Options(s.device_settings, nullptr);
        dev.connect_timeout_ms = 2000;
        dev.stall_timeout_s = 3;
        s.device = std::make_unique<tx::http::Client>(dev);
        return s;
    }
    // Returns a thread that is set up but not started. A test either calls Start or drives
    // Run_Step itself.
    std::unique_ptr<TUpdateViaHTTP> thread(int first_step, const std::string& echo = "D")
    {
        auto t = std::make_unique<TUpdateViaHTTP>(services(echo), event);
        t->Ip_Device = "127.0.0.1";
        // The folder is handed over with its closing slash.
        t->PathFirmwareSitara = cache.path().string() + "/";
        t->First_Step = first_step;
        return t;
    }

    Peers peers;
    txtest::TempDir cache;
    tx::ManualResetEvent event;
    // Not owned; null until services() has been called.
    txtest::Echo_Script* pinger = nullptr;
};

} // namespace

// Versions compare number by number, so 1.0.10 is newer than 1.0.9 although it sorts lower as
// text. A suffix on either side, an empty text or only two parts make the answer false, so false
// can also mean that the two cannot be compared.
TEST(TestUpdateVersions, PatchPartMustBeAPlainNumber)
{
    struct Row {
        const char* a;
        const char* b;
        bool newer;
    } rows[] = {
        {"1.1.0", "1.0.9", true},   {"1.0.10", "1.0.9", true}, {"1.0.9", "1.0.9", false},
        {"1.0.9", "1.1.0", false},  {"2.0.0-rc1", "1.0.0", false}, {"2.0.0", "1.0.0-beta", false},
        {" 2.0.1 ", "2.0.0", true}, {"", "1.0.0", false},      {"2.0", "1.0.0", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Is_Newer_Plain_Version(r.a, r.b), r.newer) << r.a << " vs " << r.b;
}

// Walks the first steps in the test's own thread, where each Run_Step returns the step to go to
// next, and only then starts the real thread for the step that waits.
TEST_F(TestUpdate, StepsFromTheInternetCheckToTheDownloadRequest)
{
    peers.download->script("GET", kList, {Reply::json(kServerList)});
    peers.device->script("GET", "/api/state", {Reply::json(R"({"version":"1.0.0"})")});
    auto t = thread(TUpdateViaHTTP::Internet);
    // Nobody asks this source to stop, so the steps run to their end.
    std::stop_source none;
    EXPECT_EQ(t->Run_Step(TUpdateViaHTTP::Internet, none.get_token()), TUpdateViaHTTP::Versions);
    EXPECT_TRUE(t->internet());
    // Exactly one ping, to the configured host.
    EXPECT_EQ(pinger->addresses, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(t->Run_Step(TUpdateViaHTTP::Versions, none.get_token()), TUpdateViaHTTP::Device);
    EXPECT_EQ(t->newest_version(), "1.1.0");
    // The list is kept unchanged in the firmware cache.
    EXPECT_EQ(cache.read("versions.json"), kServerList);
    EXPECT_EQ(t->Run_Step(TUpdateViaHTTP::Device, none.get_token()), TUpdateViaHTTP::Download);
    EXPECT_EQ(t->device_version(), "1.0.0");
    // Using at(0) makes the test fail with an exception, and not read past the end, if no request
    // arrived.
    const auto state = peers.device->requests().at(0);
    EXPECT_EQ(state.basic_login(), "dizad:dizad");
    // The download server never sees the device login.
    EXPECT_FALSE(peers.download->requests().at(0).has_header("Authorization"));

    // Step 4 asks for the form and waits for the event.
    t->First_Step = TUpdateViaHTTP::Download;
    // The thread begins directly at the download step, with the versions that the steps above
    // already found.
    t->Start();
    ASSERT_TRUE(eventually([&] { return t->ShowHideFormProgress.load() == 1; }));
    EXPECT_TRUE(t->running());
    // The flag is cleared before the event is set. The other way round, the thread could ask again
    // first and the clearing would wipe out that new request.
    t->ShowHideFormProgress = 0;
    event.set();
    // It asks again after the form was handled.
    ASSERT_TRUE(eventually([&] { return t->ShowHideFormProgress.load() == 1; }));
    // The thread is waiting for the event at this point, and Stop has to wake it and return only
    // when it has ended.
    t->Stop();
    EXPECT_FALSE(t->running());
}

// Covers the outcomes in which there is nothing to offer: each run must reach End by itself and
// never ask for the progress form. An empty request list means that the device was not even
// contacted.
TEST_F(TestUpdate, RunsThatEnd)
{
    struct Row {
        const char* name;
        std::string echo;
        Reply list;
        bool cached_list;
        Reply state;
        std::vector<std::string> device_requests;
    } rows[] = {
        {"device current", "D", Reply::json(kServerList), false, Reply::json(R"({"version":"1.1.0"})"),
         {"GET /api/state"}},
        {"device newer", "D", Reply::json(kServerList), false, Reply::json(R"({"version":"1.2.0"})"),
         {"GET /api/state"}},
        {"device version with a suffix", "D", Reply::json(kServerList), false,
         Reply::json(R"({"version":"1.0.0-beta"})"), {"GET /api/state"}},
        {"device refuses", "D", Reply::json(kServerList), false, Reply::json("{}", 401), {"GET /api/state"}},
        {"device answers garbage", "D", Reply::json(kServerList), false, Reply::text(200, "<html>"),
         {"GET /api/state"}},
        {"list fails", "D", Reply::text(500, "no"), false, Reply::json(R"({"version":"1.0.0"})"), {}},
        {"no internet, no cached list", "N", Reply::json(kServerList), false, Reply::json(R"({"version":"1.0.0"})"),
         {}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Servers and cache are shared by the rows. Logs are cleared so requests count per row,
        // and the list is removed because a successful run leaves it behind, which would give the
        // last row the cached list it must do without.
        peers.download->clear_log();
        peers.device->clear_log();
        fs::remove(cache / "versions.json");
        peers.download->script("GET", kList, {r.list});
        peers.device->script("GET", "/api/state", {r.state});
        auto t = thread(TUpdateViaHTTP::Internet, r.echo);
        t->Start();
        ASSERT_TRUE(eventually([&] { return !t->running(); }));
        EXPECT_EQ(t->step(), TUpdateViaHTTP::End);
        EXPECT_EQ(t->ShowHideFormProgress.load(), 0);
        // The whole list is compared, so a second try after the refusal or the garbage answer
        // would fail the row.
        EXPECT_EQ(peers.device->request_lines(), r.device_requests);
    }
}

// With the internet check failing, the run falls back to the list in the cache and still finds
// 1.1.0, newer than the device's 1.0.0, so it gets as far as asking for the form.
TEST_F(TestUpdate, WithoutInternetTheCachedListIsUsed)
{
    cache.write("versions.json", kServerList);
    peers.device->script("GET", "/api/state", {Reply::json(R"({"version":"1.0.0"})")});
    auto t = thread(TUpdateViaHTTP::Internet, "N");
    t->Start();
    ASSERT_TRUE(eventually([&] { return t->ShowHideFormProgress.load() == 1; }));
    EXPECT_FALSE(t->internet());
    EXPECT_EQ(t->newest_version(), "1.1.0");
    // The download server must not be tried at all once the internet check has failed.
    EXPECT_TRUE(peers.download->requests().empty());
    t.reset();  // the destructor stops and joins a waiting thread
}

TEST_F(TestUpdate, StopEndsARunWaitingForTheDeviceAtOnce)
{
    peers.download->script("GET", kList, {Reply::json(kServerList)});
    Reply slow = Reply::json(R"({"version":"1.0.0"})");
    // The answer takes longer than the 2 s allowed below, so a Stop that merely waited for it
    // would fail the test.
    slow.delay = 3s;
    peers.device->script("GET", "/api/state", {slow});
    auto t = thread(TUpdateViaHTTP::Internet);
    t->Start();
    // Stop is called only after the request has reached the device, so it really meets a thread in
    // the middle of a request.
    ASSERT_TRUE(eventually([&] { return peers.device->requests().size() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    t->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(t->running());
}

// The main window's side: the hidden button and the 500 ms timer.
class TestUpdatePath : public TestUpdate {
protected:
    // The path reads its folder and device address from the settings. The fw folder is only named
    // here and not created, which leaves that job to the button.
    void SetUp() override
    {
        tx::ui::testing::clear_modals();
        tx::settings::testing::set_override(tx::settings::Setting::Firmware_Cache, (cache / "fw").string());
        tx::settings::testing::set_override(tx::settings::Setting::Test_Device_Address, "127.0.0.1");
    }
    // Overrides and queued dialog handlers belong to the whole process and would otherwise reach
    // the following tests.
    void TearDown() override
    {
        tx::ui::testing::clear_modals();
        tx::settings::testing::clear_overrides();
    }
    // The window is declared before the form because it is the form's parent. Members go in
    // reverse order, so the form leaves its parent first; otherwise the window would try to delete
    // a member that was never allocated on its own.
    QWidget window;
    TFDownloadProgress form{&window};
};

// Follows the path from the button click through the tick that shows the form to the end that
// closing the form brings. The Qt event loop does not run during the waits, so the test calls the
// timer's handler itself.
TEST_F(TestUpdatePath, ClosingTheProgressFormEndsThePath)
{
    peers.device->script("GET", "/api/state", {Reply::json(R"({"version":"1.0.0"})")});
    // The services come from a function, so the path can ask for a fresh set when it makes its
    // thread.
    Test_Update_Path path(&window, &form, event, [this] { return services(); });
    ASSERT_TRUE(path.Button1Click());
    EXPECT_TRUE(fs::is_directory(cache / "fw"));
    ASSERT_NE(path.thread(), nullptr);
    EXPECT_EQ(path.thread()->Ip_Device, "127.0.0.1");
    EXPECT_EQ(path.thread()->PathFirmwareSitara, (cache / "fw").string() + "/");
    EXPECT_EQ(path.timer()->interval(), 500);
    EXPECT_TRUE(path.timer()->isActive());
    // The tick below shows the form only if the thread has already asked for it.
    ASSERT_TRUE(eventually([&] { return path.thread()->ShowHideFormProgress.load() == 1; }));

    // The form was never shown: the tick that shows it builds it.
    EXPECT_FALSE(form.built());
    int shown = 0;
    // Takes the user's place when the form opens: it checks that the right form is built by then
    // and closes it as a user would.
    tx::ui::testing::set_next_modal([&](tx::ui::Form& f) {
        ++shown;
        EXPECT_EQ(&f, &form);
        EXPECT_EQ(f.windowTitle(), "Download File Progress");
        EXPECT_NE(form.PB_Download, nullptr);
        f.reject();
    });
    path.TimerUpdateTimer();
    // The handler ran exactly once, and closing the form ended both the thread and the timer.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(path.active());
    EXPECT_FALSE(path.timer()->isActive());
    // Later ticks bring nothing back.
    path.TimerUpdateTimer();
    EXPECT_EQ(tx::ui::testing::pending_modals(), 0u);
    EXPECT_EQ(shown, 1);
}

// A tick that finds no request must leave everything running and keep the timer alive; only Stop
// ends the path here.
TEST_F(TestUpdatePath, TimerWaitsWhileNothingIsAskedAndStopsWithTheThread)
{
    Test_Update_Path path(&window, &form, event, [this] { return services(); });
    ASSERT_TRUE(path.Button1Click());
    ASSERT_TRUE(eventually([&] { return path.thread()->ShowHideFormProgress.load() == 1; }));
    // Clearing the flag by hand puts the path into the state between two requests, as the thread
    // still waits for its event.
    path.thread()->ShowHideFormProgress = 0;  // nothing asked: the timer just starts again
    path.TimerUpdateTimer();
    EXPECT_TRUE(path.timer()->isActive());
    EXPECT_TRUE(path.active());
    path.Stop();
    EXPECT_FALSE(path.active());
    EXPECT_FALSE(path.timer()->isActive());
}

// A plain file stands where a parent folder is needed, so the cache folder cannot be created,
// whatever rights the user has. The click must report this and not start a thread.
TEST_F(TestUpdatePath, CacheFolderThatCannotBeMadeIsReported)
{
    cache.write("file", "x");
    tx::settings::testing::set_override(tx::settings::Setting::Firmware_Cache, (cache / "file" / "fw").string());
    Test_Update_Path path(&window, &form, event, [this] { return services(); });
    const tx::Status st = path.Button1Click();
    EXPECT_FALSE(st);
    EXPECT_NE(st.message.find("could not be made"), std::string::npos);
    EXPECT_EQ(path.thread(), nullptr);
}
