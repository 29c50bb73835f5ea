#include "windows/log_box.h"

#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

// The log as a continuous run fills it: a line at a time, each one drawn.
class LogBoxTest : public QObject {
    Q_OBJECT

private slots:
    void linesScrolledAwayGiveBackTheirLayouts();
    void userEditsAboveTheViewSurviveTheRelease();
    void keepsNoUndoHistory();
};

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

void LogBoxTest::linesScrolledAwayGiveBackTheirLayouts()
{
    ShownLog shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    LogBox& log = *shown.log;

    append_drawn(log, 0, kLines);

    QCOMPARE(log.toPlainText(), lines_text(0, kLines));
    QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
    QVERIFY2(log.viewport()->rect().contains(log.cursorRect()), "the caret at the end is out of view");
    // The first lines were drawn at the bottom of the view once; a layout
    // asked for now is a fresh one, with no lines laid out.
    for (int block : {5, kLines / 2}) {
        const QTextBlock drawn = log.document()->findBlockByNumber(block);
        QVERIFY2(drawn.layout()->lineCount() == 0, qPrintable(QStringLiteral("block %1 kept its layout").arg(block)));
    }
    const QTextBlock last = log.document()->lastBlock().previous();
    QVERIFY2(last.layout()->lineCount() > 0, "the line in view is laid out");
}

void LogBoxTest::userEditsAboveTheViewSurviveTheRelease()
{
    ShownLog shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    LogBox& log = *shown.log;

    append_drawn(log, 0, 100);
    QTextCursor edit(log.document()->findBlockByNumber(50));
    edit.insertText(QStringLiteral("用户 "));
    append_drawn(log, 100, kLines);

    QString expected = lines_text(0, kLines);
    expected.insert(lines_text(0, 50).size(), QStringLiteral("用户 "));
    QCOMPARE(log.toPlainText(), expected);
    QVERIFY(!log.textCursor().hasSelection());
}

void LogBoxTest::keepsNoUndoHistory()
{
    ShownLog shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    LogBox& log = *shown.log;
    append_drawn(log, 0, 3);
    log.setFocus();
    QTest::keyClicks(&log, "ab");
    QCoreApplication::processEvents();

    QVERIFY2(!log.document()->isUndoAvailable(), "the log keeps an undo history");
    QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(log.toPlainText(), lines_text(0, 3) + QStringLiteral("ab"));
}

QTEST_MAIN(LogBoxTest)
#include "log_box_test.moc"
