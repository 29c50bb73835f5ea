// SPDX-License-Identifier: MIT

// The window tests' main. Once, window tests that ran first on a Wine
// session that had only just started could not make their windows (CTest
// runs last time's failures and slowest tests first). Each test process
// first waits until a top-level window can be made.

#include "win32/win32_headers.h"
#include "window_pump.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

bool can_make_a_window()
{
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        return false;
    DestroyWindow(window);
    return true;
}

class DesktopReady : public testing::Environment {
public:
    void SetUp() override
    {
        // Not fatal: a fatal failure here marks every test skipped, which
        // CTest counts as no failure. The tests run and fail on their own.
        EXPECT_TRUE(pump_until(can_make_a_window, std::chrono::seconds(30)))
            << "no top-level window could be made in 30 s: the desktop did not come up";
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new DesktopReady); // gtest owns it
    return RUN_ALL_TESTS();
}
