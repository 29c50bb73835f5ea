// SPDX-License-Identifier: MIT

#include "windows/window_layout.h"

#include "desktop/outer_size.h"
#include "desktop/png_picture.h"
#include "desktop/text_codec.h"
#include "desktop/x11_window.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

QColor qt_colour(layout::Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The Song face is SimSun; where it is missing, a Song/Ming face of the same
// style stands in before any other CJK font.
QFont layout_font(layout::Font font)
{
    if (font.face == layout::Face::song) {
        static const bool substituted = [] {
            QFont::insertSubstitutions(QStringLiteral("宋体"),
                                       {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                                        QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")});
            return true;
        }();
        (void)substituted;
        QFont song(QStringLiteral("宋体"));
        song.setPixelSize(font.pixels);
        return song;
    }
    QFont gui;
    gui.setPixelSize(font.pixels);
    return gui;
}

bool shows_text_on_window(layout::Kind kind)
{
    return kind == layout::Kind::label || kind == layout::Kind::picture;
}

QWidget* layout_child(QWidget& window, std::string_view name)
{
    return window.findChild<QWidget*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), Qt::FindDirectChildrenOnly);
}

// The layout's tab stops, in their Tab order.
std::vector<const layout::Control*> tab_stops(const layout::WindowLayout& layout)
{
    std::vector<const layout::Control*> stops;
    for (const layout::Control& entry : layout.controls) {
        if (entry.tab > 0)
            stops.push_back(&entry);
    }
    std::ranges::sort(stops, {}, &layout::Control::tab);
    return stops;
}

} // namespace

QString object_name(const layout::Control& entry)
{
    return QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
}

QString layout_qstring(std::string_view gbk)
{
    return to_qstring(layout::text_of(gbk));
}

void apply_layout_look(QWidget* control, const layout::Control& entry)
{
    if (entry.font != layout::kGuiFont)
        control->setFont(layout_font(entry.font));
    const bool on_window = shows_text_on_window(entry.kind);
    if (entry.text_colour)
        set_colour(control, on_window ? QPalette::WindowText : QPalette::Text, qt_colour(*entry.text_colour));
    if (entry.background)
        set_colour(control, on_window ? QPalette::Window : QPalette::Base, qt_colour(*entry.background));
    if (!entry.accessible_name.empty())
        control->setAccessibleName(layout_qstring(entry.accessible_name));
}

QLabel* layout_label(const layout::Control& entry, QWidget* parent)
{
    auto* label = new QLabel(layout_qstring(entry.text), parent);
    if (entry.bordered) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        // The text starts right at the border, as drawn in the layout; a
        // framed label would otherwise indent it by half an 'x'.
        label->setIndent(0);
        label->setMargin(0);
    }
    if (entry.wraps) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
    } else {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return place(label, entry);
}

void link_layout_controls(QWidget& window, const layout::WindowLayout& layout)
{
    QWidget* previous = nullptr;
    for (const layout::Control* entry : tab_stops(layout)) {
        QWidget* control = layout_child(window, entry->name);
        if (control == nullptr)
            continue; // made on first use
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    for (const layout::Control& entry : layout.controls) {
        if (entry.buddy.empty())
            continue;
        auto* label = qobject_cast<QLabel*>(layout_child(window, entry.name));
        QWidget* buddy = layout_child(window, entry.buddy);
        if (label != nullptr && buddy != nullptr)
            label->setBuddy(buddy); // a screen reader names the box after its label
    }
}

QWidget* first_tab_stop(QWidget& window, const layout::WindowLayout& layout)
{
    const std::vector<const layout::Control*> stops = tab_stops(layout);
    return stops.empty() ? nullptr : layout_child(window, stops.front()->name);
}

Qt::WindowFlags layout_window_flags(const layout::WindowLayout& layout)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, layout.minimize_box);
    flags.setFlag(Qt::WindowStaysOnTopHint, layout.always_on_top);
    return flags;
}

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
    font.setPixelSize(layout::kGuiFont.pixels);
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

OuterSize* set_up_fixed_window(QWidget* window, const layout::WindowLayout& layout, const QIcon& icon)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(layout_qstring(layout.caption));
    window->setWindowIcon(icon);
    set_layout_look(*window);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);

    const layout::Size outer = layout.outer;
    auto* outer_size = new OuterSize(window, QSize(outer.width, outer.height));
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
