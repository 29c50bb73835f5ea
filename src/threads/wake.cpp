// SPDX-License-Identifier: MIT

#include "threads/wake.h"

// What the two systems share; the handle's own calls are in wake_posix.cpp
// and wake_windows.cpp.

void Wake::raise()
{
    raised_.store(true, std::memory_order_release);
    signal_handle();
}

bool Wake::take()
{
    // The handle first: a raise between the two steps then leaves the flag
    // up for this take, or the handle ready for the next.
    clear_handle();
    return raised_.exchange(false, std::memory_order_acq_rel);
}
