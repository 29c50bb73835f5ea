// SPDX-License-Identifier: MIT

#pragma once

#include "probe/run_controls.h"
#include "threads/joined_threads.h"

#include <cstddef>
#include <memory>

// The PING workers of one main window: a thread a click that asks for a
// probe or a run, each running ping_run against the system's network and
// clock. It lives where it can be joined once the windows have closed
// (main); the window only stops its workers when it goes. One thread uses
// it; the workers share nothing with it but their stops and whether they
// have ended.
class PingWorkers {
public:
    // Starts a worker for one click, after reaping the workers that have
    // ended. Returns false when no thread can be had: the click does nothing.
    bool start(std::shared_ptr<RunControls> controls);

    // Tells every worker to end: a connect or a wait under way ends at once,
    // and nothing more is reported. Returns at once.
    void stop() { threads_.stop(); }

    // Waits for every worker to end; after stop(), a matter of microseconds
    // unless a host lookup is under way.
    void join() { threads_.join(); }

    // Joins the workers that have ended; yields how many are left.
    std::size_t reap() { return threads_.reap(); }

private:
    JoinedThreads threads_;
};
