// SPDX-License-Identifier: MIT

#pragma once

#include "shown_text.h"
#include "text_room.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

// What the user can read in a window: whether each text fits the room its
// control gives it (text_room.h), and how far each text stands out from what
// lies under it.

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
