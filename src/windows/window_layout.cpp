// SPDX-License-Identifier: MIT

#include "windows/window_layout.h"

#include "desktop/outer_size.h"
#include "desktop/png_picture.h"
#include "desktop/text_codec.h"
#include "desktop/x11_window.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

void set_colour(QWidget* control, QPalette::ColorRole role, QColor colour)
{
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

void use_layout_style()
{
    QApplication::setStyle(QString::fromLatin1(kLayoutStyle));
}

void set_layout_look(QWidget& window)
{
    QFont font = window.font();
    font.setPixelSize(kLayoutFontPixels);
    window.setFont(font);

    // Built from the face colour, so the shades a style draws bevels and
    // boxes with are light as well.
    QPalette palette(kButtonFace, kButtonFace);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    window.setPalette(palette);
}

OuterSize* set_up_fixed_window(QWidget* window, const Text& caption, const QIcon& icon, QSize outer)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(to_qstring(caption));
    window->setWindowIcon(icon);
    set_layout_look(*window);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);

    auto* outer_size = new OuterSize(window, outer);
    outer_size->centre_on_screen();
    return outer_size;
}

QIcon kelvane_icon()
{
    return png_icon({QStringLiteral(":/kelvane/kelvane-32.png"), QStringLiteral(":/kelvane/kelvane-64.png")});
}

void set_always_on_top(QWidget* window, bool on)
{
    // QWidget::setWindowFlags would hide the window to recreate it; the
    // handle's own flags change the window manager's state in place.
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle()) {
        handle->setFlags(flags);
        ask_layer(*handle, on);
    }
}
