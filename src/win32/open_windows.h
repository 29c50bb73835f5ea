// SPDX-License-Identifier: MIT

#pragma once

#include "win32/win32_headers.h"

#include <vector>

// The program's open top-level windows, UI thread only. The message loop
// hands their keys to the dialog manager; the program ends when the last
// one is destroyed.
class OpenWindows {
public:
    void add(HWND window) { windows_.push_back(window); }
    // Posts the loop's end once none is left.
    void remove(HWND window);
    bool contains(HWND window) const;
    bool empty() const { return windows_.empty(); }

private:
    std::vector<HWND> windows_;
};

// Runs the UI thread's message loop until the last open window is destroyed:
// Esc closes the window it is pressed in, and the dialog manager moves the
// focus with Tab. Yields the exit code.
int run_message_loop(OpenWindows& windows);
