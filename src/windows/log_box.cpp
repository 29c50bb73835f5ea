// SPDX-License-Identifier: MIT

#include "windows/log_box.h"

#include "windows/log_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// Characters a paragraph of added lines holds, some fifteen lines of a
// continuous run: the paragraph at the end is laid out afresh at every
// append, and each one costs a few hundred bytes.
constexpr qsizetype kParagraphLength = 512;

// Paragraphs renewed at most at one append: a user who scrolled through a
// pasted day has drawn many one-line paragraphs, given back a few at a time.
constexpr int kRenewAtMost = 256;

// Paragraphs laid out at a time to count their lines after a change of
// width, some milliseconds of work between two turns of the event loop.
constexpr int kMeasureAtOnce = 32;

// The line of its paragraph that the cursor is in, selected, without the
// break that ends it.
QTextCursor line_at(const QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const qsizetype at = cursor.positionInBlock();
    const qsizetype start = at == 0 ? 0 : text.lastIndexOf(QChar::LineSeparator, at - 1) + 1;
    qsizetype end = text.indexOf(QChar::LineSeparator, at);
    if (end < 0)
        end = text.size();
    QTextCursor line(block);
    line.setPosition(block.position() + static_cast<int>(start));
    line.setPosition(block.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
    return line;
}

} // namespace

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // The log only grows; an undo history of every line would grow with it.
    // Each step is dropped as soon as the document records it, rather than
    // recording switched off: without recording, Qt copies the whole text
    // afresh after every hundred kilobytes removed.
    connect(
        document(), &QTextDocument::undoCommandAdded, this, [this] { document()->clearUndoRedoStacks(); },
        Qt::QueuedConnection);
    connect(this, &QPlainTextEdit::updateRequest, this, &LogBox::note_drawn);
}

void LogBox::append_text(const QString& text)
{
    // Made at the last block: a cursor moved lays out the block it leaves.
    QTextCursor end(document()->lastBlock());
    end.movePosition(QTextCursor::EndOfBlock);
    const int open_block = end.blockNumber();
    end.insertText(group_log_lines(text, end.block().length() - 1, kParagraphLength));
    // A paragraph the text closed counts the lines of its last layout, which
    // missed its last line: laid out again, it counts them all, and the
    // scroll bar with it.
    for (QTextBlock closed = document()->findBlockByNumber(open_block); closed != end.block(); closed = closed.next())
        document()->documentLayout()->blockBoundingRect(closed);
    setTextCursor(end);
    ensureCursorVisible();
    renew_blocks_above_view();
}

void LogBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    double_click_.start();
    double_click_at_ = event->position().toPoint();
}

// Qt selects a paragraph on a triple click; the user clicked a line.
void LogBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool triple = event->button() == Qt::LeftButton && double_click_.isValid()
        && double_click_.elapsed() < QApplication::doubleClickInterval()
        && (at - double_click_at_).manhattanLength() < QApplication::startDragDistance();
    QPlainTextEdit::mousePressEvent(event);
    if (!triple)
        return;
    double_click_.invalidate();
    setTextCursor(line_at(cursorForPosition(at)));
}

// A new width lets Qt count every paragraph as one line until it draws it,
// and a paragraph of the log holds some fifteen: the scroll bar would reach
// a fraction of the log. They are laid out again a few at a time, counted,
// and given fresh records.
void LogBox::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    if (event->size().width() == event->oldSize().width() || document()->blockCount() < 2)
        return;
    const bool measuring = unmeasured_from_ >= 0;
    unmeasured_from_ = 0;
    if (!measuring)
        QTimer::singleShot(0, this, &LogBox::measure_some_blocks);
}

void LogBox::measure_some_blocks()
{
    const int to = std::min(unmeasured_from_ + kMeasureAtOnce, document()->blockCount());
    for (int number = unmeasured_from_; number < to; ++number)
        document()->documentLayout()->blockBoundingRect(document()->findBlockByNumber(number));
    renew_blocks(unmeasured_from_, to);
    unmeasured_from_ = to < document()->blockCount() ? to : -1;
    if (unmeasured_from_ >= 0)
        QTimer::singleShot(0, this, &LogBox::measure_some_blocks);
}

void LogBox::note_drawn()
{
    drawn_from_ = std::min(drawn_from_, firstVisibleBlock().blockNumber());
}

// Qt keeps the layout of every paragraph it has drawn or put the caret in,
// some tens of bytes a line and hundreds for the glyphs drawn, for as long
// as the paragraph's record lives. The paragraphs drawn that have scrolled
// out above the view get fresh records.
void LogBox::renew_blocks_above_view()
{
    const int first_shown = firstVisibleBlock().blockNumber();
    const int to = std::min(first_shown, drawn_from_ + kRenewAtMost);
    drawn_from_ = std::min(drawn_from_ < to ? renew_blocks(drawn_from_, to) : to, first_shown);
}

// Gives blocks fresh records in the document, without the layouts Qt kept
// for the old ones, and keeps their text and their counts of lines: a
// paragraph break put before a block takes its old record, and goes again.
// All in one edit block over two blocks at least: a cursor moved outside
// one lays its block out, and so does a change Qt reads as within a block.
// Never the last block, which the next line goes to. Returns the block after
// the last one renewed, `from` when there were too few.
int LogBox::renew_blocks(int from, int to)
{
    to = std::min(std::max(to, from + 2), document()->blockCount() - 1);
    if (to - from < 2)
        return from;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (int number = from; number < to; ++number) {
        QTextCursor cursor(document()->findBlockByNumber(number));
        const int lines = cursor.block().lineCount();
        cursor.insertBlock();
        cursor.deletePreviousChar();
        cursor.block().setLineCount(lines);
    }
    edit.endEditBlock();
    return to;
}
