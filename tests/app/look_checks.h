#pragma once

#include "shown_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// What the user can read in a window: whether each text fits the room its
// control gives it, and how far each text stands out from what lies under it.

// The lines of a control's text, blank ones included.
inline QStringList text_lines(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
}

// The lines a control shows, without the blank ones.
inline QStringList shown_lines(const QString& text)
{
    QStringList lines = text_lines(text);
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}

// One text of a control against the room the control draws it in, in logical
// pixels. A text whose ink reaches past its room, or whose line is taller, is
// cut at the control's edge.
struct TextRoom {
    QString control;
    QString text;
    QSize needed;
    QSize room;

    bool fits() const { return needed.width() <= room.width() && needed.height() <= room.height(); }
    QString describe() const
    {
        return QStringLiteral("%1 \"%2\": ink reaches %3, line %4 high; room %5 x %6")
            .arg(control, shown_lines(text).join(QStringLiteral(" / ")))
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    }
};

// How far right the ink of the widest line reaches from where the text
// starts, and the height of one line. Ink, not advance: a full-width colon
// at the end leaves blank room that may lie past the edge unseen.
inline QSize text_size(const QWidget* control, const QString& text)
{
    const QFontMetrics metrics = control->fontMetrics();
    int width = 0;
    for (const QString& line : shown_lines(text))
        width = std::max(width, metrics.tightBoundingRect(line).right() + 1);
    return {width, metrics.height()};
}

inline QStyleOptionButton button_option(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return option;
}

// Where a label draws its text: inside its frame and margin, past its
// indent, which a framed label with none set takes as half an 'x'.
inline QRect label_text_rect(const QLabel* label)
{
    QRect rect = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    if (indent > 0) {
        const Qt::Alignment align = label->alignment();
        if (align & Qt::AlignLeft)
            rect.setLeft(rect.left() + indent);
        if (align & Qt::AlignRight)
            rect.setRight(rect.right() - indent);
        if (align & Qt::AlignTop)
            rect.setTop(rect.top() + indent);
        if (align & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - indent);
    }
    return rect;
}

// Null when the control shows no text of its own that can be cut (pictures,
// boxes that scroll their text).
inline std::optional<TextRoom> text_room(const QWidget* control)
{
    const QString text = shown_text(control);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    TextRoom found{control->objectName(), text, text_size(control, text), {}};
    if (auto* box = qobject_cast<const QCheckBox*>(control)) {
        const QStyleOptionButton option = button_option(box);
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        found.room = {box->width() - contents.left(), box->height()};
    } else if (auto* button = qobject_cast<const QPushButton*>(control)) {
        const QStyleOptionButton option = button_option(button);
        found.room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
    } else if (auto* label = qobject_cast<const QLabel*>(control)) {
        const QRect rect = label_text_rect(label);
        found.room = rect.size();
        if (label->wordWrap()) {
            // The lines stand one under another from the top; blank lines at
            // the end may fall below the edge.
            const QStringList lines = text_lines(text);
            int last_shown = 0;
            for (int i = 0; i < lines.size(); ++i)
                if (!lines[i].trimmed().isEmpty())
                    last_shown = i;
            found.needed.setHeight((last_shown + 1) * label->fontMetrics().lineSpacing()
                                   - label->fontMetrics().leading());
        }
    } else {
        return std::nullopt;
    }
    return found;
}

inline std::vector<TextRoom> text_rooms(const QWidget& window)
{
    std::vector<TextRoom> rooms;
    for (const QWidget* control : window.findChildren<QWidget*>())
        if (auto room = text_room(control))
            rooms.push_back(*room);
    return rooms;
}

// WCAG 2 contrast ratio of two opaque colours, from 1 to 21.
inline double relative_luminance(const QColor& colour)
{
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

inline double contrast_ratio(const QColor& a, const QColor& b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text's colour and the colour under it, as the control's style paints
// them: labels and check boxes write on the window's face, buttons on their
// own face, edit boxes on their base.
struct TextColours {
    QString control;
    QColor text;
    QColor background;

    double ratio() const { return contrast_ratio(text, background); }
    QString describe() const
    {
        return QStringLiteral("%1: %2 on %3, %4 : 1")
            .arg(control, text.name(), background.name())
            .arg(ratio(), 0, 'f', 2);
    }
};

inline std::optional<TextColours> text_colours(const QWidget& window, const QWidget* control)
{
    const QPalette palette = control->palette();
    const QColor face = window.palette().color(QPalette::Window);
    if (qobject_cast<const QPushButton*>(control) != nullptr)
        return TextColours{control->objectName(), palette.color(QPalette::ButtonText), palette.color(QPalette::Button)};
    if (qobject_cast<const QCheckBox*>(control) != nullptr || qobject_cast<const QLabel*>(control) != nullptr) {
        if (shown_text(control).isEmpty())
            return std::nullopt; // a picture
        return TextColours{control->objectName(), palette.color(QPalette::WindowText), face};
    }
    if (qobject_cast<const QLineEdit*>(control) != nullptr || qobject_cast<const QPlainTextEdit*>(control) != nullptr)
        return TextColours{control->objectName(), palette.color(QPalette::Text), palette.color(QPalette::Base)};
    return std::nullopt;
}
