// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QSize>

#include <ostream>

// Sizes and places as they are written, for GoogleTest's failures.
inline void PrintTo(QSize size, std::ostream* os)
{
    *os << size.width() << "x" << size.height();
}

inline void PrintTo(QPoint point, std::ostream* os)
{
    *os << point.x() << "," << point.y();
}
