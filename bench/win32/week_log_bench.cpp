// SPDX-License-Identifier: MIT

// A week of continuous PING in the Win32 main window's log: the real window,
// its real log (a virtual list over the program's lines, log_list.h) and the
// real append. Prints four rows of the bench
// table: the cost of one append at a week of lines (604 800) against one at
// 1 000, drawing included; what the log costs a line in memory; and how late
// a 10 ms UI timer runs while the week's log takes its line a second.
// The two logs take turns in short rounds and each cost is the median round,
// so that other load on the machine weighs on both alike. Notes go to stderr.

#include "layout/main_window_layout.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "win32/control_ids.h"
#include "win32/control_text.h"
#include "win32/log_list.h"
#include "win32/main_window.h"
#include "win32/open_windows.h"
#include "win32/site_window.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::wstring kWideLine = L"连接 127.0.0.1:80 成功 延迟: 0 ms\r\n";
const Text kLine = from_wide(kWideLine);
constexpr int kFillPiece = 1000; // lines an append while the week goes in
constexpr int kWeekLines = 7 * 24 * 3600;
constexpr int kShortLines = 1000;
constexpr int kCheckLines = 300;
constexpr int kRounds = 15;
constexpr int kAppendsPerRound = 40;
constexpr double kMemoryTarget = 128.0; // bytes a line
constexpr UINT kTimerMs = 10;
constexpr UINT kLineMs = 1000;
constexpr auto kMeasured = std::chrono::seconds(10);
constexpr double kWorstAllowedMs = 50.0;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Serves this thread's messages, the log's painting among them, until none is left.
void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct Memory {
    double private_bytes;
    double working_set;
};

Memory memory()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return {static_cast<double>(counters.PrivateUsage), static_cast<double>(counters.WorkingSetSize)};
}

Text lines_of(int count)
{
    Text text;
    text.reserve(static_cast<std::size_t>(count) * kLine.size());
    for (int i = 0; i < count; ++i)
        text += kLine;
    return text;
}

// A main window in continuous mode, its log shown.
MainWindow* continuous_window(PingWorkers& workers, SiteWindowSlot& site, OpenWindows& windows)
{
    MainWindow* window = MainWindow::open(workers, site, windows);
    if (window == nullptr)
        return nullptr;
    const HWND hwnd = window->hwnd();
    SendMessageW(GetDlgItem(hwnd, *control_id(main_layout::kWindow, main_layout::kContinuousBox.name)), BM_CLICK, 0, 0);
    pump();
    return window;
}

// Fills the log with `lines` lines through its own append, a thousand lines
// a piece: a week one line at a time, each drawn, would take an hour.
void fill(LogList& log, int lines)
{
    const Text piece = lines_of(kFillPiece);
    for (int done = 0; done < lines; done += kFillPiece)
        log.append(done + kFillPiece <= lines ? piece : lines_of(lines - done));
    pump();
}

double appends_us(LogList& log, int appends, double* slowest_ms = nullptr)
{
    const auto start = Clock::now();
    for (int i = 0; i < appends; ++i) {
        const auto one = Clock::now();
        log.append(kLine);
        UpdateWindow(log.hwnd()); // drawn, as the run's lines are
        pump();
        if (slowest_ms != nullptr)
            *slowest_ms = std::max(*slowest_ms, ms_since(one));
    }
    return ms_since(start) * 1000.0 / appends;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Where an append's time goes, for the notes: the list's messages and the
// drawing, each timed on its own, the median of `appends`.
void note_append_parts(LogList& log, const char* name, int appends)
{
    std::vector<double> append_ms, draw_ms;
    for (int i = 0; i < appends; ++i) {
        auto start = Clock::now();
        log.append(kLine);
        append_ms.push_back(ms_since(start));
        start = Clock::now();
        UpdateWindow(log.hwnd());
        pump();
        draw_ms.push_back(ms_since(start));
    }
    std::fprintf(stderr,
                 "win32 week log: an append to the %s log, in parts (median ms): the lines and the list's "
                 "messages %.3f, drawing %.3f\n",
                 name, median(append_ms), median(draw_ms));
}

// What a user sees of the list: its rows' count, the top row, and the
// text of the last row.
struct ListState {
    LRESULT rows;
    LRESULT top;
    std::wstring last;
    bool operator==(const ListState&) const = default;
};

ListState state_of(HWND list)
{
    const LRESULT rows = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    wchar_t text[256] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(rows - 1), reinterpret_cast<LPARAM>(&item));
    return {rows, SendMessageW(list, LVM_GETTOPINDEX, 0, 0), text};
}

// A 10 ms UI timer's worst lateness, and the log's line a second.
struct Ticking {
    Clock::time_point last;
    double worst_ms = 0;
    double worst_at_s = 0;
    Clock::time_point started;
    int ticks = 0;
    LogList* log = nullptr;
    int lines = 0;
    double slowest_append_ms = 0;
};
Ticking ticking;

void CALLBACK on_tick(HWND, UINT, UINT_PTR, DWORD)
{
    const auto now = Clock::now();
    const double late = std::chrono::duration<double, std::milli>(now - ticking.last).count() - kTimerMs;
    if (late > ticking.worst_ms) {
        ticking.worst_ms = late;
        ticking.worst_at_s = std::chrono::duration<double>(now - ticking.started).count();
    }
    ticking.last = now;
    ++ticking.ticks;
}

void CALLBACK on_line(HWND, UINT, UINT_PTR, DWORD)
{
    const auto start = Clock::now();
    ticking.log->append(kLine);
    UpdateWindow(ticking.log->hwnd());
    ticking.slowest_append_ms = std::max(ticking.slowest_append_ms, ms_since(start));
    ++ticking.lines;
}

void measure_ticks(LogList& log)
{
    ticking.log = &log;
    ticking.started = ticking.last = Clock::now();
    const UINT_PTR tick = SetTimer(nullptr, 0, kTimerMs, on_tick);
    const UINT_PTR line = SetTimer(nullptr, 0, kLineMs, on_line);
    while (Clock::now() - ticking.started < kMeasured) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump();
    }
    KillTimer(nullptr, tick);
    KillTimer(nullptr, line);
}

} // namespace

int main()
{
    prepare_windows();
    HostLookups lookups; // no site is checked here
    PingWorkers workers; // nor is a PING clicked
    OpenWindows windows;
    SiteWindowSlot site(lookups, windows);

    MainWindow* short_window = continuous_window(workers, site, windows);
    MainWindow* long_window = continuous_window(workers, site, windows);
    MainWindow* check_window = continuous_window(workers, site, windows);
    if (short_window == nullptr || long_window == nullptr || check_window == nullptr) {
        std::fprintf(stderr, "win32 week log: the main window could not be made\n");
        return 1;
    }
    LogList& short_log = short_window->log();
    LogList& long_log = long_window->log();

    // The bulk goes in a thousand lines an append. Shown here to leave the
    // list as appends of one line leave it.
    const auto appended_at = Clock::now();
    for (int i = 0; i < kCheckLines; ++i)
        check_window->log().append(kLine);
    pump();
    const double appended_ms = ms_since(appended_at);
    const ListState appended = state_of(check_window->log().hwnd());
    DestroyWindow(check_window->hwnd());
    pump();
    check_window = continuous_window(workers, site, windows);
    if (check_window == nullptr)
        return 1;
    check_window->log().append(lines_of(kCheckLines));
    pump();
    const bool same = state_of(check_window->log().hwnd()) == appended;
    std::fprintf(stderr,
                 "win32 week log: %d lines appended one by one (%.0f ms) and in one piece leave %s row count, "
                 "top row and last row\n",
                 kCheckLines, appended_ms, same ? "the same" : "a DIFFERENT");
    DestroyWindow(check_window->hwnd());
    pump();

    fill(short_log, kShortLines);
    const Memory before = memory();
    const auto filled_at = Clock::now();
    fill(long_log, kWeekLines);
    const double fill_s = ms_since(filled_at) / 1000.0;
    const Memory after = memory();
    const double private_per_line = (after.private_bytes - before.private_bytes) / kWeekLines;
    const double working_per_line = (after.working_set - before.working_set) / kWeekLines;
    std::fprintf(stderr, "win32 week log: private bytes %.1f -> %.1f MiB, working set %.1f -> %.1f MiB over the fill\n",
                 before.private_bytes / 1048576, after.private_bytes / 1048576, before.working_set / 1048576,
                 after.working_set / 1048576);
    std::fprintf(stderr, "win32 week log: the fill of %d lines took %.1f s; %ld rows in the list\n", kWeekLines, fill_s,
                 static_cast<long>(SendMessageW(long_log.hwnd(), LVM_GETITEMCOUNT, 0, 0)));

    appends_us(short_log, kAppendsPerRound); // warm up
    appends_us(long_log, kAppendsPerRound);
    std::vector<double> short_costs;
    std::vector<double> long_costs;
    double slowest_ms = 0;
    for (int round = 0; round < kRounds; ++round) {
        short_costs.push_back(appends_us(short_log, kAppendsPerRound));
        long_costs.push_back(appends_us(long_log, kAppendsPerRound, &slowest_ms));
    }
    const double at_short = median(short_costs);
    const double at_long = median(long_costs);
    note_append_parts(short_log, "1 000-line", 9);
    note_append_parts(long_log, "week's", 9);
    std::printf("| Win32 log append at a week of lines (604 800), under Wine | %.1f us per line | %.1f us at 1 000 "
                "lines | within 2 x the cost at 1 000 | %s |\n",
                at_long, at_short, at_long <= 2.0 * at_short ? "yes" : "no");

    const std::size_t gbk = kLine.size();
    const std::size_t utf16 = kWideLine.size() * sizeof(wchar_t);
    // Wine 8 reports no private bytes at all: then the row says so.
    if (after.private_bytes > 0)
        std::printf("| Win32 log memory a line at a week of lines (604 800), private bytes, under Wine | %.0f B | "
                    "the line's own text: %zu B in GBK, %zu B as UTF-16 | <= 128 B | %s |\n",
                    private_per_line, gbk, utf16, private_per_line <= kMemoryTarget ? "yes" : "no");
    else
        std::printf("| Win32 log memory a line at a week of lines (604 800), private bytes, under Wine | not "
                    "reported (0) | the line's own text: %zu B in GBK, %zu B as UTF-16 | <= 128 B | - |\n",
                    gbk, utf16);
    std::printf("| Win32 log memory a line at a week of lines (604 800), working set, under Wine | %.0f B | the "
                "line's own text: %zu B in GBK, %zu B as UTF-16 | <= 128 B | %s |\n",
                working_per_line, gbk, utf16, working_per_line <= kMemoryTarget ? "yes" : "no");
    std::fflush(stdout);

    measure_ticks(long_log);
    const double slowest = std::max(slowest_ms, ticking.slowest_append_ms);
    std::fprintf(stderr, "win32 week log: %d ticks, the most overdue %.1f s in; %d lines added\n", ticking.ticks,
                 ticking.worst_at_s, ticking.lines);
    const bool met = ticking.lines >= 8 && ticking.worst_ms < kWorstAllowedMs && slowest < kWorstAllowedMs;
    std::printf("| Win32 UI timer worst delay, a week of log taking a line a second, under Wine | %.1f ms | 10 ms "
                "timer; the slowest append at a week, drawn: %.1f ms | both < 50 ms | %s |\n",
                ticking.worst_ms, slowest, met ? "yes" : "no");
    std::fflush(stdout);

    DestroyWindow(short_window->hwnd());
    DestroyWindow(long_window->hwnd());
    pump();
    workers.stop();
    workers.join();
    lookups.join();
    return 0;
}
