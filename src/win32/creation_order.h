// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

#include <cstddef>
#include <vector>

// The order in which a window's controls are created, as places in its
// layout table. A child created earlier lies above those created later, and
// the dialog manager's Tab order is that order too: so the tab stops are made
// in the table's Tab order. Where two controls overlap, the one the table
// puts on top is made first unless the Tab order forbids it (cut_outs); a
// control that must lie above a tab stop is made as early as that tab stop
// asks. The other controls come last, from the top of the stack down.
std::vector<std::size_t> creation_order(const layout::WindowLayout& window);

// A control that lies above one the table puts on it, because the Tab order
// made it first: the part the other covers is cut out of it, so that the
// other shows on top as the table says.
struct CutOut {
    std::size_t control; // places in the layout table
    std::size_t covered_by;
    friend constexpr bool operator==(CutOut, CutOut) = default;
};

std::vector<CutOut> cut_outs(const layout::WindowLayout& window);
