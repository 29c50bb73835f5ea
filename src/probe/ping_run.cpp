// SPDX-License-Identifier: MIT

#include "probe/ping_run.h"

#include "probe/continuous_run.h"
#include "probe/probe_texts.h"

std::optional<Text> caption_after_click(const Text& caption)
{
    if (caption == kCaptionPing)
        return std::nullopt;
    if (caption == kCaptionStart)
        return kCaptionStop;
    return kCaptionStart;
}

void ping_run(PingContext& context)
{
    if (context.stop.raised()) // the window went before the worker began
        return;
    const Text target = context.controls.target_text();
    if (find_text(target, ":") == -1)
        return;
    const std::vector<Text> parts = split_text(target, ":");

    // Testing "开始" and writing "停止" is one step, so that two quick clicks
    // never start two runs.
    const Text caption = context.controls.update_caption(caption_after_click);
    if (caption == kCaptionPing)
        run_probe(context, parts);
    else if (caption == kCaptionStart)
        continuous_run(context, parts);
}
