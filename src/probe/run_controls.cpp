// SPDX-License-Identifier: MIT

#include "probe/run_controls.h"

#include <utility>

Text apply_caption_rule(Text& caption, const CaptionRule& next)
{
    const Text read = caption;
    if (auto written = next(read))
        caption = *std::move(written);
    return read;
}
