#pragma once
// The microcontroller status poller: while the bootloader operations file is
// flashed it polls the device's progress end point and shows the progress on
// one log row. It ends when the device reports "Flash complete", when it is
// stopped (the update thread's wait is over, or the program exits), and then
// sets Micro_Update_Done.
#include "netflasher/UComon.h"
#include "netflasher/UpdateUi.h"
#include "platform/HttpClient.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace nf {

class TStatusUpdate {
public:
    int Index_RichEdit = 0;   // row the poller rewrites
    std::string MessageStr;   // prefix of every line it writes
    std::string EndPoint;     // full URL polled

    TStatusUpdate(TShared& shared, IUpdateUi& ui, tx::http::Options options,
                  std::chrono::milliseconds first_pause, std::chrono::milliseconds poll_pause);
    ~TStatusUpdate();
    TStatusUpdate(const TStatusUpdate&) = delete;
    TStatusUpdate& operator=(const TStatusUpdate&) = delete;

    void Start();
    // Asks the poller to end (a poll in flight is aborted) and waits for it.
    void Stop();
    bool Running() const { return thread_.joinable() && !finished_; }

    int Diplay_Update(const std::string& text, int row) { return ui_.Diplay_Update(text, row); }

private:
    void Execute(std::stop_token stop);
    tx::http::Response Poll(const std::stop_token& stop);

    TShared& shared_;
    IUpdateUi& ui_;
    tx::http::Options options_;
    std::chrono::milliseconds first_pause_, poll_pause_;
    std::jthread thread_;
    std::atomic<bool> finished_{false};
    std::mutex client_m_;
    std::unique_ptr<tx::http::Client> client_;
};

} // namespace nf
