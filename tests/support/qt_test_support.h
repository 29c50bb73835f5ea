// SPDX-License-Identifier: MIT

#pragma once

#include "siteclient/message_presenter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

// Lets every event that is due be served; a socket notifier left enabled on
// a socket at end of file would fire again on each round.
inline void serve_pending_events()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
}

// How long a test waits for what it expects by default, as Qt's QTRY_* do.
inline constexpr std::chrono::milliseconds kWaitPatience{5000};

// Serves events until `done()` holds or `patience` has passed; whether it
// held. In place of Qt's QTRY_* macros, which in Qt 6.8 expand, inside the
// test's own file, a narrowing of a std::chrono count to int that
// -Wconversion rejects: here the count is made an int on purpose, for the
// qWaitFor overload that Qt 6.4 and 6.8 both have.
template <typename Condition>
[[nodiscard]] bool wait_until(Condition done, std::chrono::milliseconds patience = kWaitPatience)
{
    return QTest::qWaitFor(done, static_cast<int>(patience.count()));
}

// QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE by wait_until: wait for the
// condition, then assert it as QVERIFY2 and QCOMPARE do, with their messages.
#define WAIT_VERIFY2(condition, message) QVERIFY2(wait_until([&] { return bool(condition); }), message)
#define WAIT_VERIFY(condition) WAIT_VERIFY2(condition, "waited in vain for: " #condition)
#define WAIT_COMPARE(actual, expected)                                                                                 \
    do {                                                                                                               \
        (void)wait_until([&] { return bool((actual) == (expected)); });                                                \
        QCOMPARE(actual, expected);                                                                                    \
    } while (false)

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
