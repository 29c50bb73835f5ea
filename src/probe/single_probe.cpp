// SPDX-License-Identifier: MIT

#include "probe/single_probe.h"

#include "probe/probe_texts.h"

Text part_or_empty(const std::vector<Text>& parts, std::size_t index)
{
    return index < parts.size() ? parts[index] : Text();
}

Text status_text(const ProbeResult& result)
{
    if (!result.connected)
        return kStatusFailure;
    return kStatusSuccess + int_to_text(result.elapsed) + kStatusSuccessUnit;
}

ProbeResult run_probe(PingContext& context, const std::vector<Text>& parts)
{
    const Text address = context.network.lookup_host(part_or_empty(parts, 0));
    const std::int32_t port = text_to_int(part_or_empty(parts, 1));

    ProbeResult result;
    result.connected = context.network.timed_connect(address, port, result.elapsed);
    // A stopped connect measured nothing, and nobody is left to read it.
    if (!context.stop.raised())
        context.controls.set_status(status_text(result));
    return result;
}
