// SPDX-License-Identifier: MIT

#include "backlog_listener.h"
#include "closed_port.h"
#include "find_control.h"
#include "full_backlog_listener.h"
#include "hang_watchdog.h"
#include "mirror/controls_mirror.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "qt_test_support.h"
#include "windows/main_window.h"
#include "windows/main_window_names.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace names = main_window_names;

// Clicks on the PING button start real workers that probe a loopback
// listener and report through the window's controls.
class PingWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void singleProbeShowsItsOutcome_data();
    void singleProbeShowsItsOutcome();
    void continuousRunLogsUntilTheSecondClick();
    void closingTheWindowStopsItsWorkers_data();
    void closingTheWindowStopsItsWorkers();
};

void PingWorkerTest::singleProbeShowsItsOutcome_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("shown");
    QTest::newRow("accepted") << true << QStringLiteral("                  连接成功！ 延迟:");
    QTest::newRow("refused") << false << QStringLiteral("                  连接失败！");
}

void PingWorkerTest::singleProbeShowsItsOutcome()
{
    QFETCH(bool, listening);
    QFETCH(QString, shown);
    BacklogListener listener;
    ClosedPort closed;
    const int port = listening ? listener.port() : closed.port();

    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    find_control<QLineEdit>(window, names::kTarget)->setText(QStringLiteral("127.0.0.1:%1").arg(port));
    auto* status = find_control<QLabel>(window, names::kStatus);
    QTest::mouseClick(find_control<QPushButton>(window, names::kPingButton), Qt::LeftButton);

    WAIT_VERIFY(status->text().startsWith(shown));
    if (listening)
        QVERIFY2(status->text().endsWith(QStringLiteral("Ms")), qPrintable(status->text()));
    QCOMPARE(find_control<QPushButton>(window, names::kPingButton)->text(), QStringLiteral("PING"));
    const auto* log = window.findChild<QPlainTextEdit*>(names::kLog);
    QVERIFY2(log == nullptr || log->toPlainText().isEmpty(), "a single PING wrote to the log");
}

void PingWorkerTest::continuousRunLogsUntilTheSecondClick()
{
    BacklogListener listener;
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    find_control<QLineEdit>(window, names::kTarget)->setText(QStringLiteral("127.0.0.1:%1").arg(listener.port()));
    QTest::mouseClick(find_control<QCheckBox>(window, names::kContinuousBox), Qt::LeftButton);
    auto* button = find_control<QPushButton>(window, names::kPingButton);
    auto* log = find_control<QPlainTextEdit>(window, names::kLog);

    QTest::mouseClick(button, Qt::LeftButton);
    WAIT_COMPARE(button->text(), QStringLiteral("停止"));
    WAIT_COMPARE(log->toPlainText().count(u'\n'), 1); // one line and the empty one after it
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(window.controls()->caption(), kCaptionStart); // the stop is the click's own, no worker's
    WAIT_COMPARE(button->text(), QStringLiteral("开始"));
    QTest::qWait(1300);
    QCOMPARE(log->toPlainText().count(u'\n'), 1);
    QVERIFY2(log->toPlainText().startsWith(QStringLiteral("连接 127.0.0.1:%1 成功 延迟: ").arg(listener.port())),
             qPrintable(log->toPlainText()));
}

void PingWorkerTest::closingTheWindowStopsItsWorkers_data()
{
    QTest::addColumn<bool>("silentPeer");
    QTest::newRow("a run in its connect to a peer that never answers") << true;
    QTest::newRow("a run in its wait between probes") << false;
}

// The window only raises the stop as it goes; the owner of the workers
// joins them, here as main() does once the windows have closed.
void PingWorkerTest::closingTheWindowStopsItsWorkers()
{
    QFETCH(bool, silentPeer);
    HangWatchdog watchdog("a run to start");
    BacklogListener listener;
    FullBacklogListener silent;
    const int port = silentPeer ? silent.port() : listener.port();
    PingWorkers workers;
    HostLookups lookups;
    std::shared_ptr<ControlsMirror> controls;
    {
        MainWindow window(workers, lookups);
        controls = window.controls();
        find_control<QLineEdit>(window, names::kTarget)->setText(QStringLiteral("127.0.0.1:%1").arg(port));
        QTest::mouseClick(find_control<QCheckBox>(window, names::kContinuousBox), Qt::LeftButton);
        QTest::mouseClick(find_control<QPushButton>(window, names::kPingButton), Qt::LeftButton);
        WAIT_COMPARE(controls->caption(), kCaptionStop);
        if (!silentPeer) {
            watchdog.waiting_for("the run's first log line");
            WAIT_VERIFY(!find_control<QPlainTextEdit>(window, names::kLog)->toPlainText().isEmpty());
        }
    }
    watchdog.waiting_for("the stopped workers to be joined");
    workers.join();
    QCOMPARE(workers.reap(), std::size_t{0});
    QVERIFY2(controls.use_count() == 1, "a joined worker still holds the window's controls");
}

QTEST_MAIN(PingWorkerTest)
#include "ping_worker_test.moc"
