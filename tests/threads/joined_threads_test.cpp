// SPDX-License-Identifier: MIT

#include "threads/joined_threads.h"

#include "count_latch.h"
#include "hang_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Each job waits on its stop for a minute; the watchdog turns a stop or a
// join that does not work into a failure in seconds.
TEST(JoinedThreads, StopEndsEveryJobAndJoinWaitsForThem)
{
    HangWatchdog watchdog("three jobs to begin");
    CountLatch begun(3);
    std::atomic<int> stopped{0};
    JoinedThreads threads;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(threads.start([&](const Wake& stop) {
            begun.count_down();
            if (stop.wait_ms(60'000))
                ++stopped;
        }));
    begun.wait();
    EXPECT_EQ(threads.reap(), 3u);

    watchdog.waiting_for("the stopped jobs to be joined");
    threads.stop();
    threads.join();
    EXPECT_EQ(stopped, 3);
    EXPECT_EQ(threads.reap(), 0u);
}

TEST(JoinedThreads, AnEndedJobIsReapedAndHoldsNothing)
{
    HangWatchdog watchdog("a job to end and be reaped");
    auto held = std::make_shared<int>(1);
    JoinedThreads threads;
    ASSERT_TRUE(threads.start([held](const Wake&) {}));
    held.reset(); // the job's copy alone is left
    std::weak_ptr<int> watch = held;
    while (threads.reap() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(watch.expired()) << "a reaped job still held what it was given";
}

TEST(JoinedThreads, NoMoreThanTheBoundRunAtOnce)
{
    HangWatchdog watchdog("two held jobs to begin");
    CountLatch begun(2);
    CountLatch release(1);
    JoinedThreads threads(2);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(threads.start([&](const Wake&) {
            begun.count_down();
            release.wait();
        }));
    begun.wait();
    EXPECT_FALSE(threads.start([](const Wake&) { ADD_FAILURE() << "a job past the bound ran"; }));
    EXPECT_EQ(threads.reap(), 2u);

    watchdog.waiting_for("the held jobs to end, and a new one to start");
    release.count_down();
    while (threads.reap() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(threads.start([](const Wake&) {})) << "room again once the held jobs ended";
}

TEST(JoinedThreads, GoingOutOfScopeStopsAndJoins)
{
    HangWatchdog watchdog("a job to begin");
    CountLatch begun(1);
    std::atomic<bool> stopped{false};
    {
        JoinedThreads threads;
        ASSERT_TRUE(threads.start([&](const Wake& stop) {
            begun.count_down();
            stopped = stop.wait_ms(60'000);
        }));
        begun.wait();
        watchdog.waiting_for("the job to be stopped and joined on destruction");
    }
    EXPECT_TRUE(stopped);
}

} // namespace
