// SPDX-License-Identifier: MIT

#include "win32/control_text.h"

#include <climits>

namespace {

constexpr UINT kGbk = 936;

} // namespace

std::wstring to_wide(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int bytes = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(kGbk, 0, text.data(), bytes, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kGbk, 0, text.data(), bytes, wide.data(), length);
    return wide;
}

Text from_wide(const std::wstring& wide)
{
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int units = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(kGbk, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    Text text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kGbk, 0, wide.data(), units, text.data(), length, nullptr, nullptr);
    return text;
}

Text window_text(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, wide.data(), length + 1);
    wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return from_wide(wide);
}

void set_window_text(HWND window, const Text& text)
{
    SetWindowTextW(window, to_wide(text).c_str());
}
