// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <cstddef>
#include <cstdint>

// One request and its reply over a connected non-blocking socket, driven by
// an event loop that watches socket(): for writing while send_rest() says
// some is left, for reading until the reply comes. Nothing here waits. The
// socket is closed with the object.
class SiteExchange {
public:
    // Most bytes of a reply that are read: a peer that floods fills no more
    // than this.
    static constexpr std::size_t kMaxReplyRead = std::size_t{1} << 20;

    enum class Sending { done, waiting, failed };

    // Takes the connected socket.
    SiteExchange(std::intptr_t socket, Text request);
    ~SiteExchange();
    SiteExchange(const SiteExchange&) = delete;
    SiteExchange& operator=(const SiteExchange&) = delete;

    std::intptr_t socket() const { return socket_; }

    // Sends what the socket takes now of the request's rest. waiting: the
    // rest goes once the socket turns writable again.
    Sending send_rest();

    // What has come of the reply, at most kMaxReplyRead bytes; empty when
    // nothing has. The peer's closing shows in peer_closed().
    Text read_reply();
    bool peer_closed() const { return peer_closed_; }

private:
    std::intptr_t socket_;
    Text request_;
    std::size_t sent_ = 0;
    bool peer_closed_ = false;
};
