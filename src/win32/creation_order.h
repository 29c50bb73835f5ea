// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

#include <cstddef>
#include <vector>

// The order in which a window's controls are created, as places in its
// layout table. A child created earlier lies above those created later, and
// the dialog manager's Tab order is the creation order. Where two controls
// overlap, the one the table puts on top is made first; within that, the tab
// stops come in their Tab order, and a control that must lie above a tab
// stop is made as early as that tab stop asks. The other controls come last,
// from the top of the stack down.
std::vector<std::size_t> creation_order(const layout::WindowLayout& window);
