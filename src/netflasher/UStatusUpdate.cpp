#include "netflasher/UStatusUpdate.h"

#include <nlohmann/json.hpp>

namespace nf {

TStatusUpdate::TStatusUpdate(TShared& shared, IUpdateUi& ui, tx::http::Options options,
                             std::chrono::milliseconds first_pause, std::chrono::milliseconds poll_pause)
    : shared_(shared), ui_(ui), options_(std::move(options)), first_pause_(first_pause), poll_pause_(poll_pause)
{
    // A key change during a poll is not asked about: the update thread has
    // just talked to the device with the trusted key.
    options_.accept_new_key = nullptr;
}

TStatusUpdate::~TStatusUpdate()
{
    Stop();
}

void TStatusUpdate::Start()
{
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] { Execute(); });
}

void TStatusUpdate::Stop()
{
    stopping_ = true;
    stop_.set();
    {
        std::lock_guard lock(client_m_);
        if (client_)
            client_->abort();
    }
    if (thread_.joinable())
        thread_.join();
}

tx::http::Response TStatusUpdate::Poll()
{
    tx::http::Client* client = nullptr;
    {
        std::lock_guard lock(client_m_);
        if (!client_)
            client_ = std::make_unique<tx::http::Client>(options_);
        if (stopping_)
            client_->abort();
        client = client_.get();
    }
    return client->get(EndPoint, tx::http::Login{shared_.Device_User, shared_.Device_Password});
}

void TStatusUpdate::Execute()
{
    std::string last_shown = "POLE?";  // no real line equals it
    if (!stop_.wait_for(first_pause_)) {
        while (!stopping_) {
            tx::http::Response r = Poll();
            bool failed = !r.ok();
            if (!failed) {
                auto doc = nlohmann::json::parse(r.body, nullptr, false);
                auto info = doc.is_object() ? doc.find("info") : doc.end();
                if (!doc.is_object() || info == doc.end() || !info->is_string()) {
                    failed = true;
                } else {
                    std::string text = info->get<std::string>();
                    if (text.empty() || text.find("No info") != std::string::npos) {
                        // nothing to report yet
                    } else if (text.find("Flash complete") != std::string::npos) {
                        Diplay_Update(MessageStr + "Update Microcontroller Complete", Index_RichEdit);
                        break;
                    } else {
                        std::string line = MessageStr + text;
                        if (line != last_shown) {
                            Diplay_Update(line, Index_RichEdit);
                            last_shown = line;
                        }
                    }
                }
            }
            if (failed) {
                // A fresh client (and connection) for the next poll.
                std::lock_guard lock(client_m_);
                client_.reset();
            }
            if (stop_.wait_for(poll_pause_))
                break;
        }
    }
    {
        std::lock_guard lock(client_m_);
        client_.reset();
    }
    finished_ = true;
    shared_.Micro_Update_Done.set();
}

} // namespace nf
