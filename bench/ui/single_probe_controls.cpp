// SPDX-License-Identifier: MIT

#include "single_probe_controls.h"

#include "probe/probe_texts.h"

Text SingleProbeControls::caption()
{
    return kCaptionPing;
}

// The rule leaves "PING" as it is; whatever it made of it would be dropped.
Text SingleProbeControls::update_caption(const CaptionRule&)
{
    return kCaptionPing;
}
