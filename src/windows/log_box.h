// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPoint>

// The main window's log: plain text the user may edit, to which the
// continuous run adds its lines. A week of lines stays affordable: the lines
// it adds share paragraphs of about 512 characters, and a paragraph
// that has scrolled out of view gives back the layout Qt kept from drawing it.
class LogBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogBox(QWidget* parent);

    // Adds text at the end of the log: the caret ends after it and the view
    // follows the end. Any selection the user had is lost; what the user
    // typed stays.
    void append_text(const QString& text);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void note_drawn();
    void renew_blocks_above_view();
    int renew_blocks(int from, int to);
    void measure_some_blocks();

    // Blocks from this one up may hold a layout kept from drawing them.
    int drawn_from_ = 0;
    // Blocks from this one up are counted as one line each, after a change
    // of width, until measured; -1 when all are measured.
    int unmeasured_from_ = -1;

    // The last double click, which a press soon after and near it makes a
    // triple click.
    QElapsedTimer double_click_;
    QPoint double_click_at_;
};
