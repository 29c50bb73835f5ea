// SPDX-License-Identifier: MIT

#include "bench_exit.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

void finish(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void start_watchdog(std::chrono::seconds limit, std::string timed_out_row)
{
    std::thread([limit, row = std::move(timed_out_row)] {
        std::this_thread::sleep_for(limit);
        std::printf("%s\n", row.c_str());
        finish(1);
    }).detach();
}
