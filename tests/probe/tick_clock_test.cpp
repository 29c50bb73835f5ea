// SPDX-License-Identifier: MIT

#include "probe/tick_clock.h"

#include "asleep_thread.h"
#include "hang_watchdog.h"
#include "threads/wake.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SteadyTickClock, ASleepEndsWhenTheStopItWakesOnIsRaised)
{
    HangWatchdog watchdog("a minute's sleep to end on its stop");
    Wake stop;
    SteadyTickClock clock(stop);
    AsleepThread sleeper_state;
    std::thread sleeper([&] {
        sleeper_state.name_this_thread();
        clock.sleep_ms(60'000);
    });
    sleeper_state.wait_until_asleep();
    stop.raise();
    sleeper.join();
}

TEST(SteadyTickClock, SleepsItsTimeWhileTheStopIsDown)
{
    Wake stop;
    SteadyTickClock clock(stop);
    const std::uint64_t before = clock.now_us();
    clock.sleep_ms(20);
    EXPECT_GE(clock.now_us() - before, 20'000u);
}

} // namespace
