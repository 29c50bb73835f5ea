#include "app/banner_label.h"

#include "app/png_picture.h"

#include <QPainter>

BannerLabel::BannerLabel(const QString& picture_path, const QString& double_size_path, QWidget* parent)
    : QLabel(parent), picture_path_(picture_path), double_size_path_(double_size_path)
{
}

void BannerLabel::paintEvent(QPaintEvent*)
{
    const int scale = devicePixelRatioF() > 1.0 ? 2 : 1;
    if (shown_.isNull() || shown_.devicePixelRatio() != scale)
        shown_ = scale == 2 ? png_pixmap(double_size_path_, 2) : png_pixmap(picture_path_);
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), shown_);
}
