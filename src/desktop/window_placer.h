// SPDX-License-Identifier: MIT

#pragma once

#include "desktop/placement.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <optional>

// What the window system says of a window. On X11, device pixels, each a
// round trip or more; nothing before the window manager has framed it.
class WindowReading {
public:
    virtual ~WindowReading() = default;
    // The client area on the screen; nothing off X11.
    virtual std::optional<QRect> client() = 0;
    // Whether the window manager lists _NET_FRAME_EXTENTS in _NET_SUPPORTED.
    virtual bool window_manager_names_frames() = 0;
    // _NET_FRAME_EXTENTS.
    virtual std::optional<QMargins> told_frame() = 0;
    // The frame window the window manager put the window in.
    virtual std::optional<QMargins> frame_in_tree() = 0;
    // Off X11: Qt's frame margins, logical pixels.
    virtual std::optional<QMargins> qt_frame_margins() = 0;
};

// What Qt says of the window.
struct Scene {
    bool shown = false;
    double scale = 1;
    std::optional<QSize> screen; // logical pixels; none while the window is on no screen
    QSize client;                // logical pixels: the window's size
};

// What to do to the window.
struct Actions {
    std::optional<QSize> resize;      // the client's new size, logical pixels
    std::optional<QPoint> move_frame; // the frame's corner, logical pixels, for QWindow::setFramePosition
    std::optional<QSize> client_size; // device pixels: the client's size, asked of the X server past Qt
    Timer timer = Timer::unchanged;   // the phase's timer
    bool look_again = false;          // start the frame look's timer (kFrameLook)
};

// Where the window manager tells no frames, the frame is read from the
// window tree, and a frame that changes while the client stays where it is
// on the screen (i3 grows a new window's frame around it a moment after
// taking it in) tells the client nothing. So after each change the frame is
// read again, this often and this far apart.
inline constexpr int kFrameLooks = 4;
inline constexpr std::chrono::milliseconds kFrameLook{250};

// Sizes and places a fixed-border window of a layout drawn for an outer size
// that includes the title bar and borders (window_fit.h has the rule), from
// what Qt and the X server say of it; OuterSize is its Qt side. The window
// manager is asked once whether it tells its frames.
class WindowPlacer {
public:
    explicit WindowPlacer(QSize layout_outer) : layout_outer_(layout_outer), centred_outer_(layout_outer) {}

    QSize layout_outer() const { return layout_outer_; }
    QSize centred_outer() const { return centred_outer_; }
    void set_layout_height(int height) { layout_outer_.setHeight(height); }
    Phase phase() const { return placement_.phase; }

    // Fits the client to the frame and takes the next step of centring.
    Actions fit(Cause cause, const Scene& scene, WindowReading& reading);
    // The window manager reparented the window: where it tells no frames,
    // the frame is known now and may come after every event the window gets.
    Actions reparented(const Scene& scene, WindowReading& reading);
    // The frame look's timer ran out.
    Actions look_at_frame_again(const Scene& scene, WindowReading& reading);

private:
    // A frame read on an event, or by a frame look a while after the last one.
    enum class Read { on_event, on_look };

    FrameWord frame_word(WindowReading& reading);
    std::optional<QMargins> trusted(const std::optional<QMargins>& read, Read when);
    std::optional<QMargins> frame(const Scene& scene, WindowReading& reading, const std::optional<QRect>& client);
    Actions fit_to(const std::optional<QMargins>& frame, const std::optional<QRect>& client, Cause cause,
                   const Scene& scene);

    QSize layout_outer_;
    // The layout's outer size when the window was made: the one centred. A
    // window grown later (continuous mode) grows from that window's corner,
    // also while it is still being centred.
    QSize centred_outer_;
    Placement placement_;
    std::optional<FrameWord> word_;            // asked once the window is on X11
    std::optional<QMargins> fitted_frame_;     // the frame the client was last fitted to
    std::optional<QMargins> frame_to_confirm_; // read from the tree once, other than the one fitted
    int frame_looks_left_ = 0;
};
