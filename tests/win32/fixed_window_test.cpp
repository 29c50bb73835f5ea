// SPDX-License-Identifier: MIT

// A window whose making fails midway, after the system has begun it: the
// object is left to the caller, once, and no open window is lost.

#include "win32/fixed_window.h"

#include "layout/site_window_layout.h"
#include "win32/open_windows.h"

#include <gtest/gtest.h>

namespace {

bool g_deleted = false;

class RefusingWindow final : public FixedWindow {
public:
    explicit RefusingWindow(OpenWindows& windows) : FixedWindow(site_layout::kWindow, windows) {}
    ~RefusingWindow() override { g_deleted = true; }
    bool make() { return create(L"KelvaneRefusingWindow"); }

private:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_CREATE)
            return -1; // the system then ends the window it began
        return FixedWindow::handle(message, wparam, lparam);
    }
    void on_command(int, int) override {}
};

TEST(FixedWindowTest, AFailedCreationLeavesTheObjectToItsCaller)
{
    prepare_windows();
    OpenWindows windows;
    g_deleted = false;
    auto* window = new RefusingWindow(windows);
    EXPECT_FALSE(window->make());
    EXPECT_FALSE(g_deleted) << "deleted while being made: its caller would delete it again";
    if (!g_deleted)
        delete window;
    // Nothing was added, so nothing ends the message loop.
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
