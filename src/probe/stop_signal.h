// SPDX-License-Identifier: MIT

#pragma once

#include <atomic>
#include <cstdint>

// A one-way flag that tells a worker to end, which a thread blocked in a
// poll() sees at once: its descriptor becomes readable when the flag is
// raised and stays so. Raised from any thread, once or more; never lowered.
class StopSignal {
public:
    StopSignal(); // throws std::system_error when the system has no descriptor to spare
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void raise();
    bool raised() const { return raised_.load(std::memory_order_acquire); }

    // Readable once raised, for a poll() beside other descriptors.
    int fd() const { return fd_; }

    // Waits `ms` milliseconds, or less if the flag is raised meanwhile.
    void wait_ms(std::uint32_t ms) const;

private:
    int fd_;
    std::atomic<bool> raised_{false};
};
