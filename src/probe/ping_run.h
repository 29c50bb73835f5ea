// SPDX-License-Identifier: MIT

#pragma once

#include "probe/single_probe.h"
#include "text/gbk_text.h"

#include <optional>

// The caption a click leaves behind: "PING" stays, "开始" becomes "停止" (a
// run starts), anything else becomes "开始" (a run stops).
std::optional<Text> caption_after_click(const Text& caption);

// What one click on the PING button does, on its own worker thread: one
// probe, or a continuous run, or the end of one. Nothing once the context's
// stop is raised.
void ping_run(PingContext& context);
