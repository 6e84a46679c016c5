/*
 * Runs the whole update on one worker thread as a step machine: Execute calls Do_Step, and what a
 * step returns is the next step. The path goes from the newest firmware version, online or cached,
 * through the device's version and an optional download to the microcontroller file, the main
 * firmware and the configuration files. Last_Firm_Ver, Need_Update_Firmware_Sitara and Index_Ope
 * carry decisions between steps, and Index_OutText is the log row that Rewrite replaces. A failure
 * that must end the run sets ended_, which outranks the step returned. Stop aborts transfers, and
 * Join waits for the thread.
 */
#include "netflasher/UUpdateThread.h"

#include "netflasher/UVersions.h"
#include "platform/AtomicSave.h"
#include "platform/Icmp.h"
#include "platform/Integers.h"
#include "platform/Strings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace nf {

using tx::http::Outcome;
using tx::http::Response;

namespace {

const char* const Echo_Data = "abcdefghijklmnopqrstuvwa";
// Worded as Tessrix asks it, with the same Yes and No.
const char* const Key_Changed_Text =
    "The certificate key of the device %s is not the one seen before.\n\nTrust the new key?";

// Case matters, and an empty part is found in any text; Device_Version_Step therefore rules out an
// empty Hard_Name before it asks.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string trimmed(const std::string& s)
{
    return std::string(tx::trim(s));
}

// Percent-encodes all bytes but letters, digits and the four marks tested, so a name can stand in
// a query string. "A b" becomes "A%20b": the space is 0x20, giving hex[2] and hex[0].
std::string url_escape(const std::string& s)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would index
    // outside the hex table.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// What goes between the brackets of a "...Failed [...]" line: "Timeout" only
// for a time-out, the status line of an answer, else the failure itself.
std::string failure_text(const Response& r)
{
    if (r.outcome == Outcome::Timeout)
        return "Timeout";
    // An answer with an error status still has a status line, which says more than the outcome's
    // name.
    if (r.answered())
        return r.status_line;
    return r.error.empty() ? std::string(tx::http::outcome_name(r.outcome)) : r.error;
}

// The download and web servers answer what was asked only with a 2xx status:
// a redirect's page is neither the list nor a firmware file.
bool server_ok(const Response& r)
{
    return r.answered() && r.status >= 200 && r.status < 300;
}

bool is_socket_failure(const Response& r)
{
    return r.outcome == Outcome::Socket || r.outcome == Outcome::Timeout;
}

// A file sent to the device as the whole body of a POST.
tx::http::Request file_post(std::string url, tx::http::Login login, const std::string& file,
                            std::string content_type)
{
    tx::http::Request req;
    req.method = "POST";
    req.url = std::move(url);
    req.login = std::move(login);
    req.body = tx::http::Body::File;
    req.file = file;
    req.content_type = std::move(content_type);
    return req;
}

// The end of an upload line: "OK", or why the device did not take the file.
std::string upload_result(const Response& r)
{
    // The order decides the wording: an answer that is not ok shows the device's own body text, a
    // time-out counts as a socket error, and what is left falls to the last line.
    if (r.ok())
        return "OK";
    if (r.answered())
        return "HTTP Error: " + r.status_line + " (" + r.body + ")";
    if (is_socket_failure(r))
        return "Socket Error: " + r.error;
    return "General Errore: " + r.error;
}

} // namespace

// Whole percent, rounded to the nearest, with an exact half going to the even number. Of 200
// bytes, 1 byte is 0.5% and gives 0, while 3 bytes are 1.5% and give 2. An unknown or zero total
// gives 0, which also avoids a division by zero.
int Upload_Percent(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    // Multiplied before dividing, so that the remainder needed for rounding is kept; 64 bits leave
    // room for sizes up to about 92 petabytes.
    std::int64_t scaled = done * 100;
    std::int64_t q = scaled / total, r = scaled % total;
    if (2 * r > total || (2 * r == total && (q & 1)))
        ++q;
    return static_cast<int>(q);
}

// Gives 0 for no reply, 1 for a reply that carries data and 2 for a reply without data.
// Check_Internet and Wait_Reboot accept only 1.
int Icmp_Ping(const std::string& host, std::chrono::milliseconds timeout)
{
    auto r = tx::icmp::echo(host, timeout, 1024, Echo_Data);
    if (!r.replied())
        return 0;
    return r.bytes > 0 ? 1 : 2;
}

TUpdateThread::TUpdateThread(TShared& shared, IUpdateUi& ui, TSettings settings, TTimings timings)
    : shared_(shared), ui_(ui), settings_(std::move(settings)), timings_(timings)
{
    // The time limits are common to all clients. The trust settings are added to separate copies,
    // so that the pinned keys apply to the device and the CA bundle to the two servers.
    tx::http::Options base;
    base.connect_timeout_ms = settings_.Connect_Timeout_ms;
    base.stall_timeout_s = settings_.Stall_Timeout_s;

    device_options_ = base;
    device_options_.trust = tx::http::Options::Trust::PinnedKey;
    // Held by shared pointer, so the option copies handed to the pollers use this same key store.
    device_options_.pins = std::make_shared<tx::http::PinStore>(
        settings_.Device_Keys.empty() ? tx::http::PinStore::default_file() : std::filesystem::path(settings_.Device_Keys));
    device_options_.accept_new_key = [this](const tx::http::KeyChange& change) {
        return ui_.Ask_Yes_No(Fill(Key_Changed_Text, {change.address}));
    };
    device_ = std::make_unique<tx::http::Client>(device_options_);

    tx::http::Options server = base;
    server.ca_bundle = settings_.CA_Bundle;
    server_ = std::make_unique<tx::http::Client>(server);
    web_ = std::make_unique<tx::http::Client>(server);
}

// Joining in the destructor's body keeps the members alive until the thread, which uses them, has
// ended. Without the stop first, Join would wait for the run to finish by itself.
TUpdateThread::~TUpdateThread()
{
    Stop();
    Join();
}

// A second call has no effect until the thread has been joined, even if the run is already over.
void TUpdateThread::Start()
{
    if (!thread_.joinable())
        thread_ = std::jthread([this](std::stop_token stop) { Execute(std::move(stop)); });
}

// Returns without waiting for the worker. The abort callback set up in Execute runs inside this
// call, in the caller's thread.
void TUpdateThread::Stop()
{
    thread_.request_stop();
}

// The worker may be waiting for the main thread to run a window call, so the main thread must
// close TSyncCalls before it joins, or both would wait on each other.
void TUpdateThread::Join()
{
    if (thread_.joinable())
        thread_.join();
}

// Returns false when a stop cut the wait short. It relies on stop_, which Execute sets, so it
// belongs to the worker thread.
bool TUpdateThread::Pause(std::chrono::milliseconds ms)
{
    return tx::sleep_unless_stopped(ms, stop_);
}

// Row -1 asks for a new row. The returned index must be kept in Index_OutText if the line is to be
// rewritten later; lines that are final leave it alone.
int TUpdateThread::Line(const std::string& text)
{
    return ui_.Diplay_Update(text, -1);
}

// Replaces the row whose index was last stored, so a step must store the result of Line before it
// calls this.
void TUpdateThread::Rewrite(const std::string& text)
{
    ui_.Diplay_Update(text, Index_OutText);
}

// The path has to start with a slash, which read_operations guarantees for configured end points.
// A Device_Port of "8443" puts ":8443" between address and path; an empty one adds nothing.
std::string TUpdateThread::Device_Url(const std::string& address, const std::string& path) const
{
    std::string host = address;
    if (!settings_.Device_Port.empty())
        host += ":" + settings_.Device_Port;
    return "https://" + host + path;
}

// There is no poller until a microcontroller file has been found. Stopping one twice is harmless.
void TUpdateThread::Stop_Poller()
{
    if (poller_)
        poller_->Stop();
}

// --- the step machine -------------------------------------------------------

void TUpdateThread::Execute(std::stop_token stop)
{
    // Stored before the first step, because Pause and the wait for the microcontroller take the
    // token from this member.
    stop_ = stop;
    // A stop ends the transfer in progress (and any later one) at once.
    const std::stop_callback abort_transfers(stop, [this] {
        // Runs in the thread that asked for the stop, while the worker may be blocked inside a
        // request. The poller has a client of its own and is ended by Stop_Poller below.
        device_->abort();
        server_->abort();
        web_->abort();
    });
    Line("Init Update...");
    Step = Step_Check_Internet;
    Int_Con = false;
    Need_Update_Firmware_Sitara = false;
    // The flags are tested after each step, so a step that sets ended_ may return any next step
    // without it being run.
    while (Step != Step_Done && !ended_ && !Stopping()) {
        Step = Do_Step();
        std::this_thread::yield();
    }
    // Comes before the closing lines, so that the poller cannot write to the log after them.
    Stop_Poller();
    if (Stopping()) {
        // The window is closing: nobody reads a last line.
    } else if (ended_) {
        // The failure is the line above; this one says that nothing follows.
        Line("... Update Stopped after an Error");
    } else {
        // Reached by any run that gets to Step_Done without ended_ or a stop, including one the
        // user cancelled.
        ui_.Diplay_Progress(100);
        Line("... Update Finished");
        ui_.Diplay_Button();
        Pause(timings_.End_Pause);
    }
    // Set last, on all three ways out, when the thread has no more window calls to make.
    finished_ = true;
}

// Runs one step and returns the one to follow. Step_End and unknown values give Step_Done, so the
// loop ends instead of spinning.
TStep TUpdateThread::Do_Step()
{
    switch (Step) {
    case Step_Check_Internet: return Check_Internet_Step();
    case Step_Server_Version: return Server_Version_Step();
    case Step_Device_Version: return Device_Version_Step();
    case Step_Local_Version: return Local_Version_Step();
    case Step_Ask_Download: return Ask_Download_Step();
    case Step_Check_Software: return Check_Software_Step();
    case Step_Download: return Download_Step();
    case Step_Start_Uploads: return Start_Uploads_Step();
    case Step_Microcontroller: return Microcontroller_Step();
    case Step_Wait_Microcontroller: return Wait_Microcontroller_Step();
    case Step_Main_Firmware: return Main_Firmware_Step();
    case Step_Wait_Reboot: return Wait_Reboot_Step();
    case Step_Configuration: return Configuration_Step();
    case Step_Login: return Login_Step();
    case Step_End:
    default: return Step_Done;
    }
}

// Leaves its row open: Server_Version_Step completes it by rewriting with the result in Int_Con.
TStep TUpdateThread::Check_Internet_Step()
{
    Index_OutText = Line("Check Internet Connection...");
    Int_Con = Check_Internet(settings_.Internet_Test_Host);
    return Step_Server_Version;
}

TStep TUpdateThread::Server_Version_Step()
{
    if (Int_Con) {
        Rewrite("Check Internet Connection... OK");
        Last_Firm_Ver = Read_Last_Firmware_Version();
    } else {
        Rewrite("Check Internet Connection... Not Available");
    }
    // A name or a version alone is enough to go on. With neither, because there was no connection
    // or no usable answer, the cached list is tried first. After a fatal failure the choice does
    // not matter, as ended_ stops the loop.
    return (!Last_Firm_Ver.file_name.empty() || !Last_Firm_Ver.version.empty()) ? Step_Device_Version
                                                                               : Step_Local_Version;
}

TStep TUpdateThread::Device_Version_Step()
{
    std::string version, model;
    if (!Read_Device_Version(Ip_Device, version, model))
        return Step_Done;  // no answer: the run has ended
    // Looks for the text that Read_Device_Version stores for status 401. Other error answers leave
    // the model empty and so end at the model check below.
    if (contains(version, "Unauthorized"))
        return Step_Login;
    // An empty model (or an empty expected name) never matches.
    if (model.empty() || Hard_Name.empty() || !contains(model, Hard_Name)) {
        Line(Fill("Aborting Update, Device Model is not Equal (Hardware Pallix : %s, Device Model : %s",
                  {Hard_Name, model}));
        return Step_Done;
    }
    // A device that is up to date still gets its microcontroller and configuration files; the flag
    // stays false and only the main firmware is left out.
    if (!Is_Newer_Version(Last_Firm_Ver.version, version))
        return Step_Start_Uploads;
    Need_Update_Firmware_Sitara = true;
    if (!Int_Con)
        return Step_Start_Uploads;  // the cached firmware is sent
    TFirmSitaraVersion local;
    std::error_code ec;
    // The download is skipped only when the cached list has the same version and the firmware file
    // is really there. A matching list without its file still leads to the question.
    const bool current = Read_Local_Firmware_Version(local) &&
                         trimmed(local.version) == trimmed(Last_Firm_Ver.version) &&
                         std::filesystem::is_regular_file(
                             std::filesystem::path(PathFirmwareSitara) / Last_Firm_Ver.file_name, ec);
    return current ? Step_Start_Uploads : Step_Ask_Download;
}

TStep TUpdateThread::Local_Version_Step()
{
    // The result only says whether the cache had a list; the device is asked
    // for its state either way, so that the model check is never skipped.
    (void)Read_Local_Firmware_Version(Last_Firm_Ver);
    return Step_Device_Version;
}

TStep TUpdateThread::Ask_Download_Step()
{
    // Yes goes on to the download and No gives up the main firmware but keeps the other uploads.
    // Cancel leaves the switch and ends the run.
    switch (ui_.Ask_User_Confirmation(
        "A New Main Firmware Version is Available. Do you Want to Download it (About 100Mb)?")) {
    case TAnswer::Yes:
        return Step_Check_Software;
    case TAnswer::No:
        Line("Aborting Download New Version of Main Firmware");
        // Device_Version_Step has already set this flag; cleared, it makes Main_Firmware_Step go
        // straight to the configuration files.
        Need_Update_Firmware_Sitara = false;
        return Step_Start_Uploads;
    case TAnswer::Cancel:
        break;
    }
    Line("Aborting Update");
    return Step_Done;
}

TStep TUpdateThread::Check_Software_Step()
{
    if (Check_Software_Version())
        return Step_Download;
    // Check_Software_Version returns false for two reasons. With ended_ set the request failed and
    // is already logged; otherwise the installed program is too old and the user is told what to
    // do.
    if (!ended_) {
        ui_.Show_MessageDLG("Have to download the last version before continue the Update");
        Line("Download the last version. Go to Options (Button in Main Form) -> Connection Options");
    }
    return Step_Done;
}

TStep TUpdateThread::Download_Step()
{
    // No result is needed here: a failed firmware download clears Need_Update_Firmware_Sitara,
    // sets ended_, or both, and the later steps go by those.
    Download_Newest();
    return Step_Start_Uploads;
}

TStep TUpdateThread::Start_Uploads_Step()
{
    // Index_Ope serves both operation lists in turn; Main_Firmware_Step resets it again for the
    // configuration files.
    Index_Ope = 0;
    return Step_Microcontroller;
}

TStep TUpdateThread::Microcontroller_Step()
{
    if (Index_Ope >= shared_.Kinetis_Operations.size())
        return Step_Main_Firmware;
    // A failed post ends the run (ended_); the loop stops before the wait.
    (void)Update_Microcontroller(Ip_Device);
    ++Index_Ope;
    return Step_Wait_Microcontroller;
}

TStep TUpdateThread::Wait_Microcontroller_Step()
{
    // Without a poller, which means the operation's file was not found, this is false at once and
    // nothing is waited for. The result must be taken before Stop_Poller, since a stopped poller
    // sets the same event.
    const bool done = poller_ && shared_.Micro_Update_Done.wait_for(timings_.Micro_Wait, stop_);
    Stop_Poller();
    // A stop also ends the wait early and must not be logged as a microcontroller error.
    if (Stopping())
        return Step_Done;
    if (done)
        Rewrite("Update Microcontroller...Ok");
    else
        Line("Error when try to update the Microcontroller");
    return Step_Main_Firmware;
}

TStep TUpdateThread::Main_Firmware_Step()
{
    Index_Ope = 0;
    // The flag is false when the device is current, the user declined or the download failed. No
    // reboot is waited for then.
    if (!Need_Update_Firmware_Sitara)
        return Step_Configuration;
    Update_Main_Firmware(Ip_Device, (std::filesystem::path(PathFirmwareSitara) / Last_Firm_Ver.file_name).string());
    Index_OutText = Line("Waiting reboot...");
    return Step_Wait_Reboot;
}

TStep TUpdateThread::Wait_Reboot_Step()
{
    if (Wait_Reboot(Ip_Device, timings_.Reboot_Limit)) {
        Rewrite("Waiting reboot...ok");
        return Step_Configuration;
    }
    // Wait_Reboot returns false for a stop as well as for a time limit that ran out; only the
    // latter is reported.
    if (!Stopping()) {
        Rewrite("Waiting reboot...Failed");
        Index_OutText = Line("Something gone wrong");
    }
    return Step_Done;
}

TStep TUpdateThread::Configuration_Step()
{
    // The step returns itself until the list is used up. Sending one file per call lets Execute
    // check for a stop between files.
    if (Index_Ope >= shared_.Sitara_Operations.size())
        return Step_Done;
    // Each file reports its own outcome on its line; the next one follows.
    (void)Update_Configuration(Ip_Device);
    ++Index_Ope;
    Pause(timings_.Between_Files);
    return Step_Configuration;
}

TStep TUpdateThread::Login_Step()
{
    std::string user, password;
    // Declining the login ends the run. Otherwise the version is asked for again, and another 401
    // leads back here, so the user may try until the device accepts or he gives up.
    if (!ui_.Ask_User_Pass(user, password))
        return Step_Done;
    // Stored in the shared data because the poller takes its login from there too.
    shared_.Device_User = user;
    shared_.Device_Password = password;
    return Step_Device_Version;
}

// --- version checks and downloads -------------------------------------------

bool TUpdateThread::Check_Internet(const std::string& host)
{
    // Without a Pinger the host counts as unreachable, and the run works from the cache.
    Ping_Res = Pinger ? Pinger(host, timings_.Echo_Internet) : 0;
    return Ping_Res == 1;
}

TFirmSitaraVersion TUpdateThread::Read_Last_Firmware_Version()
{
    Index_OutText = Line("Read Last Version of Main Firmware...");
    Response r = server_->get(settings_.Download_Server + Firmware_Folder + "versions.json");
    // No answer at all ends the run, whereas an error status below returns an empty record, which
    // sends the run to the cached list.
    if (!r.answered()) {
        Rewrite("Read Last Version of Main Firmware...Failed [" + failure_text(r) + "]");
        ended_ = true;
        return {};
    }
    if (!server_ok(r)) {
        Rewrite("Read Last Version of Main Firmware...Failed [" + r.status_line + "]");
        return {};
    }
    bool no_list = false;
    TFirmSitaraVersion v = Parse_Versions(r.body, no_list);
    if (no_list) {
        // An object that holds no list is not an answer the run can go on with.
        Rewrite("Read Last Version of Main Firmware...Failed [No versions list]");
        ended_ = true;
        return {};
    }
    Rewrite("Read Last Version of Main Firmware..." + v.version);
    return v;
}

bool TUpdateThread::Read_Local_Firmware_Version(TFirmSitaraVersion& record)
{
    Index_OutText = Line("Read Last Version of Local Main Firmware...");
    auto text = tx::read_file(std::filesystem::path(PathFirmwareSitara) / "versions.json");
    // The record is left untouched when there is no cached list. True means that the file was
    // read, not that a version was found in it.
    if (!text) {
        Rewrite("Read Last Version of Local Main Firmware...Not Present");
        return false;
    }
    record = Parse_Versions(*text);
    Rewrite("Read Last Version of Local Main Firmware..." + record.version);
    return true;
}

bool TUpdateThread::Read_Device_Version(const std::string& address, std::string& version, std::string& model)
{
    // Cleared first, so that an error answer leaves the model empty and cannot pass the model
    // check with old values.
    version.clear();
    model.clear();
    const std::string head = Fill("Read Version of Main Firmware from device %s...", {address});
    Index_OutText = Line(head);
    Response r = device_->get(Device_Url(address, "/api/state"), Device_Login());
    // The one case that returns false. Error statuses return true, and the caller tells them apart
    // by the text in version.
    if (!r.answered()) {
        Rewrite(head + "Failed [" + failure_text(r) + "]");
        ended_ = true;
        return false;
    }
    if (r.status == 401) {
        version = "Client Error Unauthorized";
        Rewrite(head + version);
    } else if (r.status >= 400 && r.status < 500) {
        version = "Client Error";
        Rewrite(head + version);
    } else if (r.status >= 500) {
        // An error answer is not a version, whatever its body holds.
        Rewrite(head + "Failed [" + r.status_line + "]");
    } else {
        const std::optional<TDeviceState> state = Parse_Device_State(r.body);
        // An unreadable state leaves version and model empty, which stops the run at the model
        // check.
        if (!state) {
            Rewrite(head + "Unable to Read");
        } else {
            version = state->version;
            model = state->model;
            Rewrite(head + version);
        }
    }
    return true;
}

bool TUpdateThread::Check_Software_Version()
{
    Index_OutText = Line(Fill("Check Software Version %s...", {Soft_Name}));
    Response r = web_->get(settings_.Web_Server + "/home/download/GetversionSW.asp?nomesw=" + url_escape(Soft_Name));
    if (!server_ok(r)) {
        Rewrite(Fill("Check Software Version %s...Failed", {Soft_Name}));
        ended_ = true;
        return false;
    }
    // Upper case and trimmed, so that the comparison below does not depend on how the server
    // writes it.
    std::string answer = tx::upper_ascii(trimmed(r.body));
    if (answer.empty() || answer == "VER. 0.000") {
        Rewrite(Fill("Check Software Version %s... Not Available", {Soft_Name}));
        return true;
    }
    int server = Version_To_Int(answer);
    int installed = Version_To_Int(trimmed(Version_Soft));
    // A version that cannot be turned into a number on either side does not block the download;
    // false is kept for a failed request or an older installed program.
    if (server == -1 || installed == -1) {
        Rewrite(Fill("Check Software Version %s... Not Available", {Soft_Name}));
        return true;
    }
    if (installed < server) {
        Rewrite(Fill("Check Software Version %s... Not Last Version Installed", {Soft_Name}));
        return false;
    }
    Rewrite(Fill("Check Software Version %s... Last Version Already Available", {Soft_Name}));
    return true;
}

void TUpdateThread::DownloadWork(const tx::http::Progress& p)
{
    // Without a known total there is no percentage to show.
    if (p.chunked || p.total <= 0)
        return;
    // Rounds down, unlike Upload_Percent: 999 of 1000 bytes give 99, so 100 appears only when all
    // bytes have arrived.
    const int percent = static_cast<int>(100 * p.done / p.total);
    Transfer.IndexPerCent = percent;
    // Progress may be reported far more often than the percentage changes; this keeps it to one
    // rewrite and one window call per change.
    if (percent != Transfer.OldIndexPerCent) {
        Rewrite("Download file " + Transfer.NameFileDownload + "..." + std::to_string(percent));
        ui_.Diplay_Progress(percent);
        Transfer.OldIndexPerCent = percent;
    }
}

bool TUpdateThread::Download_File(const std::string& folder, const std::string& name,
                                  std::filesystem::path& part_file)
{
    namespace fs = std::filesystem;
    Transfer.Restart(name);
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        fs::create_directories(folder, ec);
    // Tested again because this, and not the result of create_directories, decides whether there
    // is a folder to write to.
    if (!fs::is_directory(folder, ec))
        return false;
    const fs::path target = fs::path(folder) / name;
    // The old copy goes before the transfer starts, so a failed download leaves no file under this
    // name.
    if (fs::exists(target, ec)) {
        Index_OutText = Line(Fill("Deleting file... %s", {name}));
        if (!fs::remove(target, ec) || ec)
            return false;
    }
    Index_OutText = Line(Fill("Download file %s...", {name}));
    // The answer goes to a name of its own; only a whole file takes the
    // cache name (the caller renames it).
    part_file = fs::path(folder) / (name + ".part");
    tx::http::Request req;
    req.url = settings_.Download_Server + Firmware_Folder + name;
    req.download_to = part_file;
    req.on_download = [this](const tx::http::Progress& p) {
        DownloadWork(p);
        return true;
    };
    Response r = server_->perform(req);
    bool ok = false;
    if (!r.answered()) {
        // A transfer that breaks off is no answer: the run ends here.
        Rewrite(Fill("Download file %s...Failed [", {name}) + failure_text(r) + "]");
        ended_ = true;
    } else if (!server_ok(r)) {
        // An error status fails this file but does not set ended_, so the rest of the run can go
        // on.
        Rewrite("Read Last Version of Main Firmware...Failed [" + r.status_line + "]");
    } else if (r.content_length >= 0 && !r.chunked && r.received != r.content_length) {
        // Applies only when the server announced a length: 900 bytes received of 1000 end the run.
        Rewrite(Fill("Download file %s...Failed [", {name}) + "Incomplete: " + std::to_string(r.received) + " of " +
                std::to_string(r.content_length) + " bytes]");
        ended_ = true;
    } else {
        ok = true;
    }
    if (!ok) {
        fs::remove(part_file, ec);
        // An empty path tells the caller that there is nothing left to rename or remove.
        part_file.clear();
        return false;
    }
    Rewrite(Fill("Download file %s...Finished", {name}));
    return true;
}

void TUpdateThread::Download_Newest()
{
    namespace fs = std::filesystem;
    fs::path list_part, firmware_part;
    // The firmware is fetched even when the list could not be: it is whole
    // on its own.
    bool list_ok = Download_File(PathFirmwareSitara, "versions.json", list_part);
    // A broken transfer of the list has set ended_ and rules out the firmware too; a mere error
    // status, such as 404, does not.
    bool firmware_ok =
        !ended_ && !Stopping() && Download_File(PathFirmwareSitara, Last_Firm_Ver.file_name, firmware_part);
    std::error_code ec;
    if (firmware_ok) {
        fs::rename(firmware_part, fs::path(PathFirmwareSitara) / Last_Firm_Ver.file_name, ec);
        if (ec) {
            Rewrite(Fill("Download file %s...Failed [", {Last_Firm_Ver.file_name}) + ec.message() + "]");
            firmware_ok = false;
        }
    }
    // The list follows its firmware: the cached list never names a file that
    // is not there.
    if (firmware_ok && list_ok) {
        // If this rename fails, the firmware is already in place and is still sent; only the
        // cached list is missing, so a later run will not take the cache for current.
        fs::rename(list_part, fs::path(PathFirmwareSitara) / "versions.json", ec);
        if (ec) {
            Line(Fill("Download file %s...Failed [", {"versions.json"}) + ec.message() + "]");
            list_ok = false;
        }
    }
    if (!(firmware_ok && list_ok) && !list_part.empty())
        fs::remove(list_part, ec);
    if (!firmware_ok) {
        if (!firmware_part.empty())
            fs::remove(firmware_part, ec);
        // Nothing partial is ever sent.
        Need_Update_Firmware_Sitara = false;
    }
}

// --- device uploads ---------------------------------------------------------

bool TUpdateThread::Update_Microcontroller(const std::string& address)
{
    const std::string head = "Update Microcontroller...";
    Index_OutText = Line(head);
    const TOperation& op = shared_.Kinetis_Operations[Index_Ope];
    std::error_code ec;
    // Returns without ended_ and without creating a poller, so the wait step reports the error at
    // once and the run continues.
    if (!std::filesystem::is_regular_file(op.FileName(), ec)) {
        Rewrite(head + "File not Find");
        return false;
    }
    // Must come before the poller starts: an event still set would end the wait at once, and a
    // reset after Start could wipe out a real completion.
    shared_.Micro_Update_Done.reset();
    poller_ = std::make_unique<TStatusUpdate>(shared_, ui_, device_options_, timings_.Poll_First, timings_.Poll_Pause);
    poller_->Index_RichEdit = Index_OutText;
    poller_->MessageStr = head;
    poller_->EndPoint = Device_Url(address, op.EndPointStatus());
    // Started before the post, which blocks until the device answers, so that progress shows
    // meanwhile. The poller's fields have to be set by now.
    poller_->Start();

    Response r = device_->perform(
        file_post(Device_Url(address, op.EndPoint()), Device_Login(), op.FileName(), "application/xml"));
    if (!r.ok()) {
        // The run ends here; the poller must not write over the failure.
        Stop_Poller();
        Rewrite(head + "Failed [" + failure_text(r) + "]");
        ended_ = true;
        return false;
    }
    return true;
}

void TUpdateThread::UploadWork(const tx::http::Progress& p, const std::string& address)
{
    if (p.total <= 0)
        return;
    const int percent = Upload_Percent(p.done, p.total);
    Transfer.IndexPerCent = percent;
    // Only a higher value is shown, so a repeated or lower percentage never moves the display
    // back.
    if (Transfer.OldIndexPerCent < percent) {
        Rewrite(Fill("Update Main Firmware to device %s...%d%%", {address, std::to_string(percent)}));
        ui_.Diplay_Progress(percent);
        Transfer.OldIndexPerCent = percent;
    }
}

void TUpdateThread::Update_Main_Firmware(const std::string& address, const std::string& firmware_file)
{
    Index_OutText = Line(Fill("Update Main Firmware to device %s...", {address}));
    std::error_code ec;
    // An absent file is reported on its row and nothing is sent; the caller gets no result.
    if (!std::filesystem::is_regular_file(firmware_file, ec)) {
        Rewrite(Fill("Update Main Firmware to device %s...File Not Found (%s)", {address, firmware_file}));
        return;
    }
    tx::http::Request req;
    req.method = "POST";
    req.url = Device_Url(address, "/api/firmware/updateFile");
    req.login = Device_Login();
    req.body = tx::http::Body::MultipartFile;
    req.part_name = "firmware";
    req.file = firmware_file;
    // Resets the percentages, since UploadWork shows nothing until it exceeds the last stored
    // value.
    Transfer.Restart();
    req.on_upload = [this, address](const tx::http::Progress& p) {
        UploadWork(p, address);
        return true;
    };
    Response r = device_->perform(req);
    Rewrite(Fill("Update Main Firmware to device %s...", {address}) + upload_result(r));
}

bool TUpdateThread::Wait_Reboot(const std::string& address, std::chrono::milliseconds limit)
{
    // Gives the device time to go down; a ping sent too early could be answered before the reboot
    // has begun.
    if (!Pause(timings_.Reboot_First))
        return false;
    Ping_Res = 0;
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        Ping_Res = Pinger ? Pinger(address, timings_.Echo_Reboot) : 0;
        // Pauses after a successful ping as well, before the result is looked at. A stop here
        // returns false whatever the ping said.
        if (!Pause(timings_.Reboot_Pause))
            return false;
        auto passed = std::chrono::steady_clock::now() - start;
        // Tested after the ping, so there is at least one even with a limit of zero. With a limit
        // of 10 s and rounds of 4 s, the tests fall at 4, 8 and 12 s, and the ping sent at 8 s
        // still counts.
        if (!(limit.count() >= 0 && passed < limit && Ping_Res != 1))
            break;
    }
    return Ping_Res == 1;
}

bool TUpdateThread::Update_Configuration(const std::string& address)
{
    const TOperation& op = shared_.Sitara_Operations[Index_Ope];
    Index_OutText = Line(Fill("Update Configuration %s...", {op.Description()}));
    std::error_code ec;
    // A missing file costs only this operation; the caller ignores the result and moves on to the
    // next one.
    if (!std::filesystem::is_regular_file(op.FileName(), ec)) {
        Rewrite(Fill("Update Configuration %s...File Not Found (%s)", {op.Description(), op.FileName()}));
        return false;
    }
    Response r = device_->perform(
        file_post(Device_Url(address, op.EndPoint()), Device_Login(), op.FileName(), "application/json"));
    Rewrite(Fill("Update Configuration %s...", {op.Description()}) + upload_result(r));
    return r.ok();
}

} // namespace nf
