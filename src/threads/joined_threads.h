// SPDX-License-Identifier: MIT

#pragma once

#include "threads/wake.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <list>
#include <memory>

// The owner of the threads a program starts: each runs one job, with a stop
// of its own that the job watches; the owner stops them and joins them, and
// none is ever detached. One thread uses the owner; a job shares nothing with
// it but its stop and whether it has ended. Ended threads are joined at the
// next start, so that a long session holds only those still running.
class JoinedThreads {
public:
    using Job = std::function<void(const Wake& stop)>;
    static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

    // At most `most` threads run at once.
    explicit JoinedThreads(std::size_t most = kUnbounded);
    ~JoinedThreads(); // stop() and join()
    JoinedThreads(const JoinedThreads&) = delete;
    JoinedThreads& operator=(const JoinedThreads&) = delete;

    // Runs `job` on a new thread, after joining those that have ended. The
    // job is destroyed on its thread before the thread counts as ended, so
    // what it holds is let go of by then. Returns false, and runs nothing,
    // when `most` threads still run or no thread or stop can be had.
    bool start(Job job);

    // Raises every thread's stop. Returns at once.
    void stop();

    // Waits for every thread to end.
    void join();

    // Joins the threads that have ended; yields how many are left.
    std::size_t reap();

private:
    struct Worker;
    std::size_t most_;
    std::list<std::unique_ptr<Worker>> workers_;
};
