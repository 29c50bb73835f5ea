// SPDX-License-Identifier: MIT

#pragma once

#include "mirror/controls_mirror.h"
#include "win32/fixed_window.h"
#include "win32/log_list.h"
#include "win32/posted_notifier.h"

#include <memory>

class PingWorkers;
class SiteWindowSlot;

// The main window: the host:port box, the PING button that starts a worker
// per click, the status line and the log the workers report to through the
// controls mirror, and the check boxes for continuous mode and always on top.
class MainWindow final : public FixedWindow {
public:
    // Opens the window, shown, activated and above other windows. Null when
    // it cannot be made. `workers` and `site` outlive the window.
    static MainWindow* open(PingWorkers& workers, SiteWindowSlot& site, OpenWindows& windows);

    // The log the run's lines go to.
    LogList& log() { return *log_; }

private:
    MainWindow(PingWorkers& workers, SiteWindowSlot& site, OpenWindows& windows);

    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    void on_command(int id, int code) override;
    void on_destroy() override;

    void start_ping_worker();
    void apply_continuous_mode();
    void apply_front_display();
    void show_told();

    PingWorkers& workers_;
    SiteWindowSlot& site_;
    std::unique_ptr<PostedNotifier> notifier_;
    std::shared_ptr<ControlsMirror> mirror_;
    std::unique_ptr<LogList> log_;
};
