// SPDX-License-Identifier: MIT

#include "layout/control_layout.h"
#include "layout/main_window_layout.h"
#include "layout/site_window_layout.h"
#include "window_cases.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

using layout::Control;
using layout::Kind;
using window_cases::kWindowCases;
using window_cases::WindowCase;

bool takes_input(Kind kind)
{
    return kind == Kind::line_edit || kind == Kind::log_edit || kind == Kind::push_button || kind == Kind::check_box;
}

class WindowNames : public testing::TestWithParam<WindowCase> {};

// Tests, benchmarks and screen readers find a control by its name.
TEST_P(WindowNames, NamesAreUniqueWithinTheWindow)
{
    std::set<std::string_view> names;
    for (const Control& control : GetParam().window->controls) {
        EXPECT_FALSE(control.name.empty());
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
    }
}

TEST_P(WindowNames, FindControlFindsEachByItsName)
{
    const layout::WindowLayout& window = *GetParam().window;
    for (const Control& control : window.controls)
        EXPECT_EQ(layout::find_control(window, control.name), &control) << control.name;
    EXPECT_EQ(layout::find_control(window, "按钮99"), nullptr);
    EXPECT_EQ(layout::find_control(window, ""), nullptr);
}

// Tab reaches every control that takes input, once each, in the order 1, 2, ...
TEST_P(WindowNames, TabStopsAreTheInputControlsNumberedWithoutGaps)
{
    const layout::WindowLayout& window = *GetParam().window;
    std::set<int> places;
    int input_controls = 0;
    for (const Control& control : window.controls) {
        if (takes_input(control.kind)) {
            ++input_controls;
            EXPECT_TRUE(places.insert(control.tab).second) << control.name;
        } else {
            EXPECT_EQ(control.tab, 0) << control.name;
        }
    }
    ASSERT_EQ(static_cast<int>(places.size()), input_controls);
    EXPECT_EQ(*places.begin(), 1);
    EXPECT_EQ(*places.rbegin(), input_controls);
}

// A screen reader names a box after its label, so the label's buddy must be
// a box of the same window.
TEST_P(WindowNames, ABuddyIsAnEditBoxOfTheSameWindow)
{
    const layout::WindowLayout& window = *GetParam().window;
    for (const Control& control : window.controls) {
        if (control.buddy.empty())
            continue;
        EXPECT_EQ(control.kind, Kind::label) << control.name;
        const Control* box = layout::find_control(window, control.buddy);
        ASSERT_NE(box, nullptr) << control.name;
        EXPECT_EQ(box->kind, Kind::line_edit) << control.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowNames, testing::ValuesIn(kWindowCases), case_name);

// The two windows each have a 按钮1, an 编辑框1, a 标签1 and a 标签2, each a
// different control.
TEST(WindowNames, TheWindowsShareNamesForDifferentControls)
{
    for (std::string_view name : {"按钮1", "编辑框1", "标签1", "标签2"}) {
        const Control* in_main = layout::find_control(main_layout::kWindow, name);
        const Control* in_site = layout::find_control(site_layout::kWindow, name);
        ASSERT_NE(in_main, nullptr) << name;
        ASSERT_NE(in_site, nullptr) << name;
        EXPECT_NE(in_main->rect, in_site->rect) << name;
    }
}

} // namespace
