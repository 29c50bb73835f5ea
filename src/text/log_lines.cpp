// SPDX-License-Identifier: MIT

#include "text/log_lines.h"

void LogLines::append(std::string_view text)
{
    for (;;) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            bytes_.append(text);
            return;
        }
        bytes_.append(text.substr(0, end));
        // The "\r" of a "\r\n" may have come with the piece before.
        if (bytes_.size() > starts_.back() && bytes_.back() == '\r')
            bytes_.pop_back();
        starts_.push_back(bytes_.size());
        text.remove_prefix(end + 1);
    }
}

std::size_t LogLines::count() const
{
    const std::size_t ended = starts_.size() - 1;
    return bytes_.size() > starts_.back() ? ended + 1 : ended;
}

std::string_view LogLines::line(std::size_t index) const
{
    const std::size_t start = starts_[index];
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
    return std::string_view(bytes_).substr(start, end - start);
}
