// SPDX-License-Identifier: MIT

#pragma once

#include "probe/probe_network.h"
#include "probe/run_controls.h"
#include "probe/tick_clock.h"
#include "text/gbk_text.h"
#include "threads/wake.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What a run works with: the controls it reports to, the network it probes,
// the clock that paces it, and the signal that ends it when its window has
// gone (the network's connects and the clock's sleeps end early on it).
struct PingContext {
    RunControls& controls;
    ProbeNetwork& network;
    TickClock& clock;
    const Wake& stop;
};

struct ProbeResult {
    bool connected = false;
    std::int32_t elapsed = 0;
};

// The part at `index` of a split target; a missing part counts as empty.
Text part_or_empty(const std::vector<Text>& parts, std::size_t index);

// The status line for a probe's outcome.
Text status_text(const ProbeResult& result);

// One probe of parts[0] (host) at parts[1] (port text); the status line shows
// the outcome, unless the stop was raised meanwhile. A missing port text
// counts as empty.
ProbeResult run_probe(PingContext& context, const std::vector<Text>& parts);
