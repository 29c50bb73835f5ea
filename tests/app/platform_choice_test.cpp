// SPDX-License-Identifier: MIT

#include "app/platform_choice.h"

#include "named_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using enum DisplayServer;

struct EnvironmentCase {
    std::string name;
    DisplayEnvironment environment;
    std::string platform_to_request;
    bool needs_display;
    std::vector<DisplayServer> candidates;
};

using named_case::PrintTo;

class ChoosePlatform : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(ChoosePlatform, FromEnvironment)
{
    const EnvironmentCase& c = GetParam();
    const PlatformChoice choice = choose_platform(c.environment);
    EXPECT_EQ(choice.platform_to_request, c.platform_to_request);
    EXPECT_EQ(choice.needs_display, c.needs_display);
    EXPECT_EQ(choice.candidates, c.candidates);
}

// Fields: QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY.
const EnvironmentCase kUnsetPlatform[] = {
    {"X11SessionRunsOnXcb", {"", ":0", ""}, "xcb", true, {x11}},
    {"WaylandSessionWithXwaylandRunsOnXcb", {"", ":0", "wayland-0"}, "xcb", true, {x11}},
    {"WaylandOnlyKeepsQtsChoice", {"", "", "wayland-0"}, "", true, {wayland}},
    {"NoDisplayAtAll", {"", "", ""}, "", true, {}},
};
INSTANTIATE_TEST_SUITE_P(UnsetPlatform, ChoosePlatform, testing::ValuesIn(kUnsetPlatform), case_name);

const EnvironmentCase kUsersPlatform[] = {
    {"WaylandWinsOverX", {"wayland", ":0", "wayland-0"}, "", true, {wayland}},
    {"WaylandWithoutWaylandDisplay", {"wayland", ":0", ""}, "", true, {}},
    {"XcbWithoutDisplay", {"xcb", "", "wayland-0"}, "", true, {}},
    {"XcbWithArguments", {"xcb:nograb", ":1", ""}, "", true, {x11}},
    {"WaylandEglVariant", {"wayland-egl", "", "wayland-1"}, "", true, {wayland}},
    {"FallbackListKeepsOrder", {"wayland;xcb", ":0", "wayland-0"}, "", true, {wayland, x11}},
    {"FallbackListWithOneServerSet", {"wayland;xcb", ":0", ""}, "", true, {x11}},
    {"RepeatedNameCountsOnce", {"xcb;xcb", ":0", ""}, "", true, {x11}},
    {"OffscreenNeedsNoDisplay", {"offscreen", "", ""}, "", false, {}},
    {"VncInListNeedsNoDisplay", {"xcb;vnc", "", ""}, "", false, {}},
    {"OnlySeparatorsLeaveItToQt", {";", ":0", ""}, "", false, {}},
};
INSTANTIATE_TEST_SUITE_P(UsersPlatform, ChoosePlatform, testing::ValuesIn(kUsersPlatform), case_name);

} // namespace
