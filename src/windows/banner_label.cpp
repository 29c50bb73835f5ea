// SPDX-License-Identifier: MIT

#include "windows/banner_label.h"

#include "desktop/png_picture.h"

#include <QPainter>

BannerLabel::BannerLabel(const QString& picture_path, const QString& double_size_path, QWidget* parent)
    : QLabel(parent), picture_path_(picture_path), double_size_path_(double_size_path)
{
}

void BannerLabel::paintEvent(QPaintEvent*)
{
    const bool sharp = devicePixelRatioF() > 1.0;
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), sharp ? png_pixmap(double_size_path_, 2) : png_pixmap(picture_path_));
}
