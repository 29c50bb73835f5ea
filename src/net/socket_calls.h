// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

class Wake;

// The few socket calls whose form differs between the systems, written once
// each in socket_calls_posix.cpp and socket_calls_windows.cpp. A socket is
// held as an integer wide enough for either system's kind.
namespace socket_calls {

using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// Winsock's start-up, made once for the process; nothing where sockets need
// none. Before any other call.
void start_library();

// A non-blocking IPv4 TCP socket, or kNoSocket.
Socket open_stream();

// Right after a connect that did not succeed at once: whether it is under
// way rather than failed.
bool connect_under_way();

// Whether the connect under way on `socket` has settled, asked without
// waiting. An event loop asks it right after it starts watching the socket:
// a connect that settled before then may not be told by the watch.
bool has_settled(Socket socket);

// Waits until the connect under way on `socket` has settled, or `stop`, if
// given, is raised first; yields whether it settled. The socket's answer
// wins when both are there.
bool wait_settled(Socket socket, const Wake* stop);

// The settled connect's error: 0 when it connected.
int pending_error(Socket socket);

// What one send or receive on a non-blocking socket did.
struct Moved {
    enum class Outcome {
        bytes,    // `count` bytes, at least one
        none_yet, // nothing now: the socket takes or holds more later
        closed,   // received only: the peer has closed, nothing more comes
        failed
    };
    Outcome outcome;
    std::size_t count = 0;
};

// Sends what the socket takes now of `size` bytes at `data`.
Moved send_some(Socket socket, const char* data, std::size_t size);

// Receives into `into` what has come, at most `size` bytes.
Moved receive_some(Socket socket, char* into, std::size_t size);

void close(Socket socket);

} // namespace socket_calls
