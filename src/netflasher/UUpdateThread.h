#pragma once
// The update thread: one device update as a machine of fifteen steps. It
// checks the internet connection, finds the newest main firmware (download
// server or local cache), reads the device's version and model, downloads
// newer firmware when the user agrees, and uploads the microcontroller image,
// the main firmware and the configuration files. Everything visible goes
// through IUpdateUi.
//
// Each step is a member function that returns the step that follows. One stop
// request (the window closes) ends the run: it aborts the transfer in
// progress, wakes every wait, and no further step runs.
#include "netflasher/Settings.h"
#include "netflasher/UComon.h"
#include "netflasher/UStatusUpdate.h"
#include "netflasher/UpdateUi.h"
#include "platform/Event.h"
#include "platform/HttpClient.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

namespace nf {

enum TStep {
    Step_Done = 0,  // no step follows: the run is over
    Step_Check_Internet = 1,
    Step_Server_Version = 2,
    Step_Device_Version = 3,
    Step_Local_Version = 4,
    Step_Ask_Download = 5,
    Step_Check_Software = 6,
    Step_Download = 7,
    Step_Start_Uploads = 8,
    Step_Microcontroller = 9,
    Step_Wait_Microcontroller = 10,
    Step_Main_Firmware = 11,
    Step_Wait_Reboot = 12,
    Step_Configuration = 13,
    Step_End = 14,
    Step_Login = 15,
};

// Pauses and limits of a run (tests shorten them).
struct TTimings {
    std::chrono::milliseconds Micro_Wait{120000};
    std::chrono::milliseconds Poll_First{200};
    std::chrono::milliseconds Poll_Pause{500};
    std::chrono::milliseconds Reboot_First{10000};
    std::chrono::milliseconds Reboot_Limit{40000};
    std::chrono::milliseconds Reboot_Pause{300};
    std::chrono::milliseconds Echo_Reboot{200};
    std::chrono::milliseconds Echo_Internet{1000};
    std::chrono::milliseconds Between_Files{500};
    std::chrono::milliseconds End_Pause{100};
};

// Sends one echo request and waits for its answer: 0 no answer, 1 answered
// with data, 2 answered without data.
using TPinger = std::function<int(const std::string& host, std::chrono::milliseconds timeout)>;
int Icmp_Ping(const std::string& host, std::chrono::milliseconds timeout);

// Percentage of an upload, a half rounded to the even neighbour.
int Upload_Percent(std::int64_t done, std::int64_t total);

// The progress of the running transfer, for its log line.
struct TTransferProgress {
    std::string NameFileDownload;  // file being downloaded
    int IndexPerCent = 0;          // percentage now
    int OldIndexPerCent = -1;      // percentage last shown

    void Restart(std::string name = {})
    {
        NameFileDownload = std::move(name);
        IndexPerCent = 0;
        OldIndexPerCent = -1;
    }
};

class TUpdateThread {
public:
    TUpdateThread(TShared& shared, IUpdateUi& ui, TSettings settings, TTimings timings = {});
    ~TUpdateThread();
    TUpdateThread(const TUpdateThread&) = delete;
    TUpdateThread& operator=(const TUpdateThread&) = delete;

    // From the parameter file.
    std::string Ip_Device;
    std::string PathFirmwareSitara;  // firmware cache folder, ends with '/'
    std::string Soft_Name;
    std::string Version_Soft;
    std::string Hard_Name;

    TPinger Pinger = Icmp_Ping;

    // Runs Execute on a thread of its own.
    void Start();
    // The window closes: asks the thread to stop. The transfer in progress is
    // aborted and every wait woken; no further step runs. Does not wait (see
    // Join).
    void Stop();
    void Join();
    bool Started() const { return thread_.joinable(); }
    bool Finished() const { return finished_; }
    // True when a failure ended the run at once (no closing line, no OK button).
    bool Ended_At_Once() const { return ended_; }

    // The thread body; tests call it directly (a run that nothing stops).
    void Execute(std::stop_token stop = {});

    // Operations (public so that they can be driven one by one).
    bool Check_Internet(const std::string& host);
    TFirmSitaraVersion Read_Last_Firmware_Version();
    bool Read_Local_Firmware_Version(TFirmSitaraVersion& record);
    bool Read_Device_Version(const std::string& address, std::string& version, std::string& model);
    bool Check_Software_Version();
    bool Download_File(const std::string& folder, const std::string& name, std::filesystem::path& part_file);
    bool Update_Microcontroller(const std::string& address);
    void Update_Main_Firmware(const std::string& address, const std::string& firmware_file);
    bool Wait_Reboot(const std::string& address, std::chrono::milliseconds limit);
    bool Update_Configuration(const std::string& address);

    TStep Step = Step_Check_Internet;  // the current step
    bool Need_Update_Firmware_Sitara = false;
    TFirmSitaraVersion Last_Firm_Ver;

private:
    // Performs `Step` once; gives the step that follows.
    TStep Do_Step();
    TStep Check_Internet_Step();
    TStep Server_Version_Step();
    TStep Device_Version_Step();
    TStep Local_Version_Step();
    TStep Ask_Download_Step();
    TStep Check_Software_Step();
    TStep Download_Step();
    TStep Start_Uploads_Step();
    TStep Microcontroller_Step();
    TStep Wait_Microcontroller_Step();
    TStep Main_Firmware_Step();
    TStep Wait_Reboot_Step();
    TStep Configuration_Step();
    TStep Login_Step();

    void Download_Newest();
    int Line(const std::string& text);
    void Rewrite(const std::string& text);
    bool Stopping() const { return stop_.stop_requested(); }
    bool Pause(std::chrono::milliseconds ms);  // false when the run is stopped
    std::string Device_Url(const std::string& address, const std::string& path) const;
    tx::http::Login Device_Login() const { return {shared_.Device_User, shared_.Device_Password}; }
    void DownloadWork(const tx::http::Progress& p);
    void UploadWork(const tx::http::Progress& p, const std::string& address);
    void Stop_Poller();

    TShared& shared_;
    IUpdateUi& ui_;
    TSettings settings_;
    TTimings timings_;
    tx::http::Options device_options_;
    std::unique_ptr<tx::http::Client> device_;
    std::unique_ptr<tx::http::Client> server_;
    std::unique_ptr<tx::http::Client> web_;
    std::unique_ptr<TStatusUpdate> poller_;
    std::jthread thread_;
    std::stop_token stop_;  // of the running Execute
    std::atomic<bool> finished_{false};
    bool ended_ = false;

    int Ping_Res = 0;
    bool Int_Con = false;
    int Index_OutText = 0;
    TTransferProgress Transfer;
    std::size_t Index_Ope = 0;
};

} // namespace nf
