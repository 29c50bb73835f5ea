// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <optional>

// Where a window of a fixed layout is asked to stand: in the middle of the
// screen at the outer size its frame gives it, until it is the user's to
// move. What the window manager does with a place asked differs from one to
// the next, so each step is decided from what the window shows now.

// Where a window is in being centred.
enum class Phase {
    unframed, // the window manager has not framed it yet
    resizing, // a new client size asked, not carried out yet
    asked,    // a move asked, not answered yet
    settling, // stands centred where frames are read from the tree: the user's once it has stood there a while
    settled,  // the user's to move: it stood centred, or was asked for as often as asking is worth
    unplaced, // no X11 window manager places it: it stands where the desktop puts it
};

// Whether the window manager tells its frames in _NET_FRAME_EXTENTS (its
// _NET_SUPPORTED lists it). One that does not (i3) is read from the window
// tree, and takes a place asked for as the client's.
enum class FrameWord { told, untold };

// Which corner a place is asked for: the frame's, as ICCCM has it, or the client's.
enum class Corner { frame, client };

// What brought the window to be looked at.
enum class Cause {
    looked,  // anything that may have changed it: shown, exposed, resized, its frame told or seen
    moved,   // the window manager moved it: the answer to a move asked
    time_up, // the phase's time ran out (Timer)
};

// How long a move or a resize asked may go unanswered: a window manager
// drops a move asked before it has taken the window in (i3), or carries it
// out without a word. And how long a window must stand centred before it
// is the user's to move, where frames are read from the tree.
inline constexpr std::chrono::milliseconds kAnswerWait{300};
inline constexpr std::chrono::milliseconds kSettle{1000};

// A window manager that puts the window elsewhere than asked (KWin, placing
// it before counting its frame) is asked again, a few times at most.
inline constexpr int kMovesToAsk = 4;

// The state of a window being centred.
struct Placement {
    Phase phase = Phase::unframed;
    std::optional<QMargins> frame; // the frame it is centred for
    Corner corner = Corner::frame; // the corner this window manager is asked for
    int moves_asked = 0;           // since that frame
    QPoint last_asked;             // device pixels
};

// What the window shows now, device pixels unless said.
struct Sight {
    FrameWord word;
    std::optional<QMargins> frame; // none before the window manager has framed it
    std::optional<QRect> client;   // the client area on the X screen; none off X11
    QPoint target;                 // the frame's corner that puts the window as made in the middle of the screen
    QSize client_asked;            // the client's size the frame gives it, asked of the window manager
    int slack;                     // how far from that size Qt may make a client of whole logical pixels
    bool resize_sent = false;      // Qt asks that size now, with the client's place as it last heard it
};

// What becomes of the phase's timer.
enum class Timer { unchanged, stopped, answer_wait, settle };

struct Step {
    Placement next;
    std::optional<QPoint> ask;     // device pixels: where to put the frame's corner, as Qt's setFramePosition asks
    std::optional<QSize> ask_size; // device pixels: the client's size, asked of the X server past Qt
    Timer timer = Timer::unchanged;
};

// The next step of centring a window: a pure function of its state, what it
// shows and what brought it to be looked at.
Step next_step(const Placement& now, const Sight& sight, Cause cause);

// The frame's corner, device pixels, that puts a window of `outer` device
// pixels in the middle of a screen of `screen` logical ones: asked for in
// logical pixels, which Qt rounds to device ones again.
QPoint centred_target(QSize screen, QSize outer, double scale);
