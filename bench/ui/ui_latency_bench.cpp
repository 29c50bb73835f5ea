// SPDX-License-Identifier: MIT

// How late a 10 ms timer on the UI thread runs while 100 single probes start
// at once and 10 continuous runs log side by side, all against a loopback
// listener, with the real main window shown. Prints one row of the bench
// table; notes go to stderr.

#include "accept_and_close_listener.h"
#include "bench_exit.h"
#include "continuous_window.h"
#include "counting_controls.h"
#include "mirror/controls_mirror.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "single_probe_controls.h"
#include "tick_lateness.h"
#include "windows/main_window.h"
#include "windows/main_window_names.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace names = main_window_names;

namespace {

using namespace std::chrono_literals;

constexpr int kSingleProbes = 100;
constexpr int kRuns = 10;
constexpr auto kTimerInterval = 10ms;
constexpr auto kSettle = 500ms; // the window is shown and laid out
constexpr auto kMeasured = 10s; // the timer's watch
// The log lines are counted from 2.5 s to 9.5 s after the runs start: half a
// second away from the moments the runs log, which all fall close to whole
// seconds after their start.
constexpr auto kCountFrom = 2500ms;
constexpr auto kCountTo = 9500ms;
constexpr double kWorstAllowedMs = 50.0;

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 2s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// Starts the runs the way quick clicks on the PING button would: a worker that
// finds "开始" writes "停止" and runs; the next finds "停止" and writes "开始"
// back, which lets one more worker start a run. Each step waits for the one
// before (a run has logged its first line, the caption reads "开始" again), so
// no run meets "开始" at its caption test, and all steps take far less than
// the second before any run tests the caption again.
void start_runs(PingWorkers& workers, const std::shared_ptr<RunControls>& window,
                const std::vector<std::shared_ptr<CountingControls>>& runs)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) {
            workers.start(window);
            if (!wait_until([&] { return window->caption() == kCaptionStart; }))
                return;
        }
        workers.start(runs[i]);
        if (!wait_until([&] { return runs[i]->lines() > 0; }))
            return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    start_watchdog(60s, "| UI timer worst delay, 100 probes + 10 runs | timed out | 10 ms timer | < 50 ms | no |");
    QApplication app(argc, argv);
    AcceptAndCloseListener listener;

    // The bench ends with _Exit: its workers are never joined. The runs are
    // started from a thread of their own, and PingWorkers serves one thread.
    PingWorkers workers;
    PingWorkers run_workers;
    MainWindow* window = open_continuous_window(workers, listener.port());
    const auto* log = window->findChild<QPlainTextEdit*>(QString::fromUtf8(names::kLog));
    const std::shared_ptr<RunControls> controls = window->controls();

    std::vector<std::shared_ptr<CountingControls>> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(std::make_shared<CountingControls>(controls));
    std::vector<std::shared_ptr<SingleProbeControls>> probes;
    for (int i = 0; i < kSingleProbes; ++i)
        probes.push_back(std::make_shared<SingleProbeControls>(controls));

    TickLateness lateness(kTimerInterval);
    int log_lines_from = 0;
    int log_lines_to = 0;

    QTimer::singleShot(kSettle, window, [&] {
        lateness.start();
        std::thread([&run_workers, controls, runs] { start_runs(run_workers, controls, runs); }).detach();
        // All at once, on the UI thread, as a burst of clicks would start them.
        for (const auto& probe : probes)
            workers.start(probe);
    });
    QTimer::singleShot(kSettle + kCountFrom, window, [&] { log_lines_from = log->document()->lineCount(); });
    QTimer::singleShot(kSettle + kCountTo, window, [&] { log_lines_to = log->document()->lineCount(); });
    QTimer::singleShot(kSettle + kMeasured, window, [&] {
        lateness.stop();
        const double seconds = std::chrono::duration<double>(kCountTo - kCountFrom).count();
        const double lines_per_second = (log_lines_to - log_lines_from) / seconds;
        int runs_logging = 0;
        for (const auto& run : runs)
            runs_logging += run->lines() >= 8 ? 1 : 0; // about one a second since it started
        int probes_done = 0;
        for (const auto& probe : probes)
            probes_done += probe->statuses();

        std::fprintf(stderr,
                     "ui latency: %d ticks, the most overdue %.1f s in; %d of %d runs logging, %.1f log lines/s shown; "
                     "%d of %d single probes done\n",
                     lateness.ticks(), lateness.worst_at_s(), runs_logging, kRuns, lines_per_second, probes_done,
                     kSingleProbes);
        const bool loaded = runs_logging == kRuns && probes_done == kSingleProbes;
        const bool met = loaded && lateness.worst_ms() < kWorstAllowedMs;
        std::printf("| UI timer worst delay, 100 probes + 10 runs | %.1f ms | 10 ms timer | < 50 ms | %s |\n",
                    lateness.worst_ms(),
                    met          ? "yes"
                        : loaded ? "no"
                                 : "no: load not reached");
        finish(0);
    });
    QApplication::exec();
    finish(1);
}
