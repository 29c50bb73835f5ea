// SPDX-License-Identifier: MIT

#include "desktop/window_fit.h"

#include "named_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct FitCase {
    std::string name;
    QSize layout_outer;
    QMargins frame; // left, top, right, bottom, device pixels
    double scale;
    QSize client;
    QSize outer;
};

using named_case::PrintTo;

class FitWindow : public testing::TestWithParam<FitCase> {};

TEST_P(FitWindow, SizesTheClientAndTheOuterWindow)
{
    const FitCase& c = GetParam();
    const WindowFit fit = fit_window(c.layout_outer, c.frame, c.scale);
    EXPECT_EQ(fit.client, c.client);
    EXPECT_EQ(fit.outer, c.outer);
}

constexpr QSize kMain{325, 140};
constexpr QSize kContinuous{325, 297};
constexpr QSize kSite{392, 292};

// The frames are those the window managers report at their packaged defaults.
const FitCase kScaleOne[] = {
    {"NoFrameGivesTheWholeOuterSize", kMain, {0, 0, 0, 0}, 1, {325, 140}, {325, 140}},
    {"TheLayoutsOwnFrame", kMain, {3, 22, 3, 3}, 1, {319, 115}, {325, 140}},
    {"OpenboxLeavesMoreThanNeeded", kMain, {1, 20, 1, 1}, 1, {323, 119}, {325, 140}},
    {"OpenboxContinuous", kContinuous, {1, 20, 1, 1}, 1, {323, 276}, {325, 297}},
    {"OpenboxSite", kSite, {1, 20, 1, 1}, 1, {390, 271}, {392, 292}},
    {"IcewmGrowsBothWays", kMain, {5, 24, 5, 5}, 1, {319, 115}, {329, 144}},
    {"IcewmContinuous", kContinuous, {5, 24, 5, 5}, 1, {319, 272}, {329, 301}},
    {"Xfwm4", kMain, {5, 29, 5, 5}, 1, {319, 115}, {329, 149}},
    {"Xfwm4Site", kSite, {5, 29, 5, 5}, 1, {386, 267}, {396, 301}},
    {"MutterGrowsOnlyDown", kMain, {0, 37, 0, 0}, 1, {325, 115}, {325, 152}},
    {"KwinBreeze", kMain, {0, 41, 0, 0}, 1, {325, 115}, {325, 156}},
    {"KwinBreezeContinuous", kContinuous, {0, 41, 0, 0}, 1, {325, 272}, {325, 313}},
    {"MetacityWithoutCompositing", kMain, {5, 42, 5, 5}, 1, {319, 115}, {329, 162}},
    {"ThinSidesTallTitle", kMain, {1, 40, 1, 1}, 1, {323, 115}, {325, 156}},
};
INSTANTIATE_TEST_SUITE_P(ScaleOne, FitWindow, testing::ValuesIn(kScaleOne), case_name);

// The layout scales; the window manager's frame does not.
const FitCase kScaled[] = {
    {"KwinBreezeAtOneAndAQuarter", kMain, {0, 41, 0, 0}, 1.25, {325, 115}, {406, 185}},
    // 121 logical rows are 151 device rows, 122 would be 153: one short of 175.
    {"ThinBordersAtOneAndAQuarter", kMain, {1, 22, 1, 1}, 1.25, {323, 121}, {406, 174}},
    {"ThinBordersAtOneAndAHalf", kMain, {1, 22, 1, 1}, 1.5, {324, 124}, {488, 209}},
    {"ThinBordersAtTwo", kMain, {1, 22, 1, 1}, 2, {324, 128}, {650, 279}},
    {"NoFrameAtTwo", kSite, {0, 0, 0, 0}, 2, {392, 292}, {784, 584}},
    {"MetacityAtOneAndAHalf", kMain, {5, 42, 5, 5}, 1.5, {319, 115}, {489, 220}},
};
INSTANTIATE_TEST_SUITE_P(Scaled, FitWindow, testing::ValuesIn(kScaled), case_name);

TEST(LayoutClient, IsTheOuterSizeLessATitleBarAndThreePixelBorders)
{
    EXPECT_EQ(layout_client(kMain), QSize(319, 115));
    EXPECT_EQ(layout_client(kContinuous), QSize(319, 272));
    EXPECT_EQ(layout_client(kSite), QSize(386, 267));
}

struct CentreCase {
    std::string name;
    QRect area;
    QSize outer;
    QPoint corner;
};

class CentredIn : public testing::TestWithParam<CentreCase> {};

TEST_P(CentredIn, PutsTheWindowInTheMiddle)
{
    const CentreCase& c = GetParam();
    EXPECT_EQ(centred_in(c.area, c.outer), c.corner);
}

const CentreCase kCentres[] = {
    {"LayoutSizeOnTheScreen", {0, 0, 1280, 800}, {325, 140}, {477, 330}},
    {"GrownSizeOnTheScreen", {0, 0, 1280, 800}, {329, 144}, {475, 328}},
    {"OddRemainderRoundsDown", {0, 0, 1280, 1024}, {325, 297}, {477, 363}},
    {"BoxOverTheSiteWindow", {444, 254, 392, 292}, {200, 100}, {540, 350}},
    {"BoxWiderThanItsWindow", {100, 100, 50, 50}, {150, 70}, {50, 90}},
};
INSTANTIATE_TEST_SUITE_P(Places, CentredIn, testing::ValuesIn(kCentres), case_name);

} // namespace
