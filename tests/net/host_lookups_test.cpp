// SPDX-License-Identifier: MIT

#include "net/host_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the lookups' threads hand back, with a wait for a number of answers.
class Answers {
public:
    HostLookups::Done recorder()
    {
        return [this](const Text& address) {
            const std::lock_guard<std::mutex> lock(mutex_);
            answers_.push_back(address);
            changed_.notify_all();
        };
    }

    std::vector<Text> wait_for(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return answers_.size() >= count; });
        return answers_;
    }

    std::size_t count()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return answers_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Text> answers_;
};

TEST(HostLookups, EachLookupAnswersOnItsOwnThread)
{
    Answers answers;
    std::vector<std::thread::id> threads;
    std::mutex threads_mutex;
    HostLookups lookups([&](const Text& name) {
        const std::lock_guard<std::mutex> lock(threads_mutex);
        threads.push_back(std::this_thread::get_id());
        return name == "a" ? Text("10.0.0.1") : Text();
    });

    ASSERT_TRUE(lookups.start("a", answers.recorder()));
    ASSERT_TRUE(lookups.start("b", answers.recorder()));

    std::vector<Text> got = answers.wait_for(2);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<Text>{"", "10.0.0.1"}));
    const std::lock_guard<std::mutex> lock(threads_mutex);
    ASSERT_EQ(threads.size(), 2U);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_NE(threads[1], std::this_thread::get_id());
}

TEST(HostLookups, TheSystemResolverIsTheDefault)
{
    Answers answers;
    HostLookups lookups;
    ASSERT_TRUE(lookups.start("localhost", answers.recorder()));
    EXPECT_EQ(answers.wait_for(1), std::vector<Text>{"127.0.0.1"});
}

// A lookup nobody waits for any more still ends, and is joined: by a later
// start, by reap(), or by the owner's end, even while it is still held.
TEST(HostLookups, EndedLookupsAreJoinedAndTheOwnerWaitsForTheRest)
{
    std::mutex mutex;
    std::condition_variable released_changed;
    bool released = false;
    auto release = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        released_changed.notify_all();
    };
    std::thread releaser;
    Answers answers;
    {
        HostLookups lookups([&](const Text& name) {
            if (name == "held") {
                std::unique_lock<std::mutex> lock(mutex);
                released_changed.wait(lock, [&] { return released; });
            }
            return Text("127.0.0.1");
        });
        ASSERT_TRUE(lookups.start("quick", answers.recorder()));
        answers.wait_for(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (lookups.reap() != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(lookups.reap(), 0U);

        ASSERT_TRUE(lookups.start("held", answers.recorder()));
        EXPECT_EQ(lookups.reap(), 1U);
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            release();
        });
    } // joins the held lookup once it is released
    EXPECT_EQ(answers.count(), 2U) << "the owner went before its held lookup had answered";
    releaser.join();
}

// A resolver that never answers holds a thread per lookup: past the bound a
// click is refused at once, and room comes back as lookups end.
TEST(HostLookups, HangingLookupsHoldNoMoreThanTheBound)
{
    std::mutex mutex;
    std::condition_variable released_changed;
    bool released = false;
    Answers answers;
    HostLookups lookups([&](const Text&) {
        std::unique_lock<std::mutex> lock(mutex);
        released_changed.wait(lock, [&] { return released; });
        return Text("127.0.0.1");
    });
    for (std::size_t i = 0; i < HostLookups::kMostAtOnce; ++i)
        ASSERT_TRUE(lookups.start("held", answers.recorder()));
    EXPECT_FALSE(lookups.start("one too many", answers.recorder()));
    EXPECT_EQ(lookups.reap(), HostLookups::kMostAtOnce);

    {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    released_changed.notify_all();
    EXPECT_EQ(answers.wait_for(HostLookups::kMostAtOnce).size(), HostLookups::kMostAtOnce);
    lookups.join();
    EXPECT_TRUE(lookups.start("again", answers.recorder())) << "room again once the held lookups ended";
    EXPECT_EQ(answers.wait_for(HostLookups::kMostAtOnce + 1).size(), HostLookups::kMostAtOnce + 1);
}

} // namespace
