// SPDX-License-Identifier: MIT

#include "probe/ping_workers.h"

#include "asleep_thread.h"
#include "backlog_listener.h"
#include "closed_port.h"
#include "count_latch.h"
#include "fakes.h"
#include "full_backlog_listener.h"
#include "hang_watchdog.h"
#include "probe/probe_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Controls for one worker: written by it alone until it is joined, and read
// by the test only after that; `reached` counts down once on the worker's
// side when the run gets where the test waits for it.
struct WorkerControls {
    explicit WorkerControls(int port, const Text& caption)
    {
        controls->target = "127.0.0.1:" + std::to_string(port);
        controls->caption_text = caption;
    }
    std::shared_ptr<FakeControls> controls = std::make_shared<FakeControls>();
    CountLatch reached{1};
};

// Polls `done` each millisecond; the watchdog bounds the wait.
template <typename Done>
void wait_until(HangWatchdog& watchdog, const char* what, Done done)
{
    watchdog.waiting_for(what);
    while (!done())
        std::this_thread::sleep_for(1ms);
}

TEST(PingWorkers, StopEndsARunInItsConnectAndJoinReturns)
{
    HangWatchdog watchdog("a run to begin its first probe");
    FullBacklogListener silent;
    WorkerControls run(silent.port(), kCaptionStart);
    AsleepThread worker_state;
    run.controls->click_after_caption_read = [&] {
        worker_state.name_this_thread();
        run.reached.count_down();
    };
    PingWorkers workers;
    ASSERT_TRUE(workers.start(run.controls));
    run.reached.wait();
    worker_state.wait_until_asleep(); // in the connect, which a silent peer holds for minutes

    watchdog.waiting_for("the stopped worker to be joined");
    workers.stop();
    workers.join();
    EXPECT_EQ(workers.reap(), 0u);
    EXPECT_TRUE(run.controls->statuses.empty()) << "a stopped probe reports nothing";
    EXPECT_TRUE(run.controls->log.empty());
    EXPECT_EQ(run.controls->caption_text, kCaptionStop) << "a stop is no click";
    EXPECT_EQ(run.controls.use_count(), 1) << "a joined worker holds no controls";
}

TEST(PingWorkers, StopEndsARunInItsWaitBetweenProbes)
{
    HangWatchdog watchdog("a run to log its first probe");
    BacklogListener listener;
    WorkerControls run(listener.port(), kCaptionStart);
    run.controls->after_log_line = [&] { run.reached.count_down(); };
    PingWorkers workers;
    ASSERT_TRUE(workers.start(run.controls));
    run.reached.wait(); // about a second's wait follows

    watchdog.waiting_for("the stopped worker to be joined");
    const auto stopped = std::chrono::steady_clock::now();
    workers.stop();
    workers.join();
    const auto joined_after = std::chrono::steady_clock::now() - stopped;
    EXPECT_LT(joined_after, 500ms) << "the run slept on through its stop";
    EXPECT_EQ(run.controls->log.size(), 1u);
    EXPECT_EQ(run.controls->statuses.size(), 1u);
}

TEST(PingWorkers, AWorkerThatEndedIsReaped)
{
    HangWatchdog watchdog;
    ClosedPort closed;
    FullBacklogListener silent;
    WorkerControls probe(closed.port(), kCaptionPing);
    WorkerControls run(silent.port(), kCaptionStart);
    PingWorkers workers;
    ASSERT_TRUE(workers.start(probe.controls));
    wait_until(watchdog, "a single probe's worker to end and be reaped", [&] { return workers.reap() == 0; });
    EXPECT_EQ(probe.controls->statuses.size(), 1u);
    EXPECT_EQ(probe.controls.use_count(), 1);

    ASSERT_TRUE(workers.start(run.controls));
    EXPECT_EQ(workers.reap(), 1u) << "a worker still running is kept";
    watchdog.waiting_for("the workers to be stopped and joined on destruction");
}

// A long session of clicks holds only the workers still running.
TEST(PingWorkers, ClicksOfALongSessionDoNotPileUp)
{
    HangWatchdog watchdog("200 single probes to start");
    ClosedPort closed;
    PingWorkers workers;
    for (int click = 0; click < 200; ++click)
        ASSERT_TRUE(workers.start(WorkerControls(closed.port(), kCaptionPing).controls));
    wait_until(watchdog, "200 single probes' workers to end and be reaped", [&] { return workers.reap() == 0; });
}

TEST(PingWorkers, GoingOutOfScopeStopsAndJoins)
{
    HangWatchdog watchdog("a run to begin its first probe");
    FullBacklogListener silent;
    WorkerControls run(silent.port(), kCaptionStart);
    run.controls->click_after_caption_read = [&] { run.reached.count_down(); };
    {
        PingWorkers workers;
        ASSERT_TRUE(workers.start(run.controls));
        run.reached.wait();
        watchdog.waiting_for("the workers to be stopped and joined on destruction");
    }
    EXPECT_EQ(run.controls.use_count(), 1);
}

} // namespace
