// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

// The arithmetic of placing a layout drawn at 96 DPI on a monitor of another
// DPI, free of window handles so that tables can test it.

inline constexpr unsigned kLayoutDpi = 96;

// A length at `dpi`, rounded to the nearest pixel, halves away from zero (as
// MulDiv rounds).
int scaled_length(int pixels, unsigned dpi);

// A control's rect at `dpi`. Its edges are scaled, not its size, so that
// controls that meet at 96 DPI still meet, and every control stays whole.
layout::Rect scaled_rect(layout::Rect rect, unsigned dpi);

layout::Size scaled_size(layout::Size size, unsigned dpi);

// The frame the system draws round a client: left, top, right, bottom.
struct FrameMargins {
    int left;
    int top;
    int right;
    int bottom;
};

// The outer size of a window whose client is `client`.
layout::Size outer_size_of(layout::Size client, FrameMargins frame);

struct Point {
    int x;
    int y;
    friend constexpr bool operator==(Point, Point) = default;
};

// The top-left corner that puts a window of `outer` size in the middle of
// `area` (integer division); a window larger than the area overhangs both
// sides alike.
Point centred_in(layout::Rect area, layout::Size outer);
