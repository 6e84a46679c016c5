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
            if (e.wait_for(20s))
                ++woken;
        });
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

} // namespace
