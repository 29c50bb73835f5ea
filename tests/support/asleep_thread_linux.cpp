// SPDX-License-Identifier: MIT

#include "asleep_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The state letter of /proc's stat line: after the name in parentheses,
// which may hold blanks.
char state_of(std::int64_t id)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() ? line[name_end + 2] : '?';
}

} // namespace

void AsleepThread::name_this_thread()
{
    id_.store(static_cast<std::int64_t>(::syscall(SYS_gettid)), std::memory_order_release);
}

void AsleepThread::wait_until_asleep() const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::int64_t id = id_.load(std::memory_order_acquire);
        if (id != 0 && state_of(id) == 'S')
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
