// SPDX-License-Identifier: MIT

#include "win32/dpi_geometry.h"

#include <cstdint>

int scaled_length(int pixels, unsigned dpi)
{
    const std::int64_t product = std::int64_t{pixels} * dpi;
    const std::int64_t half = kLayoutDpi / 2;
    const std::int64_t rounded = product >= 0 ? (product + half) / kLayoutDpi : -((-product + half) / kLayoutDpi);
    return static_cast<int>(rounded);
}

layout::Rect scaled_rect(layout::Rect rect, unsigned dpi)
{
    const int left = scaled_length(rect.x, dpi);
    const int top = scaled_length(rect.y, dpi);
    return {left, top, scaled_length(rect.right(), dpi) - left, scaled_length(rect.bottom(), dpi) - top};
}

layout::Size scaled_size(layout::Size size, unsigned dpi)
{
    return {scaled_length(size.width, dpi), scaled_length(size.height, dpi)};
}

layout::Size outer_size_of(layout::Size client, FrameMargins frame)
{
    return {client.width + frame.left + frame.right, client.height + frame.top + frame.bottom};
}

Point centred_in(layout::Rect area, layout::Size outer)
{
    return {area.x + (area.width - outer.width) / 2, area.y + (area.height - outer.height) / 2};
}
