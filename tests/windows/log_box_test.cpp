// SPDX-License-Identifier: MIT

#include "windows/log_box.h"

#include "hang_watchdog.h"
#include "qt_test_support.h"

#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kLines = 1600; // well past a few releases of the lines drawn

QString line(int i)
{
    return QStringLiteral("连接 127.0.0.1:80 成功 延迟: %1 ms").arg(i);
}

void append_drawn(LogBox& log, int from, int to)
{
    for (int i = from; i < to; ++i) {
        log.append_text(line(i) + QStringLiteral("\r\n"));
        QCoreApplication::processEvents();
    }
}

QString lines_text(int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i)
        text += line(i) + QLatin1Char('\n');
    return text;
}

int position_of_line(int line)
{
    return static_cast<int>(lines_text(0, line).size());
}

QTextBlock block_of_line(const LogBox& log, int line)
{
    return log.document()->findBlock(position_of_line(line));
}

struct ShownLog {
    QWidget window;
    LogBox* log = new LogBox(&window);

    ShownLog()
    {
        window.resize(320, 160);
        log->setGeometry(2, 2, 315, 152);
        log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        window.show();
    }
};

} // namespace

// The log as a continuous run fills it: a line at a time, each one drawn.
class LogBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesScrolledAwayGiveBackTheirLayouts();
    void userEditsAboveTheViewSurviveTheRelease();
    void keepsNoUndoHistory();
    void addedLinesShareParagraphs();
    void scrollRangeCountsEveryLine();
    void copyOfLinesGivesLineBreaks();
    void linesFollowAPastedDay();
    void linesFollowTextTheUserTyped();
    void tripleClickSelectsALine();
    void scrollRangeCountsEveryLineAfterAResize();

private:
    // A log shown for each test, as the main window shows it.
    std::unique_ptr<ShownLog> shown_;
    std::optional<HangWatchdog> watchdog_; // a test that hangs fails in seconds
};
void LogBoxTest::init()
{
    watchdog_.emplace(std::string("LogBoxTest::") + QTest::currentTestFunction() + " to end", std::chrono::seconds(20));
    shown_ = std::make_unique<ShownLog>();
    QVERIFY(QTest::qWaitForWindowExposed(&shown_->window));
}

void LogBoxTest::cleanup()
{
    shown_.reset();
    watchdog_.reset();
}

void LogBoxTest::linesScrolledAwayGiveBackTheirLayouts()
{
    LogBox& log = *shown_->log;

    append_drawn(log, 0, kLines);

    QCOMPARE(log.toPlainText(), lines_text(0, kLines));
    QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
    QVERIFY2(log.viewport()->rect().contains(log.cursorRect()), "the caret at the end is out of view");
    // The first lines were drawn at the bottom of the view once; a layout
    // asked for now is a fresh one, with no lines laid out.
    for (int line : {5, kLines / 2}) {
        const QTextBlock drawn = block_of_line(log, line);
        QVERIFY2(drawn.layout()->lineCount() == 0, qPrintable(QStringLiteral("line %1 kept its layout").arg(line)));
    }
    QVERIFY2(block_of_line(log, kLines - 1).layout()->lineCount() > 0, "the line in view is laid out");
}

void LogBoxTest::userEditsAboveTheViewSurviveTheRelease()
{
    LogBox& log = *shown_->log;

    append_drawn(log, 0, 100);
    QTextCursor edit(log.document());
    edit.setPosition(position_of_line(50));
    edit.insertText(QStringLiteral("用户 "));
    append_drawn(log, 100, kLines);

    QString expected = lines_text(0, kLines);
    expected.insert(lines_text(0, 50).size(), QStringLiteral("用户 "));
    QCOMPARE(log.toPlainText(), expected);
    QVERIFY(!log.textCursor().hasSelection());
}

void LogBoxTest::keepsNoUndoHistory()
{
    LogBox& log = *shown_->log;
    append_drawn(log, 0, 3);
    log.setFocus();
    QTest::keyClicks(&log, "ab");
    QCoreApplication::processEvents();

    QVERIFY2(!log.document()->isUndoAvailable(), "the log keeps an undo history");
    QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(log.toPlainText(), lines_text(0, 3) + QStringLiteral("ab"));
}

void LogBoxTest::addedLinesShareParagraphs()
{
    append_drawn(*shown_->log, 0, kLines);

    QVERIFY2(shown_->log->blockCount() <= kLines / 10,
             qPrintable(QStringLiteral("%1 paragraphs for %2 lines").arg(shown_->log->blockCount()).arg(kLines)));
}

void LogBoxTest::scrollRangeCountsEveryLine()
{
    LogBox& log = *shown_->log;
    append_drawn(log, 0, kLines);

    // Lines too short to wrap, and the empty line the caret waits on.
    const QScrollBar* bar = log.verticalScrollBar();
    QCOMPARE(bar->maximum() + bar->pageStep(), kLines + 1);
    log.verticalScrollBar()->setValue(0);
    QCOMPARE(log.cursorForPosition(QPoint(5, 5)).block().text().section(QChar::LineSeparator, 0, 0), line(0));
}

void LogBoxTest::copyOfLinesGivesLineBreaks()
{
    LogBox& log = *shown_->log;
    append_drawn(log, 0, kLines);

    // From within line 3 to within a line of another paragraph.
    const int from = position_of_line(3) + 3;
    const int to = position_of_line(kLines - 2) + 2;
    QTextCursor selection(log.document());
    selection.setPosition(from);
    selection.setPosition(to, QTextCursor::KeepAnchor);
    log.setTextCursor(selection);
    log.copy();

    QCOMPARE(QGuiApplication::clipboard()->text(), lines_text(0, kLines).mid(from, to - from));
}

void LogBoxTest::linesFollowAPastedDay()
{
    LogBox& log = *shown_->log;
    append_drawn(log, 0, 10);
    const QString day = lines_text(10, 10 + kLines);
    QGuiApplication::clipboard()->setText(day);
    log.paste();
    QCoreApplication::processEvents();
    append_drawn(log, 10 + kLines, 20 + kLines);

    QCOMPARE(log.toPlainText(), lines_text(0, 20 + kLines));
    QVERIFY2(log.viewport()->rect().contains(log.cursorRect()), "the caret at the end is out of view");
}

void LogBoxTest::linesFollowTextTheUserTyped()
{
    LogBox& log = *shown_->log;
    append_drawn(log, 0, 300);
    log.setFocus();
    QTest::keyClicks(&log, "ab");
    QTest::keyClick(&log, Qt::Key_Return);
    QTest::keyClicks(&log, "cd ");
    append_drawn(log, 300, kLines);

    QCOMPARE(log.toPlainText(), lines_text(0, 300) + QStringLiteral("ab\ncd ") + lines_text(300, kLines));
    QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
}

void LogBoxTest::tripleClickSelectsALine()
{
    LogBox& log = *shown_->log;
    append_drawn(log, 0, 100);

    QTextCursor in_line_97(log.document());
    in_line_97.setPosition(position_of_line(97) + 4);
    const QPoint at = log.cursorRect(in_line_97).center();
    QTest::mouseDClick(log.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(log.textCursor().selectedText(), line(97));
}

void LogBoxTest::scrollRangeCountsEveryLineAfterAResize()
{
    LogBox& log = *shown_->log;
    append_drawn(log, 0, kLines);
    shown_->window.resize(420, 160);
    log.resize(415, 152); // wider: still a line a line

    const QScrollBar* bar = log.verticalScrollBar();
    WAIT_COMPARE(bar->maximum() + bar->pageStep(), kLines + 1);
}

QTEST_MAIN(LogBoxTest)
#include "log_box_test.moc"
