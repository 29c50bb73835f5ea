// SPDX-License-Identifier: MIT

#include "desktop/outer_size.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

// A fixed window's outer size stands in the middle of the screen.
class OuterSizeTest : public QObject {
    Q_OBJECT

private slots:
    void centresTheOuterSizeOnTheScreen_data();
    void centresTheOuterSizeOnTheScreen();
};

void OuterSizeTest::centresTheOuterSizeOnTheScreen_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::newRow("main window, wider than high") << QSize(325, 140);
    QTest::newRow("site window") << QSize(392, 292);
    QTest::newRow("higher than wide") << QSize(140, 325);
}

void OuterSizeTest::centresTheOuterSizeOnTheScreen()
{
    QFETCH(QSize, outer);
    QWidget window;
    auto* outer_size = new OuterSize(&window, outer);
    outer_size->centre_on_screen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QSize screen = window.screen()->geometry().size();
    QVERIFY2(screen.width() != screen.height(), "a square screen cannot tell the width from the height");
    const QRect frame = window.frameGeometry();
    QCOMPARE(frame.size(), outer);
    QCOMPARE(frame.topLeft(), QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));
}

QTEST_MAIN(OuterSizeTest)
#include "outer_size_test.moc"
