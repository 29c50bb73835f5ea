// SPDX-License-Identifier: MIT

// A week of continuous PING in the Win32 main window's log: the real window,
// its real log edit box and the real append. Prints four rows of the bench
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
#include "win32/log_append.h"
#include "win32/main_window.h"
#include "win32/open_windows.h"
#include "win32/site_window.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::wstring kLine = L"连接 127.0.0.1:80 成功 延迟: 0 ms\r\n";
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

std::wstring lines_of(int count)
{
    std::wstring text;
    text.reserve(static_cast<std::size_t>(count) * kLine.size());
    for (int i = 0; i < count; ++i)
        text += kLine;
    return text;
}

// A main window in continuous mode, its log shown: the log box.
HWND continuous_log(PingWorkers& workers, SiteWindowSlot& site, OpenWindows& windows)
{
    MainWindow* window = MainWindow::open(workers, site, windows);
    if (window == nullptr)
        return nullptr;
    const HWND hwnd = window->hwnd();
    SendMessageW(GetDlgItem(hwnd, *control_id(main_layout::kWindow, main_layout::kContinuousBox.name)), BM_CLICK, 0, 0);
    pump();
    return GetDlgItem(hwnd, *control_id(main_layout::kWindow, main_layout::kLog.name));
}

// Fills the log with `lines` lines in one WM_SETTEXT and shows its end, as
// the appends leave it.
void fill(HWND log, int lines)
{
    const std::wstring text = lines_of(lines);
    SetWindowTextW(log, text.c_str());
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(log));
    SendMessageW(log, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
    pump();
}

double appends_us(HWND log, int appends, double* slowest_ms = nullptr)
{
    const auto start = Clock::now();
    for (int i = 0; i < appends; ++i) {
        const auto one = Clock::now();
        append_to_log(log, kLine);
        UpdateWindow(log); // drawn, as the run's lines are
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

// Where an append's time goes, for the notes: each message append_to_log
// sends, timed on its own, the median of `appends`.
void note_append_parts(HWND log, const char* name, int appends)
{
    std::vector<double> length_ms, select_ms, replace_ms, scroll_ms;
    for (int i = 0; i < appends; ++i) {
        auto start = Clock::now();
        const auto end = static_cast<WPARAM>(GetWindowTextLengthW(log));
        length_ms.push_back(ms_since(start));
        start = Clock::now();
        SendMessageW(log, EM_SETSEL, end, static_cast<LPARAM>(end));
        select_ms.push_back(ms_since(start));
        start = Clock::now();
        SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(kLine.c_str()));
        replace_ms.push_back(ms_since(start));
        start = Clock::now();
        SendMessageW(log, EM_SCROLLCARET, 0, 0);
        scroll_ms.push_back(ms_since(start));
        pump();
    }
    std::fprintf(stderr,
                 "win32 week log: an append to the %s log, message by message (median ms): "
                 "WM_GETTEXTLENGTH %.2f, EM_SETSEL %.2f, EM_REPLACESEL %.2f, EM_SCROLLCARET %.2f\n",
                 name, median(length_ms), median(select_ms), median(replace_ms), median(scroll_ms));
}

std::wstring text_of(HWND log)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(log)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(log, text.data(), static_cast<int>(text.size()))));
    return text;
}

struct ControlState {
    std::wstring text;
    LRESULT line_count;
    LRESULT first_visible;
    LRESULT selection;
    bool operator==(const ControlState&) const = default;
};

ControlState state_of(HWND log)
{
    return {text_of(log), SendMessageW(log, EM_GETLINECOUNT, 0, 0), SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0),
            SendMessageW(log, EM_GETSEL, 0, 0)};
}

// A 10 ms UI timer's worst lateness, and the log's line a second.
struct Ticking {
    Clock::time_point last;
    double worst_ms = 0;
    double worst_at_s = 0;
    Clock::time_point started;
    int ticks = 0;
    HWND log = nullptr;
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
    append_to_log(ticking.log, kLine);
    UpdateWindow(ticking.log);
    ticking.slowest_append_ms = std::max(ticking.slowest_append_ms, ms_since(start));
    ++ticking.lines;
}

void measure_ticks(HWND log)
{
    ticking.log = log;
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

    const HWND short_log = continuous_log(workers, site, windows);
    const HWND long_log = continuous_log(workers, site, windows);
    const HWND check_log = continuous_log(workers, site, windows);
    if (short_log == nullptr || long_log == nullptr || check_log == nullptr) {
        std::fprintf(stderr, "win32 week log: the main window could not be made\n");
        return 1;
    }

    // The bulk goes in by one WM_SETTEXT: the appends one by one would take
    // hours at a week. Shown here to leave the control as appends leave it.
    const auto appended_at = Clock::now();
    for (int i = 0; i < kCheckLines; ++i)
        append_to_log(check_log, kLine);
    pump();
    const double appended_ms = ms_since(appended_at);
    const ControlState appended = state_of(check_log);
    fill(check_log, kCheckLines);
    const bool same = state_of(check_log) == appended;
    std::fprintf(stderr,
                 "win32 week log: %d lines appended one by one (%.0f ms) and set by WM_SETTEXT leave %s text, "
                 "line count, first visible line and selection\n",
                 kCheckLines, appended_ms, same ? "the same" : "a DIFFERENT");
    DestroyWindow(GetParent(check_log));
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
    std::fprintf(stderr, "win32 week log: WM_SETTEXT of %d lines took %.1f s; %ld lines in the log\n", kWeekLines,
                 fill_s, static_cast<long>(SendMessageW(long_log, EM_GETLINECOUNT, 0, 0)));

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

    const std::size_t gbk = from_wide(kLine).size();
    const std::size_t utf16 = kLine.size() * sizeof(wchar_t);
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

    DestroyWindow(GetParent(short_log));
    DestroyWindow(GetParent(long_log));
    pump();
    workers.stop();
    workers.join();
    lookups.join();
    return 0;
}
