// SPDX-License-Identifier: MIT

// The real main window, made under Wine (or Windows) on a desktop: its
// controls read back by ID, and the PING wired end to end against loopback
// ports.

#include "win32/main_window.h"

#include "closed_port.h"
#include "hang_watchdog.h"
#include "layout/main_window_layout.h"
#include "loopback_socket.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "win32/control_ids.h"
#include "win32/control_text.h"
#include "win32/dpi_geometry.h"
#include "win32/open_windows.h"
#include "win32/site_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;

// Serves this thread's messages until `done` holds or `limit` has passed.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

void pump_for(std::chrono::milliseconds time)
{
    pump_until([] { return false; }, time);
}

layout::Rect client_rect_of(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

layout::Size client_size_of(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

std::wstring class_of(HWND control)
{
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return name;
}

int log_lines(const Text& log)
{
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        prepare_windows();
        window_ = MainWindow::open(workers_, site_, windows_);
        ASSERT_NE(window_, nullptr);
        hwnd_ = window_->hwnd();
        pump_for(100ms);
    }

    void TearDown() override
    {
        if (IsWindow(hwnd_))
            DestroyWindow(hwnd_);
        if (site_.window() != nullptr)
            DestroyWindow(site_.window());
        pump_for(50ms); // the loop's end, posted by the last window, is taken here
        workers_.stop();
        workers_.join();
        lookups_.join();
    }

    HWND control(const layout::Control& spec) const
    {
        const auto id = control_id(main_layout::kWindow, spec.name);
        return id ? GetDlgItem(hwnd_, *id) : nullptr;
    }

    Text text_of(const layout::Control& spec) const { return window_text(control(spec)); }

    void click(const layout::Control& spec) { SendMessageW(control(spec), BM_CLICK, 0, 0); }

    HangWatchdog watchdog_{"the main window's test", 30s};
    HostLookups lookups_;
    PingWorkers workers_;
    OpenWindows windows_;
    SiteWindowSlot site_{lookups_, windows_};
    MainWindow* window_ = nullptr;
    HWND hwnd_ = nullptr;
};

// Every control of the table, found by its ID, is a standard control with
// the table's text, in the table's rect at the window's DPI.
TEST_F(MainWindowTest, ControlsAsTheTableSays)
{
    const unsigned dpi = GetDpiForWindow(hwnd_);
    EXPECT_EQ(window_text(hwnd_), layout::text_of(main_layout::kWindow.caption));
    EXPECT_EQ(client_size_of(hwnd_), scaled_size(layout::client_size(main_layout::kWindow, layout::Mode::single), dpi));
    for (const layout::Control& spec : main_layout::kWindow.controls) {
        SCOPED_TRACE(std::string(spec.name));
        HWND made = control(spec);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(client_rect_of(made), scaled_rect(spec.rect, dpi));
        EXPECT_EQ(IsWindowVisible(made) != FALSE, layout::shown_in(spec, layout::Mode::single));
        const bool button = spec.kind == layout::Kind::push_button || spec.kind == layout::Kind::check_box;
        const bool edit = spec.kind == layout::Kind::line_edit || spec.kind == layout::Kind::log_edit;
        EXPECT_EQ(class_of(made), button ? L"Button" : edit ? L"Edit" : L"Static");
        EXPECT_EQ(text_of(spec), layout::text_of(spec.text));
        if (spec.kind == layout::Kind::check_box) {
            EXPECT_EQ(SendMessageW(made, BM_GETCHECK, 0, 0) == BST_CHECKED, spec.checked);
        }
    }
    EXPECT_NE(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

struct ProbeCase {
    const char* name;
    bool listening;
    Text status_start;
};

class SingleProbeTest : public MainWindowTest, public testing::WithParamInterface<ProbeCase> {};

// A click in single mode: one probe on a worker, its status shown by the
// window once the worker's posted message comes; the caption stays "PING".
TEST_P(SingleProbeTest, StatusLineShowsTheProbe)
{
    const ProbeCase& row = GetParam();
    LoopbackSocket listener = bind_loopback(0, 8);
    ClosedPort closed;
    const int port = row.listening ? listener.port : closed.port();
    SetWindowTextW(control(main_layout::kTarget), to_wide("127.0.0.1:" + std::to_string(port)).c_str());
    click(main_layout::kPingButton);
    watchdog_.waiting_for("the probe's status");
    const bool shown = pump_until([&] { return text_of(main_layout::kStatus).starts_with(row.status_start); }, 10s);
    close_loopback(listener.handle);
    EXPECT_TRUE(shown) << text_of(main_layout::kStatus);
    if (row.listening) {
        EXPECT_TRUE(text_of(main_layout::kStatus).ends_with(kStatusSuccessUnit));
    } else {
        EXPECT_EQ(text_of(main_layout::kStatus), kStatusFailure);
    }
    EXPECT_EQ(text_of(main_layout::kPingButton), kCaptionPing);
    EXPECT_EQ(text_of(main_layout::kLog), "");
}

INSTANTIATE_TEST_SUITE_P(Ports, SingleProbeTest,
                         testing::Values(ProbeCase{"listening", true, kStatusSuccess},
                                         ProbeCase{"refused", false, kStatusFailure}),
                         [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

// A target without ":" does nothing.
TEST_F(MainWindowTest, TargetWithoutColonDoesNothing)
{
    SetWindowTextW(control(main_layout::kTarget), L"127.0.0.1");
    click(main_layout::kPingButton);
    pump_for(300ms);
    EXPECT_EQ(text_of(main_layout::kStatus), layout::text_of(main_layout::kStatus.text));
    EXPECT_EQ(workers_.reap(), 0U);
}

// Continuous mode: the window grows to show the log, a click starts a run
// that logs a line a second, another stops it after the probe under way,
// and unticking the box shrinks the window again.
TEST_F(MainWindowTest, ContinuousRunLogsUntilStopped)
{
    const unsigned dpi = GetDpiForWindow(hwnd_);
    LoopbackSocket listener = bind_loopback(0, 64);
    SetWindowTextW(control(main_layout::kTarget), to_wide("127.0.0.1:" + std::to_string(listener.port)).c_str());

    click(main_layout::kContinuousBox);
    ASSERT_TRUE(pump_until([&] { return text_of(main_layout::kPingButton) == kCaptionStart; }));
    EXPECT_EQ(
        client_size_of(hwnd_), scaled_size(layout::client_size(main_layout::kWindow, layout::Mode::continuous), dpi));
    EXPECT_TRUE(IsWindowVisible(control(main_layout::kLog)));

    click(main_layout::kPingButton);
    watchdog_.waiting_for("two log lines");
    EXPECT_TRUE(pump_until([&] { return text_of(main_layout::kPingButton) == kCaptionStop; }));
    EXPECT_TRUE(pump_until([&] { return log_lines(text_of(main_layout::kLog)) >= 2; }, 10s))
        << text_of(main_layout::kLog);
    const Text line = "\xC1\xAC\xBD\xD3 127.0.0.1:" + std::to_string(listener.port) + kLogSuccess;
    EXPECT_TRUE(text_of(main_layout::kLog).starts_with(line)) << text_of(main_layout::kLog);

    click(main_layout::kPingButton);
    watchdog_.waiting_for("the run to stop");
    EXPECT_TRUE(pump_until([&] { return text_of(main_layout::kPingButton) == kCaptionStart; }));
    EXPECT_TRUE(pump_until([&] { return workers_.reap() == 0; }, 5s));
    const int lines = log_lines(text_of(main_layout::kLog));
    pump_for(1500ms);
    EXPECT_EQ(log_lines(text_of(main_layout::kLog)), lines);

    click(main_layout::kContinuousBox);
    EXPECT_TRUE(pump_until([&] { return text_of(main_layout::kPingButton) == kCaptionPing; }));
    EXPECT_EQ(client_size_of(hwnd_), scaled_size(layout::client_size(main_layout::kWindow, layout::Mode::single), dpi));
    EXPECT_FALSE(IsWindowVisible(control(main_layout::kLog)));
    close_loopback(listener.handle);
}

TEST_F(MainWindowTest, FrontDisplaySetsAndClearsAlwaysOnTop)
{
    auto topmost = [&] { return (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    click(main_layout::kFrontBox);
    EXPECT_FALSE(topmost());
    click(main_layout::kFrontBox);
    EXPECT_TRUE(topmost());
}

// Esc in any control closes the window through the message loop, which then
// ends: the last window is gone.
TEST_F(MainWindowTest, EscapeInTheLogClosesTheWindowAndEndsTheLoop)
{
    click(main_layout::kContinuousBox);
    PostMessageW(control(main_layout::kLog), WM_KEYDOWN, VK_ESCAPE, 0);
    watchdog_.waiting_for("the loop to end");
    EXPECT_EQ(run_message_loop(windows_), 0);
    EXPECT_FALSE(IsWindow(hwnd_));
}

// The site button opens one site window; a second click opens no other.
TEST_F(MainWindowTest, SiteButtonOpensOneSiteWindow)
{
    click(main_layout::kSiteButton);
    HWND site = site_.window();
    ASSERT_NE(site, nullptr);
    click(main_layout::kSiteButton);
    EXPECT_EQ(site_.window(), site);
    DestroyWindow(hwnd_);
    EXPECT_TRUE(IsWindow(site)); // the site window lives on alone
    EXPECT_FALSE(windows_.empty());
}

} // namespace
