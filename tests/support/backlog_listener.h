// SPDX-License-Identifier: MIT

#pragma once

#include "loopback_socket.h"

#include <cstdint>

// A TCP listener on 127.0.0.1 that accepts by the kernel's backlog alone:
// connects succeed and nobody reads them.
class BacklogListener {
public:
    explicit BacklogListener(std::uint16_t port = 0); // 0: any free port
    ~BacklogListener();

    BacklogListener(const BacklogListener&) = delete;
    BacklogListener& operator=(const BacklogListener&) = delete;

    bool listening() const { return socket_ != -1; }
    std::uint16_t port() const { return port_; }

private:
    LoopbackHandle socket_ = -1;
    std::uint16_t port_ = 0;
};
