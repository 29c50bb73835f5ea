// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"
#include "win32/fixed_window.h"

#include <cstdint>
#include <memory>

class HostLookups;
class PendingConnect;
class SiteExchange;
class SiteWindow;

// The one site window of the program, if open: opened by the main window's
// site button, restored or activated when it is open already.
class SiteWindowSlot {
public:
    // Sites are checked on the HTTP port; tests name a loopback one.
    static constexpr std::int32_t kSitePort = 80;

    SiteWindowSlot(HostLookups& lookups, OpenWindows& windows, std::int32_t port = kSitePort)
        : lookups_(lookups), windows_(windows), port_(port)
    {
    }

    void open();
    HWND window() const { return window_; }

private:
    friend class SiteWindow;
    HostLookups& lookups_;
    OpenWindows& windows_;
    std::int32_t port_;
    HWND window_ = nullptr;
};

// The site window: checks whether a web site answers on port 80, and opens
// the speed-test page for its address. The check runs on the UI thread,
// driven by messages: the lookup's answer is posted by its thread, and the
// connect and the reply come as socket notifications (WSAAsyncSelect).
class SiteWindow final : public FixedWindow {
public:
    static constexpr UINT kLookupDone = WM_APP + 2;
    static constexpr UINT kSocketEvent = WM_APP + 3;

private:
    friend class SiteWindowSlot;
    SiteWindow(SiteWindowSlot& slot);
    ~SiteWindow() override;

    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    void on_command(int id, int code) override;
    void on_destroy() override;

    // Where the check under way stands; each step holds what it waits on.
    enum class Step { idle, looking_up, connecting, awaiting_reply };
    struct LookupAnswer;

    void on_check_site_click();
    void on_speed_test_click();
    void on_lookup_done(unsigned check);
    void on_socket_event(std::uintptr_t socket, unsigned event, unsigned error);
    void on_connect_settled();
    void await_reply();
    void on_site_reply();
    void tell(const Text& message);
    void drop_step();

    SiteWindowSlot& slot_;
    Step step_ = Step::idle;
    unsigned check_ = 0; // counts checks, so that an answer for an older one is known
    Text request_;
    std::shared_ptr<LookupAnswer> lookup_;    // looking_up
    std::unique_ptr<PendingConnect> connect_; // connecting
    std::unique_ptr<SiteExchange> exchange_;  // awaiting_reply
};
