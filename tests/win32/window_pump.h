// SPDX-License-Identifier: MIT

#pragma once

#include "win32/win32_headers.h"

#include <chrono>
#include <functional>

// Serves this thread's messages, as the program's loop would, until `done`
// holds or `limit` has passed; yields whether it held.
inline bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

inline void pump_for(std::chrono::milliseconds time)
{
    pump_until([] { return false; }, time);
}
