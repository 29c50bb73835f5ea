// SPDX-License-Identifier: MIT

#pragma once

#include "loopback_socket.h"

// A listening socket on 127.0.0.1 whose accept queue is full: the system
// drops further connection requests, so a connect to it stays under way
// until the system gives up, minutes later.
class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();

    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    int port() const { return port_; }

private:
    LoopbackHandle listener_ = -1;
    LoopbackHandle filler_ = -1;
    int port_ = 0;
};
