// SPDX-License-Identifier: MIT

#include "desktop/png_picture.h"

#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "windows/banner_label.h"
#include "windows/main_window.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QtTest>

// The pictures are decoded when they are needed and once: a window opens
// without loading image-format plugins, a picture used twice is one picture,
// and the banner decodes only the picture of the screen's scale.
class PngPictureTest : public QObject {
    Q_OBJECT

private:
    static bool image_format_plugin_loaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            qFatal("cannot read /proc/self/maps");
        return maps.readAll().contains("/imageformats/");
    }

private slots:
    void init();
    // First: the references the later tests draw are read by guessing.
    void theMainWindowOpensWithoutImageFormatPlugins();
    void picturesDecodeAtTheirOwnSize_data();
    void picturesDecodeAtTheirOwnSize();
    void aPictureUsedTwiceIsDecodedOnce();
    void theBannerDecodesOnlyWhatItPaints();
};

void PngPictureTest::init()
{
    QPixmapCache::clear();
}

void PngPictureTest::theMainWindowOpensWithoutImageFormatPlugins()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(!image_format_plugin_loaded(), "opening the main window loaded an image-format plugin");
}

void PngPictureTest::picturesDecodeAtTheirOwnSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSize>("device_pixels");

    QTest::newRow("banner") << ":/kelvane/banner.png" << 1 << QSize(327, 32);
    QTest::newRow("double-size banner") << ":/kelvane/banner@2x.png" << 2 << QSize(654, 64);
    QTest::newRow("main window icon") << ":/kelvane/kelvane-64.png" << 1 << QSize(64, 64);
    QTest::newRow("site window icon") << ":/kelvane/site.png" << 1 << QSize(128, 128);
}

void PngPictureTest::picturesDecodeAtTheirOwnSize()
{
    QFETCH(QString, path);
    QFETCH(int, scale);
    QFETCH(QSize, device_pixels);

    const QPixmap pixmap = png_pixmap(path, scale);
    QCOMPARE(pixmap.size(), device_pixels);
    QCOMPARE(pixmap.devicePixelRatio(), qreal(scale));
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void PngPictureTest::aPictureUsedTwiceIsDecodedOnce()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow first(workers, lookups);
    MainWindow second(workers, lookups);
    const QSize icon_size(64, 64);
    QVERIFY2(first.windowIcon().pixmap(icon_size).cacheKey() == second.windowIcon().pixmap(icon_size).cacheKey(),
             "two windows with the same icon hold two decoded copies of it");
}

// Run at QT_SCALE_FACTOR 1 and 2: the banner paints the picture of its
// screen's scale and decodes no other.
void PngPictureTest::theBannerDecodesOnlyWhatItPaints()
{
    const QString picture = QStringLiteral(":/kelvane/banner.png");
    const QString double_size = QStringLiteral(":/kelvane/banner@2x.png");
    QWidget window;
    window.resize(325, 40);
    BannerLabel banner(picture, double_size, &window);
    banner.setGeometry(-1, 1, 320, 37);

    QPixmap found;
    QVERIFY2(!QPixmapCache::find(picture, &found) && !QPixmapCache::find(double_size, &found),
             "the banner decoded a picture before it was shown");

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal scale = banner.devicePixelRatioF();
    QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    const bool sharp = scale > 1.0;
    const QString painted = sharp ? double_size : picture;
    const QImage shown = banner.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QVERIFY2(QPixmapCache::find(painted, &found),
             qPrintable(QStringLiteral("at scale %1 the banner was shown without %2").arg(scale).arg(painted)));
    QVERIFY2(!QPixmapCache::find(sharp ? picture : double_size, &found),
             qPrintable(QStringLiteral("at scale %1 the banner decoded the picture of another scale").arg(scale)));

    // Tiled from the label's corner, the picture (opaque) down to its last
    // row and then from its first row again, one picture pixel to one device
    // pixel.
    QImage expected(banner.size() * scale, QImage::Format_RGB32);
    expected.setDevicePixelRatio(scale);
    {
        QPixmap reference(painted);
        reference.setDevicePixelRatio(sharp ? 2 : 1);
        QPainter painter(&expected);
        painter.drawTiledPixmap(QRect(QPoint(), banner.size()), reference);
    }
    QCOMPARE(shown, expected);
}

QTEST_MAIN(PngPictureTest)
#include "png_picture_test.moc"
