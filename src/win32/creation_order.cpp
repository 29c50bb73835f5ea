// SPDX-License-Identifier: MIT

#include "win32/creation_order.h"

#include <limits>

namespace {

bool overlap(layout::Rect a, layout::Rect b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

constexpr int kNoTab = std::numeric_limits<int>::max();

} // namespace

std::vector<std::size_t> creation_order(const layout::WindowLayout& window)
{
    const auto& controls = window.controls;
    const std::size_t count = controls.size();
    // above[lower][upper]: upper overlaps lower and lies on it, so it is made first.
    std::vector<std::vector<bool>> above(count, std::vector<bool>(count, false));
    for (std::size_t lower = 0; lower < count; ++lower) {
        for (std::size_t upper = lower + 1; upper < count; ++upper)
            above[lower][upper] = overlap(controls[lower].rect, controls[upper].rect);
    }
    // A control is due as early as the earliest tab stop it must lie above.
    std::vector<int> due(count);
    for (std::size_t index = 0; index < count; ++index)
        due[index] = controls[index].tab != 0 ? controls[index].tab : kNoTab;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t lower = 0; lower < count; ++lower) {
            for (std::size_t upper = 0; upper < count; ++upper) {
                if (above[lower][upper] && due[lower] < due[upper]) {
                    due[upper] = due[lower];
                    changed = true;
                }
            }
        }
    }

    std::vector<std::size_t> order;
    std::vector<bool> made(count, false);
    auto ready = [&](std::size_t index) {
        for (std::size_t upper = 0; upper < count; ++upper) {
            if (above[index][upper] && !made[upper])
                return false;
        }
        return true;
    };
    auto own_tab = [&](std::size_t index) { return controls[index].tab != 0 ? controls[index].tab : kNoTab; };
    while (order.size() < count) {
        std::size_t next = count;
        for (std::size_t index = count; index-- > 0;) { // top of the stack first among equals
            if (made[index] || !ready(index))
                continue;
            if (next == count || due[index] < due[next] || (due[index] == due[next] && own_tab(index) < own_tab(next)))
                next = index;
        }
        if (next == count)
            break; // cannot happen: "above" only points up the table
        made[next] = true;
        order.push_back(next);
    }
    return order;
}
