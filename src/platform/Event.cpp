/*
 * Keeps a flag under a mutex and pairs it with a condition variable, so waiters sleep until the
 * flag, a time limit or a stop request ends the wait.
 */
#include "platform/Event.h"

namespace tx {

void ManualResetEvent::set()
{
    {
        // Changing the flag under the lock keeps a waiter from testing it as false and then
        // sleeping through the notification.
        std::lock_guard lock(m_);
        set_ = true;
    }
    cv_.notify_all();
}

void ManualResetEvent::reset()
{
    std::lock_guard lock(m_);
    set_ = false;
}

bool ManualResetEvent::is_set() const
{
    std::lock_guard lock(m_);
    return set_;
}

bool ManualResetEvent::wait_for(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, limit, [this] { return set_; });
}

bool ManualResetEvent::wait_for(std::chrono::milliseconds limit, std::stop_token stop)
{
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, stop, limit, [this] { return set_; });
}

bool sleep_unless_stopped(std::chrono::milliseconds limit, std::stop_token stop)
{
    if (limit.count() > 0) {
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        cv.wait_for(lock, stop, limit, [] { return false; });
    }
    return !stop.stop_requested();
}

} // namespace tx
