// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// Turns a hang that no event loop can end (a thread that never joins, a
// lock never released, a loop that never ends) into a failure in seconds:
// unless it goes out of scope first, it prints what the test waited for and
// ends the test process with status 1. Its own thread only waits and is
// joined when it goes.
class HangWatchdog {
public:
    explicit HangWatchdog(std::string waited_for, std::chrono::seconds limit = std::chrono::seconds(10))
        : watcher_([this, waited_for = std::move(waited_for), limit] {
              std::unique_lock lock(mutex_);
              if (!done_changed_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "FAIL! hung for %lld s waiting for %s\n", static_cast<long long>(limit.count()),
                               waited_for.c_str());
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }

    ~HangWatchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_one();
        watcher_.join();
    }

    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread watcher_; // last: starts once the rest is made
};

// Runs `work` on a thread of its own and joins it, within the watchdog's limit.
template <typename Work>
void run_on_worker(Work&& work, const std::string& what)
{
    HangWatchdog watchdog("a worker thread to end: " + what);
    std::thread(std::forward<Work>(work)).join();
}
