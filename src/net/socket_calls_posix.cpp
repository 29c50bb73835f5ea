// SPDX-License-Identifier: MIT

#include "net/socket_calls.h"
#include "threads/wake.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace socket_calls {

void start_library() {}

Socket open_stream()
{
    return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
}

bool connect_under_way()
{
    return errno == EINPROGRESS || errno == EINTR; // EINTR: the connect goes on regardless
}

bool has_settled(Socket socket)
{
    pollfd watched{static_cast<int>(socket), POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&watched, 1, 0)) < 0) {
        if (errno != EINTR)
            return false;
    }
    return ready > 0;
}

bool wait_settled(Socket socket, const Wake* stop)
{
    // poll() passes over a negative descriptor: without a stop, only the socket.
    pollfd watched[2] = {{static_cast<int>(socket), POLLOUT, 0},
                         {stop != nullptr ? static_cast<int>(stop->native_handle()) : -1, POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return watched[0].revents != 0;
}

int pending_error(Socket socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

Moved send_some(Socket socket, const char* data, std::size_t size)
{
    // MSG_NOSIGNAL: a peer that has gone makes the send fail, not the process end.
    ssize_t sent;
    while ((sent = ::send(static_cast<int>(socket), data, size, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    if (sent > 0)
        return {Moved::Outcome::bytes, static_cast<std::size_t>(sent)};
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return {Moved::Outcome::none_yet};
    return {sent == 0 && size == 0 ? Moved::Outcome::none_yet : Moved::Outcome::failed};
}

Moved receive_some(Socket socket, char* into, std::size_t size)
{
    ssize_t got;
    while ((got = ::recv(static_cast<int>(socket), into, size, 0)) < 0 && errno == EINTR) {
    }
    if (got > 0)
        return {Moved::Outcome::bytes, static_cast<std::size_t>(got)};
    if (got == 0)
        return {Moved::Outcome::closed};
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return {Moved::Outcome::none_yet};
    return {Moved::Outcome::failed};
}

void close(Socket socket)
{
    ::close(static_cast<int>(socket));
}

} // namespace socket_calls
