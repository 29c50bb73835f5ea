// SPDX-License-Identifier: MIT

#pragma once

#include "threads/wake.h"

#include <QObject>

class QSocketNotifier;

// Tells the thread that owns it, from any thread, that something is waiting
// for it: wake() raises a Wake whose handle the owner's event loop watches,
// and woken() is emitted there. Wakes that come before the owner runs again
// fold into one woken(). What the waker hands over travels under a lock of
// its own; this only says when to look.
//
// Not a queued signal: Qt's event queue is locked where ThreadSanitizer
// cannot see, and an event made on one thread and freed on another would
// look like a race. The wake's write and read are seen, and so is the
// waker's lock.
class ThreadWake final : public QObject {
    Q_OBJECT

public:
    // On the thread that is to be woken; throws std::system_error when no
    // handle can be had.
    explicit ThreadWake(QObject* parent = nullptr);
    ~ThreadWake() override;

    ThreadWake(const ThreadWake&) = delete;
    ThreadWake& operator=(const ThreadWake&) = delete;

    // Any thread, while this object lives: the waker holds the lock under
    // which the owner lets go of it.
    void wake() { wake_.raise(); }

signals:
    void woken();

private:
    void on_readable();

    Wake wake_;
    QSocketNotifier* notifier_;
};
