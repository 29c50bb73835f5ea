// SPDX-License-Identifier: MIT

#include "probe/connect_timer.h"

#include "net/pending_connect.h"

bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed, TickClock& clock, const Wake* stop)
{
    // Read in microseconds and rounded once at the end: two truncated
    // millisecond readings would be up to a whole millisecond off.
    const std::uint64_t t0 = clock.now_us();
    // Not blocking, so that a stop can end a connect that a silent peer
    // would hold for minutes; the wait ends on the peer's answer as a
    // blocking connect would.
    PendingConnect connect(address, port);
    const bool connected = connect.wait(stop) == PendingConnect::State::connected;
    // Read before the socket is closed, on return: closing is no part of
    // the connect, and a close can be slow.
    elapsed = elapsed_ms_from_us(t0, clock.now_us());
    return connected;
}

bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed, const Wake* stop)
{
    SteadyTickClock clock;
    return timed_connect(address, port, elapsed, clock, stop);
}
