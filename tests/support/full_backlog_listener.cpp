// SPDX-License-Identifier: MIT

#include "full_backlog_listener.h"

FullBacklogListener::FullBacklogListener()
{
    // A backlog of 0 holds one connection that nobody accepts.
    const LoopbackSocket bound = bind_loopback(0, 0);
    listener_ = bound.handle;
    port_ = bound.port;
    filler_ = connect_loopback(bound.port, 5000);
}

FullBacklogListener::~FullBacklogListener()
{
    close_loopback(filler_);
    close_loopback(listener_);
}
