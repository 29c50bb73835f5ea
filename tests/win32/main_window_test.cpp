// SPDX-License-Identifier: MIT

// The real main window, made under Wine (or Windows) on a desktop: its
// controls read back by ID, and the PING wired end to end against loopback
// ports.

#include "win32/main_window.h"

#include "closed_port.h"
#include "hang_watchdog.h"
#include "layout/main_window_layout.h"
#include "layout/site_window_layout.h"
#include "loopback_socket.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "win32/control_ids.h"
#include "win32/control_text.h"
#include "win32/dpi_geometry.h"
#include "win32/open_windows.h"
#include "win32/site_window.h"
#include "window_pump.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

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

int row_count(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// A list's rows as the list shows them, each ended by "\r\n" as an edit
// box holds lines.
Text rows_of(HWND list)
{
    Text rows;
    for (int row = 0; row < row_count(list); ++row) {
        wchar_t text[1024] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 1024;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        rows += from_wide(text) + "\r\n";
    }
    return rows;
}

std::wstring clipboard_text()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return L"(the clipboard could not be opened)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = wide;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Holds Ctrl down for this thread's GetKeyState while it lives.
class ControlHeld {
public:
    ControlHeld() { set(0x80); }
    ~ControlHeld() { set(0); }
    ControlHeld(const ControlHeld&) = delete;
    ControlHeld& operator=(const ControlHeld&) = delete;

private:
    static void set(BYTE state)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_LCONTROL] = state;
        SetKeyboardState(keys);
    }
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        prepare_windows();
        window_ = MainWindow::open(workers_, site_, windows_);
        const DWORD error = GetLastError(); // before the check's own calls
        ASSERT_NE(window_, nullptr) << "the window was not made; last error " << error;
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
    Text log_text() const { return rows_of(control(main_layout::kLog)); }

    void click(const layout::Control& spec) { SendMessageW(control(spec), BM_CLICK, 0, 0); }

    HangWatchdog watchdog_{"the main window's test", 30s};
    HostLookups lookups_;
    PingWorkers workers_;
    OpenWindows windows_;
    SiteWindowSlot site_{lookups_, windows_};
    MainWindow* window_ = nullptr;
    HWND hwnd_ = nullptr;
};

// Every control of `window`'s table, found by its ID, is a standard control
// with the table's text, in the table's rect at the window's DPI.
void expect_controls_as_the_table_says(HWND hwnd, const layout::WindowLayout& window)
{
    const unsigned dpi = GetDpiForWindow(hwnd);
    EXPECT_EQ(window_text(hwnd), layout::text_of(window.caption));
    EXPECT_EQ(client_size_of(hwnd), scaled_size(layout::client_size(window, layout::Mode::single), dpi));
    EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, window.always_on_top);
    EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MINIMIZEBOX) != 0, window.minimize_box);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
    for (const layout::Control& spec : window.controls) {
        SCOPED_TRACE(std::string(spec.name));
        const auto id = control_id(window, spec.name);
        ASSERT_TRUE(id.has_value());
        HWND made = GetDlgItem(hwnd, *id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(client_rect_of(made), scaled_rect(spec.rect, dpi));
        EXPECT_EQ(IsWindowVisible(made) != FALSE, layout::shown_in(spec, layout::Mode::single));
        const bool button = spec.kind == layout::Kind::push_button || spec.kind == layout::Kind::check_box;
        const bool edit = spec.kind == layout::Kind::line_edit || spec.kind == layout::Kind::log_edit;
        const bool log = spec.kind == layout::Kind::log_edit;
        EXPECT_EQ(class_of(made), button ? L"Button" : log ? L"SysListView32" : edit ? L"Edit" : L"Static");
        EXPECT_EQ(window_text(made), layout::text_of(spec.text));
        if (spec.kind == layout::Kind::check_box) {
            EXPECT_EQ(SendMessageW(made, BM_GETCHECK, 0, 0) == BST_CHECKED, spec.checked);
        }
    }
}

TEST_F(MainWindowTest, ControlsAsTheTableSays)
{
    expect_controls_as_the_table_says(hwnd_, main_layout::kWindow);
}

TEST_F(MainWindowTest, SiteWindowControlsAsTheTableSays)
{
    click(main_layout::kSiteButton);
    ASSERT_NE(site_.window(), nullptr);
    pump_for(100ms);
    expect_controls_as_the_table_says(site_.window(), site_layout::kWindow);
}

// Every opening starts from the layout: what was typed is gone.
TEST_F(MainWindowTest, SiteWindowOpensEmptyAgain)
{
    click(main_layout::kSiteButton);
    HWND address = GetDlgItem(site_.window(), *control_id(site_layout::kWindow, site_layout::kAddress.name));
    SetWindowTextW(address, L"example.org");
    DestroyWindow(site_.window());
    EXPECT_EQ(site_.window(), nullptr);
    click(main_layout::kSiteButton);
    ASSERT_NE(site_.window(), nullptr);
    address = GetDlgItem(site_.window(), *control_id(site_layout::kWindow, site_layout::kAddress.name));
    EXPECT_EQ(window_text(address), "");
}

struct ProbeCase {
    const char* name;
    bool listening;
    Text status_start;
};

void PrintTo(const ProbeCase& row, std::ostream* out)
{
    *out << row.name;
}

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
    EXPECT_EQ(log_text(), "");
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
    EXPECT_TRUE(pump_until([&] { return log_lines(log_text()) >= 2; }, 10s)) << log_text();
    const Text line = "\xC1\xAC\xBD\xD3 127.0.0.1:" + std::to_string(listener.port) + kLogSuccess;
    EXPECT_TRUE(log_text().starts_with(line)) << log_text();

    click(main_layout::kPingButton);
    watchdog_.waiting_for("the run to stop");
    EXPECT_TRUE(pump_until([&] { return text_of(main_layout::kPingButton) == kCaptionStart; }));
    EXPECT_TRUE(pump_until([&] { return workers_.reap() == 0; }, 5s));
    const int lines = log_lines(log_text());
    pump_for(1500ms);
    EXPECT_EQ(log_lines(log_text()), lines);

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

// The log is a virtual list (log_list.h) in the layout's colours, its one
// column as wide as the client less the vertical scroll bar.
TEST_F(MainWindowTest, LogIsAVirtualListInTheLayoutsColours)
{
    click(main_layout::kContinuousBox);
    HWND log = control(main_layout::kLog);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(log, GWL_STYLE));
    for (DWORD bit : {DWORD{LVS_REPORT}, DWORD{LVS_OWNERDATA}, DWORD{LVS_NOCOLUMNHEADER}, DWORD{LVS_SHOWSELALWAYS},
                      DWORD{WS_BORDER}, DWORD{WS_TABSTOP}})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    EXPECT_EQ(style & LVS_SINGLESEL, 0U);
    const layout::Rgb back = *main_layout::kLog.background;
    const COLORREF background = RGB(back.red, back.green, back.blue);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(log, LVM_GETBKCOLOR, 0, 0)), background);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(log, LVM_GETTEXTBKCOLOR, 0, 0)), background);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(log, LVM_GETTEXTCOLOR, 0, 0)), RGB(0, 0, 0));
    const unsigned dpi = GetDpiForWindow(hwnd_);
    const int inside = scaled_rect(main_layout::kLog.rect, dpi).width - 2 * GetSystemMetricsForDpi(SM_CXBORDER, dpi);
    EXPECT_EQ(SendMessageW(log, LVM_GETCOLUMNWIDTH, 0, 0), inside - GetSystemMetricsForDpi(SM_CXVSCROLL, dpi));
}

// Each line shows as a row, however the text came in pieces, and the last
// row is in view after every append.
TEST_F(MainWindowTest, LogRowsFollowTheEnd)
{
    click(main_layout::kContinuousBox);
    HWND log = control(main_layout::kLog);
    constexpr int kLines = 300;
    Text expected;
    for (int i = 0; i < kLines; ++i) {
        const Text line = "\xC1\xAC\xBD\xD3 " + std::to_string(i); // 连接 i
        window_->log().append(line + "\r");
        window_->log().append("\n");
        expected += line + "\r\n";
    }
    pump_for(100ms);
    EXPECT_EQ(rows_of(log), expected);
    RECT last{};
    last.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(log, LVM_GETITEMRECT, kLines - 1, reinterpret_cast<LPARAM>(&last)));
    RECT client{};
    GetClientRect(log, &client);
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, client.bottom) << "the last row in view";
    EXPECT_GT(SendMessageW(log, LVM_GETTOPINDEX, 0, 0), 0);
}

struct CopyCase {
    const char* name;
    std::vector<int> selected; // by hand; none: Ctrl+A
    std::wstring copied;
};

void PrintTo(const CopyCase& row, std::ostream* out)
{
    *out << row.name;
}

class LogCopyTest : public MainWindowTest, public testing::WithParamInterface<CopyCase> {};

// Ctrl+C puts the selected rows on the clipboard as text, joined by "\r\n".
TEST_P(LogCopyTest, CtrlCCopiesTheSelectedRows)
{
    const CopyCase& row = GetParam();
    click(main_layout::kContinuousBox);
    HWND log = control(main_layout::kLog);
    window_->log().append("\xC1\xAC\xBD\xD3 a\r\nb\r\nc\r\n");
    pump_for(50ms);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    if (row.selected.empty()) {
        ControlHeld control;
        SendMessageW(log, WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(SendMessageW(log, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    }
    for (int selected : row.selected) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageW(log, LVM_SETITEMSTATE, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&item));
    }
    {
        ControlHeld control;
        SendMessageW(log, WM_KEYDOWN, 'C', 0);
    }
    EXPECT_EQ(clipboard_text(), row.copied);
}

INSTANTIATE_TEST_SUITE_P(Selections, LogCopyTest,
                         testing::Values(CopyCase{"CtrlASelectsEveryRow", {}, L"\u8FDE\u63A5 a\r\nb\r\nc"},
                                         CopyCase{"TwoRowsApart", {0, 2}, L"\u8FDE\u63A5 a\r\nc"},
                                         CopyCase{"OneRow", {1}, L"b"}),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// Tab in the log moves on to the next control: the list, unlike a
// multi-line edit box, leaves Tab to the dialog manager.
TEST_F(MainWindowTest, TabLeavesTheLog)
{
    click(main_layout::kContinuousBox);
    HWND log = control(main_layout::kLog);
    SetFocus(log);
    ASSERT_EQ(GetFocus(), log);
    MSG tab{log, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(hwnd_, &tab));
    EXPECT_NE(GetFocus(), log);
    EXPECT_EQ(GetParent(GetFocus()), hwnd_);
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
