// SPDX-License-Identifier: MIT

#include "threads/wake.h"

#include "asleep_thread.h"
#include "hang_watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(Wake, IsUpOnlyOnceRaisedAndStaysSoUntilTaken)
{
    Wake wake;
    EXPECT_FALSE(wake.raised());
    EXPECT_FALSE(wake.wait_ms(0));
    wake.raise();
    wake.raise();
    EXPECT_TRUE(wake.raised());
    EXPECT_TRUE(wake.wait_ms(0)) << "raised twice is still raised, and a wait still sees it";
    EXPECT_TRUE(wake.take());
    EXPECT_FALSE(wake.raised());
    EXPECT_FALSE(wake.wait_ms(0)) << "a taken wake is down, its handle too";
    EXPECT_FALSE(wake.take()) << "taken once";
    wake.raise();
    EXPECT_TRUE(wake.wait_ms(0)) << "raised again after a take";
}

// A minute's wait ends when the wake is raised from another thread while the
// waiter sleeps in it; the watchdog turns a wait that does not end into a
// failure in seconds.
TEST(Wake, EndsAWaitUnderWayFromAnotherThread)
{
    HangWatchdog watchdog("a minute's wait to end on its wake");
    Wake wake;
    AsleepThread waiter_state;
    bool woken = false;
    std::thread waiter([&] {
        waiter_state.name_this_thread();
        woken = wake.wait_ms(60'000);
    });
    waiter_state.wait_until_asleep();
    wake.raise();
    waiter.join();
    EXPECT_TRUE(woken);
}

TEST(Wake, AWaitWhileDownLastsItsTime)
{
    Wake wake;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(wake.wait_ms(20));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
}

} // namespace
