// SPDX-License-Identifier: MIT

#pragma once

#include "probe/tick_clock.h"
#include "text/gbk_text.h"

#include <cstdint>

class Wake;

// Times one TCP connect to a dotted IPv4 address and the port number modulo
// 65536, closing the socket right after. Returns whether the peer accepted;
// writes the milliseconds the attempt took into `elapsed` on every path, in
// whole milliseconds to the nearest. Nothing is sent or received. The call
// waits for the peer's answer or the system's give-up, or until `stop`, if
// given, is raised: then it ends at once, not connected.
bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed, TickClock& clock,
                   const Wake* stop = nullptr);
bool timed_connect(const Text& address, std::int32_t port, std::int32_t& elapsed, const Wake* stop = nullptr);
