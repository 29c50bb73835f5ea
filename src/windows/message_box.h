// SPDX-License-Identifier: MIT

#pragma once

#include "siteclient/message_presenter.h"

#include <functional>

class QWidget;

// Shows a text in a box with one OK button and the caption "信息：", and
// blocks every window of the program until it is dismissed. The box stands
// above every other window of the program, the always-on-top main window
// too, so its verdict is always seen, centred over the window that asked
// for it.
class MessageBoxPresenter final : public MessagePresenter {
public:
    // `asking_window` names the window to centre over when a box shows; none
    // leaves the box in the middle of the screen.
    explicit MessageBoxPresenter(std::function<QWidget*()> asking_window);

    void show_message(const Text& text) override;

private:
    std::function<QWidget*()> asking_window_;
};
