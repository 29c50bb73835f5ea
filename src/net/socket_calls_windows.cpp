// SPDX-License-Identifier: MIT

#include "net/socket_calls.h"
#include "threads/wake.h"

#include <winsock2.h>

namespace socket_calls {

namespace {

SOCKET native(Socket socket)
{
    return static_cast<SOCKET>(socket);
}

} // namespace

void start_library()
{
    // Never released: the process's end releases it, and a probe on another
    // thread may still be using it until then.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

Socket open_stream()
{
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET)
        return kNoSocket;
    u_long non_blocking = 1;
    if (::ioctlsocket(socket, static_cast<long>(FIONBIO), &non_blocking) != 0) {
        ::closesocket(socket);
        return kNoSocket;
    }
    return static_cast<Socket>(socket);
}

bool connect_under_way()
{
    return ::WSAGetLastError() == WSAEWOULDBLOCK;
}

bool has_settled(Socket socket)
{
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(native(socket), &writable);
    FD_SET(native(socket), &failed);
    timeval now{0, 0};
    return ::select(0, nullptr, &writable, &failed, &now) > 0;
}

bool wait_settled(Socket socket, const Wake* stop)
{
    const WSAEVENT settled = ::WSACreateEvent();
    if (settled == WSA_INVALID_EVENT)
        return false;
    bool answered = false;
    if (::WSAEventSelect(native(socket), settled, FD_CONNECT) == 0) {
        // A connect that settled before the event was chosen shows here; one
        // that settles later sets the event.
        if (has_settled(socket)) {
            answered = true;
        } else {
            const HANDLE watched[2] = {
                settled, stop != nullptr ? reinterpret_cast<HANDLE>(stop->native_handle()) : nullptr};
            const DWORD count = stop != nullptr ? 2 : 1;
            answered = ::WaitForMultipleObjects(count, watched, FALSE, INFINITE) == WAIT_OBJECT_0;
        }
        ::WSAEventSelect(native(socket), nullptr, 0);
    }
    ::WSACloseEvent(settled);
    return answered;
}

int pending_error(Socket socket)
{
    int error = 0;
    int length = sizeof error;
    if (::getsockopt(native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return ::WSAGetLastError();
    return error;
}

namespace {

// Winsock counts in int: a larger transfer goes in pieces.
int piece_of(std::size_t size)
{
    constexpr std::size_t kMost = 1 << 20;
    return static_cast<int>(size < kMost ? size : kMost);
}

} // namespace

Moved send_some(Socket socket, const char* data, std::size_t size)
{
    const int sent = ::send(native(socket), data, piece_of(size), 0);
    if (sent > 0)
        return {Moved::Outcome::bytes, static_cast<std::size_t>(sent)};
    if (sent == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK)
        return {Moved::Outcome::none_yet};
    return {sent == 0 && size == 0 ? Moved::Outcome::none_yet : Moved::Outcome::failed};
}

Moved receive_some(Socket socket, char* into, std::size_t size)
{
    const int got = ::recv(native(socket), into, piece_of(size), 0);
    if (got > 0)
        return {Moved::Outcome::bytes, static_cast<std::size_t>(got)};
    if (got == 0)
        return {Moved::Outcome::closed};
    if (::WSAGetLastError() == WSAEWOULDBLOCK)
        return {Moved::Outcome::none_yet};
    return {Moved::Outcome::failed};
}

void close(Socket socket)
{
    ::closesocket(native(socket));
}

} // namespace socket_calls
