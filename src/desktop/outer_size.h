// SPDX-License-Identifier: MIT

#pragma once

#include "desktop/placement.h"
#include "desktop/window_placer.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <QTimer>

class QWidget;

// Sizes and places a fixed-border window of a layout drawn for an outer size
// that includes the title bar and borders: WindowPlacer decides, this is
// its side in Qt and on the X server. The window manager tells its frame
// only once it has framed the window, so the client is fitted again
// whenever the frame changes, and the window is centred again at the outer
// size it then has. Resizing keeps the window's top-left corner.
class OuterSize : public QObject, public QAbstractNativeEventFilter, private WindowReading {
    Q_OBJECT
public:
    OuterSize(QWidget* window, QSize layout_outer);
    ~OuterSize() override;

    // The layout's outer size: the window's own is larger where the frame
    // would leave the controls too small a client.
    QSize layout_outer() const { return placer_.layout_outer(); }
    void set_layout_height(int height);

    // Puts the window in the middle of the screen, at the layout's outer
    // size until the frame is known and at its real one from then on.
    void centre_on_screen();

    // Where the window is in being centred.
    Phase phase() const { return placer_.phase(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    Scene scene() const;
    void fit(Cause cause);
    void apply(const Actions& actions);

    std::optional<QRect> client() override;
    bool window_manager_names_frames() override;
    std::optional<QMargins> told_frame() override;
    std::optional<QMargins> frame_in_tree() override;
    std::optional<QMargins> qt_frame_margins() override;

    QWidget* window_;
    WindowPlacer placer_;
    QTimer phase_timer_; // the phase's time: how long a move may go unanswered, how long to stand centred
    QTimer frame_look_;  // where frames are not told: when to read the frame again
};
