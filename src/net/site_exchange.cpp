// SPDX-License-Identifier: MIT

#include "net/site_exchange.h"

#include "net/socket_calls.h"

#include <algorithm>
#include <utility>

using socket_calls::Moved;

SiteExchange::SiteExchange(std::intptr_t socket, Text request) : socket_(socket), request_(std::move(request)) {}

SiteExchange::~SiteExchange()
{
    socket_calls::close(socket_);
}

SiteExchange::Sending SiteExchange::send_rest()
{
    while (sent_ < request_.size()) {
        const Moved sent = socket_calls::send_some(socket_, request_.data() + sent_, request_.size() - sent_);
        switch (sent.outcome) {
        case Moved::Outcome::bytes:
            sent_ += sent.count;
            break;
        case Moved::Outcome::none_yet:
            return Sending::waiting;
        case Moved::Outcome::closed:
        case Moved::Outcome::failed:
            return Sending::failed;
        }
    }
    return Sending::done;
}

Text SiteExchange::read_reply()
{
    Text reply;
    char piece[16384];
    while (reply.size() < kMaxReplyRead) {
        const std::size_t room = std::min(sizeof piece, kMaxReplyRead - reply.size());
        const Moved got = socket_calls::receive_some(socket_, piece, room);
        if (got.outcome != Moved::Outcome::bytes) {
            peer_closed_ = got.outcome != Moved::Outcome::none_yet;
            break;
        }
        reply.append(piece, got.count);
    }
    return reply;
}
