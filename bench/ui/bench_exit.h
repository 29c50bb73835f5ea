// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <string>

// Ends the bench at once with `status`: PING workers may still be in a
// connect, and they end with the process.
[[noreturn]] void finish(int status);

// Prints `timed_out_row` and ends the bench with status 1 once `limit` has
// passed, so that a bench that hangs still leaves its row in the table.
void start_watchdog(std::chrono::seconds limit, std::string timed_out_row);
