// SPDX-License-Identifier: MIT

// A week of continuous PING in the main window's log: 604 800 lines arrive ten
// at a time, each batch drawn, as a continuous run's lines would be; then what
// the log costs a line in resident memory, and how late a 10 ms timer on the
// UI thread runs while a real continuous run adds its line a second to it,
// against a loopback listener, beside the slowest append near a week. Prints
// two rows of the bench table; notes go to stderr.

#include "accept_and_close_listener.h"
#include "bench_exit.h"
#include "continuous_window.h"
#include "desktop/text_codec.h"
#include "layout/main_window_layout.h"
#include "probe/ping_workers.h"
#include "tick_lateness.h"
#include "windows/log_box.h"
#include "windows/main_window.h"
#include "windows/window_layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace names = main_layout;

namespace {

using namespace std::chrono_literals;

const QString kLine = QStringLiteral("连接 127.0.0.1:80 成功 延迟: 0 ms\r\n");
constexpr int kWeekLines = 7 * 24 * 3600;
constexpr int kBatch = 10;
constexpr int kTimedLines = 20000;
constexpr double kMemoryTarget = 128.0; // bytes a line
constexpr auto kTimerInterval = 10ms;
constexpr auto kMeasured = 10s;
constexpr double kWorstAllowedMs = 50.0;

double resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

int main(int argc, char** argv)
{
    start_watchdog(20min, "| log memory a line at a week of lines | timed out | | <= 128 B | no |");
    QApplication app(argc, argv);
    AcceptAndCloseListener listener;

    PingWorkers workers; // the bench ends with _Exit: never joined
    MainWindow* window = open_continuous_window(workers, listener.port());
    auto* log = window->findChild<LogBox*>(object_name(names::kLog));
    settle();

    const double before = resident_bytes();
    QString batch;
    for (int i = 0; i < kBatch; ++i)
        batch += kLine;
    // The slowest append near a week, drawing included: every few hundred
    // lines one of them also gives back the layouts of the lines drawn.
    double slowest_append_ms = 0;
    QElapsedTimer append_timer;
    for (int lines = 0; lines < kWeekLines; lines += kBatch) {
        append_timer.start();
        log->append_text(batch);
        QCoreApplication::processEvents(); // drawn, as the run's lines are
        if (lines >= kWeekLines - kTimedLines)
            slowest_append_ms = std::max(slowest_append_ms, static_cast<double>(append_timer.nsecsElapsed()) / 1e6);
    }
    settle();
    const double per_line = (resident_bytes() - before) / kWeekLines;
    const auto own_size = to_text(kLine).size();
    std::printf("| log memory a line at a week of lines (604 800) | %.0f B | the line's own text: %zu B in GBK, %lld B "
                "as UTF-16 | <= 128 B | %s |\n",
                per_line, own_size, static_cast<long long>(kLine.size() * sizeof(QChar)),
                per_line <= kMemoryTarget ? "yes" : "no");
    std::fflush(stdout);

    TickLateness lateness(kTimerInterval);
    // Lines, not paragraphs: the log groups its lines into paragraphs.
    const int lines_before = log->document()->lineCount();
    lateness.start();
    window->findChild<QPushButton*>(object_name(names::kPingButton))->click(); // 开始: a line a second
    QTimer::singleShot(kMeasured, window, [&] {
        lateness.stop();
        const int added = log->document()->lineCount() - lines_before;
        const QStringList shown = log->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        const QString last = shown.isEmpty() ? QString() : shown.last();
        const bool logging = added >= 8 && last.startsWith(QStringLiteral("连接 127.0.0.1:"));
        std::fprintf(stderr, "week log: %d ticks, the most overdue %.1f s in; %d lines added, the last \"%s\"\n",
                     lateness.ticks(), lateness.worst_at_s(), added, qPrintable(last));
        const bool met = logging && lateness.worst_ms() < kWorstAllowedMs && slowest_append_ms < kWorstAllowedMs;
        std::printf("| UI timer worst delay, a week of log taking a line a second | %.1f ms | 10 ms timer; the slowest "
                    "append of the last %d lines of the week, drawn: %.1f ms | both < 50 ms | %s |\n",
                    lateness.worst_ms(), kTimedLines, slowest_append_ms,
                    met           ? "yes"
                        : logging ? "no"
                                  : "no: the run did not log");
        finish(0);
    });
    QApplication::exec();
    finish(1);
}
