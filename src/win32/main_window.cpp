// SPDX-License-Identifier: MIT

#include "win32/main_window.h"

#include "layout/main_window_layout.h"
#include "probe/ping_run.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "win32/control_ids.h"
#include "win32/control_text.h"
#include "win32/site_window.h"

namespace {

bool is(int id, const layout::Control& control)
{
    return control_id(main_layout::kWindow, control.name) == id;
}

bool checked(HWND box)
{
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

MainWindow::MainWindow(PingWorkers& workers, SiteWindowSlot& site, OpenWindows& windows)
    : FixedWindow(main_layout::kWindow, windows), workers_(workers), site_(site)
{
}

MainWindow* MainWindow::open(PingWorkers& workers, SiteWindowSlot& site, OpenWindows& windows)
{
    auto* window = new MainWindow(workers, site, windows);
    if (!window->create(L"KelvaneMainWindow")) {
        delete window;
        return nullptr;
    }
    window->log_ = std::make_unique<LogList>(window->controls_.find(main_layout::kLog.name));
    window->notifier_ = std::make_unique<PostedNotifier>(window->hwnd());
    window->mirror_ = std::make_shared<ControlsMirror>(
        window->notifier_.get(), window_text(window->controls_.find(main_layout::kTarget.name)), kCaptionPing);
    window->show();
    return window;
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == PostedNotifier::kMessage) {
        show_told();
        return 0;
    }
    if (message == WM_NOTIFY && log_ != nullptr) {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header->hwndFrom == log_->hwnd())
            return log_->on_notify(*header);
    }
    return FixedWindow::handle(message, wparam, lparam);
}

void MainWindow::on_command(int id, int code)
{
    if (mirror_ == nullptr)
        return; // still being made
    if (code == EN_CHANGE && is(id, main_layout::kTarget)) {
        mirror_->set_target_text(window_text(controls_.find(main_layout::kTarget.name)));
        return;
    }
    if (code != BN_CLICKED)
        return;
    if (is(id, main_layout::kPingButton))
        start_ping_worker();
    else if (is(id, main_layout::kSiteButton))
        site_.open();
    else if (is(id, main_layout::kContinuousBox))
        apply_continuous_mode();
    else if (is(id, main_layout::kFrontBox))
        apply_front_display();
}

// The workers are stopped, not waited for: the UI thread never waits on one.
// Once detached, the mirror tells this window nothing more.
void MainWindow::on_destroy()
{
    workers_.stop();
    if (mirror_ != nullptr)
        mirror_->detach();
}

// A stop is the UI thread's own to apply; a worker starts only for a probe
// or a run.
void MainWindow::start_ping_worker()
{
    if (take_click(*mirror_) == ClickRequest::worker)
        workers_.start(mirror_);
}

void MainWindow::apply_continuous_mode()
{
    if (checked(controls_.find(main_layout::kContinuousBox.name))) {
        set_mode(layout::Mode::continuous);
        mirror_->set_caption(kCaptionStart);
    } else {
        set_mode(layout::Mode::single);
        mirror_->set_caption(kCaptionPing);
    }
}

void MainWindow::apply_front_display()
{
    const HWND after = checked(controls_.find(main_layout::kFrontBox.name)) ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::show_told()
{
    const unsigned told = notifier_->take();
    if ((told & MirrorNotifier::Caption) != 0)
        set_window_text(controls_.find(main_layout::kPingButton.name), mirror_->caption_to_show());
    if ((told & MirrorNotifier::Status) != 0)
        set_window_text(controls_.find(main_layout::kStatus.name), mirror_->status_to_show());
    if ((told & MirrorNotifier::Log) != 0)
        log_->append(mirror_->log_to_show());
}
