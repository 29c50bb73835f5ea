// SPDX-License-Identifier: MIT

#include "closed_port.h"

#include "loopback_socket.h"

ClosedPort::ClosedPort()
{
    const LoopbackSocket bound = bind_loopback(0, -1);
    socket_ = bound.handle;
    port_ = bound.port;
}

ClosedPort::~ClosedPort()
{
    close_loopback(socket_);
}
