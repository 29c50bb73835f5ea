// SPDX-License-Identifier: MIT

#include "probe/stop_signal.h"

#include "hang_watchdog.h"
#include "probe/tick_clock.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool readable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

TEST(StopSignal, IsRaisedOnlyOnceRaisedAndStaysSo)
{
    StopSignal stop;
    EXPECT_FALSE(stop.raised());
    EXPECT_FALSE(readable(stop.fd()));
    stop.raise();
    EXPECT_TRUE(stop.raised());
    EXPECT_TRUE(readable(stop.fd()));
    stop.raise();
    EXPECT_TRUE(stop.raised());
    EXPECT_TRUE(readable(stop.fd())) << "raised twice is still raised, and a poll still sees it";
}

// Each waits a minute unless the stop, raised from another thread, ends it;
// the watchdog turns a wait that does not end into a failure in seconds.
TEST(StopSignal, EndsAWaitUnderWayFromAnotherThread)
{
    HangWatchdog watchdog("a minute's wait to end on its stop");
    StopSignal stop;
    std::thread waiter([&] { stop.wait_ms(60'000); });
    std::this_thread::sleep_for(20ms); // into the wait
    stop.raise();
    waiter.join();
}

TEST(SteadyTickClock, ASleepEndsWhenTheStopItWakesOnIsRaised)
{
    HangWatchdog watchdog("a minute's sleep to end on its stop");
    StopSignal stop;
    SteadyTickClock clock(stop);
    std::thread sleeper([&] { clock.sleep_ms(60'000); });
    std::this_thread::sleep_for(20ms);
    stop.raise();
    sleeper.join();
}

TEST(SteadyTickClock, SleepsItsTimeWhileTheStopIsDown)
{
    StopSignal stop;
    SteadyTickClock clock(stop);
    const std::uint64_t before = clock.now_us();
    clock.sleep_ms(20);
    EXPECT_GE(clock.now_us() - before, 20'000u);
}

} // namespace
