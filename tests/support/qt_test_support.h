// SPDX-License-Identifier: MIT

#pragma once

#include "siteclient/message_presenter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Lets every event that is due be served; a socket notifier left enabled on
// a socket at end of file would fire again on each round.
inline void serve_pending_events()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
}

// Records messages instead of showing them; returns at once.
class RecordingPresenter final : public MessagePresenter {
public:
    void show_message(const Text& text) override { messages << QByteArray::fromStdString(text); }
    QList<QByteArray> messages;
};

// Turns a hang into a failure: ten seconds after it is made it runs `rescue`,
// which must end whatever the test waits in. Each test asserts that it did
// not fire.
class HangRescue {
public:
    static constexpr int kAfterMs = 10'000;

    explicit HangRescue(std::function<void()> rescue) : rescue_(std::move(rescue))
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            rescue_();
        });
        timer_.start(kAfterMs);
    }

    bool fired() const { return fired_; }

private:
    std::function<void()> rescue_;
    QTimer timer_;
    bool fired_ = false;
};
