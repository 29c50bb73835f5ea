// SPDX-License-Identifier: MIT

#include "probe/stop_signal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>

StopSignal::StopSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

StopSignal::~StopSignal()
{
    ::close(fd_);
}

void StopSignal::raise()
{
    raised_.store(true, std::memory_order_release);
    // Nobody reads the counter back, so the descriptor stays readable. A
    // write that fails could only find the counter full: readable already.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
}

void StopSignal::wait_ms(std::uint32_t ms) const
{
    pollfd raised_fd{fd_, POLLIN, 0};
    // A signal that cuts the wait short only shortens it: callers measure
    // their waits on their own clock and wait again for the rest.
    ::poll(&raised_fd, 1, static_cast<int>(std::min<std::uint32_t>(ms, INT_MAX)));
}
