// SPDX-License-Identifier: MIT

#pragma once

#include "win32/win32_headers.h"

#include <string>

// Adds `text` at the end of a multi-line edit box and scrolls it into view,
// whatever the user has selected: the caret moves to the end first.
void append_to_log(HWND edit, const std::wstring& text);
