// SPDX-License-Identifier: MIT

#pragma once

#include "probe/single_probe.h"
#include "text/gbk_text.h"

#include <optional>

// The caption a click leaves behind: "PING" stays, "开始" becomes "停止" (a
// run starts), anything else becomes "开始" (a run stops).
std::optional<Text> caption_after_click(const Text& caption);

// What a click on the PING button asks for, as the UI thread sees it at the
// click: nothing, where the target has no ":"; a stop, which it has applied
// by writing "开始" over any caption but "PING" and "开始"; or a worker, for a
// probe or a run.
enum class ClickRequest { nothing, stopped, worker };
ClickRequest take_click(RunControls& controls);

// What one click on the PING button does, on its own worker thread: one
// probe, or a continuous run, or the end of one. Nothing once the context's
// stop is raised.
void ping_run(PingContext& context);
