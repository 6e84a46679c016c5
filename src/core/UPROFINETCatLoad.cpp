/*
 * Runs the catalog loader on its own thread between two calls queued to the window, one before
 * loading and one after.
 */
#include "core/UPROFINETCatLoad.h"

#include "core/UPallixeFirmWare.h"

#include <QMetaObject>

#include <filesystem>

TPROFINETCatLoad::TPROFINETCatLoad(TFPallixeFirmWare* window, std::string catalog_dir, Loader load)
    : window_(window), dir_(std::move(catalog_dir)), load_(std::move(load))
{
    // Started last, when the members that Execute reads are set.
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

TPROFINETCatLoad::~TPROFINETCatLoad() { join(); }

void TPROFINETCatLoad::join()
{
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void TPROFINETCatLoad::Execute(std::stop_token stop)
{
    // Queued, not blocking: the user-interface thread may be joining this one.
    auto post = [this](void (TFPallixeFirmWare::*slot)()) {
        TFPallixeFirmWare* w = window_;
        if (!w)
            return;
        // With w as context, Qt drops the call if the window is destroyed first.
        QMetaObject::invokeMethod(w, [w, slot] { (w->*slot)(); }, Qt::QueuedConnection);
    };
    post(&TFPallixeFirmWare::Show_Loading_Catalog);
    Load_Catalog(stop);
    post(&TFPallixeFirmWare::Hide_Loading_Catalog);
    finished_ = true;
}

void TPROFINETCatLoad::Load_Catalog(std::stop_token stop)
{
    if (dir_.empty() || !load_)
        return;
    // The error code keeps a failed folder check from throwing, which would end the program from
    // this thread.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir_, ec))
        return;
    load_(dir_, stop);
}
