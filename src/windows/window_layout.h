// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

class OuterSize;
class QIcon;
class QWidget;

// What both windows' fixed layouts are built with.

// Names a control after its place in the layout and puts it there. Controls
// are placed bottom of the stack first: a later sibling lies on top.
template <typename Control>
Control* place(Control* control, const char* name, QRect geometry)
{
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(geometry);
    return control;
}

void set_colour(QWidget* control, QPalette::ColorRole role, QColor colour);

// The layouts were drawn for a 12-pixel GUI font on a light button face.
constexpr int kLayoutFontPixels = 12;
constexpr QColor kButtonFace{240, 240, 240};

// The widget style the layouts were drawn for. Their check boxes, 72 and 68
// pixels wide, leave their texts the room Fusion gives them, 19 pixels from
// the box's edge; Breeze for Qt 6 starts them at 24 and cuts them.
inline constexpr char kLayoutStyle[] = "Fusion";

// Gives the program the layouts' style in place of the one the desktop hands
// it. Start-up calls it unless the user named a style of their own.
void use_layout_style();

// Gives `window` the look its layout was drawn for, whatever the desktop: the
// desktop's UI family at the layout's pixel size, and a light palette under
// the layout's black texts. Controls given a font or colour of their own keep
// it.
void set_layout_look(QWidget& window);

// Makes `window` a top-level window of a fixed outer size, centred, with its
// caption, icon and layout look, closed by Esc from any control and destroyed on close.
OuterSize* set_up_fixed_window(QWidget* window, const Text& caption, const QIcon& icon, QSize outer);

// The program's icon at the sizes window managers draw in title bars and
// switchers; the desktop's own icon theme holds the larger ones.
QIcon kelvane_icon();

// Sets or clears always-on-top on a shown window without hiding, moving,
// resizing or activating it.
void set_always_on_top(QWidget* window, bool on);
