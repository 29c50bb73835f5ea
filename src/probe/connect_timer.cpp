// SPDX-License-Identifier: MIT

#include "probe/connect_timer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Waits for the connect under way on `fd` to end, or for `stop`, whichever
// comes first; yields whether the peer accepted. The socket's answer wins
// when both are there.
bool connect_outcome(int fd, const StopSignal* stop)
{
    // poll() passes over a negative descriptor: without a stop, only the socket.
    pollfd watched[2] = {{fd, POLLOUT, 0}, {stop != nullptr ? stop->fd() : -1, POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    if (watched[0].revents == 0)
        return false; // stopped
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

} // namespace

bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed, TickClock& clock,
                   const StopSignal* stop)
{
    // Read in microseconds and rounded once at the end: two truncated
    // millisecond readings would be up to a whole millisecond off.
    const std::uint64_t t0 = clock.now_us();

    // Not blocking, so that a stop can end a connect that a silent peer
    // would hold for minutes; the poll wakes on the peer's answer as the
    // blocking connect did.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    // The low 16 bits only: -1 is port 65535, 80 + 65536 is port 80.
    peer.sin_port = htons(static_cast<std::uint16_t>(static_cast<std::uint32_t>(port)));
    // An address that does not parse becomes all ones, which no connect reaches.
    peer.sin_addr.s_addr = ::inet_addr(address.c_str());

    bool connected = false;
    if (fd >= 0) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
            connected = true;
        else if (errno == EINPROGRESS || errno == EINTR) // EINTR: the connect goes on regardless
            connected = connect_outcome(fd, stop);
        ::close(fd);
    }

    elapsed = elapsed_ms_from_us(t0, clock.now_us());
    return connected;
}

bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed, const StopSignal* stop)
{
    SteadyTickClock clock;
    return timed_connect(address, port, elapsed, clock, stop);
}
