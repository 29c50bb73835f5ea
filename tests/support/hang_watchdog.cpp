// SPDX-License-Identifier: MIT

#include "hang_watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

HangWatchdog::HangWatchdog(std::string what, std::chrono::milliseconds limit)
    : what_(std::move(what)), limit_(limit), deadline_(std::chrono::steady_clock::now() + limit)
{
    watcher_ = std::thread([this] { watch(); });
}

HangWatchdog::~HangWatchdog()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_one();
    watcher_.join();
}

void HangWatchdog::waiting_for(std::string what)
{
    {
        const std::lock_guard lock(mutex_);
        what_ = std::move(what);
        deadline_ = std::chrono::steady_clock::now() + limit_;
    }
    changed_.notify_one();
}

void HangWatchdog::watch()
{
    std::unique_lock lock(mutex_);
    while (!done_) {
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && !done_
            && std::chrono::steady_clock::now() >= deadline_) {
            std::fprintf(
                stderr, "hang: waited %.1f s for %s\n", std::chrono::duration<double>(limit_).count(), what_.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }
}
