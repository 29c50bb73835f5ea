// SPDX-License-Identifier: MIT

#pragma once

#include "mirror/mirror_notifier.h"

#include <QObject>

#include <atomic>

class ThreadWake;

// What the controls mirror tells the main window: a caption, status or log
// line is waiting to be shown. Any thread tells; the signals come on the
// window's thread, from its event loop, and carry nothing: the window's slots
// take the latest values from the mirror. A child of the window, so that it
// dies with it while workers that outlive the window still hold the mirror.
class MirrorChanges final : public QObject, public MirrorNotifier {
    Q_OBJECT

public:
    explicit MirrorChanges(QObject* parent = nullptr);

    // Any thread, while this object lives (the mirror's lock sees to it).
    void tell(Change change) override;

signals:
    void captionChanged();
    void statusChanged();
    void logChanged();

private:
    void emit_told();

    std::atomic<unsigned> told_{0};
    ThreadWake* wake_;
};
