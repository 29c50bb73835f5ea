// SPDX-License-Identifier: MIT

#pragma once

#include <atomic>
#include <cstdint>

// A flag that one thread raises and another waits on or watches: a wait
// ends at once when it is raised, and its system handle is ready while it is
// up (readable on Linux, signalled on Windows), so that a poll or an event
// loop can watch it beside a socket. Raised from any thread, once or more.
// A stop is a wake that nobody lowers; a hand-over's wake is lowered by the
// thread it wakes, with take().
class Wake {
public:
    Wake(); // throws std::system_error when the system has no handle to spare
    ~Wake();
    Wake(const Wake&) = delete;
    Wake& operator=(const Wake&) = delete;

    void raise();
    bool raised() const { return raised_.load(std::memory_order_acquire); }

    // Lowers it again; yields whether it was up. Raises that come meanwhile
    // are either taken now or leave it up for the next take().
    bool take();

    // Waits `ms` milliseconds, or less if it is raised meanwhile; yields
    // whether it is up.
    bool wait_ms(std::uint32_t ms) const;

    // An eventfd's descriptor on Linux, an event's HANDLE on Windows.
    std::intptr_t native_handle() const { return handle_; }

private:
    void signal_handle();
    void clear_handle();

    std::intptr_t handle_;
    std::atomic<bool> raised_{false};
};
