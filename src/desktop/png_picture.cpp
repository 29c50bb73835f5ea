// SPDX-License-Identifier: MIT

#include "desktop/png_picture.h"

#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

QPixmap png_pixmap(const QString& path, int scale)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    QImageReader reader(path, QByteArrayLiteral("png"));
    // Not guessing, the reader asks only the handler of the named format.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    image.setDevicePixelRatio(scale);
    pixmap = QPixmap::fromImage(std::move(image));
    if (!pixmap.isNull())
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QIcon png_icon(const QStringList& paths)
{
    QIcon icon;
    for (const QString& path : paths)
        icon.addPixmap(png_pixmap(path));
    return icon;
}
