// SPDX-License-Identifier: MIT

// The site window's check against loopback sites: the lookup's answer, the
// event-driven connect, the request on the wire and the verdict in the
// message box, read back from the box and dismissed by a watcher thread.

#include "closed_port.h"
#include "hang_watchdog.h"
#include "layout/message_box_layout.h"
#include "layout/site_window_layout.h"
#include "loopback_socket.h"
#include "net/host_lookups.h"
#include "sitecheck/reply_verdict.h"
#include "sitecheck/site_request.h"
#include "win32/control_ids.h"
#include "win32/control_text.h"
#include "win32/open_windows.h"
#include "win32/site_window.h"
#include "window_pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The text of the message box shown on `thread`, once one shows; it is then
// dismissed with OK. Empty when none shows within the limit.
class BoxWatcher {
public:
    explicit BoxWatcher(DWORD thread, std::chrono::milliseconds limit = 10s)
        : watcher_([this, thread, limit] { watch(thread, limit); })
    {
    }
    ~BoxWatcher() { stop_ = true, watcher_.join(); }

    bool seen() const { return seen_.load(); }
    // Once seen().
    const Text& caption() const { return caption_; }
    const Text& text() const { return text_; }

private:
    void watch(DWORD thread, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            HWND box = nullptr;
            EnumThreadWindows(
                thread,
                [](HWND window, LPARAM found) {
                    wchar_t name[16] = {};
                    GetClassNameW(window, name, 16);
                    if (std::wstring(name) != L"#32770")
                        return TRUE;
                    *reinterpret_cast<HWND*>(found) = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (box != nullptr) {
                caption_ = window_text(box);
                text_ = window_text(GetDlgItem(box, 0xFFFF)); // the box's text
                seen_ = true;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> seen_{false};
    Text caption_;
    Text text_;
    std::thread watcher_;
};

// A site on loopback that answers the first request with `reply` and keeps
// the connection open; it keeps what it received.
class LoopbackSite {
public:
    explicit LoopbackSite(std::string reply)
        : listener_(bind_loopback(0, 4)), server_([this, reply = std::move(reply)] { serve(reply); })
    {
    }
    ~LoopbackSite()
    {
        close_loopback(listener_.handle); // ends an accept that no one came to
        server_.join();
        if (peer_ != INVALID_SOCKET)
            closesocket(peer_);
    }
    int port() const { return listener_.port; }
    std::string received() const { return received_done_ ? received_ : std::string(); }

private:
    void serve(const std::string& reply)
    {
        peer_ = accept(static_cast<SOCKET>(listener_.handle), nullptr, nullptr);
        if (peer_ == INVALID_SOCKET)
            return;
        char piece[4096];
        const int got = recv(peer_, piece, sizeof piece, 0);
        if (got > 0)
            received_.assign(piece, static_cast<std::size_t>(got));
        received_done_ = true;
        send(peer_, reply.data(), static_cast<int>(reply.size()), 0);
    }

    LoopbackSocket listener_;
    SOCKET peer_ = INVALID_SOCKET;
    std::string received_;
    std::atomic<bool> received_done_{false};
    std::thread server_;
};

struct SiteCase {
    const char* name;
    const char* address;
    const char* reply; // null: no site listens
    Text verdict;
};

void PrintTo(const SiteCase& row, std::ostream* out)
{
    *out << row.name;
}

class SiteCheckTest : public testing::TestWithParam<SiteCase> {};

TEST_P(SiteCheckTest, VerdictInTheMessageBox)
{
    const SiteCase& row = GetParam();
    HangWatchdog watchdog("the site check's verdict", 30s);
    prepare_windows();
    HostLookups lookups;
    OpenWindows windows;
    ClosedPort closed;
    std::unique_ptr<LoopbackSite> site;
    if (row.reply != nullptr)
        site = std::make_unique<LoopbackSite>(row.reply);
    SiteWindowSlot slot(lookups, windows, site ? site->port() : closed.port());
    slot.open();
    ASSERT_NE(slot.window(), nullptr);
    auto control = [&](const layout::Control& spec) {
        return GetDlgItem(slot.window(), *control_id(site_layout::kWindow, spec.name));
    };
    SetWindowTextW(control(site_layout::kAddress), to_wide(row.address).c_str());

    {
        BoxWatcher box(GetCurrentThreadId());
        SendMessageW(control(site_layout::kCheckButton), BM_CLICK, 0, 0);
        EXPECT_TRUE(pump_until([&] { return box.seen(); }, 10s));
        pump_for(50ms);
        EXPECT_EQ(box.text(), row.verdict);
        EXPECT_EQ(box.caption(), layout::text_of(layout::kMessageCaption));
    }
    if (site != nullptr) { // the request went out byte for byte
        EXPECT_EQ(site->received(), build_site_request(row.address).request);
    }

    DestroyWindow(slot.window());
    pump_for(50ms);
    lookups.join();
}

INSTANTIATE_TEST_SUITE_P(
    Sites, SiteCheckTest,
    testing::Values(SiteCase{"ok", "127.0.0.1", "HTTP/1.1 200 OK\r\n\r\n", kSiteReachableText},
                    SiteCase{"ok_lower_case", "http://127.0.0.1/a", "HTTP/1.0 200 ok\r\n\r\n", kSiteReachableText},
                    SiteCase{"redirect", "127.0.0.1", "HTTP/1.1 301 Moved Permanently\r\n\r\n", kSiteUnreachableText},
                    SiteCase{"refused", "127.0.0.1", nullptr, kSiteUnreachableText},
                    SiteCase{"empty_address", "", nullptr, kSiteUnreachableText}),
    [](const testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

// A site that reads nothing until it is told to, so that a long request
// fills the sockets' buffers first; then it reads the whole request and
// answers 200 OK.
class HeldSite {
public:
    explicit HeldSite(std::size_t request_size)
        : listener_(bind_loopback(0, 4)), server_([this, request_size] { serve(request_size); })
    {
    }
    ~HeldSite()
    {
        read_now();
        close_loopback(listener_.handle);
        server_.join();
        if (peer_ != INVALID_SOCKET)
            closesocket(peer_);
    }
    int port() const { return listener_.port; }
    void read_now()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        go_ = true;
        told_.notify_all();
    }
    std::size_t received() const { return received_.load(); }

private:
    void serve(std::size_t request_size)
    {
        peer_ = accept(static_cast<SOCKET>(listener_.handle), nullptr, nullptr);
        if (peer_ == INVALID_SOCKET)
            return;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            told_.wait(lock, [this] { return go_; });
        }
        std::vector<char> piece(1 << 16);
        while (received_ < request_size) {
            const int got = recv(peer_, piece.data(), static_cast<int>(piece.size()), 0);
            if (got <= 0)
                return;
            received_ += static_cast<std::size_t>(got);
        }
        const std::string reply = "HTTP/1.1 200 OK\r\n\r\n";
        send(peer_, reply.data(), static_cast<int>(reply.size()), 0);
    }

    LoopbackSocket listener_;
    SOCKET peer_ = INVALID_SOCKET;
    std::mutex mutex_;
    std::condition_variable told_;
    bool go_ = false;
    std::atomic<std::size_t> received_{0};
    std::thread server_;
};

// A request longer than the sockets hold at once goes out whole, as the
// socket takes it, and the verdict follows.
TEST(SiteCheckLongRequestTest, GoesOutWholeAsTheSocketTakesIt)
{
    HangWatchdog watchdog("the long request's verdict", 120s);
    prepare_windows();
    const Text address = "127.0.0.1/" + std::string(6 << 20, 'a');
    const std::size_t request_size = build_site_request(address).request.size();
    HostLookups lookups;
    OpenWindows windows;
    HeldSite site(request_size);
    SiteWindowSlot slot(lookups, windows, site.port());
    slot.open();
    ASSERT_NE(slot.window(), nullptr);
    const HWND address_box = GetDlgItem(slot.window(), *control_id(site_layout::kWindow, site_layout::kAddress.name));
    SetWindowTextW(address_box, to_wide(address).c_str());
    {
        BoxWatcher box(GetCurrentThreadId(), 60s); // 6 MiB through the boxes and the sockets
        SendMessageW(GetDlgItem(slot.window(), *control_id(site_layout::kWindow, site_layout::kCheckButton.name)),
                     BM_CLICK, 0, 0);
        pump_for(300ms); // the window serves its messages while the request waits for room
        site.read_now();
        EXPECT_TRUE(pump_until([&] { return box.seen(); }, 60s));
        EXPECT_EQ(site.received(), request_size);
        EXPECT_EQ(box.text(), kSiteReachableText);
    }
    DestroyWindow(slot.window());
    pump_for(50ms);
    lookups.join();
}

} // namespace
