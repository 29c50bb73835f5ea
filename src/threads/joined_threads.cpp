// SPDX-License-Identifier: MIT

#include "threads/joined_threads.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

struct JoinedThreads::Worker {
    Wake stop;
    std::atomic<bool> ended{false};
    std::thread thread; // touched by the owner's thread only
};

namespace {

void run_job(JoinedThreads::Job job, const Wake& stop, std::atomic<bool>& ended)
{
    job(stop);
    job = nullptr; // an ended thread holds nothing of its caller's
    ended.store(true, std::memory_order_release);
}

} // namespace

JoinedThreads::JoinedThreads(std::size_t most) : most_(most) {}

JoinedThreads::~JoinedThreads()
{
    stop();
    join();
}

bool JoinedThreads::start(Job job)
{
    if (reap() >= most_)
        return false;
    try {
        Worker& worker = *workers_.emplace_back(std::make_unique<Worker>());
        try {
            worker.thread = std::thread(run_job, std::move(job), std::cref(worker.stop), std::ref(worker.ended));
        } catch (const std::system_error&) {
            workers_.pop_back();
            throw;
        }
        return true;
    } catch (const std::system_error&) {
        return false; // no handle or no thread to be had
    }
}

void JoinedThreads::stop()
{
    for (const auto& worker : workers_)
        worker->stop.raise();
}

void JoinedThreads::join()
{
    for (const auto& worker : workers_)
        worker->thread.join();
    workers_.clear();
}

std::size_t JoinedThreads::reap()
{
    workers_.remove_if([](const std::unique_ptr<Worker>& worker) {
        if (!worker->ended.load(std::memory_order_acquire))
            return false;
        worker->thread.join(); // past the end of its job: only the thread's own exit is left
        return true;
    });
    return workers_.size();
}
