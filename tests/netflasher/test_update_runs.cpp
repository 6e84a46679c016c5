/*
 * Runs the complete update against local device, download and web servers with scripted answers
 * and a scripted user interface, then compares log rows, recorded requests and the cache folder. A
 * run first checks the internet and finds the versions of server, device and cache, then downloads
 * and uploads firmware if needed, waits for the restart and sends the configurations; the row
 * numbers in the checks follow from that order. Some failures are logged and the run goes on to
 * its normal last line, while others end it at once with the Stopped line and without the button.
 * Most tests call the thread's body directly and get the finished log; the two stop tests start a
 * real thread. Loops that reuse the fixture clear its logs or set it up again, or one case would
 * see the requests of another.
 */
#include "NfFixture.h"

#include <algorithm>
#include <thread>

using namespace nftest;
using nf::TAnswer;
using Lines = std::vector<std::string>;

namespace {

const std::string Dev = "Read Version of Main Firmware from device 127.0.0.1...";
// The last line of a run that a failure ended.
const std::string Stopped = "... Update Stopped after an Error";
const std::string Question = "A New Main Firmware Version is Available. Do you Want to Download it (About 100Mb)?";

// The history keeps the interim texts of a row that were replaced later, so progress steps can be
// found here although the final lines no longer show them.
bool has(const std::vector<std::pair<std::string, int>>& history, const std::string& text)
{
    return std::any_of(history.begin(), history.end(), [&](const auto& h) { return h.first == text; });
}

// A folder that does not exist gives the same empty list as an empty folder. The names are sorted
// because directory iteration has no defined order.
std::vector<std::string> files_in(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(UpdateRun, HappyPathDownloadsAfterYesAndSendsEverything)
{
    // Answers are queued before the run, since run() comes back only when the update is over.
    ui.answer(TAnswer::Yes);
    Lines lines = run();
    EXPECT_EQ(lines, (Lines{
                         "Init Update...",
                         "Check Internet Connection... OK",
                         "Read Last Version of Main Firmware...1.1.0",
                         Dev + "1.0.0",
                         "Read Last Version of Local Main Firmware...Not Present",
                         "Check Software Version CFK9H98... Last Version Already Available",
                         "Download file versions.json...Finished",
                         "Download file tvx-1.1.0.bin...Finished",
                         "Update Main Firmware to device 127.0.0.1...OK",
                         "Waiting reboot...ok",
                         "Update Configuration SandBox...OK",
                         "Update Configuration Network...OK",
                         "... Update Finished",
                     }));
    EXPECT_EQ(ui.questions(), (Lines{Question}));
    EXPECT_TRUE(ui.button());

    // One state request is enough for the whole run: the restart is watched by pinging, not by
    // asking for the state again.
    EXPECT_EQ(device_lines(), (Lines{"GET /api/state", "POST /api/firmware/updateFile", "POST /api/configuration/sandbox",
                                     "POST /api/configuration/network"}));
    auto dev = device->requests();
    // The preset login goes with each request from the start; it is not held back until the device
    // answers 401.
    for (const auto& r : dev)
        EXPECT_EQ(r.basic_login(), "dizad:dizad") << r.path;
    ASSERT_EQ(dev[1].parts.size(), 1u);
    EXPECT_EQ(dev[1].parts[0].name, "firmware");
    EXPECT_EQ(dev[1].parts[0].filename, "tvx-1.1.0.bin");
    EXPECT_EQ(dev[1].parts[0].content_type, "application/octet-stream");  // from the name: no known type
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // The boundary behind it is left open. The same form of check is used for log rows below.
    EXPECT_EQ(dev[1].header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ(dev[1].header("Connection"), "keep-alive");
    // curl adds an Expect header to larger posts by itself and then waits for the server's
    // go-ahead, so the upload has to suppress it.
    EXPECT_FALSE(dev[1].has_header("Expect"));
    EXPECT_EQ(dev[1].parts[0].content, firmware);
    EXPECT_EQ(dev[2].body, sandbox_json);
    EXPECT_EQ(dev[2].header("Content-Type"), "application/json");
    EXPECT_EQ(dev[3].body, network_json);
    EXPECT_EQ(dev[3].header("Connection"), "keep-alive");

    // The list is fetched twice, first to learn the newest version and, after the Yes, once more
    // as the copy for the cache. The firmware follows it.
    EXPECT_EQ(download->request_lines(),
              (Lines{std::string("GET ") + Folder + "versions.json", std::string("GET ") + Folder + "versions.json",
                     std::string("GET ") + Folder + "tvx-1.1.0.bin"}));
    EXPECT_EQ(web->request_lines(), (Lines{"GET /home/download/GetversionSW.asp?nomesw=CFK9H98"}));
    // The device login must go to the device alone; neither of the other two servers may receive
    // it.
    for (const auto& r : download->requests())
        EXPECT_FALSE(r.has_header("Authorization"));
    for (const auto& r : web->requests())
        EXPECT_FALSE(r.has_header("Authorization"));

    // The cache holds the whole firmware and the list, nothing partial.
    EXPECT_EQ(files_in(tmp / "cache"), (Lines{"tvx-1.1.0.bin", "versions.json"}));
    EXPECT_EQ(tmp.read("cache/tvx-1.1.0.bin"), firmware);
    EXPECT_EQ(tmp.read("cache/versions.json"), server_list);

    // Progress: the upload line grows to 100 % before the outcome.
    auto history = ui.history();
    // The two progress texts differ: the upload row ends with a percent sign, the download row
    // shows the bare number.
    EXPECT_TRUE(has(history, "Update Main Firmware to device 127.0.0.1...100%"));
    EXPECT_TRUE(has(history, "Download file tvx-1.1.0.bin...100"));
    auto progress = ui.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(UpdateRun, CacheAlreadyCurrentSendsTheCachedFirmwareWithoutAsking)
{
    // These bytes differ from the firmware on the download server, so the content that reaches the
    // device shows which copy was sent.
    std::string cached = pattern_bytes(1000, 3);
    // The spaces around the version are ignored when it is compared with the server's 1.1.0, but
    // the log row shows them as they stand in the list.
    put_cache(R"({"versions":[{"file_name":"tvx-1.1.0.bin","version":" 1.1.0 "}]})", "tvx-1.1.0.bin", cached);
    Lines lines = run();
    EXPECT_EQ(lines, (Lines{
                         "Init Update...",
                         "Check Internet Connection... OK",
                         "Read Last Version of Main Firmware...1.1.0",
                         Dev + "1.0.0",
                         "Read Last Version of Local Main Firmware... 1.1.0 ",
                         "Update Main Firmware to device 127.0.0.1...OK",
                         "Waiting reboot...ok",
                         "Update Configuration SandBox...OK",
                         "Update Configuration Network...OK",
                         "... Update Finished",
                     }));
    // A current cache leaves nothing to download, so neither the question nor the software version
    // check appears, and the server is asked for its list only.
    EXPECT_TRUE(ui.questions().empty());
    EXPECT_EQ(download->request_lines(), (Lines{std::string("GET ") + Folder + "versions.json"}));
    auto dev = device->requests();
    ASSERT_EQ(dev.size(), 4u);
    EXPECT_EQ(dev[1].parts.at(0).content, cached);
}

TEST_F(UpdateRun, DeviceVersionCurrentSendsOnlyConfiguration)
{
    // The device already has the server's 1.1.0. The run then skips the cache, the question and
    // the restart, but the configurations are still sent.
    device->script("GET", "/api/state", {Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})")});
    Lines lines = run();
    EXPECT_EQ(lines, (Lines{"Init Update...", "Check Internet Connection... OK",
                            "Read Last Version of Main Firmware...1.1.0", Dev + "1.1.0",
                            "Update Configuration SandBox...OK", "Update Configuration Network...OK",
                            "... Update Finished"}));
    EXPECT_EQ(device_lines(),
              (Lines{"GET /api/state", "POST /api/configuration/sandbox", "POST /api/configuration/network"}));
}

TEST_F(UpdateRun, UnauthorizedAsksForALoginAndUsesIt)
{
    device->script("GET", "/api/state",
                   {Reply::text(401, "Unauthorized"), Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})")});
    // The spaces in the password show that it is used exactly as typed: the login check below
    // expects them in the requests.
    ui.login(std::make_pair(std::string("admin"), std::string(" s3cret ")));
    Lines lines = run();
    EXPECT_EQ(lines, (Lines{"Init Update...", "Check Internet Connection... OK",
                            "Read Last Version of Main Firmware...1.1.0", Dev + "Client Error Unauthorized",
                            Dev + "1.1.0", "Update Configuration SandBox...OK", "Update Configuration Network...OK",
                            "... Update Finished"}));
    EXPECT_EQ(ui.logins_asked(), 1);
    auto dev = device->requests();
    ASSERT_EQ(dev.size(), 4u);
    EXPECT_EQ(dev[0].basic_login(), "dizad:dizad");
    // The new login is used from the repeated state request on, for both uploads as well, and it
    // is kept in the shared data.
    for (std::size_t i = 1; i < dev.size(); ++i)
        EXPECT_EQ(dev[i].basic_login(), "admin: s3cret ") << dev[i].path;
    EXPECT_EQ(shared.Device_User, "admin");
}

TEST_F(UpdateRun, UnauthorizedAndLoginCancelledEndsWithoutUploads)
{
    device->script("GET", "/api/state", {Reply::text(401, "Unauthorized")});
    // An empty optional stands for a cancelled login. That is the user's decision and not a
    // failure, so the run skips the uploads, ends with the normal last line and shows the button.
    ui.login(std::nullopt);
    Lines lines = run();
    EXPECT_EQ(lines, (Lines{"Init Update...", "Check Internet Connection... OK",
                            "Read Last Version of Main Firmware...1.1.0", Dev + "Client Error Unauthorized",
                            "... Update Finished"}));
    EXPECT_EQ(device_lines(), (Lines{"GET /api/state"}));
    EXPECT_TRUE(ui.button());
}

TEST_F(UpdateRun, ModelMismatchAbortsBeforeAnyUpload)
{
    // The model is compared even when no version could be read, and the abort line then shows an
    // empty model. This also holds for the answer that has the right model but no version. An
    // answer of any kind leads to this normal end; only a device that does not answer ends the run
    // at once.
    struct Case {
        Reply state;
        std::string device_line;
        std::string model;
        std::string hard_name = "GWK9H98-MQB";
    } cases[] = {
        {Reply::json(R"({"version":"1.0.0","model":"GWK9C07"})"), Dev + "1.0.0", "GWK9C07"},
        {Reply::json(R"({"version":"1.0.0"})"), Dev + "1.0.0", ""},
        {Reply::json(R"({"version":"1.0.0","model":""})"), Dev + "1.0.0", ""},
        {Reply::text(403, "Forbidden"), Dev + "Client Error", ""},
        {Reply::text(200, "<html>not json</html>"), Dev + "Unable to Read", ""},
        {Reply::json(R"({"model":"GWK9H98-MQB"})"), Dev + "Unable to Read", ""},
        // An error answer is never taken for a version, whatever its body says.
        {Reply::json(R"({"version":"1.0.0","model":"GWK9H98-MQB"})", 500),
         Dev + "Failed [HTTP/1.1 500 Internal Server Error]", ""},
        // A parameter file without a hardware name matches no device.
        {Reply::json(R"({"version":"1.0.0","model":"GWK9H98-MQB"})"), Dev + "1.0.0", "GWK9H98-MQB", ""},
    };
    for (const auto& c : cases) {
        ScriptedUi fresh;
        // The last check of each case expects a single request, so those of the case before must
        // be gone.
        device->clear_log();
        device->script("GET", "/api/state", {c.state});
        auto t = device_thread(fresh);
        t->Soft_Name = "CFK9H98";
        t->Hard_Name = c.hard_name;
        t->Execute();
        Lines lines = fresh.lines();
        // Three rows up to the server version, then the device, the abort and the last line. There
        // is no row for the cached version, so the model is checked before the cache is read.
        ASSERT_EQ(lines.size(), 6u) << c.device_line;
        EXPECT_EQ(lines[3], c.device_line);
        EXPECT_EQ(lines[4], "Aborting Update, Device Model is not Equal (Hardware Pallix : " + c.hard_name +
                                ", Device Model : " + c.model);
        EXPECT_EQ(lines[5], "... Update Finished");
        EXPECT_EQ(device->request_lines(), (Lines{"GET /api/state"})) << c.device_line;
    }
}

TEST_F(UpdateRun, NoInternetWithoutCacheStillReadsTheDevice)
{
    settings.Internet_Test_Host = "no-internet";  // not an address: nothing is sent
    Lines lines = run();
    // Offline, the cache is read before the device, because it is the only source of a newer
    // version; online it is read after the device. With nothing cached there is no firmware to
    // offer, and only the configurations are sent.
    EXPECT_EQ(lines, (Lines{"Init Update...", "Check Internet Connection... Not Available",
                            "Read Last Version of Local Main Firmware...Not Present", Dev + "1.0.0",
                            "Update Configuration SandBox...OK", "Update Configuration Network...OK",
                            "... Update Finished"}));
    EXPECT_TRUE(download->requests().empty());
    EXPECT_TRUE(web->requests().empty());
    EXPECT_EQ(device_lines(),
              (Lines{"GET /api/state", "POST /api/configuration/sandbox", "POST /api/configuration/network"}));
}

TEST_F(UpdateRun, NoInternetWithANewerCacheSendsItWithoutAsking)
{
    settings.Internet_Test_Host = "no-internet";
    std::string cached = pattern_bytes(5000, 11);
    // The cached 1.0.9 is newer than the device's 1.0.0, which is enough to send it. Nothing has
    // to be downloaded, so the user is not asked.
    put_cache(R"({"versions":[{"file_name":"tvx-1.0.9.bin","version":"1.0.9"}]})", "tvx-1.0.9.bin", cached);
    Lines lines = run();
    EXPECT_EQ(lines, (Lines{"Init Update...", "Check Internet Connection... Not Available",
                            "Read Last Version of Local Main Firmware...1.0.9", Dev + "1.0.0",
                            "Update Main Firmware to device 127.0.0.1...OK", "Waiting reboot...ok",
                            "Update Configuration SandBox...OK", "Update Configuration Network...OK",
                            "... Update Finished"}));
    EXPECT_TRUE(ui.questions().empty());
    EXPECT_TRUE(download->requests().empty());
    auto dev = device->requests();
    ASSERT_EQ(dev.size(), 4u);
    // The file name comes from the entry in the cached list and is passed on to the device as the
    // name of the part.
    EXPECT_EQ(dev[1].parts.at(0).filename, "tvx-1.0.9.bin");
    EXPECT_EQ(dev[1].parts.at(0).content, cached);
}

TEST_F(UpdateRun, CachedListWithoutItsFirmwareFile)
{
    put_cache(R"({"versions":[{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})", "", "");
    // Without internet the cached list is trusted; the missing file is
    // reported on its line and the restart is still waited for.
    settings.Internet_Test_Host = "no-internet";
    Lines offline = run();
    EXPECT_EQ(offline, (Lines{"Init Update...", "Check Internet Connection... Not Available",
                              "Read Last Version of Local Main Firmware...1.1.0", Dev + "1.0.0",
                              "Update Main Firmware to device 127.0.0.1...File Not Found (" + cache() + "tvx-1.1.0.bin)",
                              "Waiting reboot...ok", "Update Configuration SandBox...OK",
                              "Update Configuration Network...OK", "... Update Finished"}));
    // The file is looked for before anything is sent, so the device sees no firmware request at
    // all, not even an empty one.
    EXPECT_EQ(device_lines(),
              (Lines{"GET /api/state", "POST /api/configuration/sandbox", "POST /api/configuration/network"}));

    // With internet a list that names a file the cache lacks is not current:
    // the download is offered.
    SetUp();
    // The cache is filled again after SetUp, which also puts back the settings: the internet check
    // below succeeds although the host was changed above.
    put_cache(R"({"versions":[{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})", "", "");
    ScriptedUi online;
    online.answer(TAnswer::No);
    auto t = device_thread(online);
    t->Execute();
    // The cached list shows the same 1.1.0 as the server, yet the question follows. Equal versions
    // are therefore not enough for a current cache; the firmware file has to be there too.
    EXPECT_EQ(online.lines(), (Lines{"Init Update...", "Check Internet Connection... OK",
                                     "Read Last Version of Main Firmware...1.1.0", Dev + "1.0.0",
                                     "Read Last Version of Local Main Firmware...1.1.0",
                                     "Aborting Download New Version of Main Firmware",
                                     "Update Configuration SandBox...OK", "Update Configuration Network...OK",
                                     "... Update Finished"}));
    EXPECT_EQ(online.questions(), (Lines{Question}));
}

TEST_F(UpdateRun, DownloadQuestionAnswers)
{
    // The rest of a run in which the software counts as up to date. The cases that get this far
    // differ only in the row before it.
    const Lines downloaded{"Download file versions.json...Finished", "Download file tvx-1.1.0.bin...Finished",
                           "Update Main Firmware to device 127.0.0.1...OK", "Waiting reboot...ok",
                           "Update Configuration SandBox...OK", "Update Configuration Network...OK",
                           "... Update Finished"};
    auto after = [&](const std::string& first) {
        Lines l{first};
        l.insert(l.end(), downloaded.begin(), downloaded.end());
        return l;
    };
    // The body of this redirect holds a version that would read well. It must neither be used nor
    // must the Location be followed, so the case has to end as a failed check.
    Reply moved = Reply::text(302, "VER. 1.000");
    moved.headers.push_back({"Location", "http://127.0.0.1:1/home/download/GetversionSW.asp"});
    struct Case {
        TAnswer answer;
        // Matters only after a Yes. With No or Cancel the rows show no software version check. No
        // drops just the firmware and still sends the configurations, while Cancel drops those
        // too; both end with the normal last line.
        Reply web_answer;
        Lines tail;
        Lines messages;
        bool downloads;
        bool ends_at_once;
    } cases[] = {
        {TAnswer::No, Reply::text(200, "VER. 1.000"),
         {"Aborting Download New Version of Main Firmware", "Update Configuration SandBox...OK",
          "Update Configuration Network...OK", "... Update Finished"},
         {}, false, false},
        {TAnswer::Cancel, Reply::text(200, "VER. 1.000"), {"Aborting Update", "... Update Finished"}, {}, false, false},
        {TAnswer::Yes, Reply::text(200, "ver. 1.005 "),
         {"Check Software Version CFK9H98... Not Last Version Installed",
          "Download the last version. Go to Options (Button in Main Form) -> Connection Options", "... Update Finished"},
         {"Have to download the last version before continue the Update"}, false, false},
        // The web server cannot say: the run ends, without the error box.
        {TAnswer::Yes, Reply::text(500, "down"), {"Check Software Version CFK9H98...Failed", Stopped}, {}, false, true},
        {TAnswer::Yes, moved, {"Check Software Version CFK9H98...Failed", Stopped}, {}, false, true},
        // No version known, or one that does not read: counts as up to date.
        {TAnswer::Yes, Reply::text(200, " VER. 0.000\r\n"), after("Check Software Version CFK9H98... Not Available"), {},
         true, false},
        {TAnswer::Yes, Reply::text(200, ""), after("Check Software Version CFK9H98... Not Available"), {}, true, false},
        {TAnswer::Yes, Reply::text(200, "VER. 1.0"), after("Check Software Version CFK9H98... Not Available"), {}, true,
         false},
        {TAnswer::Yes, Reply::text(200, "VER. 1.004"), after("Check Software Version CFK9H98... Last Version Already Available"),
         {}, true, false},
    };
    for (const auto& c : cases) {
        const std::string what = c.tail.front();
        // Firmware downloaded by an earlier case would make the cache current, and the question
        // that each case expects would not be asked.
        std::filesystem::remove_all(tmp / "cache");
        ScriptedUi fresh;
        device->clear_log();
        download->clear_log();
        web->script("GET", "/home/download/GetversionSW.asp", {c.web_answer});
        fresh.answer(c.answer);
        auto t = device_thread(fresh);
        t->Soft_Name = "CFK9H98";
        // The installed version that the web answers are measured against. An answer of 1.005 is
        // newer and stops the update with a message, while 1.004 is equal and lets it go on. Lower
        // case letters and a trailing space in the answer do not matter, but 1.0 does not read as
        // a version and counts as not available.
        t->Version_Soft = "1.004";
        t->Execute();
        Lines lines = fresh.lines();
        // Five rows come before each tail: the start, the internet check and the versions of
        // server, device and cache. The check also keeps the iterator arithmetic below within the
        // list.
        ASSERT_GE(lines.size(), 5u + c.tail.size()) << what;
        EXPECT_EQ(Lines(lines.end() - static_cast<long>(c.tail.size()), lines.end()), c.tail) << what;
        EXPECT_EQ(fresh.messages(), c.messages) << what;
        EXPECT_EQ(fresh.questions(), (Lines{Question})) << what;
        EXPECT_EQ(t->Ended_At_Once(), c.ends_at_once) << what;
        EXPECT_EQ(fresh.button(), !c.ends_at_once) << what;
        // Three requests are the list for the version, the list for the cache and the firmware.
        // One request means that only the version was looked up.
        EXPECT_EQ(download->requests().size(), c.downloads ? 3u : 1u) << what;
        EXPECT_EQ(std::filesystem::exists(tmp / "cache/tvx-1.1.0.bin"), c.downloads) << what;
        // Firmware may reach the device only in the cases that also downloaded it.
        bool sent = false;
        for (const auto& r : device->requests())
            sent = sent || r.path == "/api/firmware/updateFile";
        EXPECT_EQ(sent, c.downloads) << what;
    }
}

TEST_F(UpdateRun, DownloadCutShortOrRefusedKeepsNothingAndSendsNoFirmware)
{
    // This answer breaks off after 100000 bytes, whereas the next one is dropped. Both are
    // transfers without a proper end and stop the run, unlike an error status, which is a complete
    // answer and costs only the firmware.
    Reply cut = Reply::text(200, firmware);
    cut.mode = Reply::Mode::CutShort;
    cut.cut_at = 100000;
    Reply dropped = Reply::text(200, firmware);
    dropped.mode = Reply::Mode::Drop;
    Reply moved = Reply::text(302, "<a href=\"https://127.0.0.1:1/fw.bin\">moved</a>");
    moved.headers.push_back({"Location", "https://127.0.0.1:1/fw.bin"});
    struct Case {
        const char* what;
        Reply reply;
        // An error status for the firmware is logged with the text used for reading the list, so
        // those two cases expect a row that does not name the file.
        std::string line_prefix;
        bool ends_at_once;  // a transfer that breaks off is no answer
    } cases[] = {
        {"cut short", cut, "Download file tvx-1.1.0.bin...Failed [", true},
        {"dropped", dropped, "Download file tvx-1.1.0.bin...Failed [", true},
        {"404", Reply::text(404, "Not Found"), "Read Last Version of Main Firmware...Failed [HTTP/1.1 404 Not Found]",
         false},
        // A redirect's page is not the firmware.
        {"302", moved, "Read Last Version of Main Firmware...Failed [HTTP/1.1 302 Found]", false},
    };
    for (const auto& c : cases) {
        ScriptedUi fresh;
        device->clear_log();
        download->script("GET", std::string(Folder) + "tvx-1.1.0.bin", {c.reply});
        fresh.answer(TAnswer::Yes);
        auto t = make_thread(fresh);
        t->Execute();
        Lines lines = fresh.lines();
        // Eight rows lead up to and include the failed download. Then comes either the Stopped
        // line, which makes 9, or two configurations and the normal last line, which makes 11.
        ASSERT_EQ(lines.size(), c.ends_at_once ? 9u : 11u) << c.what;
        EXPECT_EQ(lines[6], "Download file versions.json...Finished") << c.what;
        EXPECT_EQ(lines[7].rfind(c.line_prefix, 0), 0u) << c.what << ": " << lines[7];
        EXPECT_EQ(t->Ended_At_Once(), c.ends_at_once) << c.what;
        EXPECT_EQ(fresh.button(), !c.ends_at_once) << c.what;
        if (c.ends_at_once) {
            EXPECT_EQ(lines[8], Stopped) << c.what;
            EXPECT_EQ(device->request_lines(), (Lines{"GET /api/state"})) << c.what;
        } else {
            EXPECT_EQ(lines[8], "Update Configuration SandBox...OK");
            EXPECT_EQ(lines[10], "... Update Finished");
            EXPECT_EQ(device->request_lines(),
                      (Lines{"GET /api/state", "POST /api/configuration/sandbox", "POST /api/configuration/network"}));
        }
        // Neither the partial firmware nor the list that names it stays.
        EXPECT_EQ(files_in(tmp / "cache"), Lines{}) << c.what;
    }
}

TEST_F(UpdateRun, ListRefusedAtDownloadStillFetchesAndSendsTheFirmware)
{
    // The list answers the version check, then refuses the copy for the cache.
    download->script("GET", std::string(Folder) + "versions.json",
                     {Reply::json(server_list), Reply::text(404, "Not Found")});
    ui.answer(TAnswer::Yes);
    Lines lines = run();
    // The refused copy of the list gets its own row but does not stop the download, because the
    // first reading has already given the name of the firmware file.
    EXPECT_EQ(lines, (Lines{
                         "Init Update...",
                         "Check Internet Connection... OK",
                         "Read Last Version of Main Firmware...1.1.0",
                         Dev + "1.0.0",
                         "Read Last Version of Local Main Firmware...Not Present",
                         "Check Software Version CFK9H98... Last Version Already Available",
                         "Read Last Version of Main Firmware...Failed [HTTP/1.1 404 Not Found]",
                         "Download file tvx-1.1.0.bin...Finished",
                         "Update Main Firmware to device 127.0.0.1...OK",
                         "Waiting reboot...ok",
                         "Update Configuration SandBox...OK",
                         "Update Configuration Network...OK",
                         "... Update Finished",
                     }));
    // The refused list is not requested again: the version check, the refused copy and the
    // firmware are the only requests.
    EXPECT_EQ(download->request_lines(),
              (Lines{std::string("GET ") + Folder + "versions.json", std::string("GET ") + Folder + "versions.json",
                     std::string("GET ") + Folder + "tvx-1.1.0.bin"}));
    auto dev = device->requests();
    ASSERT_EQ(dev.size(), 4u);
    EXPECT_EQ(dev[1].parts.at(0).content, firmware);
    // The firmware is cached; no list names it, so the next run asks again.
    EXPECT_EQ(files_in(tmp / "cache"), (Lines{"tvx-1.1.0.bin"}));
}

TEST_F(UpdateRun, UploadFailuresAreLoggedAndTheRunGoesOn)
{
    Reply dropped = Reply::text(200, "never");
    dropped.mode = Reply::Mode::Drop;
    // The whole file is taken, then the connection closes without an answer:
    // the failure is logged and the file is not sent a second time.
    Reply hangup;
    hangup.mode = Reply::Mode::Hangup;
    struct Case {
        const char* what;
        // An empty path marks the case without a server answer; there the configuration file is
        // deleted instead.
        std::string path;
        Reply reply;
        // For broken connections only the start of the row is compared, since the text after it
        // depends on the network error.
        std::string line_prefix;
        // Index of the row to check. Rows 0 to 4 are the start and the versions, 5 is the
        // firmware, 6 the restart, 7 and 8 the configurations and 9 the last line, which gives the
        // ten rows expected in each case.
        std::size_t line;
    } cases[] = {
        {"firmware 500", "/api/firmware/updateFile", Reply::text(500, "flash full"),
         "Update Main Firmware to device 127.0.0.1...HTTP Error: HTTP/1.1 500 Internal Server Error (flash full)", 5},
        {"firmware dropped", "/api/firmware/updateFile", dropped,
         "Update Main Firmware to device 127.0.0.1...Socket Error: ", 5},
        {"configuration 500", "/api/configuration/network", Reply::text(500, "bad json"),
         "Update Configuration Network...HTTP Error: HTTP/1.1 500 Internal Server Error (bad json)", 8},
        {"configuration 401", "/api/configuration/network", Reply::text(401, "no"),
         "Update Configuration Network...HTTP Error: HTTP/1.1 401 Unauthorized (no)", 8},
        {"configuration dropped", "/api/configuration/sandbox", dropped, "Update Configuration SandBox...Socket Error: ",
         7},
        {"configuration file missing", "", Reply{}, "Update Configuration SandBox...File Not Found (", 7},
        {"firmware taken, no answer", "/api/firmware/updateFile", hangup,
         "Update Main Firmware to device 127.0.0.1...Socket Error: ", 5},
        {"configuration taken, no answer", "/api/configuration/sandbox", hangup,
         "Update Configuration SandBox...Socket Error: ", 7},
    };
    std::string cached = pattern_bytes(2000, 5);
    put_cache(R"({"versions":[{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})", "tvx-1.1.0.bin", cached);
    for (const auto& c : cases) {
        SetUp();  // fresh peers and scripts
        // SetUp starts the case afresh, so the cache has to be filled after it. The cached
        // firmware matches the server's version, which keeps the download and its question out of
        // these runs.
        put_cache(R"({"versions":[{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})", "tvx-1.1.0.bin", cached);
        const bool missing = c.path.empty();
        if (missing)
            std::filesystem::remove(shared.Sitara_Operations[0].FileName());
        else
            device->script("POST", c.path, {c.reply});
        ScriptedUi fresh;
        auto t = device_thread(fresh);
        t->Soft_Name = "CFK9H98";
        t->Execute();
        Lines lines = fresh.lines();
        ASSERT_EQ(lines.size(), 10u) << c.what;
        EXPECT_EQ(lines[c.line].rfind(c.line_prefix, 0), 0u) << c.what << ": " << lines[c.line];
        // The restart is waited for even when the firmware upload failed, so this row is in each
        // of the logs.
        EXPECT_EQ(lines[6], "Waiting reboot...ok") << c.what;
        EXPECT_EQ(lines[9], "... Update Finished") << c.what;
        // State, firmware and two configurations make four. Dropped requests are counted too, so a
        // second attempt would show up as a fifth. A file that cannot be found is not requested,
        // which leaves three.
        EXPECT_EQ(device->requests().size(), missing ? 3u : 4u) << c.what;
        if (missing) {
            EXPECT_EQ(lines[7], "Update Configuration SandBox...File Not Found (" + shared.Sitara_Operations[0].FileName() + ")");
            EXPECT_EQ(lines[8], "Update Configuration Network...OK");
        }
    }
}

TEST_F(UpdateRun, ChangedDeviceKeyDuringUploadsIsAskedAndRefused)
{
    // The device already has the server's version, so the only question that can come up is the
    // one about the key.
    device->script("GET", "/api/state", {Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})")});
    // After the state answer the device shows another key; the answer closes
    // the connection so that the next request needs a new handshake.
    auto* dev = device.get();
    device->handle("GET", "/api/state", [dev](const txtest::RecordedRequest&) {
        // The certificate is replaced before the answer goes out. The current connection was set
        // up with the earlier key and is not affected; the next handshake shows the new one.
        dev->replace_certificate(certs().device_new);
        Reply r = Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})");
        r.headers.push_back({"Connection", "close"});
        return r;
    });
    // Two answers are needed because a refusal is not remembered: each upload makes its own
    // connection and asks again.
    ui.answer(TAnswer::No);  // the key question, sandbox
    ui.answer(TAnswer::No);  // network
    Lines lines = run();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], Dev + "1.1.0");
    // A refused key is logged under a prefix of its own, apart from the HTTP and socket errors. It
    // costs that upload only, and the run goes on to the next one.
    EXPECT_EQ(lines[4].rfind("Update Configuration SandBox...General Errore: ", 0), 0u) << lines[4];
    EXPECT_EQ(lines[5].rfind("Update Configuration Network...General Errore: ", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6], "... Update Finished");
    auto questions = ui.questions();
    ASSERT_EQ(questions.size(), 2u);
    // Tessrix asks the same in the same words.
    EXPECT_EQ(questions[0], "The certificate key of the device 127.0.0.1:" + std::to_string(device->port()) +
                                " is not the one seen before.\n\nTrust the new key?");
    // The refusal comes during the handshake, so the device records neither upload, and no login
    // or configuration is sent under the new key.
    EXPECT_EQ(device_lines(), (Lines{"GET /api/state"}));
}

TEST_F(UpdateRun, ChangedDeviceKeyAcceptedGoesOn)
{
    auto* dev = device.get();
    device->handle("GET", "/api/state", [dev](const txtest::RecordedRequest&) {
        dev->replace_certificate(certs().device_new);
        Reply r = Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})");
        r.headers.push_back({"Connection", "close"});
        return r;
    });
    // One answer serves both uploads: the accepted key is kept, so the second connection finds it
    // known and asks nothing.
    ui.answer(TAnswer::Yes);
    Lines lines = run();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], "Update Configuration SandBox...OK");
    EXPECT_EQ(lines[5], "Update Configuration Network...OK");
    EXPECT_EQ(ui.questions().size(), 1u);
    // A new store object reads the key file again, which shows that the accepted key was written
    // to disk and not just held in memory.
    EXPECT_EQ(tx::http::PinStore(tmp / "keys").key_of(device->host_port()), certs().device_new.key_fingerprint());
}

TEST_F(UpdateRun, DeviceKeyThatCannotBeStoredRefusesTheDevice)
{
    // The key file's folder is a regular file: no one, root included, can
    // write the file, so the device's key cannot be kept.
    tmp.write("blocker", "not a folder");
    const auto keys = tmp / "blocker" / "keys";
    settings.Device_Keys = keys.string();
    Lines lines = run();
    // The three rows up to the server version come first, then the failed device row and the
    // Stopped line. Not being able to keep the key is treated like a device that did not answer.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].rfind(Dev + "Failed [", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], Stopped);
    // The row names the key file, so the user can see which path could not be written.
    EXPECT_NE(lines[3].find(keys.string()), std::string::npos) << lines[3];
    EXPECT_TRUE(ended_at_once);
    EXPECT_FALSE(ui.button());
    // A key seen for the first time is stored without a question. The question is only for a
    // changed key, so here the user has nothing to decide.
    EXPECT_TRUE(ui.questions().empty());
    // Nothing, not even the login, reached the device.
    EXPECT_TRUE(device->requests().empty());
}

TEST_F(UpdateRun, DeviceWithoutAnswerEndsTheRunAtOnce)
{
    struct Case {
        const char* what;
        bool stop_device;
        std::string line;
    } cases[] = {
        {"slow device", false, Dev + "Failed [Timeout]"},
        {"no device", true, Dev + "Failed ["},
    };
    for (const auto& c : cases) {
        SetUp();
        // The limit of 1 s is shorter than the 2.5 s the device takes, which forces the time-out.
        // It has to be set after SetUp, which would replace it, and before the thread is made.
        settings.Stall_Timeout_s = 1;
        Reply slow = Reply::json(R"({"version":"1.0.0"})");
        slow.delay = std::chrono::milliseconds(2500);
        device->script("GET", "/api/state", {slow});
        if (c.stop_device)
            device->stop();
        ScriptedUi fresh;
        auto t = device_thread(fresh);
        t->Execute();
        Lines lines = fresh.lines();
        // Init, internet check, server version, the failed device row and Stopped: nothing else is
        // tried after a device that gives no answer.
        ASSERT_EQ(lines.size(), 5u) << c.what;
        EXPECT_EQ(lines[3].rfind(c.line, 0), 0u) << c.what << ": " << lines[3];
        EXPECT_EQ(lines[4], Stopped) << c.what;
        // The time-out has a fixed text and can be compared whole. The text for a refused
        // connection varies, so for that case the prefix has to do.
        if (!c.stop_device) {
            EXPECT_EQ(lines[3], c.line);
        }
        EXPECT_TRUE(t->Ended_At_Once());
        EXPECT_FALSE(fresh.button()) << c.what;
    }
}

TEST_F(UpdateRun, DeviceThatDoesNotComeBackAfterTheFirmware)
{
    put_cache(R"({"versions":[{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})", "tvx-1.1.0.bin", "fw");
    auto t = make_thread();
    // Zero stands for no answer. The fixture's internet check pings the same address as the
    // device, so it fails as well, and the run works offline from the cache filled above.
    t->Pinger = [](const std::string& host, std::chrono::milliseconds) { return host == "127.0.0.1" ? 0 : 1; };
    t->Execute();
    Lines lines = ui.lines();
    // Offline, the rows are the start, the internet check, the cached version, the device version,
    // the upload, the restart, the message about the failure and the last line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Check Internet Connection... Not Available");
    EXPECT_EQ(lines[4], "Update Main Firmware to device 127.0.0.1...OK");
    EXPECT_EQ(lines[5], "Waiting reboot...Failed");
    EXPECT_EQ(lines[6], "Something gone wrong");
    EXPECT_EQ(lines[7], "... Update Finished");
    // The configurations are not sent to a device that has not come back, although the run still
    // ends with its normal last line.
    EXPECT_EQ(device_lines(), (Lines{"GET /api/state", "POST /api/firmware/updateFile"}));
}

TEST_F(UpdateRun, MicrocontrollerProgressOnItsRow)
{
    // Nine polls in order. An empty text, "No info", a repeated text, an error status and an
    // object without info leave the row as it is; a new text replaces it. The eighth answer
    // contains both "No info" and "Flash complete" and counts as no information, so only the ninth
    // ends the polling. The eighth also needs the delimiter j, because its text contains the
    // characters that would end a plain raw string.
    device->script("GET", "/api/microcontrollers/0/updateFileProgress",
                   {Reply::json(R"({"info":""})"), Reply::json(R"({"info":"No info"})"),
                    Reply::json(R"({"info":"Erasing"})"), Reply::json(R"({"info":"Erasing"})"),
                    Reply::text(500, "busy"), Reply::json(R"({"other":1})"), Reply::json(R"({"info":"Writing 50%"})"),
                    Reply::json(R"j({"info":"No info (Flash complete)"})j"), Reply::json(R"({"info":"Flash complete."})")});
    device->script("GET", "/api/state", {Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})")});
    std::string ops = "<ops>bootloader</ops>";
    shared.Kinetis_Operations = {
        {"/api/microcontrollers/0/updateFile", tmp.write("bin/Ethernet_Update.xml", ops).string(),
         "/api/microcontrollers/0/updateFileProgress", ""},
        {"/api/microcontrollers/1/updateFile", tmp.write("bin/second.xml", "x").string(), "", ""},
    };
    Lines lines = run();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4], "Update Microcontroller...Ok");
    // Row 4 follows the start, the internet check and the two versions. It is one row that is
    // rewritten, with equal texts in a row shown once.
    EXPECT_EQ(ui.texts_of_row(4),
              (Lines{"Update Microcontroller...", "Update Microcontroller...Erasing",
                     "Update Microcontroller...Writing 50%",
                     "Update Microcontroller...Update Microcontroller Complete", "Update Microcontroller...Ok"}));
    auto dev = device->requests();
    auto posts = std::count_if(dev.begin(), dev.end(), [](const auto& r) { return r.method == "POST"; });
    EXPECT_EQ(posts, 3);  // one microcontroller file (the second is never sent) and two configurations
    auto micro = std::find_if(dev.begin(), dev.end(), [](const auto& r) { return r.path == "/api/microcontrollers/0/updateFile"; });
    ASSERT_NE(micro, dev.end());
    // Unlike the firmware, this file is sent as the plain request body and not as a part of a
    // form.
    EXPECT_EQ(micro->body, ops);
    EXPECT_EQ(micro->header("Content-Type"), "application/xml");
    auto polls = std::count_if(dev.begin(), dev.end(), [](const auto& r) { return r.path == "/api/microcontrollers/0/updateFileProgress"; });
    EXPECT_EQ(polls, 9);  // it stopped at "Flash complete"
}

TEST_F(UpdateRun, MicrocontrollerFailures)
{
    // The current device version keeps firmware out of these runs, so the microcontroller's rows
    // start right after the device version, at index 4.
    device->script("GET", "/api/state", {Reply::json(R"({"version":"1.1.0","model":"GWK9H98-MQB"})")});
    device->script("GET", "/api/microcontrollers/0/updateFileProgress", {Reply::json(R"({"info":"No info"})")});
    Reply slow = Reply::text(200, "late");
    slow.delay = std::chrono::milliseconds(2500);
    struct Case {
        const char* what;
        bool file_exists;
        Reply reply;
        Lines tail;
        // A microcontroller file answered with 500 ends the whole run, whereas a 500 for the main
        // firmware or a configuration is only logged. A file that is not there ends nothing.
        bool ends_at_once;
    } cases[] = {
        {"missing file", false, Reply::text(200, "ok"),
         {"Update Microcontroller...File not Find", "Error when try to update the Microcontroller"}, false},
        {"500", true, Reply::text(500, "no"), {"Update Microcontroller...Failed [HTTP/1.1 500 Internal Server Error]"}, true},
        {"time-out", true, slow, {"Update Microcontroller...Failed [Timeout]"}, true},
    };
    for (const auto& c : cases) {
        settings.Stall_Timeout_s = 1;
        device->script("POST", "/api/microcontrollers/0/updateFile", {c.reply});
        // The first case checks that no request reached the microcontroller's path, so requests
        // recorded earlier must not be in the list.
        device->clear_log();
        std::string file = (tmp / "bin/Ethernet_Update.xml").string();
        // The file is removed in each case and written again only where the case wants it, so no
        // case depends on what the one before left.
        std::filesystem::remove(file);
        // Empty for the time-out: curl's stall check averages the last seconds,
        // and bytes just sent would hold the speed above the limit.
        if (c.file_exists)
            tmp.write("bin/Ethernet_Update.xml", std::string(c.what) == "time-out" ? "" : "<ops/>");
        shared.Kinetis_Operations = {{"/api/microcontrollers/0/updateFile", file, "/api/microcontrollers/0/updateFileProgress", ""}};
        ScriptedUi fresh;
        auto t = device_thread(fresh);
        t->Execute();
        Lines lines = fresh.lines();
        ASSERT_GE(lines.size(), 4u + c.tail.size()) << c.what;
        EXPECT_EQ(Lines(lines.begin() + 4, lines.begin() + 4 + static_cast<long>(c.tail.size())), c.tail) << c.what;
        EXPECT_EQ(t->Ended_At_Once(), c.ends_at_once) << c.what;
        EXPECT_EQ(fresh.button(), !c.ends_at_once) << c.what;
        // The file is looked for before the request is made. Nothing is sent for the
        // microcontroller, and the run carries on to its normal end.
        if (!c.file_exists) {
            for (const auto& r : device->requests())
                EXPECT_EQ(r.path.find("/api/microcontrollers"), std::string::npos) << r.path;
            EXPECT_EQ(lines.back(), "... Update Finished");
        } else {
            EXPECT_EQ(lines.size(), 6u) << c.what;  // the failure, then only the end of the run
            EXPECT_EQ(lines.back(), Stopped) << c.what;
        }
    }
}

TEST_F(UpdateRun, StopDuringADownloadEndsTheThreadPromptly)
{
    Reply slow = Reply::text(200, firmware);
    // The answer takes twice as long as the 1.5 s allowed for stopping, so a thread that waited
    // for it would fail the check.
    slow.delay = std::chrono::milliseconds(3000);
    download->script("GET", std::string(Folder) + "tvx-1.1.0.bin", {slow});
    ui.answer(TAnswer::Yes);
    auto t = make_thread();
    // Start runs the update in a thread of its own. Execute would run it here and leave no chance
    // to call Stop in between.
    t->Start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The bare row without a number is written when the firmware download begins. Seeing it means
    // that the stop will hit the transfer and not an earlier step.
    auto downloading = [&] {
        for (const auto& l : ui.lines())
            if (l == "Download file tvx-1.1.0.bin...")
                return true;
        return false;
    };
    while (!downloading() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(downloading());
    auto start = std::chrono::steady_clock::now();
    t->Stop();
    t->Join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_TRUE(t->Finished());
    // A stopped download must not be followed by the later steps, neither the firmware nor the
    // configurations.
    for (const auto& r : device->requests())
        EXPECT_NE(r.method, "POST");
    // Neither the final name nor the partial file may stay, or a later run could find a firmware
    // that was never complete.
    EXPECT_FALSE(std::filesystem::exists(tmp / "cache/tvx-1.1.0.bin"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "cache/tvx-1.1.0.bin.part"));
}

TEST_F(UpdateRun, StopEndsEveryWaitAndTransferPromptly)
{
    const std::string firmware_line = "Update Main Firmware to device 127.0.0.1...";
    struct Case {
        const char* what;
        // The stop is sent once the last row of the log starts with this text, so it must be the
        // row that is current during the wait under test.
        std::string running_line;  // the start of the line shown while the thread waits
        bool microcontroller;
        std::chrono::milliseconds upload_delay;
        std::chrono::milliseconds reboot_first;
    } cases[] = {
        {"microcontroller wait", "Update Microcontroller...", true, std::chrono::milliseconds(0),
         std::chrono::milliseconds(20)},
        {"firmware upload", firmware_line, false, std::chrono::milliseconds(2500), std::chrono::milliseconds(20)},
        {"reboot wait", "Waiting reboot...", false, std::chrono::milliseconds(0), std::chrono::milliseconds(20000)},
    };
    for (const auto& c : cases) {
        SetUp();
        put_cache(R"({"versions":[{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}]})", "tvx-1.1.0.bin", "fw");
        // Both 20 s waits are far beyond the 1.5 s limit, so only the stop can end them in time.
        // The timings are set after SetUp and before the thread is made.
        timings.Micro_Wait = std::chrono::milliseconds(20000);
        timings.Reboot_First = c.reboot_first;
        Reply upload = Reply::text(200, "ok");
        upload.delay = c.upload_delay;
        device->script("POST", "/api/firmware/updateFile", {upload});
        shared.Kinetis_Operations.clear();
        if (c.microcontroller) {
            // This answer never reports completion, so the thread stays in the wait between its
            // polls until it is stopped.
            device->script("GET", "/api/microcontrollers/0/updateFileProgress", {Reply::json(R"({"info":"No info"})")});
            shared.Kinetis_Operations = {{"/api/microcontrollers/0/updateFile",
                                          tmp.write("bin/Ethernet_Update.xml", "<ops/>").string(),
                                          "/api/microcontrollers/0/updateFileProgress", ""}};
        }
        ScriptedUi fresh;
        auto t = make_thread(fresh);
        t->Pinger = [](const std::string&, std::chrono::milliseconds) { return 0; };  // no internet, no reboot
        t->Start();
        auto showing = [&] {
            const Lines lines = fresh.lines();
            // Only the last row is compared: an earlier row with the same start would mean that
            // the thread has already moved on.
            return !lines.empty() && lines.back().rfind(c.running_line, 0) == 0;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!showing() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(showing()) << c.what << ": " << (fresh.lines().empty() ? "" : fresh.lines().back());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well inside the wait
        const auto start = std::chrono::steady_clock::now();
        t->Stop();
        t->Join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << c.what;
        EXPECT_TRUE(t->Finished()) << c.what;
        // A stop is not a failure, so the run does not count as ended at once. It does not count
        // as completed either: the button stays off and the normal last line is not written.
        EXPECT_FALSE(t->Ended_At_Once()) << c.what;
        EXPECT_FALSE(fresh.button()) << c.what;
        const Lines lines = fresh.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "... Update Finished"), 0) << c.what;
        // Whichever wait was interrupted, the configurations come after it and must not be sent
        // any more.
        for (const auto& r : device->requests())
            EXPECT_EQ(r.path.find("/api/configuration"), std::string::npos) << c.what << ": " << r.path;
    }
}

TEST_F(UpdateRun, ChunkedDownloadShowsNoPercentAndAFileThatCannotGoStopsIt)
{
    // Chunked: no length, so no percentage lines, only the start and the end.
    Reply chunked = Reply::text(200, firmware);
    chunked.mode = Reply::Mode::Chunked;
    download->script("GET", std::string(Folder) + "tvx-1.1.0.bin", {chunked});
    ui.answer(TAnswer::Yes);
    Lines lines = run();
    ASSERT_EQ(lines.size(), 13u);
    // The row goes straight from its start to its end. Any percentage worked out without a known
    // length would show up here as a further text.
    EXPECT_EQ(ui.texts_of_row(7), (Lines{"Download file tvx-1.1.0.bin...", "Download file tvx-1.1.0.bin...Finished"}));
    EXPECT_EQ(tmp.read("cache/tvx-1.1.0.bin"), firmware);

    // A cached entry that cannot be deleted: the line stays, nothing is
    // downloaded and no firmware is sent.
    std::filesystem::remove(tmp / "cache/tvx-1.1.0.bin");
    // The name of the firmware file becomes a folder with a file in it, and removing a single
    // entry fails for a folder that is not empty.
    tmp.write("cache/tvx-1.1.0.bin/busy", "x");
    // Without the list the cache does not count as current, so the second run offers the download
    // and comes to the entry it cannot delete.
    std::filesystem::remove(tmp / "cache/versions.json");
    ScriptedUi fresh;
    fresh.answer(TAnswer::Yes);
    device->clear_log();
    download->clear_log();
    auto t = make_thread(fresh);
    t->Execute();
    Lines second = fresh.lines();
    // Six rows up to the software check, the list, the row about deleting, two configurations and
    // the last line. The rows for the firmware upload and the restart are absent.
    ASSERT_EQ(second.size(), 11u);
    EXPECT_EQ(second[6], "Download file versions.json...Finished");
    EXPECT_EQ(second[7], "Deleting file... tvx-1.1.0.bin");
    EXPECT_EQ(second[8], "Update Configuration SandBox...OK");
    EXPECT_EQ(download->request_lines(),
              (Lines{std::string("GET ") + Folder + "versions.json", std::string("GET ") + Folder + "versions.json"}));
    EXPECT_EQ(device_lines(),
              (Lines{"GET /api/state", "POST /api/configuration/sandbox", "POST /api/configuration/network"}));
    // The list was fetched successfully but is taken away again, since it would name a firmware
    // that is not in the cache.
    EXPECT_FALSE(std::filesystem::exists(tmp / "cache/versions.json"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "cache/versions.json.part"));
}

TEST_F(UpdateRun, DownloadServerThatFailsItsCheckOrIsGoneEndsTheRun)
{
    // A valid authority, but not the one that issued the download server's certificate, so only
    // the check of the issuer can refuse the connection.
    txtest::TestCert other = txtest::make_test_ca("Some Other CA");
    other.write(tmp.path(), "other_ca");
    struct Case {
        const char* what;
        bool wrong_ca;
    } cases[] = {{"unknown issuer", true}, {"server gone", false}};
    for (const auto& c : cases) {
        // Brings back the CA setting and a running server, so that each case has just the one
        // fault it is about.
        SetUp();
        if (c.wrong_ca)
            settings.CA_Bundle = other.cert_file.string();
        else
            download->stop();
        ScriptedUi fresh;
        auto t = device_thread(fresh);
        t->Execute();
        Lines lines = fresh.lines();
        // The start, the internet check, the failed list and Stopped. The device comes later in
        // the order and is not contacted.
        ASSERT_EQ(lines.size(), 4u) << c.what;
        EXPECT_EQ(lines[2].rfind("Read Last Version of Main Firmware...Failed [", 0), 0u) << lines[2];
        EXPECT_EQ(lines[3], Stopped) << c.what;
        EXPECT_TRUE(t->Ended_At_Once()) << c.what;
        EXPECT_TRUE(device->requests().empty()) << c.what;
        if (c.wrong_ca) {
            EXPECT_TRUE(download->requests().empty());  // refused in the handshake
        }
    }
}

TEST_F(UpdateRun, ServerListAnswers)
{
    // The redirect carries a complete list in its body. Since it must not be read, the case
    // expects a failure and not version 1.1.0.
    Reply moved = Reply::json(server_list, 302);
    moved.headers.push_back({"Location", "https://127.0.0.1:1/versions.json"});
    struct Case {
        Reply reply;
        std::string list_line;
        bool ends_at_once;
    } cases[] = {
        // Not JSON, or an empty list: nothing is known and the cache is read.
        {Reply::json("<html>busy</html>"), "Read Last Version of Main Firmware...", false},
        {Reply::json(R"({"versions":[]})"), "Read Last Version of Main Firmware...", false},
        // Error answers, a redirect among them, are no list.
        {Reply::json(server_list, 503), "Read Last Version of Main Firmware...Failed [HTTP/1.1 503 Service Unavailable]",
         false},
        {moved, "Read Last Version of Main Firmware...Failed [HTTP/1.1 302 Found]", false},
        // An object without a list ends the run.
        {Reply::json(R"({"other":[]})"), "Read Last Version of Main Firmware...Failed [No versions list]", true},
        {Reply::json(R"({"versions":{"file_name":"tvx-1.1.0.bin","version":"1.1.0"}})"),
         "Read Last Version of Main Firmware...Failed [No versions list]", true},
    };
    for (const auto& c : cases) {
        device->clear_log();
        download->script("GET", std::string(Folder) + "versions.json", {c.reply});
        ScriptedUi fresh;
        auto t = device_thread(fresh);
        t->Execute();
        Lines lines = fresh.lines();
        // An answer that is JSON but has no array under versions ends the run, while an unreadable
        // answer, an empty array or an error status only leaves the server's version unknown.
        if (c.ends_at_once) {
            EXPECT_EQ(lines, (Lines{"Init Update...", "Check Internet Connection... OK", c.list_line, Stopped}))
                << c.list_line;
            EXPECT_TRUE(device->requests().empty()) << c.list_line;
        } else {
            // Without a server version the run goes on as if it were offline: the cache is read
            // before the device, nothing newer is known, and neither a question nor a firmware
            // upload follows.
            EXPECT_EQ(lines, (Lines{"Init Update...", "Check Internet Connection... OK", c.list_line,
                                    "Read Last Version of Local Main Firmware...Not Present", Dev + "1.0.0",
                                    "Update Configuration SandBox...OK", "Update Configuration Network...OK",
                                    "... Update Finished"}))
                << c.list_line;
        }
        EXPECT_EQ(t->Ended_At_Once(), c.ends_at_once) << c.list_line;
        EXPECT_EQ(fresh.button(), !c.ends_at_once) << c.list_line;
    }
}
