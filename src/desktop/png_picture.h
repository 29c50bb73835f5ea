// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's pictures are PNG files among its resources. Each is decoded
// when it is first asked for, by Qt's built-in PNG reader alone, and kept in
// QPixmapCache under its path, so that a picture used twice is decoded once.
// Naming the format spares the start the loading of every image-format
// plugin that a reader guessing the format asks first.
// `scale`: device pixels per logical pixel that the picture is drawn for.
QPixmap png_pixmap(const QString& path, int scale = 1);

// A window icon offering each picture at its own size.
QIcon png_icon(const QStringList& paths);
