// SPDX-License-Identifier: MIT

#include "probe/ping_workers.h"

#include "probe/ping_run.h"
#include "probe/stop_signal.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

struct PingWorkers::Worker {
    StopSignal stop;
    std::atomic<bool> ended{false};
    std::thread thread; // touched by the owner's thread only
};

namespace {

void run_worker(std::shared_ptr<RunControls> controls, const StopSignal& stop, std::atomic<bool>& ended)
{
    {
        SystemProbeNetwork network(stop);
        SteadyTickClock clock(stop);
        PingContext context{*controls, network, clock, stop};
        ping_run(context);
    }
    controls.reset(); // an ended worker holds nothing of the window's
    ended.store(true, std::memory_order_release);
}

} // namespace

PingWorkers::PingWorkers() = default;

PingWorkers::~PingWorkers()
{
    stop();
    join();
}

bool PingWorkers::start(std::shared_ptr<RunControls> controls)
{
    reap();
    try {
        Worker& worker = *workers_.emplace_back(std::make_unique<Worker>());
        try {
            worker.thread =
                std::thread(run_worker, std::move(controls), std::cref(worker.stop), std::ref(worker.ended));
        } catch (const std::system_error&) {
            workers_.pop_back();
            throw;
        }
        return true;
    } catch (const std::system_error&) {
        return false; // no descriptor or no thread to be had
    }
}

void PingWorkers::stop()
{
    for (const auto& worker : workers_)
        worker->stop.raise();
}

void PingWorkers::join()
{
    for (const auto& worker : workers_)
        worker->thread.join();
    workers_.clear();
}

std::size_t PingWorkers::reap()
{
    workers_.remove_if([](const std::unique_ptr<Worker>& worker) {
        if (!worker->ended.load(std::memory_order_acquire))
            return false;
        worker->thread.join(); // past the end of its run: only the thread's own exit is left
        return true;
    });
    return workers_.size();
}
