// SPDX-License-Identifier: MIT

#pragma once

#include "probe/single_probe.h"
#include "probe/tick_clock.h"
#include "text/gbk_text.h"
#include "threads/wake.h"

#include <cstdint>
#include <vector>

// The log line of one probe: the host part and port text as typed.
Text log_line(const std::vector<Text>& parts, const ProbeResult& result);

// Sleeps until the clock has moved on by more than `ms`, or until `stop` is
// raised; 0 or less returns at once.
void wait_serving_events(std::int32_t ms, TickClock& clock, const Wake& stop);

// Probes about once a second, logging each probe, for as long as the caption
// reads "停止" before a probe. A raised stop ends it wherever it is, with
// nothing more reported.
void continuous_run(PingContext& context, const std::vector<Text>& parts);
