// SPDX-License-Identifier: MIT

// Cost of appending one line to the main window's log when the log already
// holds 1 000 lines and a week of lines (604 800), the layout and painting
// included. Prints one row of the bench table: the cost at a week against
// the cost at 1 000.
// The two logs take turns in short rounds and each cost is the median round,
// so that other load on the machine weighs on both alike.

#include "layout/main_window_layout.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "windows/log_box.h"
#include "windows/main_window.h"
#include "windows/window_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace names = main_layout;

namespace {

const QString kLine = QStringLiteral("连接 127.0.0.1:80 成功 延迟: 0 ms\r\n");
constexpr int kWeekLines = 7 * 24 * 3600;
constexpr int kRounds = 15;
constexpr int kAppendsPerRound = 40;

double microseconds_per_append(LogBox* log, int appends)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < appends; ++i) {
        log->append_text(kLine);
        QCoreApplication::processEvents(); // let it lay out and paint
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / appends;
}

// A main window in continuous mode, its log shown and holding `lines` lines.
LogBox* filled_log(int lines)
{
    static PingWorkers workers;                      // no PING is clicked here
    static HostLookups lookups;                      // nor is a site checked
    auto* window = new MainWindow(workers, lookups); // lives until the program ends
    window->show();
    window->findChild<QCheckBox*>(object_name(names::kContinuousBox))->click();
    auto* log = window->findChild<LogBox*>(object_name(names::kLog));
    QString batch;
    batch.reserve(lines * kLine.size());
    for (int i = 0; i < lines; ++i)
        batch += kLine;
    log->append_text(batch);
    QCoreApplication::processEvents();
    microseconds_per_append(log, kAppendsPerRound); // warm up
    return log;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LogBox* short_log = filled_log(1000);
    LogBox* long_log = filled_log(kWeekLines);

    std::vector<double> short_costs;
    std::vector<double> long_costs;
    for (int round = 0; round < kRounds; ++round) {
        short_costs.push_back(microseconds_per_append(short_log, kAppendsPerRound));
        long_costs.push_back(microseconds_per_append(long_log, kAppendsPerRound));
    }
    const double at_short = median(short_costs);
    const double at_long = median(long_costs);
    std::printf("| log append at a week of lines (604 800) | %.1f us per line | %.1f us at 1 000 lines | within 2 x "
                "the cost at 1 "
                "000 | %s |\n",
                at_long, at_short, at_long <= 2.0 * at_short ? "yes" : "no");
    return 0;
}
