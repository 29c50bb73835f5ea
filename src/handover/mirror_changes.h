// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

// What the controls mirror tells the main window: a caption, status or log
// line is waiting to be shown. The signals carry nothing; the window's slots
// take the latest values from the mirror. A child of the window, so that it
// dies with it while workers that outlive the window still hold the mirror.
class MirrorChanges final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void captionChanged();
    void statusChanged();
    void logChanged();
};
