// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

#include <string_view>

class OuterSize;
class QIcon;
class QLabel;
class QWidget;

// What both windows' fixed layouts are built with: the places, names, texts,
// fonts and colours come from the toolkit-free tables in src/layout.

// A control's object name, as the layout gives it.
QString object_name(const layout::Control& entry);

// A layout text (GBK) as the control shows it.
QString layout_qstring(std::string_view gbk);

// Gives a control the font, colours and screen-reader name its layout entry
// asks for; what the entry leaves open stays the window's.
void apply_layout_look(QWidget* control, const layout::Control& entry);

// Names a control after its entry, puts it where the entry says and gives it
// the entry's look. Controls are placed bottom of the stack first, as the
// layout lists them: a later sibling lies on top.
template <typename Widget>
Widget* place(Widget* control, const layout::Control& entry)
{
    control->setObjectName(object_name(entry));
    control->setGeometry(entry.rect.x, entry.rect.y, entry.rect.width, entry.rect.height);
    apply_layout_look(control, entry);
    return control;
}

// A label with its entry's text, border and alignment: one line, left and
// centred down, or word-wrapped from the top-left corner.
QLabel* layout_label(const layout::Control& entry, QWidget* parent);

// Chains the window's controls of the layout that exist so far in the
// layout's Tab order, and gives each label its buddy. Calling it again once
// a control made later exists puts that one in the chain too.
void link_layout_controls(QWidget& window, const layout::WindowLayout& layout);

// The window's tab stop that the layout gives the focus when it opens.
QWidget* first_tab_stop(QWidget& window, const layout::WindowLayout& layout);

void set_colour(QWidget* control, QPalette::ColorRole role, QColor colour);

// The window's buttons and layer from its layout: a title bar with a close
// box, a minimize box where the layout has one, and always on top where it
// starts so.
Qt::WindowFlags layout_window_flags(const layout::WindowLayout& layout);

// The layouts were drawn on a light button face.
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

// Makes `window` a top-level window of its layout's outer size (single mode
// for the main window), centred, with the layout's caption, the icon and the
// layout look, closed by Esc from any control and destroyed on close.
OuterSize* set_up_fixed_window(QWidget* window, const layout::WindowLayout& layout, const QIcon& icon);

// The program's icon at the sizes window managers draw in title bars and
// switchers; the desktop's own icon theme holds the larger ones.
QIcon kelvane_icon();

// Sets or clears always-on-top on a shown window without hiding, moving,
// resizing or activating it.
void set_always_on_top(QWidget* window, bool on);
