// SPDX-License-Identifier: MIT

#include "loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

sockaddr_in loopback_address(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

LoopbackSocket bind_loopback(std::uint16_t port, int backlog, bool non_blocking)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (non_blocking ? SOCK_NONBLOCK : 0), 0);
    if (backlog >= 0) {
        // Not for a port kept closed: with it, another socket could share the port.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    sockaddr_in address = loopback_address(port);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || (backlog >= 0 && ::listen(fd, backlog) != 0)
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot bind on 127.0.0.1");
    }
    return {fd, ntohs(address.sin_port)};
}

LoopbackHandle connect_loopback(std::uint16_t port, int ms)
{
    const sockaddr_in address = loopback_address(port);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    pollfd entry{fd, POLLOUT, 0};
    if (::poll(&entry, 1, ms) != 1 || (entry.revents & POLLERR) != 0) {
        ::close(fd);
        throw std::runtime_error("the connection was not taken");
    }
    return fd;
}

void close_loopback(LoopbackHandle socket)
{
    ::close(static_cast<int>(socket));
}
