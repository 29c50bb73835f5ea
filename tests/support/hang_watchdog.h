// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// Turns a hang into a failure in seconds, not at ctest's time-out: when the
// test has waited longer than the limit for what it last named, the program
// ends at once with "waited 5 s for <what>" and status 1. A thread blocked
// in a faulty join or connect cannot be freed, and the destructors after it
// would only block again, so ending the program is the one way out. Made
// first in a test, so that it also watches the destructors at its end.
class HangWatchdog {
public:
    explicit HangWatchdog(std::string what = "the test to end",
                          std::chrono::milliseconds limit = std::chrono::seconds(5));
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

    // Names what the test waits for next; the limit counts from here.
    void waiting_for(std::string what);

private:
    void watch();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;
    std::chrono::milliseconds limit_;
    std::chrono::steady_clock::time_point deadline_;
    bool done_ = false;
    std::thread watcher_;
};

// Runs `work` on a thread of its own and joins it, within the watchdog's limit.
template <typename Work>
void run_on_worker(Work&& work, const std::string& what)
{
    HangWatchdog watchdog("a worker thread to end: " + what);
    std::thread(std::forward<Work>(work)).join();
}
