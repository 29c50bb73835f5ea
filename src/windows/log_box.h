#pragma once

#include <QPlainTextEdit>

// The main window's log: plain text the user may edit, to which the
// continuous run adds its lines. A week of lines stays affordable: the line
// layouts Qt keeps for every line it has drawn are given back once the line
// has scrolled out of view.
class LogBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogBox(QWidget* parent);

    // Adds text at the end of the log: the caret ends after it and the view
    // follows the end. Any selection the user had is lost; what the user
    // typed stays.
    void append_text(const QString& text);

private:
    void release_layouts_above_view();

    // Blocks before this one hold no layout kept from drawing them, as far as
    // the log knows.
    int released_below_ = 0;
};
