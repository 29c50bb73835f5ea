// SPDX-License-Identifier: MIT

#include "win32/dpi_geometry.h"

#include "layout/main_window_layout.h"
#include "layout/site_window_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace layout {
void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}
void PrintTo(const Size& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}
} // namespace layout

namespace {

struct Scaled {
    const char* name;
    layout::Rect at96;
    unsigned dpi;
    layout::Rect expected;
};

class ScaledRectTest : public testing::TestWithParam<Scaled> {};

TEST_P(ScaledRectTest, EdgesScaledToTheNearestPixel)
{
    EXPECT_EQ(scaled_rect(GetParam().at96, GetParam().dpi), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ScaledRectTest,
    testing::Values(Scaled{"ping_button_96", main_layout::kPingButton.rect, 96, {256, 45, 50, 25}},
                    Scaled{"ping_button_120", main_layout::kPingButton.rect, 120, {320, 56, 63, 32}},
                    Scaled{"ping_button_144", main_layout::kPingButton.rect, 144, {384, 68, 75, 37}},
                    Scaled{"banner_left_of_client_120", main_layout::kBanner.rect, 120, {-1, 1, 400, 47}},
                    Scaled{"log_144", main_layout::kLog.rect, 144, {3, 174, 473, 228}},
                    Scaled{"note_120", site_layout::kNote.rect, 120, {10, 170, 463, 80}},
                    Scaled{"speed_test_192", site_layout::kSpeedTestButton.rect, 192, {240, 416, 288, 96}}),
    [](const testing::TestParamInfo<Scaled>& info) { return std::string(info.param.name); });

// Controls that meet at 96 DPI still meet at any scale: the target box ends
// where the gap before the PING button starts, at every DPI.
TEST(ScaledRect, NeighboursKeepTheirGap)
{
    for (unsigned dpi : {96U, 120U, 144U, 168U, 192U}) {
        const layout::Rect box = scaled_rect(main_layout::kTarget.rect, dpi);
        const layout::Rect button = scaled_rect(main_layout::kPingButton.rect, dpi);
        EXPECT_EQ(button.x - box.right(), scaled_length(256, dpi) - scaled_length(248, dpi)) << dpi;
    }
}

struct Centring {
    const char* name;
    layout::Rect work_area;
    layout::Size client;
    FrameMargins frame;
    layout::Size outer;
    Point corner;
};

class CentringTest : public testing::TestWithParam<Centring> {};

TEST_P(CentringTest, OuterSizeCentredOnTheWorkArea)
{
    const Centring& row = GetParam();
    const layout::Size outer = outer_size_of(row.client, row.frame);
    EXPECT_EQ(outer, row.outer);
    EXPECT_EQ(centred_in(row.work_area, outer), row.corner);
}

// Clients of the layouts' sizes in frames of Windows 10 at 96 and 144 DPI
// (3-pixel borders and a thin caption, and their scaled forms), on work
// areas with a taskbar below or to the left.
INSTANTIATE_TEST_SUITE_P(
    Windows, CentringTest,
    testing::Values(
        Centring{"main_96", {0, 0, 1920, 1040}, {319, 115}, {3, 26, 3, 3}, {325, 144}, {797, 448}},
        Centring{"main_continuous_96", {0, 0, 1920, 1040}, {319, 272}, {3, 26, 3, 3}, {325, 301}, {797, 369}},
        Centring{"site_96", {0, 0, 1366, 728}, {386, 267}, {3, 26, 3, 3}, {392, 296}, {487, 216}},
        Centring{"main_144_taskbar_left", {62, 0, 2818, 1600}, {479, 173}, {4, 38, 4, 4}, {487, 215}, {1227, 692}},
        Centring{"second_monitor", {1920, 0, 1280, 984}, {386, 267}, {3, 26, 3, 3}, {392, 296}, {2364, 344}},
        Centring{"larger_than_area", {0, 0, 300, 100}, {319, 115}, {3, 26, 3, 3}, {325, 144}, {-12, -22}}),
    [](const testing::TestParamInfo<Centring>& info) { return std::string(info.param.name); });

// The client keeps the size it has on Linux: the layout's outer size less
// the frame it was drawn for, scaled.
TEST(ClientSize, LayoutClientsScaled)
{
    EXPECT_EQ(
        scaled_size(layout::client_size(main_layout::kWindow, layout::Mode::single), 96), (layout::Size{319, 115}));
    EXPECT_EQ(scaled_size(layout::client_size(main_layout::kWindow, layout::Mode::continuous), 120),
              (layout::Size{399, 340}));
    EXPECT_EQ(
        scaled_size(layout::client_size(site_layout::kWindow, layout::Mode::single), 144), (layout::Size{579, 401}));
}

} // namespace
