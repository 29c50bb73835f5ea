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

ClickRequest take_click(RunControls& controls)
{
    if (find_text(controls.target_text(), ":") == -1)
        return ClickRequest::nothing;
    const Text read = controls.update_caption([](const Text& caption) -> std::optional<Text> {
        if (caption == kCaptionPing || caption == kCaptionStart)
            return std::nullopt; // the worker's to turn, in the same step as its run begins
        return kCaptionStart;
    });
    return read == kCaptionPing || read == kCaptionStart ? ClickRequest::worker : ClickRequest::stopped;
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
