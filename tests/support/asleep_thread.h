// SPDX-License-Identifier: MIT

#pragma once

#include <atomic>
#include <cstdint>

// Lets a test act on a thread once that thread sleeps in a system wait (a
// poll, a connect, an event), rather than after a guessed pause: the thread
// names itself, and the test waits for the system to show it asleep.
class AsleepThread {
public:
    // On the thread to be watched.
    void name_this_thread();

    // On another thread, after name_this_thread(): returns once the named
    // thread sleeps in the system, or after 10 s (then the test's own
    // assertions fail). Where the system shows no thread's state, returns at
    // once: the order the test makes by other means is all there is.
    void wait_until_asleep() const;

private:
    std::atomic<std::int64_t> id_{0};
};
