// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>

// Text for the end of the log, its lines grouped into paragraphs of about
// `paragraph_length` characters: within one, lines end in a line separator
// (U+2028), and only the line that fills it ends the paragraph. Qt keeps a
// record, a text piece and a layout for each paragraph, a few hundred bytes
// that a paragraph a line would pay on every line; read back as plain text or
// copied, both separators are a line break. `open_length` is the length of
// the paragraph the text continues.
QString group_log_lines(QStringView text, qsizetype open_length, qsizetype paragraph_length);
