// SPDX-License-Identifier: MIT

#pragma once

#include "app/platform_choice.h"

#include <string_view>

// Whether the display `name` (as DISPLAY or WAYLAND_DISPLAY would name it)
// takes a client connection now, asked through the same client library Qt
// would use.
bool display_answers(DisplayServer server, std::string_view name);
