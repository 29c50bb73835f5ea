// SPDX-License-Identifier: MIT

#include "windows/main_window.h"

#include "desktop/text_codec.h"
#include "find_control.h"
#include "mirror/controls_mirror.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "qt_test_support.h"
#include "shown_text.h"
#include "windows/main_window_names.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace names = main_window_names;

// The main window as the user meets it, on the offscreen platform (where the
// window has no frame, so outer and client sizes agree).
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsInItsLayout_data();
    void startsInItsLayout();
    void startsSingleAndAboveOtherWindows();
    void continuousModeGrowsTheWindowAndRenamesTheButton();
    void logIsOutOfViewInSingleModeAndKeepsItsLines();
    void frontDisplayFollowsItsBox();
    void escapeClosesFromAnyControl_data();
    void escapeClosesFromAnyControl();
    void enterInTheLogInsertsALineBreak();
};

void MainWindowTest::startsInItsLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("site button") << names::kSiteButton << QRect(104, 88, 112, 24) << "检测网站存活";
    QTest::newRow("front display") << names::kFrontBox << QRect(250, 93, 68, 16) << "前端显示";
    QTest::newRow("continuous ping") << names::kContinuousBox << QRect(4, 93, 72, 16) << "持续PING";
    QTest::newRow("status") << names::kStatus << QRect(8, 69, 304, 24)
                            << "编辑框内容必须为\"IP:端口\"格式 如:\"192.168.1.1:80\"";
    QTest::newRow("ping button") << names::kPingButton << QRect(256, 45, 50, 25) << "PING";
    QTest::newRow("target") << names::kTarget << QRect(72, 45, 176, 24) << "www.example.com:80";
    QTest::newRow("target label") << names::kTargetLabel << QRect(8, 45, 56, 24) << "IP:端口";
    QTest::newRow("banner") << names::kBanner << QRect(-1, 1, 320, 37) << "";
}

void MainWindowTest::startsInItsLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* found = find_control<QWidget>(window, name);
    QVERIFY(found != nullptr);
    QCOMPARE(found->geometry(), geometry);
    QVERIFY(found->isEnabled());

    QCOMPARE(shown_text(found), text);
}

void MainWindowTest::startsSingleAndAboveOtherWindows()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.frameGeometry().size(), QSize(325, 140));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(find_control<QCheckBox>(window, names::kFrontBox)->isChecked());
    QVERIFY(!find_control<QCheckBox>(window, names::kContinuousBox)->isChecked());
    QCOMPARE(window.windowTitle().left(8), QStringLiteral("Kelvane "));
    // Window managers draw the icon small; a larger picture only costs the start.
    QCOMPARE(window.windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));

    QCOMPARE(window.outer_height(), 140);
    QCOMPARE(window.minimumSize(), window.maximumSize());
}

void MainWindowTest::continuousModeGrowsTheWindowAndRenamesTheButton()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint corner = window.frameGeometry().topLeft();
    auto* box = find_control<QCheckBox>(window, names::kContinuousBox);
    auto* button = find_control<QPushButton>(window, names::kPingButton);

    QTest::mouseClick(box, Qt::LeftButton);
    WAIT_COMPARE(window.frameGeometry().size(), QSize(325, 297));
    WAIT_COMPARE(button->text(), QStringLiteral("开始"));
    QCOMPARE(window.controls()->caption(), kCaptionStart);
    QCOMPARE(window.frameGeometry().topLeft(), corner);
    auto* log = find_control<QPlainTextEdit>(window, names::kLog);
    QVERIFY(log->geometry().bottom() < window.height());

    QTest::mouseClick(box, Qt::LeftButton);
    WAIT_COMPARE(window.frameGeometry().size(), QSize(325, 140));
    WAIT_COMPARE(button->text(), QStringLiteral("PING"));
    QCOMPARE(window.frameGeometry().topLeft(), corner);
    QCOMPARE(log->geometry(), QRect(2, 116, 315, 152));
}

void MainWindowTest::logIsOutOfViewInSingleModeAndKeepsItsLines()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* box = find_control<QCheckBox>(window, names::kContinuousBox);
    QVERIFY2(!window.findChild<QPlainTextEdit*>(names::kLog), "the log was made before anything needed it");

    // Lines that reach the log while it is out of view, more than it shows.
    QStringList written;
    for (int i = 1; i <= 40; ++i) {
        written << QStringLiteral("第%1行").arg(i);
        window.controls()->append_to_log(to_text(written.last() + QStringLiteral("\r\n")));
    }
    WAIT_VERIFY2(window.findChild<QPlainTextEdit*>(names::kLog), "the lines made no log box");
    auto* log = find_control<QPlainTextEdit>(window, names::kLog);
    QVERIFY2(!log->isVisible(), "no frame height can bring the log into view in single mode");
    auto held = [log] { return log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); };
    WAIT_COMPARE(held(), written);

    QTest::mouseClick(box, Qt::LeftButton);
    WAIT_VERIFY2(log->isVisible(), "ticking brings the log into view");
    QCOMPARE(held(), written);
    WAIT_VERIFY2(log->verticalScrollBar()->value() == log->verticalScrollBar()->maximum()
                     && log->verticalScrollBar()->maximum() > 0,
                 "the view follows the last line");

    QTest::mouseClick(box, Qt::LeftButton);
    WAIT_VERIFY2(!log->isVisible(), "unticking puts the log out of view again");
    QCOMPARE(held(), written);
}

void MainWindowTest::frontDisplayFollowsItsBox()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* box = find_control<QCheckBox>(window, names::kFrontBox);

    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible());

    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible());
}

void MainWindowTest::escapeClosesFromAnyControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("continuous");
    for (const char* name :
         {names::kTarget, names::kPingButton, names::kContinuousBox, names::kSiteButton, names::kFrontBox})
        QTest::newRow(name) << QString::fromUtf8(name) << false;
    QTest::newRow(names::kLog) << QString::fromUtf8(names::kLog) << true; // the log, in view in continuous mode
}

void MainWindowTest::escapeClosesFromAnyControl()
{
    QFETCH(QString, name);
    QFETCH(bool, continuous);
    PingWorkers workers;
    HostLookups lookups;
    QPointer<MainWindow> window = new MainWindow(workers, lookups); // deletes itself on close
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (continuous)
        QTest::mouseClick(find_control<QCheckBox>(*window, names::kContinuousBox), Qt::LeftButton);
    auto* focus = find_control<QWidget>(*window, name);
    WAIT_VERIFY(focus->isVisible());
    focus->setFocus();
    WAIT_VERIFY(focus->hasFocus());

    QTest::keyClick(focus, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(window->isVisible());
    QTest::keyClick(focus, Qt::Key_Escape);
    WAIT_VERIFY(window.isNull());
}

void MainWindowTest::enterInTheLogInsertsALineBreak()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(find_control<QCheckBox>(window, names::kContinuousBox), Qt::LeftButton);
    auto* log = find_control<QPlainTextEdit>(window, names::kLog);
    WAIT_VERIFY(log->isVisible());
    log->setFocus();
    QTest::keyClicks(log, "ab");
    QTest::keyClick(log, Qt::Key_Return);
    QTest::keyClicks(log, "c");
    QCOMPARE(log->toPlainText(), QStringLiteral("ab\nc"));
    QVERIFY(window.isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
