// SPDX-License-Identifier: MIT

#include "win32/site_window.h"

#include "layout/message_box_layout.h"
#include "layout/site_window_layout.h"
#include "net/host_lookups.h"
#include "net/pending_connect.h"
#include "net/site_exchange.h"
#include "sitecheck/reply_verdict.h"
#include "sitecheck/site_request.h"
#include "sitecheck/speed_test.h"
#include "win32/control_ids.h"
#include "win32/control_text.h"

#include <shellapi.h>

#include <mutex>
#include <string>

namespace {

bool is(int id, const layout::Control& control)
{
    return control_id(site_layout::kWindow, control.name) == id;
}

} // namespace

// The lookup thread's answer, handed to the UI thread under a lock and
// announced by a posted message; once the window has gone, nothing is posted.
struct SiteWindow::LookupAnswer {
    std::mutex mutex;
    HWND window;
    unsigned check;
    Text address;

    void deliver(const Text& found)
    {
        std::lock_guard<std::mutex> lock(mutex);
        address = found;
        if (window != nullptr)
            PostMessageW(window, kLookupDone, check, 0);
    }

    Text take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return address;
    }

    void forget()
    {
        std::lock_guard<std::mutex> lock(mutex);
        window = nullptr;
    }
};

void SiteWindowSlot::open()
{
    if (window_ != nullptr) {
        if (IsIconic(window_))
            ShowWindow(window_, SW_RESTORE);
        else
            SetForegroundWindow(window_);
        return;
    }
    auto* window = new SiteWindow(*this);
    if (!window->create(L"KelvaneSiteWindow")) {
        delete window;
        return;
    }
    window_ = window->hwnd();
    window->show();
}

SiteWindow::SiteWindow(SiteWindowSlot& slot) : FixedWindow(site_layout::kWindow, slot.windows_), slot_(slot) {}

SiteWindow::~SiteWindow()
{
    drop_step();
}

LRESULT SiteWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kLookupDone) {
        on_lookup_done(static_cast<unsigned>(wparam));
        return 0;
    }
    if (message == kSocketEvent) {
        on_socket_event(static_cast<std::uintptr_t>(wparam), WSAGETSELECTEVENT(lparam), WSAGETSELECTERROR(lparam));
        return 0;
    }
    return FixedWindow::handle(message, wparam, lparam);
}

void SiteWindow::on_command(int id, int code)
{
    if (code != BN_CLICKED)
        return;
    if (is(id, site_layout::kCheckButton))
        on_check_site_click();
    else if (is(id, site_layout::kSpeedTestButton))
        on_speed_test_click();
}

void SiteWindow::on_destroy()
{
    drop_step();
    slot_.window_ = nullptr;
}

// A click drops the check under way silently and starts a new one.
void SiteWindow::on_check_site_click()
{
    drop_step();
    const SiteRequest site = build_site_request(window_text(controls_.find(site_layout::kAddress.name)));
    if (site.host.empty()) {
        tell(kSiteUnreachableText);
        return;
    }
    request_ = site.request;
    lookup_ = std::make_shared<LookupAnswer>();
    lookup_->window = hwnd();
    lookup_->check = ++check_;
    step_ = Step::looking_up;
    auto answer = lookup_;
    if (!slot_.lookups_.start(site.host, [answer](const Text& address) { answer->deliver(address); })) {
        drop_step();
        tell(kSiteUnreachableText);
    }
}

void SiteWindow::on_lookup_done(unsigned check)
{
    if (step_ != Step::looking_up || check != check_)
        return; // an answer for a check since dropped
    const Text address = lookup_->take();
    drop_step();
    if (address.empty()) {
        tell(kSiteUnreachableText);
        return;
    }
    connect_ = std::make_unique<PendingConnect>(address, slot_.port_);
    switch (connect_->state()) {
    case PendingConnect::State::failed:
        drop_step();
        tell(kSiteUnreachableText);
        return;
    case PendingConnect::State::connected:
        await_reply();
        return;
    case PendingConnect::State::connecting:
        step_ = Step::connecting;
        if (WSAAsyncSelect(static_cast<SOCKET>(connect_->socket()), hwnd(), kSocketEvent, FD_CONNECT) != 0) {
            drop_step();
            tell(kSiteUnreachableText);
            return;
        }
        // Under Wine a connect that settled before the watch began is not told.
        if (connect_->settle_if_settled() != PendingConnect::State::connecting)
            on_connect_settled();
        return;
    }
}

void SiteWindow::on_socket_event(std::uintptr_t socket, unsigned event, unsigned error)
{
    if (step_ == Step::connecting && socket == static_cast<std::uintptr_t>(connect_->socket()) && event == FD_CONNECT) {
        if (error == 0)
            connect_->settle();
        on_connect_settled();
        return;
    }
    if (step_ != Step::awaiting_reply || socket != static_cast<std::uintptr_t>(exchange_->socket()))
        return;
    if (event == FD_WRITE)
        exchange_->send_rest(); // a send that fails shows nothing: only data gives a verdict
    else if (event == FD_READ)
        on_site_reply();
    // The peer's closing has no handler: the socket waits for the next click.
}

void SiteWindow::on_connect_settled()
{
    if (step_ == Step::connecting && connect_->state() == PendingConnect::State::connected) {
        await_reply();
        return;
    }
    drop_step();
    tell(kSiteUnreachableText);
}

// Connected: the request goes out as the socket takes it (FD_WRITE tells
// when it takes more), and the reply comes as FD_READ.
void SiteWindow::await_reply()
{
    exchange_ = std::make_unique<SiteExchange>(connect_->release(), request_);
    connect_.reset();
    step_ = Step::awaiting_reply;
    WSAAsyncSelect(static_cast<SOCKET>(exchange_->socket()), hwnd(), kSocketEvent, FD_READ | FD_WRITE | FD_CLOSE);
    exchange_->send_rest();
}

void SiteWindow::on_site_reply()
{
    const Text reply = exchange_->read_reply();
    if (reply.empty())
        return;  // a notification that yields nothing raises nothing
    drop_step(); // before the verdict: no second one from this connection
    tell(site_verdict(reply));
}

void SiteWindow::on_speed_test_click()
{
    const std::wstring url = to_wide(speed_test_url(window_text(controls_.find(site_layout::kAddress.name))));
    ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Task-modal: every window of this thread waits for the box, and socket
// notifications still come meanwhile.
void SiteWindow::tell(const Text& message)
{
    MessageBoxW(nullptr, to_wide(message).c_str(), to_wide(layout::text_of(layout::kMessageCaption)).c_str(),
                MB_OK | MB_TASKMODAL);
}

void SiteWindow::drop_step()
{
    if (lookup_ != nullptr)
        lookup_->forget();
    lookup_.reset();
    connect_.reset();
    if (step_ == Step::awaiting_reply)
        WSAAsyncSelect(static_cast<SOCKET>(exchange_->socket()), hwnd(), 0, 0);
    exchange_.reset();
    step_ = Step::idle;
}
