// SPDX-License-Identifier: MIT

#pragma once

#include "mirror/mirror_notifier.h"
#include "win32/win32_headers.h"

#include <atomic>

// The Windows side of the controls mirror's telling: a message posted to the
// main window, which then takes what was told and shows the mirror's latest
// values. Tellings before it runs ride on one message's flags.
class PostedNotifier final : public MirrorNotifier {
public:
    // The message the window receives: WM_APP and its first.
    static constexpr UINT kMessage = WM_APP + 1;

    explicit PostedNotifier(HWND window) : window_(window) {}

    // Any thread, while the window lives (the mirror's lock sees to it).
    void tell(Change change) override;

    // UI thread, on kMessage: the changes told since the last take.
    unsigned take() { return told_.exchange(0, std::memory_order_acquire); }

private:
    HWND window_;
    std::atomic<unsigned> told_{0};
};
