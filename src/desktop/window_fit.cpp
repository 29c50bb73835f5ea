// SPDX-License-Identifier: MIT

#include "desktop/window_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest client, in logical pixels, whose device pixels fit `room`, but
// never less than the layout's client.
int client_length(int layout_client_length, int room, double scale)
{
    int length = static_cast<int>(std::floor(room / scale)) + 1;
    while (length > 0 && device_pixels(length, scale) > room)
        --length;
    return std::max(length, layout_client_length);
}

} // namespace

int device_pixels(int logical, double scale)
{
    return static_cast<int>(std::lround(logical * scale));
}

QPoint logical_pixels(QPoint device, double scale)
{
    return {static_cast<int>(std::lround(device.x() / scale)), static_cast<int>(std::lround(device.y() / scale))};
}

QSize layout_client(QSize layout_outer)
{
    return layout_outer.shrunkBy(kLayoutFrame);
}

WindowFit fit_window(QSize layout_outer, QMargins frame, double scale)
{
    const QSize needed = layout_client(layout_outer);
    const QSize room =
        QSize(device_pixels(layout_outer.width(), scale), device_pixels(layout_outer.height(), scale)).shrunkBy(frame);
    const QSize client(
        client_length(needed.width(), room.width(), scale), client_length(needed.height(), room.height(), scale));
    const QSize device_client(device_pixels(client.width(), scale), device_pixels(client.height(), scale));
    return {client, device_client.grownBy(frame)};
}

QPoint centred_in(QRect area, QSize outer)
{
    return area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
}
