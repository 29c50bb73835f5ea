// SPDX-License-Identifier: MIT

#include "mirror/controls_mirror.h"
#include "probe/probe_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CountingNotifier final : MirrorNotifier {
    void tell(Change change) override { told.push_back(change); }
    std::vector<Change> told;
};

// Each kind of value is told once until the window takes it.
TEST(ControlsMirrorTell, EachKindToldOnceUntilTaken)
{
    CountingNotifier notifier;
    ControlsMirror mirror(&notifier, "host:80", kCaptionPing);
    mirror.set_status("a");
    mirror.set_status("b");
    mirror.append_to_log("1\r\n");
    mirror.append_to_log("2\r\n");
    EXPECT_EQ(notifier.told, (std::vector<MirrorNotifier::Change>{MirrorNotifier::Status, MirrorNotifier::Log}));
    EXPECT_EQ(mirror.status_to_show(), "b");
    EXPECT_EQ(mirror.log_to_show(), "1\r\n2\r\n");
    mirror.set_status("c");
    EXPECT_EQ(notifier.told.back(), MirrorNotifier::Status);
    EXPECT_EQ(notifier.told.size(), 3U);
}

TEST(ControlsMirrorTell, CaptionToldOnlyWhenTheRuleChangesIt)
{
    CountingNotifier notifier;
    ControlsMirror mirror(&notifier, "host:80", kCaptionPing);
    mirror.update_caption([](const Text&) { return std::optional<Text>(); });
    EXPECT_TRUE(notifier.told.empty());
    mirror.update_caption([](const Text&) { return std::optional<Text>(kCaptionStop); });
    EXPECT_EQ(notifier.told, (std::vector<MirrorNotifier::Change>{MirrorNotifier::Caption}));
    EXPECT_EQ(mirror.caption_to_show(), kCaptionStop);
}

TEST(ControlsMirrorTell, NothingToldOnceDetached)
{
    CountingNotifier notifier;
    ControlsMirror mirror(&notifier, "host:80", kCaptionPing);
    mirror.detach();
    mirror.set_status("a");
    mirror.append_to_log("1\r\n");
    mirror.set_caption(kCaptionStart);
    EXPECT_TRUE(notifier.told.empty());
    EXPECT_EQ(mirror.log_to_show(), "");
}

} // namespace
