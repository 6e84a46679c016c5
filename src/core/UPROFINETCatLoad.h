#pragma once
// The catalog loader: a worker thread started when the main window is first
// shown. It shows the loading animation, fills the PROFINET catalog from the
// catalog folder (when that folder exists), hides the animation and ends.
// It touches the window only through queued calls into the user-interface
// thread and never waits for that thread, so the window can join it at exit.
#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

class TFPallixeFirmWare;

class TPROFINETCatLoad {
public:
    using Loader = std::function<void(const std::string& dir, std::stop_token stop)>;

    // Starts at once. `window` receives Show_Loading_Catalog and
    // Hide_Loading_Catalog; `load` fills the catalog (may be empty).
    TPROFINETCatLoad(TFPallixeFirmWare* window, std::string catalog_dir, Loader load);
    // Asks the loader to stop and waits for the thread.
    ~TPROFINETCatLoad();
    TPROFINETCatLoad(const TPROFINETCatLoad&) = delete;
    TPROFINETCatLoad& operator=(const TPROFINETCatLoad&) = delete;

    // True once the thread body has returned.
    bool finished() const { return finished_.load(); }
    // Asks the loader to stop and waits for the thread (idempotent).
    void join();

private:
    void Execute(std::stop_token stop);
    void Load_Catalog(std::stop_token stop);

    TFPallixeFirmWare* window_;  // owns this loader and joins it before it goes
    std::string dir_;
    Loader load_;
    std::atomic<bool> finished_{false};
    std::jthread thread_;
};
