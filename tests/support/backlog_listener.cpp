// SPDX-License-Identifier: MIT

#include "backlog_listener.h"

#include "loopback_socket.h"

#include <stdexcept>

BacklogListener::BacklogListener(std::uint16_t port)
{
    try {
        const LoopbackSocket bound = bind_loopback(port, 64);
        socket_ = bound.handle;
        port_ = bound.port;
    } catch (const std::runtime_error&) {
        // The port is taken: listening() says so.
    }
}

BacklogListener::~BacklogListener()
{
    if (socket_ != -1)
        close_loopback(socket_);
}
