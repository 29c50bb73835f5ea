// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <optional>

class QWidget;

// Sizes and places a fixed-border window of a layout drawn for an outer size
// that includes the title bar and borders (window_fit.h has the rule). The
// window manager tells its frame only once it has framed the window, so the
// client is fitted again whenever the frame changes, and the window is
// centred again at the outer size it then has. Resizing keeps the window's
// top-left corner.
class OuterSize : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    OuterSize(QWidget* window, QSize layout_outer);
    ~OuterSize() override;

    // The layout's outer size: the window's own is larger where the frame
    // would leave the controls too small a client.
    QSize layout_outer() const { return layout_outer_; }
    void set_layout_height(int height);

    // Puts the window in the middle of the screen, at the layout's outer
    // size until the frame is known and at its real one from then on.
    void centre_on_screen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    std::optional<QMargins> frame() const;
    double scale() const;
    void fit();
    void fit_to(const std::optional<QMargins>& margins);
    void look_at_frame_again();
    void place(QSize outer, const std::optional<QMargins>& margins);

    QWidget* window_;
    QSize layout_outer_;
    bool placing_ = true;                  // false where no X11 window manager places it
    std::optional<QMargins> placed_frame_; // the frame the window was last centred for
    int moves_asked_ = 0;                  // since then
    bool centred_ = false;                 // it stood centred since then
    bool answered_ = true;                 // the window moved since the last move asked
    QTimer answer_wait_;                   // how long a move asked may go unanswered
    QTimer settle_;                        // how long it has to stand centred
    QSize settling_outer_;                 // the outer size it stood centred at
    QPoint last_asked_;                    // the frame's corner last asked for, device pixels
    bool names_frames_ = true;             // the window manager tells its frames
    bool client_place_asked_ = false;      // the window manager places by the client's corner
    std::optional<QMargins> fitted_frame_; // the frame the client was last fitted to
    QTimer frame_look_;                    // where frames are not told: when to read it again
    int frame_looks_left_ = 0;
};
