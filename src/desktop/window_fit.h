// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// How a window of a fixed layout is sized and placed inside the frame a window
// manager draws round it. The layouts were drawn for the frame in
// layout::kLayoutFrame: the client that frame leaves is the room the controls
// need.

// The frame the layouts were drawn for: left, top (title bar and border), right, bottom.
constexpr QMargins kLayoutFrame{
    layout::kLayoutFrame.left, layout::kLayoutFrame.top, layout::kLayoutFrame.right, layout::kLayoutFrame.bottom};

// The client the layout was drawn for: its outer size less the layout's frame.
QSize layout_client(QSize layout_outer);

struct WindowFit {
    QSize client; // logical pixels: what the window's controls are laid out in
    QSize outer;  // device pixels: that client with the frame round it
};

// Keeps the layout's outer size where the frame leaves at least the layout's
// client, and grows it by what the client lacks, across and down, where it
// does not. The scale factor (device pixels to a logical one) scales the
// layout; the frame is the window manager's own, in device pixels.
WindowFit fit_window(QSize layout_outer, QMargins frame, double scale);

// The top-left corner that puts a window of `outer` size in the middle of
// `area` (integer division).
QPoint centred_in(QRect area, QSize outer);

// Device pixels of `logical` ones, rounded as Qt rounds them.
int device_pixels(int logical, double scale);

// The logical point nearest to a device one.
QPoint logical_pixels(QPoint device, double scale);
