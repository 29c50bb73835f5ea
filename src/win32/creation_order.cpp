// SPDX-License-Identifier: MIT

#include "win32/creation_order.h"

#include <algorithm>
#include <limits>

namespace {

bool overlap(layout::Rect a, layout::Rect b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

constexpr int kNoTab = std::numeric_limits<int>::max();

// first[a][b]: a is made before b. The tab stops' chain comes first; then
// each overlap the table gives, unless the order already made puts the
// lower control first, which the Tab order then asks for: a cut-out.
struct Stacking {
    std::vector<std::vector<bool>> first;
    std::vector<CutOut> cuts;
};

// Adds a before b and everything that follows from it.
void add_before(std::vector<std::vector<bool>>& first, std::size_t a, std::size_t b)
{
    const std::size_t count = first.size();
    for (std::size_t from = 0; from < count; ++from) {
        if (from != a && !first[from][a])
            continue;
        first[from][b] = true;
        for (std::size_t to = 0; to < count; ++to) {
            if (first[b][to])
                first[from][to] = true;
        }
    }
}

Stacking stacking_of(const layout::WindowLayout& window)
{
    const auto& controls = window.controls;
    const std::size_t count = controls.size();
    Stacking stacking{std::vector<std::vector<bool>>(count, std::vector<bool>(count, false)), {}};
    std::vector<std::size_t> tab_stops;
    for (std::size_t index = 0; index < count; ++index) {
        if (controls[index].tab != 0)
            tab_stops.push_back(index);
    }
    std::stable_sort(tab_stops.begin(), tab_stops.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].tab < controls[b].tab; });
    for (std::size_t i = 1; i < tab_stops.size(); ++i)
        add_before(stacking.first, tab_stops[i - 1], tab_stops[i]);
    for (std::size_t lower = 0; lower < count; ++lower) {
        for (std::size_t upper = lower + 1; upper < count; ++upper) {
            if (!overlap(controls[lower].rect, controls[upper].rect))
                continue;
            if (stacking.first[lower][upper])
                stacking.cuts.push_back({lower, upper});
            else
                add_before(stacking.first, upper, lower);
        }
    }
    return stacking;
}

} // namespace

std::vector<std::size_t> creation_order(const layout::WindowLayout& window)
{
    const auto& controls = window.controls;
    const std::size_t count = controls.size();
    const auto first = stacking_of(window).first;
    auto own_tab = [&](std::size_t index) { return controls[index].tab != 0 ? controls[index].tab : kNoTab; };
    // A control is due as early as the earliest tab stop it must come before.
    std::vector<int> due(count);
    for (std::size_t index = 0; index < count; ++index) {
        due[index] = own_tab(index);
        for (std::size_t later = 0; later < count; ++later) {
            if (first[index][later])
                due[index] = std::min(due[index], own_tab(later));
        }
    }

    std::vector<std::size_t> order;
    std::vector<bool> made(count, false);
    auto ready = [&](std::size_t index) {
        for (std::size_t earlier = 0; earlier < count; ++earlier) {
            if (first[earlier][index] && !made[earlier])
                return false;
        }
        return true;
    };
    while (order.size() < count) {
        std::size_t next = count;
        for (std::size_t index = count; index-- > 0;) { // top of the stack first among equals
            if (made[index] || !ready(index))
                continue;
            if (next == count || due[index] < due[next] || (due[index] == due[next] && own_tab(index) < own_tab(next)))
                next = index;
        }
        if (next == count)
            break; // cannot happen: "first" holds no cycle
        made[next] = true;
        order.push_back(next);
    }
    return order;
}

std::vector<CutOut> cut_outs(const layout::WindowLayout& window)
{
    return stacking_of(window).cuts;
}
