#include "windows/log_box.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Lines drawn since the last release before the next one: the layouts kept
// meanwhile cost some hundreds of bytes each, and a release rewrites the
// lines it covers, a few microseconds a line.
constexpr int kReleaseEvery = 500;

} // namespace

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // The log only grows; an undo history of every line would grow with it.
    // Each step is dropped as soon as the document records it, rather than
    // recording switched off: without recording, Qt copies the whole text
    // afresh after every hundred kilobytes removed, as giving back layouts
    // removes, which stalls the window for a few hundred milliseconds at a
    // week of lines. The removed text stays, about 60 bytes a line.
    connect(
        document(), &QTextDocument::undoCommandAdded, this, [this] { document()->clearUndoRedoStacks(); },
        Qt::QueuedConnection);
}

void LogBox::append_text(const QString& text)
{
    release_layouts_above_view();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    setTextCursor(end);
    ensureCursorVisible();
}

// Qt keeps the layout of every block it has drawn or put the caret in, some
// hundreds of bytes a line, for as long as the block lives, and offers no
// way to drop it but removing the block. Lines scrolled out above the view
// are written again, the same text, as fresh blocks without layouts. The
// release covers at most twice a batch, the lines appended since the last
// one: a long paste never drew its lines, and rewriting it would stall the
// window.
void LogBox::release_layouts_above_view()
{
    const int first_shown = firstVisibleBlock().blockNumber();
    if (first_shown < released_below_)
        released_below_ = first_shown; // scrolled up, or lines above were removed
    if (first_shown - released_below_ < kReleaseEvery)
        return;
    const int from = std::max(released_below_, first_shown - 2 * kReleaseEvery);
    QTextCursor drawn(document()->findBlockByNumber(from));
    drawn.setPosition(document()->findBlockByNumber(first_shown).position(), QTextCursor::KeepAnchor);
    drawn.insertText(drawn.selectedText());
    released_below_ = first_shown;
}
