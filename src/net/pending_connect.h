// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <cstdint>

class Wake;

// One TCP connect to a dotted IPv4 address and a port number modulo 65536,
// started without blocking; the one way the program dials. A thread that may
// wait calls wait(); an event loop watches socket() for writing and calls
// settle() when it turns writable. Either way it ends when the peer accepts
// or refuses or the system gives up, never later. The socket is closed with
// the object unless it was handed on.
class PendingConnect {
public:
    enum class State { connecting, connected, failed };

    // Starts the connect. An address that does not read as a dotted address
    // becomes all ones, which no connect reaches: the connect fails.
    PendingConnect(const Text& address, std::int32_t port);
    ~PendingConnect();
    PendingConnect(const PendingConnect&) = delete;
    PendingConnect& operator=(const PendingConnect&) = delete;

    State state() const { return state_; }

    // Waits for the connect to settle, or for `stop`, if given, to be raised
    // first: then it has failed.
    State wait(const Wake* stop = nullptr);

    // The socket to watch while connecting: writable once it has settled.
    std::intptr_t socket() const { return socket_; }

    // Reads how the connect settled, once its socket has turned writable.
    State settle();

    // Reads how the connect settled if it has, without waiting; else it is
    // still connecting. For an event loop that has just begun to watch
    // socket(), which may not be told of a connect settled before.
    State settle_if_settled();

    // Hands the connected socket on: its new owner closes it, and socket()
    // names none from here on.
    std::intptr_t release();

private:
    State settled_state();
    void close_socket();

    std::intptr_t socket_;
    State state_ = State::failed;
};
