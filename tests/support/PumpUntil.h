#pragma once
// Runs the event loop until a condition holds, for form tests that wait for
// a worker thread or a queued call. Header only: for the form suites.
#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace txtest {

// True once `done()` holds; false when `limit` passed first.
template <class Pred>
bool pump_until(Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace txtest
