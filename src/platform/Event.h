#pragma once
// A manual-reset event: set() wakes every waiter and stays set until reset().
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tx {

class ManualResetEvent {
public:
    void set();
    void reset();
    bool is_set() const;
    // True when the event was set within `limit`.
    bool wait_for(std::chrono::milliseconds limit);

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool set_ = false;
};

} // namespace tx
