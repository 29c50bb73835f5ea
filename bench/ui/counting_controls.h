// SPDX-License-Identifier: MIT

#pragma once

#include "probe/run_controls.h"

#include <atomic>
#include <memory>

// Hands every access on to the main window's controls and counts the status
// writes and log lines that pass through, so that the bench can tell which of
// its workers have done their part.
class CountingControls : public RunControls {
public:
    explicit CountingControls(std::shared_ptr<RunControls> window);

    Text target_text() override;
    Text caption() override;
    Text update_caption(const CaptionRule& next) override;
    void set_status(const Text& status) override;
    void append_to_log(const Text& line) override;

    int statuses() const { return statuses_; }
    int lines() const { return lines_; }

private:
    std::shared_ptr<RunControls> window_;
    std::atomic<int> statuses_{0};
    std::atomic<int> lines_{0};
};
