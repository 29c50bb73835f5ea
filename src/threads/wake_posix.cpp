// SPDX-License-Identifier: MIT

#include "threads/wake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>

Wake::Wake() : handle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (handle_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

Wake::~Wake()
{
    ::close(static_cast<int>(handle_));
}

void Wake::signal_handle()
{
    // A write that fails could only find the counter full: readable already.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(static_cast<int>(handle_), &one, sizeof one);
}

void Wake::clear_handle()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(static_cast<int>(handle_), &count, sizeof count);
}

bool Wake::wait_ms(std::uint32_t ms) const
{
    pollfd raised_fd{static_cast<int>(handle_), POLLIN, 0};
    // A signal that cuts the wait short only shortens it: callers measure
    // their waits on their own clock and wait again for the rest.
    ::poll(&raised_fd, 1, static_cast<int>(std::min<std::uint32_t>(ms, INT_MAX)));
    return raised();
}
