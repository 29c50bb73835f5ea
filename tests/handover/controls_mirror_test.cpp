// SPDX-License-Identifier: MIT

#include "mirror/controls_mirror.h"

#include "desktop/text_codec.h"
#include "find_control.h"
#include "gbk_from_utf8.h"
#include "handover/mirror_changes.h"
#include "hang_watchdog.h"
#include "net/host_lookups.h"
#include "probe/ping_run.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "qt_test_support.h"
#include "windows/main_window.h"
#include "windows/main_window_names.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace names = main_window_names;

// The layer between PING workers and the main window, driven from real
// threads: every access whole, nothing lost, nothing after the window goes.
class ControlsMirrorTest : public QObject {
    Q_OBJECT

private slots:
    // A worker that never joins or a lock never released fails the test in
    // seconds, naming it.
    void init()
    {
        watchdog_.emplace(
            std::string("ControlsMirrorTest::") + QTest::currentTestFunction() + " to end", std::chrono::seconds(20));
    }
    void cleanup() { watchdog_.reset(); }

    void workerWritesReachTheWidgets();
    void aBurstOfWritesIsSignalledOnce();
    void eachNewStatusReplacesTheShownOne();
    void aStatusWrittenWhileTheLabelUpdatesIsShown();
    void targetTypedIsSeenByWorkers();
    void concurrentAppendsKeepEveryLineWhole();
    void eachBatchOfLogLinesAddsOnlyNewLines();
    void onlyOneOfManyRacingStartClicksStartsARun();
    void userTextInTheLogStaysAndLinesFollowIt();
    void accessesAfterTheWindowIsGoneAreServedQuietly();

private:
    std::optional<HangWatchdog> watchdog_;
};

void ControlsMirrorTest::workerWritesReachTheWidgets()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    auto controls = window.controls();
    std::thread([controls] {
        controls->set_status(kStatusFailure);
        controls->set_caption(kCaptionStop);
    }).join();

    QCOMPARE(controls->caption(), kCaptionStop); // at once, without the UI thread
    WAIT_COMPARE(find_control<QLabel>(window, names::kStatus)->text(), QStringLiteral("                  连接失败！"));
    WAIT_COMPARE(find_control<QPushButton>(window, names::kPingButton)->text(), QStringLiteral("停止"));
}

// The window hears of a burst once, on its own thread, and then shows what
// is latest; the next write after it has looked is heard again.
void ControlsMirrorTest::aBurstOfWritesIsSignalledOnce()
{
    MirrorChanges changes;
    ControlsMirror controls(&changes, "", kCaptionPing);
    QSignalSpy captions(&changes, &MirrorChanges::captionChanged);
    QSignalSpy statuses(&changes, &MirrorChanges::statusChanged);
    QSignalSpy logs(&changes, &MirrorChanges::logChanged);
    auto burst = [&] {
        for (std::int32_t i = 0; i < 100; ++i) {
            controls.set_caption(i % 2 == 0 ? kCaptionStop : kCaptionStart);
            controls.set_status(status_text({true, i}));
            controls.append_to_log("line " + std::to_string(i) + "\r\n");
        }
    };
    std::thread(burst).join();
    WAIT_VERIFY2(captions.count() == 1 && statuses.count() == 1 && logs.count() == 1, "the burst was not signalled");
    serve_pending_events();
    QCOMPARE(captions.count(), 1);
    QCOMPARE(statuses.count(), 1);
    QCOMPARE(logs.count(), 1);

    QCOMPARE(controls.caption_to_show(), kCaptionStart);
    QCOMPARE(controls.status_to_show(), status_text({true, 99}));
    const Text log = controls.log_to_show();
    QVERIFY2(log.starts_with("line 0\r\nline 1\r\n") && log.ends_with("line 99\r\n"), log.c_str());
    QCOMPARE(controls.log_to_show(), Text());

    std::thread(burst).join();
    WAIT_VERIFY2(captions.count() == 2 && statuses.count() == 2 && logs.count() == 2, "the burst was not signalled");
    serve_pending_events();
    QCOMPARE(captions.count(), 2);
    QCOMPARE(statuses.count(), 2);
    QCOMPARE(logs.count(), 2);
    controls.detach();
}

// A second PING that fails after one that succeeded.
void ControlsMirrorTest::eachNewStatusReplacesTheShownOne()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    auto controls = window.controls();
    auto* status = find_control<QLabel>(window, names::kStatus);
    for (const Text& shown : {status_text({true, 16}), status_text({false, 3}), status_text({true, 7})}) {
        std::thread([controls, shown] { controls->set_status(shown); }).join();
        WAIT_COMPARE(status->text(), to_qstring(shown));
    }
}

// A layout that calls back whenever a child's geometry may have changed, as a
// label's does from inside setText.
class CallbackLayout final : public QLayout {
public:
    CallbackLayout(QWidget* parent, std::function<void()> on_invalidate)
        : QLayout(parent), on_invalidate_(std::move(on_invalidate))
    {
    }
    void invalidate() override
    {
        QLayout::invalidate();
        on_invalidate_();
    }
    void addItem(QLayoutItem*) override {}
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    QSize sizeHint() const override { return {}; }

private:
    std::function<void()> on_invalidate_;
};

// A worker's status may arrive while the UI thread is writing the previous
// one into the label: it is shown in its turn, not lost.
void ControlsMirrorTest::aStatusWrittenWhileTheLabelUpdatesIsShown()
{
    const Text first = status_text({true, 16});
    const Text second = status_text({false, 0});
    bool second_written = false;
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups); // its layout goes before its children
    auto controls = window.controls();
    auto* status = find_control<QLabel>(window, names::kStatus);
    new CallbackLayout(&window, [&] {
        if (!second_written && status->text() == to_qstring(first)) {
            second_written = true;
            run_on_worker([controls, second] { controls->set_status(second); },
                          "a status written while the UI thread updates the label");
        }
    });
    window.show();

    run_on_worker([controls, first] { controls->set_status(first); }, "the first status written");
    WAIT_VERIFY2(second_written, "the first status never reached the label");
    WAIT_COMPARE(status->text(), to_qstring(second));
}

void ControlsMirrorTest::targetTypedIsSeenByWorkers()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    auto* target = find_control<QLineEdit>(window, names::kTarget);
    target->setText(QStringLiteral("中文😀:８０"));
    Text seen;
    std::thread([&seen, controls = window.controls()] { seen = controls->target_text(); }).join();
    QCOMPARE(seen, gbk_from_utf8("中文?:８０"));
}

void ControlsMirrorTest::concurrentAppendsKeepEveryLineWhole()
{
    PingWorkers ping_workers;
    HostLookups lookups;
    MainWindow window(ping_workers, lookups);
    auto controls = window.controls();
    constexpr int kWorkers = 16;
    constexpr int kLines = 200;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([controls, w] {
            for (int i = 0; i < kLines; ++i)
                controls->append_to_log("w" + std::to_string(w) + " line " + std::to_string(i) + "\r\n");
        });
    }
    for (auto& worker : workers)
        worker.join();

    WAIT_VERIFY2(window.findChild<QPlainTextEdit*>(names::kLog), "the first lines made no log box");
    auto* log = find_control<QPlainTextEdit>(window, names::kLog);
    WAIT_COMPARE(log->toPlainText().count(u'\n'), kWorkers * kLines);
    const QStringList lines = log->toPlainText().split('\n');
    for (int w = 0; w < kWorkers; ++w) {
        int next = 0; // each worker's lines arrive in its own order
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("w%1 ").arg(w))) {
                QCOMPARE(line, QStringLiteral("w%1 line %2").arg(w).arg(next));
                ++next;
            }
        }
        QCOMPARE(next, kLines);
    }
    QCOMPARE(log->textCursor().position(), log->document()->characterCount() - 1);
}

void ControlsMirrorTest::eachBatchOfLogLinesAddsOnlyNewLines()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    auto controls = window.controls();
    std::thread([controls] { controls->append_to_log("first\r\n"); }).join();
    WAIT_VERIFY2(window.findChild<QPlainTextEdit*>(names::kLog), "the first line made no log box");
    auto* log = find_control<QPlainTextEdit>(window, names::kLog);
    WAIT_COMPARE(log->toPlainText(), QStringLiteral("first\n"));
    std::thread([controls] {
        controls->append_to_log("second\r\n");
        controls->append_to_log("third\r\n");
    }).join();
    WAIT_COMPARE(log->toPlainText(), QStringLiteral("first\nsecond\nthird\n"));
    QCoreApplication::processEvents(); // no later batch repeats a line
    QCOMPARE(log->toPlainText(), QStringLiteral("first\nsecond\nthird\n"));
}

void ControlsMirrorTest::onlyOneOfManyRacingStartClicksStartsARun()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    auto controls = window.controls();
    controls->set_caption(kCaptionStart);
    std::atomic<int> starts{0};
    std::vector<std::thread> clicks;
    for (int i = 0; i < 8; ++i) {
        clicks.emplace_back([controls, &starts] {
            if (controls->update_caption(caption_after_click) == kCaptionStart)
                ++starts;
        });
    }
    for (auto& click : clicks)
        click.join();
    QCOMPARE(starts.load(), 4); // start, stop, start, ... : every other click starts
    QCOMPARE(controls->caption(), kCaptionStart);
}

void ControlsMirrorTest::userTextInTheLogStaysAndLinesFollowIt()
{
    PingWorkers workers;
    HostLookups lookups;
    MainWindow window(workers, lookups);
    QTest::mouseClick(
        find_control<QCheckBox>(window, names::kContinuousBox), Qt::LeftButton); // the log comes into view
    auto* log = find_control<QPlainTextEdit>(window, names::kLog);
    log->setPlainText(QStringLiteral("typed by hand"));
    QTextCursor selection(log->document());
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    log->setTextCursor(selection);

    window.controls()->append_to_log(gbk_from_utf8("连接 a:1 失败 !\r\n"));
    WAIT_COMPARE(log->toPlainText(), QStringLiteral("typed by hand连接 a:1 失败 !\n"));
    QVERIFY(!log->textCursor().hasSelection());
}

// A worker that the closing window has stopped may be in the middle of an
// access: it is served whole, and nothing reaches the window that has gone.
void ControlsMirrorTest::accessesAfterTheWindowIsGoneAreServedQuietly()
{
    std::shared_ptr<ControlsMirror> controls;
    {
        PingWorkers workers;
        HostLookups lookups;
        MainWindow window(workers, lookups);
        controls = window.controls();
        find_control<QLineEdit>(window, names::kTarget)->setText(QStringLiteral("host:80"));
        controls->append_to_log("queued while the window still stands\r\n");
    }
    Text target;
    Text caption_read;
    Text turned_from;
    std::thread([&] {
        target = controls->target_text();
        controls->set_caption(kCaptionStart);
        turned_from = controls->update_caption(caption_after_click);
        caption_read = controls->caption();
        controls->set_status(kStatusFailure);
        controls->append_to_log("late\r\n");
    }).join();
    QCOMPARE(target, Text("host:80"));
    QCOMPARE(turned_from, kCaptionStart);
    QCOMPARE(caption_read, kCaptionStop);
    QCOMPARE(controls->log_to_show(), Text()); // no window to show lines to: none kept
    serve_pending_events();                    // anything still queued for the dead window must not run
}

QTEST_MAIN(ControlsMirrorTest)
#include "controls_mirror_test.moc"
