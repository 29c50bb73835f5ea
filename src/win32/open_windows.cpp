// SPDX-License-Identifier: MIT

#include "win32/open_windows.h"

#include <algorithm>

void OpenWindows::remove(HWND window)
{
    // A window that failed while being made was never added.
    if (std::erase(windows_, window) > 0 && windows_.empty())
        PostQuitMessage(0);
}

bool OpenWindows::contains(HWND window) const
{
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

namespace {

bool modifier_down()
{
    return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0;
}

} // namespace

int run_message_loop(OpenWindows& windows)
{
    if (windows.empty())
        return 0;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        const bool ours = root != nullptr && windows.contains(root);
        // Handled here, not by the dialog manager, so that Esc closes the
        // window from its multi-line log too, which asks for every key.
        if (ours && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && !modifier_down()) {
            PostMessageW(root, WM_CLOSE, 0, 0);
            continue;
        }
        if (ours && IsDialogMessageW(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
