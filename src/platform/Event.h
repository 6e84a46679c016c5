#pragma once
// A manual-reset event: set() wakes every waiter and stays set until reset().
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace tx {

class ManualResetEvent {
public:
    void set();
    void reset();
    bool is_set() const;
    // True when the event was set within `limit`.
    bool wait_for(std::chrono::milliseconds limit);
    // The same, but a stop request ends the wait early (false unless set).
    bool wait_for(std::chrono::milliseconds limit, std::stop_token stop);

private:
    mutable std::mutex m_;
    std::condition_variable_any cv_;
    bool set_ = false;
};

// Sleeps for `limit` or until a stop is requested; false when it was.
bool sleep_unless_stopped(std::chrono::milliseconds limit, std::stop_token stop);

} // namespace tx
