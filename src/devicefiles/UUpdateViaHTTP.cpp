/*
 * Worker thread that looks for newer device firmware, written as a chain of steps where each one
 * returns the next and End finishes the run. It pings a host, gets the version list from the
 * server or, when offline, from the cached copy, asks the device for its state and compares the
 * two versions. Only a newer plain version leads to the last step, which asks the GUI for the
 * progress form through ShowHideFormProgress and waits on the shared event. The versions found are
 * guarded by found_m_, because other threads may read them during a run.
 */
#include "devicefiles/UUpdateViaHTTP.h"

#include "netflasher/UVersions.h"
#include "platform/AtomicSave.h"
#include "platform/Integers.h"
#include "platform/Settings.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace devicefiles {

namespace {

// The patch part of "a.b.c" is digits only.
bool plain_patch(const std::string& v)
{
    // Only the part after the last dot is checked, with spaces trimmed: "1.4.12 " passes with
    // "12", while "1.4.12b", "1.4." and a text without a dot fail.
    const auto last = v.rfind('.');
    if (last == std::string::npos)
        return false;
    std::string patch = v.substr(last + 1);
    while (!patch.empty() && patch.back() == ' ')
        patch.pop_back();
    while (!patch.empty() && patch.front() == ' ')
        patch.erase(patch.begin());
    return !patch.empty() && std::all_of(patch.begin(), patch.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Both versions need a plain patch part, so a suffixed or empty version on either side gives false
// and the run ends without asking for the form.
bool Is_Newer_Plain_Version(const std::string& a, const std::string& b)
{
    return plain_patch(a) && plain_patch(b) && nf::Is_Newer_Version(a, b);
}

TUpdateViaHTTP::TUpdateViaHTTP(Services services, tx::ManualResetEvent& wait_download_event)
    : services_(std::move(services)), event_(wait_download_event)
{
}

TUpdateViaHTTP::~TUpdateViaHTTP() { Stop(); }

void TUpdateViaHTTP::Start()
{
    // A thread that has ended stays joinable until Stop joins it, so another Start before that
    // does nothing.
    if (thread_.joinable())
        return;
    // Set before the thread exists; otherwise a caller asking running() right after Start could
    // see false because the worker had not begun.
    running_ = true;
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

void TUpdateViaHTTP::Stop()
{
    if (!thread_.joinable())
        return;
    // The stop request must come before the aborts and the event: a worker that wakes up then
    // finds it already set and leaves its loop, so the join below can finish.
    thread_.request_stop();
    if (services_.server)
        services_.server->abort();
    if (services_.device)
        services_.device->abort();
    event_.set();  // a thread waiting for the download form wakes up
    thread_.join();
    // Cleared after the join, when the worker can no longer write a new request over it.
    ShowHideFormProgress = 0;
}

std::string TUpdateViaHTTP::newest_version() const
{
    std::lock_guard lock(found_m_);
    return newest_version_;
}

std::string TUpdateViaHTTP::device_version() const
{
    std::lock_guard lock(found_m_);
    return device_version_;
}

void TUpdateViaHTTP::run(std::stop_token stop)
{
    Int_Con_ = false;
    ShowHideFormProgress = 0;
    int step = First_Step;
    // The run ends at its end value (or when asked to): it does not spin on.
    while (!stop.stop_requested() && step != End) {
        step_ = step;
        step = Run_Step(step, stop);
    }
    step_ = step;
    running_ = false;
}

int TUpdateViaHTTP::Run_Step(int step, std::stop_token stop)
{
    switch (step) {
    case Internet: return Check_Internet();
    case Versions: return Read_Versions();
    case Device: return Read_Device();
    case Download: return Wait_For_Download(stop);
    default: return End;
    }
}

int TUpdateViaHTTP::Check_Internet()
{
    Ping_Res = 0;
    if (services_.internet_pinger) {
        const Echo_Reply r = services_.internet_pinger->echo(services_.internet_host, 2000ms);
        // Data gives 1, NoData gives 2 and any other reply, or having no pinger, gives 0. Only 1
        // counts as online; the run goes on to the version list in each case.
        Ping_Res = r.kind == Echo_Reply::Kind::Data ? 1 : r.kind == Echo_Reply::Kind::NoData ? 2 : 0;
    }
    Int_Con_ = Ping_Res == 1;
    return Versions;
}

int TUpdateViaHTTP::Read_Versions()
{
    const fs::path cached = fs::path(PathFirmwareSitara) / "versions.json";
    std::string list;
    // The cached copy serves only when the ping failed: once online, a failed download does not
    // fall back to it.
    if (Int_Con_) {
        tx::http::Request r;
        r.url = services_.versions_url;
        const tx::http::Response resp = services_.server->perform(r);
        // A failed request ends the run; nothing is cached from it.
        if (!resp.answered() || resp.status < 200 || resp.status > 299)
            return End;
        list = resp.body;
        if (!tx::atomic_save(cached, list))
            return End;
    } else {
        auto text = tx::read_file(cached);
        if (!text)
            return End;
        list = std::move(*text);
    }
    const nf::TFirmSitaraVersion newest = nf::Parse_Versions(list);
    // File name and version change under one lock, so they stay a matching pair.
    std::lock_guard lock(found_m_);
    newest_file_ = newest.file_name;
    newest_version_ = newest.version;
    return Device;
}

int TUpdateViaHTTP::Read_Device()
{
    tx::http::Request r;
    r.url = Device_Url(Ip_Device, services_.device_settings, "/api/state");
    r.login = tx::http::Login{services_.device_settings.User, services_.device_settings.Password};
    const tx::http::Response resp = services_.device->perform(r);
    if (!resp.answered() || resp.status < 200 || resp.status > 299)
        return End;
    const std::optional<nf::TDeviceState> state = nf::Parse_Device_State(resp.body);
    if (!state)
        return End;
    std::string newest;
    {
        // The newest version is copied out here so that the comparison runs without holding the
        // lock.
        std::lock_guard lock(found_m_);
        device_version_ = state->version;
        newest = newest_version_;
    }
    return Is_Newer_Plain_Version(newest, state->version) ? Download : End;
}

// Returns its own step, so a wake-up without a stop request makes the run ask for the form again;
// only a stop ends it.
int TUpdateViaHTTP::Wait_For_Download(std::stop_token stop)
{
    // Clears a signal left from an earlier wait or Stop. If this wipes the event of a Stop
    // happening now, the loop still ends, because the stop request was made before that event was
    // set.
    event_.reset();
    ShowHideFormProgress = 1;
    // The main window sets the event once its download form has been handled;
    // Stop() sets it too.
    while (!stop.stop_requested() && !event_.wait_for(200ms)) {
    }
    // The download itself is not part of this path.
    return Download;
}

TUpdateViaHTTP::Services Real_Test_Update_Services(std::function<bool(const tx::http::KeyChange&)> ask)
{
    TUpdateViaHTTP::Services s;
    s.internet_pinger = Make_Icmp_Pinger();
    s.internet_host = tx::settings::get(tx::settings::Setting::Internet_Test_Host);
    tx::http::Options server;
    server.trust = tx::http::Options::Trust::Chain;
    server.ca_bundle = tx::settings::get(tx::settings::Setting::CA_Bundle);
    s.server = std::make_unique<tx::http::Client>(server);
    s.versions_url = tx::settings::get(tx::settings::Setting::Download_Server) + "/download/filefold/lin/tvx-am335x/versions.json";
    // Loaded before the device client is made, whose options are built from these settings.
    s.device_settings = Load_Device_Settings();
    s.device = std::make_unique<tx::http::Client>(Device_Http_Options(s.device_settings, std::move(ask)));
    return s;
}

} // namespace devicefiles
