#pragma once
// The test update path: a worker thread that checks the internet, reads the
// firmware list of the download server (keeping it in the firmware cache),
// reads the device's firmware version and, when the list holds a newer one,
// asks the main window to show the download-progress form and waits until the
// form has been handled. It downloads, uploads and shows nothing itself.
//
// Only a hidden button of the main window starts it. The main window's 500 ms
// timer reads `ShowHideFormProgress` and sets `Wait_Download_Event` when the
// form is done; Stop() (or the destructor) ends the thread promptly.
#include "devicefiles/UBootRun.h"
#include "devicefiles/UDeviceLogin.h"
#include "platform/Event.h"
#include "platform/HttpClient.h"

#include <atomic>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

namespace devicefiles {

class TUpdateViaHTTP {
public:
    // What the thread talks to; tests replace each of them.
    struct Services {
        std::unique_ptr<Pinger> internet_pinger;  // echo to the internet test host
        std::string internet_host;                // IPv4 literal
        std::unique_ptr<tx::http::Client> server; // download server (CA-checked)
        std::string versions_url;                 // full URL of the firmware list
        std::unique_ptr<tx::http::Client> device; // the device (key pinned)
        Device_Settings device_settings;          // login and port of the device
    };

    // Step values; End stops the thread.
    enum Step : int { Internet = 1, Versions = 2, Device = 3, Download = 4, End = 6 };

    TUpdateViaHTTP(Services services, tx::ManualResetEvent& wait_download_event);
    ~TUpdateViaHTTP();  // stops and joins
    TUpdateViaHTTP(const TUpdateViaHTTP&) = delete;
    TUpdateViaHTTP& operator=(const TUpdateViaHTTP&) = delete;

    // Set before Start.
    std::string Ip_Device;
    std::string PathFirmwareSitara;  // with a closing '/'
    int First_Step = Download;       // where the run begins

    // 0 nothing asked, 1 show the download-progress form, 2 hide it. Written by
    // the thread and by the main window's timer.
    std::atomic<int> ShowHideFormProgress{0};

    void Start();
    // Asks the thread to end, wakes it and joins it. Safe to call twice.
    void Stop();
    bool running() const { return running_.load(); }

    // What the run found so far (read after the thread ended, or by tests).
    int step() const { return step_.load(); }
    bool internet() const { return Int_Con_.load(); }
    std::string newest_version() const;
    std::string device_version() const;

    // One step, returning the next one. Public for tests that drive the
    // steps without the thread.
    int Run_Step(int step, std::stop_token stop);

private:
    int Check_Internet();
    int Read_Versions();
    int Read_Device();
    int Wait_For_Download(std::stop_token stop);
    void run(std::stop_token stop);

    Services services_;
    tx::ManualResetEvent& event_;
    std::jthread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> step_{0};
    std::atomic<bool> Int_Con_{false};
    int Ping_Res = 0;
    mutable std::mutex found_m_;
    std::string newest_file_, newest_version_, device_version_;
};

// "major.minor.patch" with a plain-number patch part (no suffix) on both sides,
// and `a` strictly newer than `b`.
bool Is_Newer_Plain_Version(const std::string& a, const std::string& b);

// The services of a real run: the ICMP pinger to the setting Internet_Test_Host,
// the download server of the setting Download_Server, the device with its key
// pinned (`ask` decides on a changed key; nullptr refuses it).
TUpdateViaHTTP::Services Real_Test_Update_Services(std::function<bool(const tx::http::KeyChange&)> ask);

} // namespace devicefiles
