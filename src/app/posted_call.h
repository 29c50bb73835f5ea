#pragma once

#include <QObject>

#include <functional>

// A call that any thread can ask the UI thread to make. The action is fixed
// when the call is made on the UI thread, so posting allocates nothing of
// ours on the posting thread: Qt queues a plain slot call, and whatever
// data the action needs is handed over under the caller's own lock, where
// ThreadSanitizer sees the hand-over.
class PostedCall final : public QObject {
    Q_OBJECT
public:
    // UI thread only; the call dies with `parent`, and a call still queued
    // then is dropped.
    PostedCall(std::function<void()> action, QObject* parent);

    // Any thread: queues one run of the action on the UI thread.
    void post();

private slots:
    void run();

private:
    const std::function<void()> action_;
};
