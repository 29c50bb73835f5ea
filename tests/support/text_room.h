// SPDX-License-Identifier: MIT

#pragma once

#include "shown_text.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// Whether each text of a window is whole: its ink, drawn where its control's
// style draws it, stays inside the room the control gives it. Ink, not the
// font's line box: a font's line may be taller than a check box and its
// glyphs still lie inside, as the user sees them.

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

// One text of a control: where its ink lies and the room it has, in the
// control's coordinates. The ink is read in device pixels; the room is in
// logical pixels, so at a fractional scale a device pixel that straddles the
// room's edge counts as inside.
struct TextRoom {
    QString control;
    QString text;
    QRect ink; // device pixels; null when nothing was drawn
    QRect room;
    qreal ratio = 1;

    QRect room_in_device_pixels() const
    {
        return QRect(
            QPoint(int(std::floor(room.left() * ratio)), int(std::floor(room.top() * ratio))),
            QPoint(int(std::ceil((room.right() + 1) * ratio)) - 1, int(std::ceil((room.bottom() + 1) * ratio)) - 1));
    }
    bool fits() const { return !ink.isNull() && room_in_device_pixels().contains(ink); }
    QString describe() const
    {
        auto logical = [this](int device) { return QString::number(device / ratio, 'f', 1); };
        return QStringLiteral("%1 \"%2\": ink x %3..%4 y %5..%6; room x %7..%8 y %9..%10")
            .arg(control, shown_lines(text).join(QStringLiteral(" / ")))
            .arg(logical(ink.left()), logical(ink.right() + 1), logical(ink.top()), logical(ink.bottom() + 1))
            .arg(room.left())
            .arg(room.right() + 1)
            .arg(room.top())
            .arg(room.bottom() + 1);
    }
};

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

// How a control's style lays out its text (the rectangle and flags it hands
// to QStyle::drawItemText) and the room the text has: a check box's text may
// run to the box's right edge, a button's stays off its bevel, a label's
// inside its frame, margin and indent.
struct TextPlace {
    QRect drawn_in;
    int flags = 0;
    QRect room;
};

inline std::optional<TextPlace> text_place(const QWidget* control)
{
    if (auto* box = qobject_cast<const QCheckBox*>(control)) {
        const QStyleOptionButton option = button_option(box);
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const int flags = int(QStyle::visualAlignment(box->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter))
            | Qt::TextShowMnemonic;
        return TextPlace{contents, flags, QRect(contents.left(), 0, box->width() - contents.left(), box->height())};
    }
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        const QStyleOptionButton option = button_option(button);
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return TextPlace{contents, Qt::AlignCenter | Qt::TextShowMnemonic, contents};
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const QRect rect = label_text_rect(label);
        int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        return TextPlace{rect, flags, rect};
    }
    return std::nullopt;
}

// The ink of a text as the control's style draws it at place, in the
// control's device pixels: drawn on a canvas with room to spare on every
// side, at the control's scale, and read back. A style clips a text to the
// rectangle it lays it out in, so a text too wide for its box would measure
// as wide as the box: it is drawn here with Qt::TextDontClip, whole, and
// what lies past the room is what the style cuts. A pixel covered a quarter
// or more is ink; fainter edge shading is not seen as text.
inline QRect drawn_ink(const QWidget& control, const TextPlace& place, const QString& text)
{
    const qreal ratio = control.devicePixelRatioF();
    const QFontMetrics metrics(control.font());
    const QRect laid_out = metrics.boundingRect(place.drawn_in, place.flags, text);
    // Whole multiples of 4 logical pixels are whole device pixels at the
    // scales of 1.25, 1.5 and 2.
    const int spare = metrics.height() * 2;
    auto down4 = [](int v) { return v >= 0 ? v / 4 * 4 : -((-v + 3) / 4 * 4); };
    const QRect drawn = place.drawn_in.united(laid_out);
    const QPoint origin(down4(drawn.left() - spare), down4(drawn.top() - spare));
    const QSize size(drawn.right() + spare - origin.x() + 1, drawn.bottom() + spare - origin.y() + 1);

    QImage canvas((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.setDotsPerMeterX(qRound(control.logicalDpiX() / 0.0254));
    canvas.setDotsPerMeterY(qRound(control.logicalDpiY() / 0.0254));
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(-origin);
        painter.setFont(control.font());
        QPalette black = control.palette();
        black.setColor(QPalette::WindowText, Qt::black);
        control.style()->drawItemText(
            &painter, place.drawn_in, place.flags | Qt::TextDontClip, black, true, text, QPalette::WindowText);
    }

    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(row[x]) >= 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom))
        .translated(int(std::lround(origin.x() * ratio)), int(std::lround(origin.y() * ratio)));
}

// Null when the control shows no text of its own that can be cut (pictures,
// boxes that scroll their text).
inline std::optional<TextRoom> text_room(const QWidget* control)
{
    const QString text = shown_text(control);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<TextPlace> place = text_place(control);
    if (!place)
        return std::nullopt;
    return TextRoom{
        control->objectName(), text, drawn_ink(*control, *place, text), place->room, control->devicePixelRatioF()};
}

inline std::vector<TextRoom> text_rooms(const QWidget& window)
{
    std::vector<TextRoom> rooms;
    for (const QWidget* control : window.findChildren<QWidget*>())
        if (auto room = text_room(control))
            rooms.push_back(*room);
    return rooms;
}
