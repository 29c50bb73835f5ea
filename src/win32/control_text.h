// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"
#include "win32/win32_headers.h"

#include <string>
#include <string_view>

// The one place where GBK bytes meet the wide texts of the controls: code
// page 936, converted by the system. Bytes that do not form a character of
// the code page become the system's replacement character, and a wide
// character with no GBK form becomes the system's default byte.
std::wstring to_wide(std::string_view text);
Text from_wide(const std::wstring& wide);

// A control's or window's text, read and written whole, as GBK.
Text window_text(HWND window);
void set_window_text(HWND window, const Text& text);
