// SPDX-License-Identifier: MIT

#include "windows/log_lines.h"

QString group_log_lines(QStringView text, qsizetype open_length, qsizetype paragraph_length)
{
    QString grouped;
    grouped.reserve(text.size());
    qsizetype length = open_length;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The line breaks QTextCursor::insertText knows, "\r\n" one of them.
        const bool line_end = c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
        if (!line_end) {
            grouped += c;
            ++length;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (length + 1 >= paragraph_length) {
            grouped += u'\n';
            length = 0;
        } else {
            grouped += QChar(QChar::LineSeparator);
            ++length;
        }
    }
    return grouped;
}
