// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

#include <cstddef>
#include <optional>
#include <string_view>

// A control's ID is its place in its window's layout table, from
// kFirstControlId: GetDlgItem finds it in the window, also from another
// process (a test's driver). IDs below kFirstControlId stay free for the
// dialog manager's IDOK and IDCANCEL.
inline constexpr int kFirstControlId = 1000;

constexpr int control_id(std::size_t index)
{
    return kFirstControlId + static_cast<int>(index);
}

// The ID of the control of that name in `window`, or none.
std::optional<int> control_id(const layout::WindowLayout& window, std::string_view name);

// The layout's control that has `id`, or none.
const layout::Control* control_of_id(const layout::WindowLayout& window, int id);
