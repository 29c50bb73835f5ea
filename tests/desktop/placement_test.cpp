// SPDX-License-Identifier: MIT

#include "desktop/placement.h"

#include "named_case.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using enum Phase;
using enum FrameWord;

// The main window under a frame of 1, 20, 1, 1 at scale 1: a client of
// 323 x 119, centred with the frame's corner at 477,330, the client's at
// 478,350.
constexpr QMargins kFrame{1, 20, 1, 1};
constexpr QSize kOuter{325, 140};
constexpr QSize kClient{323, 119};
constexpr QPoint kTarget{477, 330};
constexpr QPoint kCentredClient{478, 350};

Sight seen(FrameWord word, QPoint client_at, QSize client = kClient)
{
    return {word, kFrame, QRect(client_at, client), kTarget, kClient, 0};
}

Placement in(Phase phase, int moves_asked = 0)
{
    return {phase, kFrame, Corner::frame, moves_asked, kTarget};
}

// Where frames are read from the tree: asked for the client's corner, and
// stood centred at the main window's outer size.
Placement untold_in(Phase phase)
{
    return {phase, kFrame, Corner::client, 1, kCentredClient};
}

struct StepCase {
    std::string name;
    Placement now;
    Sight sight;
    Cause cause;
    Phase next;
    std::optional<QPoint> ask;
    std::optional<QSize> ask_size;
    Timer timer;
};

using named_case::PrintTo;

class NextStep : public testing::TestWithParam<StepCase> {};

TEST_P(NextStep, FollowsFromThePhaseAndWhatTheWindowShows)
{
    const StepCase& c = GetParam();
    const Step step = next_step(c.now, c.sight, c.cause);
    EXPECT_EQ(step.next.phase, c.next);
    EXPECT_EQ(step.ask, c.ask);
    EXPECT_EQ(step.ask_size, c.ask_size);
    EXPECT_EQ(step.timer, c.timer);
}

const StepCase kSteps[] = {
    {"FramedOnTheTargetStandsCentred", {}, seen(told, kCentredClient), Cause::looked, settled, {}, {}, Timer::stopped},
    {"FramedElsewhereAsksForTheFramesCorner",
     {},
     seen(told, {400, 300}),
     Cause::looked,
     asked,
     kTarget,
     {},
     Timer::answer_wait},
    // fluxbox: the frame put where the client was asked to stand, which is
    // the target, while the resize that will put the client back there is
    // not carried out.
    {"OnTheTargetBeforeTheResizeIsCarriedOutWaitsForIt",
     {},
     seen(told, kCentredClient, {325, 140}),
     Cause::looked,
     resizing,
     {},
     {},
     Timer::answer_wait},
    {"ResizeNotCarriedOutStillWaits",
     in(resizing),
     seen(told, {477, 330}, {325, 140}),
     Cause::moved,
     resizing,
     {},
     {},
     Timer::unchanged},
    {"ResizeCarriedOutAsksForThePlace",
     in(resizing),
     seen(told, {477, 330}),
     Cause::looked,
     asked,
     kTarget,
     {},
     Timer::answer_wait},
    {"ResizeWaitedOutIsAskedOfTheXServerAndThePlaceJudged",
     in(resizing),
     seen(told, kCentredClient, {325, 140}),
     Cause::time_up,
     settled,
     {},
     kClient,
     Timer::stopped},
    {"MoveUnansweredIsWaitedFor", in(asked, 1), seen(told, {400, 300}), Cause::looked, asked, {}, {}, Timer::unchanged},
    {"MoveAnsweredElsewhereIsAskedAgain",
     in(asked, 1),
     seen(told, {400, 300}),
     Cause::moved,
     asked,
     kTarget,
     {},
     Timer::answer_wait},
    {"MoveWaitedOutIsAskedAgain",
     in(asked, 1),
     seen(told, {400, 300}),
     Cause::time_up,
     asked,
     kTarget,
     {},
     Timer::answer_wait},
    {"AskedAsOftenAsAskingIsWorthIsLeftThere",
     in(asked, kMovesToAsk),
     seen(told, {400, 300}),
     Cause::moved,
     settled,
     {},
     {},
     Timer::stopped},
    // Where frames are read from the tree (i3).
    {"UntoldAsksForTheClientsCorner",
     {},
     seen(untold, {400, 300}),
     Cause::looked,
     asked,
     kCentredClient,
     {},
     Timer::answer_wait},
    {"UntoldCentredSettles", {}, seen(untold, kCentredClient), Cause::looked, settling, {}, {}, Timer::settle},
    {"SettlingStillCentredKeepsSettling",
     untold_in(settling),
     seen(untold, kCentredClient),
     Cause::looked,
     settling,
     {},
     {},
     Timer::unchanged},
    {"SettlingMovedByTheWindowManagerIsAskedAgain",
     untold_in(settling),
     seen(untold, kCentredClient - QPoint(0, 12)),
     Cause::moved,
     asked,
     kCentredClient,
     {},
     Timer::answer_wait},
    // Qt heard of an older size and asks the size again, with the place it
    // last heard: the window stands centred now, and may not after.
    {"AskedCentredWhileQtAsksItsSizeAgainWaits",
     in(asked, 1),
     {told, kFrame, QRect(kCentredClient, kClient), kTarget, kClient, 0, true},
     Cause::looked,
     asked,
     {},
     {},
     Timer::unchanged},
    // Continuous mode grows the window from its corner: still centred as made.
    {"SettlingGrownWhereItStandsStaysSettling",
     untold_in(settling),
     {untold, kFrame, QRect(kCentredClient, QSize(323, 276)), kTarget, {323, 276}, 0},
     Cause::looked,
     settling,
     {},
     {},
     Timer::unchanged},
    {"SettlingAwaitsAResize",
     untold_in(settling),
     seen(untold, QPoint(600, 200), {323, 276}),
     Cause::moved,
     settling,
     {},
     {},
     Timer::unchanged},
    {"SettlingForItsTimeIsTheUsers",
     untold_in(settling),
     seen(untold, kCentredClient),
     Cause::time_up,
     settled,
     {},
     {},
     Timer::unchanged},
    {"SettledMovedIsTheUsers", in(settled, 1), seen(told, {10, 10}), Cause::moved, settled, {}, {}, Timer::unchanged},
    {"NotOnX11IsWhereTheDesktopPutsIt",
     {},
     {told, kFrame, std::nullopt, kTarget, kClient, 0},
     Cause::looked,
     unplaced,
     {},
     {},
     Timer::stopped},
    {"NotFramedYetWaits",
     {},
     {told, std::nullopt, QRect(kTarget, kOuter), kTarget, kOuter, 0},
     Cause::looked,
     unframed,
     {},
     {},
     Timer::unchanged},
};
INSTANTIATE_TEST_SUITE_P(Steps, NextStep, testing::ValuesIn(kSteps), case_name);

// A frame other than the one a settled window was centred for is centred anew.
TEST(NextStep, CentresAgainForANewFrame)
{
    Placement now = in(settled, 1);
    now.frame = QMargins(5, 42, 5, 5);
    const Step step = next_step(now, seen(told, {400, 300}), Cause::looked);
    EXPECT_EQ(step.next.phase, asked);
    EXPECT_EQ(step.next.frame, kFrame);
    EXPECT_EQ(step.ask, kTarget);
}

} // namespace

void PrintTo(Phase phase, std::ostream* os)
{
    constexpr const char* kNames[] = {"unframed", "resizing", "asked", "settling", "settled", "unplaced"};
    *os << kNames[static_cast<int>(phase)];
}
