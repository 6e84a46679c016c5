/*
 * Checks an event that stays set until it is reset, and the waits on it that a time limit or a
 * stop request can end. The tests wait with long limits and then require an early return, so a
 * missed wake-up shows as elapsed time. A wait gives true only for the event; sleep_unless_stopped
 * gives true when the full time passed.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ManualResetEvent, StaysSetUntilReset)
{
    tx::ManualResetEvent e;
    EXPECT_FALSE(e.is_set());
    EXPECT_FALSE(e.wait_for(0ms));
    e.set();
    EXPECT_TRUE(e.is_set());
    EXPECT_TRUE(e.wait_for(0ms));
    EXPECT_TRUE(e.wait_for(0ms)) << "a wait does not consume the event";
    e.reset();
    EXPECT_FALSE(e.is_set());
    EXPECT_FALSE(e.wait_for(10ms));
}

TEST(ManualResetEvent, WaitRunsOutWhenNobodySetsIt)
{
    tx::ManualResetEvent e;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(e.wait_for(150ms));
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 5s);
}

TEST(ManualResetEvent, SetFromAnotherThreadWakesEveryWaiter)
{
    tx::ManualResetEvent e;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            // A waiter that runs out of time is not counted, so the final 3 means that each was
            // woken by the event.
            if (e.wait_for(20s))
                ++woken;
        });
    // Gives the waiters time to block, so that set() has to wake them and does not merely find
    // them arriving late.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(woken.load(), 0);
    const auto t0 = std::chrono::steady_clock::now();
    std::thread setter([&] { e.set(); });
    setter.join();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken.load(), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s) << "waiters slept to their limit";
}

TEST(ManualResetEvent, StopRequestEndsAWaitEarly)
{
    // When both are set beforehand the event wins, so a finished result is not lost to a stop that
    // comes at the same time.
    struct Case {
        const char* what;
        bool set_first;
        bool stop_first;
        bool result;
    } cases[] = {
        {"set before the wait", true, false, true},
        {"set and stopped: the event wins", true, true, true},
        {"stopped before the wait", false, true, false},
    };
    for (const auto& c : cases) {
        tx::ManualResetEvent e;
        std::stop_source stop;
        if (c.set_first)
            e.set();
        if (c.stop_first)
            stop.request_stop();
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(e.wait_for(20s, stop.get_token()), c.result) << c.what;
        // With a limit of 20 s, returning within 5 s means the event or the stop ended the wait,
        // not the clock.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s) << c.what;
    }

    // A stop from another thread wakes a waiter and a sleeper.
    tx::ManualResetEvent e;
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(50ms);
        stop.request_stop();
    });
    const auto t0 = std::chrono::steady_clock::now();
    // The stop arrives during this wait. It stays requested, so the sleep on the next line returns
    // at once, and both together fit into the 5 s.
    EXPECT_FALSE(e.wait_for(20s, stop.get_token()));
    EXPECT_FALSE(tx::sleep_unless_stopped(20s, stop.get_token()));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
    stopper.join();

    std::stop_source running;
    EXPECT_TRUE(tx::sleep_unless_stopped(10ms, running.get_token()));
    // A sleep of no length still counts as completed when no stop was requested.
    EXPECT_TRUE(tx::sleep_unless_stopped(0ms, running.get_token()));
}

} // namespace
