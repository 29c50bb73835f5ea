#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPoint>

// The main window's log: plain text the user may edit, to which the
// continuous run adds its lines. A week of lines stays affordable: the lines
// it adds share paragraphs of some thousands of characters, and a paragraph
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

private:
    void note_drawn();
    void renew_blocks_above_view();
    void renew_blocks(int from, int to);

    // Blocks from this one up may hold a layout kept from drawing them.
    int drawn_from_ = 0;

    // The last double click, which a press soon after and near it makes a
    // triple click.
    QElapsedTimer double_click_;
    QPoint double_click_at_;
};
