// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <functional>
#include <optional>

// What a click makes of the PING button's caption: the caption to write, if
// any, given the caption read.
using CaptionRule = std::function<std::optional<Text>(const Text&)>;

// Writes into `caption` what `next` makes of it, if anything; yields the
// caption as it was. The one way every RunControls turns its caption.
Text apply_caption_rule(Text& caption, const CaptionRule& next);

// The main window's controls as a PING run sees them: what it reads at the
// click that starts it, the caption it tests before each probe of a
// continuous run, and what it reports. Every access is whole; the controls
// handed to a worker thread take accesses from any thread.
class RunControls {
public:
    virtual ~RunControls() = default;

    // Read at the click: the text of the target box, as the user left it,
    // and the caption, turned by `next` in the same indivisible step. Yields
    // the caption read.
    virtual Text target_text() = 0;
    virtual Text update_caption(const CaptionRule& next) = 0;

    // The caption of the PING button: the last caption written.
    virtual Text caption() = 0;

    // Reports: the status line replaced, a line added at the end of the log.
    virtual void set_status(const Text& status) = 0;
    virtual void append_to_log(const Text& line) = 0;
};
