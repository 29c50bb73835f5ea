// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// A socket of the system's, held as an integer wide enough for either
// system's kind. The calls below are written once per system, in
// loopback_socket_posix.cpp and loopback_socket_windows.cpp.
using LoopbackHandle = std::intptr_t;

struct LoopbackSocket {
    LoopbackHandle handle = -1;
    std::uint16_t port = 0;
};

// A TCP socket bound to 127.0.0.1 at `port` (0: any free one), listening with
// `backlog` unless it is negative, and not blocking if asked. Throws
// std::runtime_error when the system refuses.
LoopbackSocket bind_loopback(std::uint16_t port, int backlog, bool non_blocking = false);

// Connects to a loopback port and waits up to `ms` for the system to take
// the connection; throws std::runtime_error when it does not.
LoopbackHandle connect_loopback(std::uint16_t port, int ms);

void close_loopback(LoopbackHandle socket);
