// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <atomic>

class ThreadWake;

// What the controls mirror tells the main window: a caption, status or log
// line is waiting to be shown. Any thread tells; the signals come on the
// window's thread, from its event loop, and carry nothing: the window's slots
// take the latest values from the mirror. A child of the window, so that it
// dies with it while workers that outlive the window still hold the mirror.
class MirrorChanges final : public QObject {
    Q_OBJECT

public:
    enum Change : unsigned { Caption = 1U << 0, Status = 1U << 1, Log = 1U << 2 };

    explicit MirrorChanges(QObject* parent = nullptr);

    // Any thread, while this object lives (the mirror's lock sees to it).
    void tell(Change change);

signals:
    void captionChanged();
    void statusChanged();
    void logChanged();

private:
    void emit_told();

    std::atomic<unsigned> told_{0};
    ThreadWake* wake_;
};
