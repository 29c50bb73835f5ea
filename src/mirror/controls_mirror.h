// SPDX-License-Identifier: MIT

#pragma once

#include "mirror/mirror_notifier.h"
#include "probe/run_controls.h"

#include <mutex>
#include <vector>

// The one way PING workers reach the main window: a copy of the values of
// its controls that any thread reads and writes whole under a small lock.
// A write is kept here and told once through a MirrorNotifier, which wakes
// the UI thread (a queued signal on Linux, a posted message on Windows); it
// takes the latest values, and more writes before it does ride on the same
// telling. No read waits for the UI thread, and the UI
// thread holds the lock only to copy a value. Once the window has detached,
// writes are kept and signal nothing: the window has stopped its workers,
// and one still finishing an access must not reach it.
class ControlsMirror final : public RunControls {
public:
    // UI thread only. `changes` belongs to the window and must outlive every
    // signal: the window detaches before it goes.
    ControlsMirror(MirrorNotifier* changes, const Text& target, const Text& caption);
    void set_target_text(const Text& target); // the target box changed
    void detach();                            // the window is going away

    // UI thread only, when told: each takes what is waiting to be shown,
    // so that the next write signals again.
    Text caption_to_show();
    Text status_to_show();
    Text log_to_show(); // the lines not shown yet, in order, as one text

    // Any thread.
    void set_caption(const Text& caption);
    Text target_text() override;
    Text update_caption(const CaptionRule& next) override;
    Text caption() override;
    void set_status(const Text& status) override;
    void append_to_log(const Text& line) override;

private:
    using Lock = std::lock_guard<std::mutex>;
    // One signal on its way per kind of value is enough; none once detached.
    // mutex_ held, which keeps `changes_` alive for the call.
    void signal_once(bool& signalled, MirrorNotifier::Change change);

    std::mutex mutex_;
    MirrorNotifier* changes_; // null once detached
    Text target_;
    Text caption_;
    Text status_;
    std::vector<Text> unshown_log_;
    bool caption_signalled_ = false;
    bool status_signalled_ = false;
    bool log_signalled_ = false;
};
