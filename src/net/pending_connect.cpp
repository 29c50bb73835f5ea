// SPDX-License-Identifier: MIT

#include "net/pending_connect.h"

#include "net/socket_calls.h"
#include "socket_headers.h"

#include <utility>

PendingConnect::PendingConnect(const Text& address, std::int32_t port)
{
    socket_calls::start_library();
    socket_ = socket_calls::open_stream();
    if (socket_ == socket_calls::kNoSocket)
        return;

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    // The low 16 bits only: -1 is port 65535, 80 + 65536 is port 80.
    peer.sin_port = htons(static_cast<std::uint16_t>(static_cast<std::uint32_t>(port)));
    peer.sin_addr.s_addr = ::inet_addr(address.c_str());

    if (::connect(static_cast<NativeSocket>(socket_), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        state_ = State::connected;
    else if (socket_calls::connect_under_way())
        state_ = State::connecting;
}

PendingConnect::~PendingConnect()
{
    close_socket();
}

PendingConnect::State PendingConnect::wait(const Wake* stop)
{
    if (state_ != State::connecting)
        return state_;
    state_ = socket_calls::wait_settled(socket_, stop) ? settled_state() : State::failed;
    return state_;
}

PendingConnect::State PendingConnect::settle()
{
    if (state_ == State::connecting)
        state_ = settled_state();
    return state_;
}

PendingConnect::State PendingConnect::settle_if_settled()
{
    if (state_ == State::connecting && socket_calls::has_settled(socket_))
        state_ = settled_state();
    return state_;
}

std::intptr_t PendingConnect::release()
{
    return std::exchange(socket_, socket_calls::kNoSocket);
}

PendingConnect::State PendingConnect::settled_state()
{
    return socket_calls::pending_error(socket_) == 0 ? State::connected : State::failed;
}

void PendingConnect::close_socket()
{
    if (socket_ != socket_calls::kNoSocket)
        socket_calls::close(std::exchange(socket_, socket_calls::kNoSocket));
}
