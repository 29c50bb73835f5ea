// SPDX-License-Identifier: MIT

#include "windows/log_lines.h"

#include "hang_watchdog.h"

#include <QtTest>

#include <string>

// Lines for the end of the log, grouped into paragraphs.
class LogLinesTest : public QObject {
    Q_OBJECT

private slots:
    void groupsLinesIntoParagraphs_data();
    void groupsLinesIntoParagraphs();
};

namespace {

const QChar kLine(QChar::LineSeparator);

} // namespace

void LogLinesTest::groupsLinesIntoParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("open_length");
    QTest::addColumn<QString>("grouped");
    // Paragraphs of 8 characters, their breaks included.
    QTest::newRow("crlf within a paragraph") << QStringLiteral("ab\r\ncd\r\n") << qsizetype(0)
                                             << QStringLiteral("ab") + kLine + QStringLiteral("cd") + kLine;
    QTest::newRow("the line that fills a paragraph ends it")
        << QStringLiteral("abc\r\ndef\r\ng\r\n") << qsizetype(0)
        << QStringLiteral("abc") + kLine + QStringLiteral("def\ng") + kLine;
    QTest::newRow("the open paragraph counts") << QStringLiteral("abc\r\n") << qsizetype(4) << QStringLiteral("abc\n");
    QTest::newRow("lone cr, lf and paragraph separator")
        << QStringLiteral("a\rb\nc\u2029") << qsizetype(0)
        << QStringLiteral("a") + kLine + QStringLiteral("b") + kLine + QStringLiteral("c") + kLine;
    QTest::newRow("cr cr lf is two breaks")
        << QStringLiteral("a\r\r\n") << qsizetype(0) << QStringLiteral("a") + kLine + kLine;
    QTest::newRow("no break at the end") << QStringLiteral("ab\r\ncd") << qsizetype(0)
                                         << QStringLiteral("ab") + kLine + QStringLiteral("cd");
    QTest::newRow("a line longer than a paragraph")
        << QStringLiteral("abcdefghij\r\nk") << qsizetype(0) << QStringLiteral("abcdefghij\nk");
    QTest::newRow("empty") << QString() << qsizetype(3) << QString();
}

void LogLinesTest::groupsLinesIntoParagraphs()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, open_length);
    QFETCH(QString, grouped);
    QString result;
    {
        const HangWatchdog watchdog(std::string("group_log_lines to return on row ") + QTest::currentDataTag());
        result = group_log_lines(text, open_length, 8);
    }
    QCOMPARE(result, grouped);
}

QTEST_GUILESS_MAIN(LogLinesTest)
#include "log_lines_test.moc"
