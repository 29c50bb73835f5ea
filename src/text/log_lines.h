// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <cstddef>
#include <string_view>
#include <vector>

// A log's lines as it grows: GBK bytes in one buffer, line breaks left out,
// and where each line starts, so that a line costs its own bytes and one
// offset however many there are. Text arrives in pieces that end anywhere:
// "\r\n" or a lone "\n" ends a line, also when the "\r" came with the piece
// before; bytes after the last break are the line still open, shown as the
// last line and continued by the next piece. Break bytes never occur inside
// a two-byte GBK character, so splitting by bytes keeps every character whole.
class LogLines {
public:
    void append(std::string_view text);

    // Lines ended, and the open line when it holds a byte.
    std::size_t count() const;

    // Line `index` (< count()) without its break; valid until the next append.
    std::string_view line(std::size_t index) const;

private:
    Text bytes_;
    // starts_[i] is where line i starts; the last entry is the open line's
    // start, so there is always one.
    std::vector<std::size_t> starts_{0};
};
