// SPDX-License-Identifier: MIT

#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

// A single-use latch on a mutex and a condition variable, in place of
// std::latch: mingw-w64's GCC 12 waits for an atomic without a futex, and
// its wait can miss a count-down made on another thread meanwhile, which
// hung a test under Wine.
class CountLatch {
public:
    explicit CountLatch(std::size_t count) : count_(count) {}
    CountLatch(const CountLatch&) = delete;
    CountLatch& operator=(const CountLatch&) = delete;

    void count_down()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (count_ > 0 && --count_ == 0)
            reached_.notify_all();
    }

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        reached_.wait(lock, [this] { return count_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable reached_;
    std::size_t count_;
};
