// SPDX-License-Identifier: MIT

#include "loopback_socket.h"
#include "net/socket_calls.h"

#include <winsock2.h>
#include <ws2tcpip.h>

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

bool set_non_blocking(SOCKET socket)
{
    u_long on = 1;
    return ::ioctlsocket(socket, static_cast<long>(FIONBIO), &on) == 0;
}

} // namespace

LoopbackSocket bind_loopback(std::uint16_t port, int backlog, bool non_blocking)
{
    socket_calls::start_library(); // the program's own, made once
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Winsock's SO_REUSEADDR would let another socket take a port in use:
    // a port is held alone, as Linux holds it.
    const BOOL alone = TRUE;
    ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&alone), sizeof alone);
    sockaddr_in address = loopback_address(port);
    int size = sizeof address;
    if (socket == INVALID_SOCKET || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || (backlog >= 0 && ::listen(socket, backlog) != 0)
        || ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || (non_blocking && !set_non_blocking(socket))) {
        if (socket != INVALID_SOCKET)
            ::closesocket(socket);
        throw std::runtime_error("cannot bind on 127.0.0.1");
    }
    return {static_cast<LoopbackHandle>(socket), ntohs(address.sin_port)};
}

LoopbackHandle connect_loopback(std::uint16_t port, int ms)
{
    socket_calls::start_library(); // the program's own, made once
    const sockaddr_in address = loopback_address(port);
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET || !set_non_blocking(socket))
        throw std::runtime_error("no socket");
    ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(socket, &writable);
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    if (::select(0, nullptr, &writable, nullptr, &limit) != 1) {
        ::closesocket(socket);
        throw std::runtime_error("the connection was not taken");
    }
    return static_cast<LoopbackHandle>(socket);
}

void close_loopback(LoopbackHandle socket)
{
    ::closesocket(static_cast<SOCKET>(socket));
}
