// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWindow;

// What an X11 window manager says of a window it has framed, read from the
// X server in device pixels, and what it can be asked beside Qt's requests.
// Nothing on another platform, or before the window manager has framed the
// window.

// _NET_FRAME_EXTENTS as QMargins: left, top, right, bottom.
std::optional<QMargins> reported_frame_extents(const QWindow& window);

// Whether the window manager says it tells each window's frame in
// _NET_FRAME_EXTENTS (its _NET_SUPPORTED lists it). One that does not (i3)
// places windows by their own corner, not their frame's. Two round trips.
bool window_manager_names_frames();

// The frame the window manager made around the window, read from the window
// tree: the top-level window that holds it (the window manager's frame)
// against the window itself. For window managers that set no
// _NET_FRAME_EXTENTS (i3). Nothing while the window is not reparented.
std::optional<QMargins> frame_from_window_tree(const QWindow& window);

// Where the window's client area stands on the screen, and its size.
std::optional<QRect> client_on_screen(const QWindow& window);

// What a native event Qt hands over ("xcb_generic_event_t") tells of the
// window: that the window manager changed its _NET_FRAME_EXTENTS, put it
// into a frame window of its own, or moved or resized it.
enum class FrameNews { none, extents_changed, reparented, configured };
FrameNews frame_news(const void* xcb_event, const QWindow& window);

// Asks the window manager for the window's client size alone, device
// pixels: no place, which Qt would send as it last heard it.
void ask_client_size(const QWindow& window, QSize size);

// Puts the window into the window manager's on-top layer or back into the
// normal one, where the window manager keeps layers by the older _WIN_LAYER
// hints: icewm keeps a window's layer on the _NET_WM_STATE request Qt sends.
void ask_layer(const QWindow& window, bool on_top);
