// SPDX-License-Identifier: MIT

#include "probe/ping_run.h"

#include "fakes.h"
#include "gbk_from_utf8.h"
#include "named_case.h"
#include "probe/probe_texts.h"

#include <gtest/gtest.h>

namespace {

const Text kSuccess16 = gbk_from_utf8("                  连接成功！ 延迟:16Ms");
const Text kFailure = gbk_from_utf8("                  连接失败！");

// Byte counts of the status texts: 18 blanks lead both, and a Chinese
// character takes two bytes.
constexpr std::size_t kLeadingBlanks = 18;
constexpr std::size_t kSuccessBeforeDigits = kLeadingBlanks + 5 * 2 + 1 + 2 * 2 + 1; // 连接成功！ 延迟:
constexpr std::size_t kOneDigit = 1;
constexpr std::size_t kUnitBytes = 2;                         // Ms
constexpr std::size_t kFailureBytes = kLeadingBlanks + 5 * 2; // 连接失败！

class PingRunTest : public ::testing::Test {
protected:
    void click() { ping_run(context); }

    FakeControls controls;
    FakeNetwork network;
    FakeClock clock;
    Wake stop;
    PingContext context{controls, network, clock, stop};
};

TEST_F(PingRunTest, StatusTextsAreByteExact)
{
    EXPECT_EQ(status_text({true, 16}), kSuccess16);
    EXPECT_EQ(status_text({true, 0}).size(), kSuccessBeforeDigits + kOneDigit + kUnitBytes);
    EXPECT_EQ(status_text({false, 16}), kFailure);
    EXPECT_EQ(kFailure.size(), kFailureBytes);
}

TEST_F(PingRunTest, SingleProbeWritesTheStatusAndNoLog)
{
    controls.target = "host:80";
    network.outcomes = {{true, 16}};
    click();

    ASSERT_EQ(network.connects.size(), 1u);
    EXPECT_EQ(network.looked_up[0], "host");
    EXPECT_EQ(network.connects[0].address, "addr(host)");
    EXPECT_EQ(network.connects[0].port, 80);
    EXPECT_EQ(controls.statuses, std::vector<Text>{kSuccess16});
    EXPECT_TRUE(controls.log.empty());
    EXPECT_EQ(controls.caption_text, kCaptionPing);
}

TEST_F(PingRunTest, FailedProbeShowsTheFailureText)
{
    controls.target = "host:80";
    network.outcomes = {{false, 3}};
    click();
    EXPECT_EQ(controls.statuses, std::vector<Text>{kFailure});
}

TEST_F(PingRunTest, TargetWithoutColonDoesNothingWhateverTheCaption)
{
    for (const Text& caption : {kCaptionPing, kCaptionStart, kCaptionStop, Text("other")}) {
        SCOPED_TRACE(caption);
        controls.target = "host 80";
        controls.caption_text = caption;
        click();
        EXPECT_TRUE(network.connects.empty());
        EXPECT_TRUE(controls.statuses.empty());
        EXPECT_EQ(controls.caption_text, caption);
    }
}

TEST_F(PingRunTest, AnyOtherCaptionBecomesStartAndProbesNothing)
{
    for (const Text& caption : {kCaptionStop, Text(), Text("ping"), Text("PING ")}) {
        SCOPED_TRACE(caption);
        controls.target = "host:80";
        controls.caption_text = caption;
        click();
        EXPECT_EQ(controls.caption_text, kCaptionStart);
        EXPECT_TRUE(network.connects.empty());
    }
}

// A click that read the caption and then wrote it in a second step would let
// another click in between, and two quick clicks would start two runs.
TEST_F(PingRunTest, AnotherClickRightAfterTheCaptionIsReadStartsNoSecondRun)
{
    controls.target = "host:80";
    controls.caption_text = kCaptionStart;
    int runs_started = 0;
    controls.click_after_caption_read = [this, &runs_started] {
        if (controls.update_caption(caption_after_click) == kCaptionStart)
            ++runs_started;
    };
    network.during_connect = [this](int) { controls.caption_text = kCaptionStart; };
    click();
    if (!network.connects.empty())
        ++runs_started;
    EXPECT_EQ(runs_started, 1);
}

TEST_F(PingRunTest, StartCaptionBecomesStopAndRunsUntilItChanges)
{
    controls.target = "host:80";
    controls.caption_text = kCaptionStart;
    network.during_connect = [this](int probe) {
        if (probe == 2)
            controls.caption_text = kCaptionStart; // a stop click lands
    };
    click();
    EXPECT_EQ(network.connects.size(), 2u);
    EXPECT_EQ(controls.log.size(), 2u);
    EXPECT_EQ(controls.caption_text, kCaptionStart);
}

// The window went before the worker began: whatever the caption, the
// worker neither turns it nor probes.
TEST_F(PingRunTest, AStoppedWorkerDoesNothing)
{
    controls.target = "host:80";
    stop.raise();
    for (const Text& caption : {kCaptionPing, kCaptionStart, kCaptionStop}) {
        controls.caption_text = caption;
        click();
        EXPECT_EQ(controls.caption_text, caption);
    }
    EXPECT_TRUE(network.connects.empty());
    EXPECT_TRUE(controls.statuses.empty());
}

TEST_F(PingRunTest, AProbeStoppedInItsConnectShowsNoStatus)
{
    controls.target = "host:80";
    network.during_connect = [this](int) { stop.raise(); };
    click();
    EXPECT_EQ(network.connects.size(), 1u);
    EXPECT_TRUE(controls.statuses.empty());
}

struct TargetCase {
    const char* name;
    Text target;
    Text host;
    std::int32_t port;
};

class PingTargetTest : public PingRunTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PingTargetTest, HostAndPortComeFromTheFirstTwoParts)
{
    controls.target = GetParam().target;
    click();
    ASSERT_EQ(network.connects.size(), 1u);
    EXPECT_EQ(network.looked_up[0], GetParam().host);
    EXPECT_EQ(network.connects[0].port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PingTargetTest,
    ::testing::Values(TargetCase{"HostAndPort", "host:80", "host", 80}, TargetCase{"EmptyHost", ":80", "", 80},
                      TargetCase{"EmptyPortText", "a::80", "a", 0}, TargetCase{"ThirdPartIgnored", "a:b:c", "a", 0},
                      TargetCase{"TrailingColonDropped", "host:80:", "host", 80},
                      TargetCase{"NoPortText", "host:", "host", 0}, TargetCase{"LoneColon", ":", "", 0},
                      TargetCase{"BlankBeforePort", "host: 80", "host", 80},
                      TargetCase{"FullWidthPort", gbk_from_utf8("host:８０"), "host", 80},
                      TargetCase{"NegativePort", "host:-1", "host", -1},
                      TargetCase{"ChineseHost", gbk_from_utf8("中文:80"), gbk_from_utf8("中文"), 80}),
    case_name);

TEST(CaptionAfterClick, FollowsTheThreeCaptions)
{
    EXPECT_EQ(caption_after_click(kCaptionPing), std::nullopt);
    EXPECT_EQ(caption_after_click(kCaptionStart), kCaptionStop);
    EXPECT_EQ(caption_after_click(kCaptionStop), kCaptionStart);
    EXPECT_EQ(caption_after_click(""), kCaptionStart);
}

} // namespace

namespace {

// What the UI thread makes of a click before any worker runs.
struct ClickCase {
    const char* name;
    Text target;
    Text caption;
    ClickRequest request;
    Text caption_after;
};

using named_case::PrintTo;

const ClickCase kClicks[] = {
    {"PingAsksForAProbe", "host:80", kCaptionPing, ClickRequest::worker, kCaptionPing},
    {"StartAsksForARunWhoseWorkerTurnsTheCaption", "host:80", kCaptionStart, ClickRequest::worker, kCaptionStart},
    {"StopIsAppliedAtOnce", "host:80", kCaptionStop, ClickRequest::stopped, kCaptionStart},
    {"AnyOtherCaptionIsAStop", "host:80", "other", ClickRequest::stopped, kCaptionStart},
    {"AnEmptyCaptionIsAStop", "host:80", "", ClickRequest::stopped, kCaptionStart},
    {"NoColonNoPing", "host 80", kCaptionPing, ClickRequest::nothing, kCaptionPing},
    {"NoColonNoStop", "host 80", kCaptionStop, ClickRequest::nothing, kCaptionStop},
    {"AColonAloneIsATarget", ":", kCaptionStop, ClickRequest::stopped, kCaptionStart},
};

class TakeClick : public testing::TestWithParam<ClickCase> {};

TEST_P(TakeClick, AsksForAWorkerOnlyForAProbeOrARun)
{
    const ClickCase& c = GetParam();
    FakeControls controls;
    controls.target = c.target;
    controls.caption_text = c.caption;
    EXPECT_EQ(take_click(controls), c.request);
    EXPECT_EQ(controls.caption_text, c.caption_after);
    EXPECT_TRUE(controls.statuses.empty());
}

INSTANTIATE_TEST_SUITE_P(Clicks, TakeClick, testing::ValuesIn(kClicks), case_name);

} // namespace
