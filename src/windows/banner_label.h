// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QString>

// A label that shows a picture tiled from its top-left corner, drawn from its
// double-size twin on screens with more than one device pixel per logical
// pixel so that it stays sharp. Each picture is decoded when first painted,
// and kept by png_pixmap: a screen of one scale never needs the other.
class BannerLabel : public QLabel {
    Q_OBJECT
public:
    BannerLabel(const QString& picture_path, const QString& double_size_path, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picture_path_;
    QString double_size_path_;
};
