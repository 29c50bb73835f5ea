// SPDX-License-Identifier: MIT

#include "win32/creation_order.h"

#include "layout/main_window_layout.h"
#include "layout/site_window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

bool overlap(layout::Rect a, layout::Rect b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class CreationOrderTest : public testing::TestWithParam<const layout::WindowLayout*> {};

// Every control is made once; the Tab order the dialog manager follows is
// the tab stops' creation order.
TEST_P(CreationOrderTest, EveryControlOnce)
{
    const layout::WindowLayout& window = *GetParam();
    auto order = creation_order(window);
    ASSERT_EQ(order.size(), window.controls.size());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
}

std::vector<std::string_view> tab_order(const layout::WindowLayout& window)
{
    std::vector<std::string_view> names;
    for (std::size_t index : creation_order(window)) {
        if (window.controls[index].tab != 0)
            names.push_back(window.controls[index].name);
    }
    return names;
}

// The dialog manager's Tab order is the creation order: it follows the
// table's tab numbers in both windows.
TEST(CreationOrder, TabOrders)
{
    EXPECT_EQ(tab_order(main_layout::kWindow),
              (std::vector<std::string_view>{"编辑框1", "按钮1", "选择框1", "按钮12", "选择框2", "编辑框2"}));
    EXPECT_EQ(tab_order(site_layout::kWindow), (std::vector<std::string_view>{"编辑框1", "按钮1", "按钮13"}));
}

TEST_P(CreationOrderTest, TabStopsInTheirTabOrder)
{
    const layout::WindowLayout& window = *GetParam();
    std::vector<int> tabs;
    for (std::size_t index : creation_order(window)) {
        if (window.controls[index].tab != 0)
            tabs.push_back(window.controls[index].tab);
    }
    EXPECT_TRUE(std::is_sorted(tabs.begin(), tabs.end()));
}

// The status line lies on the PING button's bottom row, and the site button
// on the status line; with the PING button before the site button in the
// Tab order, the status line cannot lie below the site button: the site
// button's part is cut out of it instead.
TEST(CreationOrder, CutOuts)
{
    const auto& main = main_layout::kWindow;
    auto place = [&](std::string_view name) {
        return static_cast<std::size_t>(layout::find_control(main, name) - main.controls.data());
    };
    EXPECT_EQ(cut_outs(main), (std::vector<CutOut>{{place("标签3"), place("按钮12")}}));
    EXPECT_TRUE(cut_outs(site_layout::kWindow).empty());
}

// Where two controls overlap, the one later in the table (on top) is made
// first, which puts it above the other, or its part is cut out of the other.
TEST_P(CreationOrderTest, OverlapsStackedAsTheTableSays)
{
    const layout::WindowLayout& window = *GetParam();
    const auto order = creation_order(window);
    const auto cuts = cut_outs(window);
    auto made_at = [&](std::size_t index) { return std::find(order.begin(), order.end(), index) - order.begin(); };
    for (std::size_t lower = 0; lower < window.controls.size(); ++lower) {
        for (std::size_t upper = lower + 1; upper < window.controls.size(); ++upper) {
            if (!overlap(window.controls[lower].rect, window.controls[upper].rect))
                continue;
            const bool cut = std::find(cuts.begin(), cuts.end(), CutOut{lower, upper}) != cuts.end();
            EXPECT_TRUE(made_at(upper) < made_at(lower) || cut)
                << window.controls[upper].name << " over " << window.controls[lower].name;
            EXPECT_FALSE(made_at(upper) < made_at(lower) && cut)
                << window.controls[lower].name << " cut where it lies below " << window.controls[upper].name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CreationOrderTest, testing::Values(&main_layout::kWindow, &site_layout::kWindow));

} // namespace
