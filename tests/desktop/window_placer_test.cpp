// SPDX-License-Identifier: MIT

#include "desktop/window_placer.h"

#include "named_case.h"
#include "played_desktop.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using Play = WindowManagerPlay;
using enum FrameWord;

constexpr QSize kMainOuter{325, 140};
constexpr int kContinuousHeight = 297;
constexpr QSize kScreen{1280, 800};

struct DesktopCase {
    std::string name;
    Play play;
    double scale;
    QSize outer;      // the main window's, device pixels, as e2e_desktops measured it
    QSize continuous; // the same in continuous mode
};

using named_case::PrintTo;

// Frames left, top, right, bottom, as docs/desktops.md has them.
const DesktopCase kDesktops[] = {
    {"Openbox", {.frame = {1, 22, 1, 1}, .word = told}, 1, {325, 140}, {325, 297}},
    {"Kwin6PlacesBeforeCountingItsFrame",
     {.frame = {1, 36, 1, 1}, .word = told, .moves = Play::Moves::first_as_client_place},
     1,
     {325, 152},
     {325, 309}},
    {"Mutter", {.frame = {0, 39, 0, 0}, .word = told}, 1, {325, 154}, {325, 311}},
    {"MetacityWithoutCompositing", {.frame = {5, 42, 5, 5}, .word = told}, 1, {329, 162}, {329, 319}},
    {"Xfwm4", {.frame = {5, 29, 5, 5}, .word = told}, 1, {329, 149}, {329, 306}},
    {"Icewm", {.frame = {4, 24, 4, 4}, .word = told}, 1, {327, 143}, {327, 300}},
    {"FluxboxFramesAtTheClientsPlace",
     {.frame = {1, 20, 1, 1},
      .word = told,
      .mapping = Play::Mapping::frame_at_client_place,
      .news = Play::News::extents_only},
     1,
     {325, 140},
     {325, 297}},
    {"I3TakesAPlaceAskedAsTheClients",
     {.frame = {2, 22, 2, 2},
      .word = untold,
      .moves = Play::Moves::as_client_place,
      .resizing = Play::Resizing::frame_first,
      .recentres_after = std::chrono::milliseconds(600)},
     1,
     {325, 140},
     {325, 297}},
    {"I3GrowsTheFrameLater",
     {.frame = {2, 22, 2, 2},
      .word = untold,
      .moves = Play::Moves::as_client_place,
      .framing = Play::Framing::grown_later,
      .resizing = Play::Resizing::frame_first,
      .recentres_after = std::chrono::milliseconds(600)},
     1,
     {325, 140},
     {325, 297}},
    {"OpenboxAtOneAndAHalf", {.frame = {1, 22, 1, 1}, .word = told}, 1.5, {488, 209}, {488, 445}},
    {"KwinBreezeAtOneAndAQuarter",
     {.frame = {0, 41, 0, 0}, .word = told, .moves = Play::Moves::first_as_client_place},
     1.25,
     {406, 185},
     {406, 381}},
};

// Qt makes a client of whole logical pixels whole device ones, and a corner
// asked in logical pixels rounds to the next device pixel, as e2e_desktops
// allows: at a fractional scale each can be a pixel off.
int slack(const DesktopCase& c)
{
    return c.scale == 1 ? 0 : 1;
}

bool near(QSize size, QSize expected, int slack)
{
    return std::abs(size.width() - expected.width()) <= slack && std::abs(size.height() - expected.height()) <= slack;
}

class CentresOnTheDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(CentresOnTheDesktop, AtTheOuterSizeItsFrameGives)
{
    const DesktopCase& c = GetParam();
    PlayedDesktop desktop(c.play, kMainOuter, c.scale, kScreen);
    desktop.centre_and_show();
    ASSERT_TRUE(desktop.play_out()) << "still at it after 20 s";

    EXPECT_EQ(desktop.phase(), Phase::settled);
    EXPECT_PRED3(near, desktop.outer().size(), c.outer, slack(c));
    const QPoint off = desktop.outer().topLeft() - desktop.middle(desktop.outer().size());
    EXPECT_LE(std::max(std::abs(off.x()), std::abs(off.y())), slack(c))
        << "at " << testing::PrintToString(desktop.outer().topLeft());
    EXPECT_EQ(desktop.frame_word_asks(), 1);
}

// Continuous mode grows the centred window downwards from its corner.
TEST_P(CentresOnTheDesktop, GrowsFromItsCornerInContinuousMode)
{
    const DesktopCase& c = GetParam();
    PlayedDesktop desktop(c.play, kMainOuter, c.scale, kScreen);
    desktop.centre_and_show();
    ASSERT_TRUE(desktop.play_out()) << "still at it after 20 s";
    const QPoint corner = desktop.outer().topLeft();

    desktop.set_layout_height(kContinuousHeight);
    ASSERT_TRUE(desktop.play_out()) << "still at it after 20 s";
    EXPECT_PRED3(near, desktop.outer().size(), c.continuous, slack(c));
    const QPoint moved = desktop.outer().topLeft() - corner;
    EXPECT_LE(std::max(std::abs(moved.x()), std::abs(moved.y())), slack(c))
        << "at " << testing::PrintToString(desktop.outer().topLeft()) << ", was " << testing::PrintToString(corner);
    EXPECT_EQ(desktop.frame_word_asks(), 1);
}

// A user may tick continuous mode while the window is still being centred,
// on a slow machine even after it looks centred: it still grows downwards
// from the corner of the centred window of single mode. Tried after every
// step of the play from the first in which the window shows framed at its
// single mode's size with nothing it asked still on its way: the first a
// user could click it in.
TEST_P(CentresOnTheDesktop, GrowsFromTheCentredCornerWhenTickedWhileBeingCentred)
{
    const DesktopCase& c = GetParam();
    int first_sized = 0;
    {
        PlayedDesktop desktop(c.play, kMainOuter, c.scale, kScreen);
        desktop.centre_and_show();
        while (!desktop.framed() || desktop.asking() || !near(desktop.outer().size(), c.outer, slack(c)))
            ASSERT_TRUE(desktop.play(1)) << "never " << testing::PrintToString(c.outer) << " outer";
        first_sized = desktop.steps_played();
    }
    bool played_out_first = false;
    for (int before_tick = first_sized; !played_out_first; ++before_tick) {
        PlayedDesktop desktop(c.play, kMainOuter, c.scale, kScreen);
        desktop.centre_and_show();
        played_out_first = !desktop.play(before_tick);
        desktop.set_layout_height(kContinuousHeight);
        ASSERT_TRUE(desktop.play_out()) << "still at it after 20 s, ticked after " << before_tick << " steps";
        EXPECT_PRED3(near, desktop.outer().size(), c.continuous, slack(c)) << "ticked after " << before_tick;
        const QPoint off = desktop.outer().topLeft() - desktop.middle(c.outer);
        EXPECT_LE(std::max(std::abs(off.x()), std::abs(off.y())), slack(c))
            << "at " << testing::PrintToString(desktop.outer().topLeft()) << ", ticked after " << before_tick
            << " steps";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, CentresOnTheDesktop, testing::ValuesIn(kDesktops), case_name);

} // namespace
