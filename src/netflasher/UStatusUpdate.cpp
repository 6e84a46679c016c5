/*
 * Polls a device end point from a background thread and rewrites one log row when the reported
 * text changes. Start launches Execute, which calls Poll until the flash is complete or Stop is
 * called; failed polls are retried without a log line. Index_RichEdit, MessageStr and EndPoint are
 * read by that thread without a lock, so they must be set before Start. client_ is shared with the
 * stop callback and guarded by client_m_.
 */
#include "netflasher/UStatusUpdate.h"

#include "platform/Event.h"

#include "netflasher/UVersions.h"

namespace nf {

TStatusUpdate::TStatusUpdate(TShared& shared, IUpdateUi& ui, tx::http::Options options,
                             std::chrono::milliseconds first_pause, std::chrono::milliseconds poll_pause)
    : shared_(shared), ui_(ui), options_(std::move(options)), first_pause_(first_pause), poll_pause_(poll_pause)
{
    // A key change during a poll is not asked about: the update thread has
    // just talked to the device with the trusted key.
    options_.accept_new_key = nullptr;
}

// The client and its mutex are declared after thread_ and so are destroyed before it; the thread
// must be joined here, while they still exist.
TStatusUpdate::~TStatusUpdate()
{
    Stop();
}

void TStatusUpdate::Start()
{
    if (thread_.joinable())
        return;
    thread_ = std::jthread([this](std::stop_token stop) { Execute(std::move(stop)); });
}

// request_stop runs the abort callback in the calling thread, so a poll in flight is cut before
// the join. A repeated call, or one before Start, does nothing.
void TStatusUpdate::Stop()
{
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
}

tx::http::Response TStatusUpdate::Poll(const std::stop_token& stop)
{
    tx::http::Client* client = nullptr;
    {
        std::lock_guard lock(client_m_);
        if (!client_)
            client_ = std::make_unique<tx::http::Client>(options_);
        // A stop that came while client_ was null found nothing to abort, so the abort is made up
        // for here.
        if (stop.stop_requested())
            client_->abort();
        client = client_.get();
    }
    // Runs without the lock, or the stop callback could not get in to abort. The pointer stays
    // valid because only this thread resets client_.
    return client->get(EndPoint, tx::http::Login{shared_.Device_User, shared_.Device_Password});
}

void TStatusUpdate::Execute(std::stop_token stop)
{
    // A stop aborts the poll in flight.
    const std::stop_callback abort_poll(stop, [this] {
        std::lock_guard lock(client_m_);
        if (client_)
            client_->abort();
    });
    std::string last_shown = "POLE?";  // no real line equals it
    if (tx::sleep_unless_stopped(first_pause_, stop)) {
        while (!stop.stop_requested()) {
            tx::http::Response r = Poll(stop);
            bool failed = !r.ok();
            if (!failed) {
                const std::optional<std::string> info = Parse_Progress_Info(r.body);
                if (!info) {
                    failed = true;
                } else {
                    const std::string& text = *info;
                    if (text.empty() || text.find("No info") != std::string::npos) {
                        // nothing to report yet
                    } else if (text.find("Flash complete") != std::string::npos) {
                        Diplay_Update(MessageStr + "Update Microcontroller Complete", Index_RichEdit);
                        break;
                    } else {
                        std::string line = MessageStr + text;
                        // The same text twice, such as "40%" and "40%", is written once.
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
            if (!tx::sleep_unless_stopped(poll_pause_, stop))
                break;
        }
    }
    {
        std::lock_guard lock(client_m_);
        client_.reset();
    }
    // Set before the event, so that a thread woken by it already sees Running() as false. A stop
    // ends here too.
    finished_ = true;
    shared_.Micro_Update_Done.set();
}

} // namespace nf
