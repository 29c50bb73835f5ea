// SPDX-License-Identifier: MIT

#pragma once

#include "probe/run_controls.h"

#include <cstddef>
#include <list>
#include <memory>

// The PING workers of one main window: a thread a click, each running one
// ping_run against the system's network and clock. It lives where it can be
// joined once the windows have closed (main); the window only stops its
// workers when it goes. One thread uses it; the workers share nothing with
// it but their stop signals and whether they have ended.
class PingWorkers {
public:
    PingWorkers();
    ~PingWorkers(); // stop() and join()
    PingWorkers(const PingWorkers&) = delete;
    PingWorkers& operator=(const PingWorkers&) = delete;

    // Starts a worker for one click, after reaping the workers that have
    // ended, so that a long session holds only the threads still running.
    // Returns false when no thread can be had: the click does nothing.
    bool start(std::shared_ptr<RunControls> controls);

    // Tells every worker to end: a connect or a wait under way ends at once,
    // and nothing more is reported. Returns at once.
    void stop();

    // Waits for every worker to end; after stop(), a matter of microseconds
    // unless a host lookup is under way.
    void join();

    // Joins the workers that have ended; yields how many are left.
    std::size_t reap();

private:
    struct Worker;
    std::list<std::unique_ptr<Worker>> workers_;
};
