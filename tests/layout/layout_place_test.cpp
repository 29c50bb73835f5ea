// SPDX-License-Identifier: MIT

#include "layout/control_layout.h"
#include "layout/main_window_layout.h"
#include "window_cases.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>

namespace {

using layout::Control;
using layout::Rect;
using layout::Size;
using window_cases::kWindowCases;
using window_cases::WindowCase;

bool inside(Rect rect, Size client)
{
    return rect.x >= 0 && rect.y >= 0 && rect.right() <= client.width && rect.bottom() <= client.height;
}

bool overlap(Rect a, Rect b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class WindowPlace : public testing::TestWithParam<WindowCase> {};

// A control cut by the client's edge would lose part of its text or frame
// on either front end.
TEST_P(WindowPlace, EveryShownControlLiesWholeInsideTheClient)
{
    const WindowCase& c = GetParam();
    const Size client = layout::client_size(*c.window, c.mode);
    for (const Control& control : c.window->controls) {
        if (!layout::shown_in(control, c.mode) || control.kind == layout::Kind::picture)
            continue;
        EXPECT_TRUE(inside(control.rect, client))
            << control.name << " at " << control.rect.x << "," << control.rect.y << " " << control.rect.width << "x"
            << control.rect.height << " in a client of " << client.width << "x" << client.height;
    }
}

// A picture is tiled and cut at its edges: it spans the client's width, its
// first column left of the client, and ends above the controls.
TEST_P(WindowPlace, APictureSpansTheClientsWidthAboveTheControls)
{
    const WindowCase& c = GetParam();
    const Size client = layout::client_size(*c.window, c.mode);
    for (const Control& picture : c.window->controls) {
        if (picture.kind != layout::Kind::picture)
            continue;
        EXPECT_LE(picture.rect.x, 0);
        EXPECT_EQ(picture.rect.right(), client.width);
        EXPECT_GE(picture.rect.y, 0);
        for (const Control& control : c.window->controls) {
            if (&control != &picture) {
                EXPECT_LE(picture.rect.bottom(), control.rect.y) << control.name;
            }
        }
    }
}

// Where two controls overlap, the one listed later lies on top: only the
// main window's status line lies under buttons, the PING button's bottom row
// and the site button's lower part.
const std::set<std::pair<std::string_view, std::string_view>> kUnderOver = {
    {main_layout::kPingButton.name, main_layout::kStatus.name},
    {main_layout::kStatus.name, main_layout::kSiteButton.name},
};

TEST_P(WindowPlace, ControlsOverlapOnlyWhereTheLayoutLaysOneOverTheOther)
{
    const WindowCase& c = GetParam();
    const auto controls = c.window->controls;
    for (std::size_t under = 0; under < controls.size(); ++under) {
        for (std::size_t over = under + 1; over < controls.size(); ++over) {
            if (!layout::shown_in(controls[under], c.mode) || !layout::shown_in(controls[over], c.mode))
                continue;
            const bool allowed =
                c.window == &main_layout::kWindow && kUnderOver.contains({controls[under].name, controls[over].name});
            EXPECT_EQ(overlap(controls[under].rect, controls[over].rect), allowed)
                << controls[under].name << " under " << controls[over].name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPlace, testing::ValuesIn(kWindowCases), case_name);

// The log comes into view only when the window grows: in single mode the
// whole of it lies below the client.
TEST(MainWindowPlace, TheContinuousModesControlsLieBelowTheSingleClient)
{
    const Size single = layout::client_size(main_layout::kWindow, layout::Mode::single);
    int shown_only_in_continuous = 0;
    for (const Control& control : main_layout::kWindow.controls) {
        if (control.shown != layout::Shown::continuous_only)
            continue;
        ++shown_only_in_continuous;
        EXPECT_GE(control.rect.y, single.height) << control.name;
    }
    EXPECT_EQ(shown_only_in_continuous, 1);
}

// The layouts' outer sizes, less a 3-pixel border and a 19-pixel title bar.
TEST(ClientSize, IsTheOuterSizeLessTheLayoutsFrame)
{
    EXPECT_EQ(layout::client_size(main_layout::kWindow, layout::Mode::single), (Size{319, 115}));
    EXPECT_EQ(layout::client_size(main_layout::kWindow, layout::Mode::continuous), (Size{319, 272}));
    EXPECT_EQ(layout::client_size(site_layout::kWindow, layout::Mode::single), (Size{386, 267}));
    EXPECT_EQ(layout::client_size(site_layout::kWindow, layout::Mode::continuous), (Size{386, 267}));
}

} // namespace
