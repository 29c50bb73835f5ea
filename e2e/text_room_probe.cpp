// SPDX-License-Identifier: MIT

// Lays out both windows as the desktop it runs on has Qt style them (theme,
// fonts, scale factor), with the widget style start-up gives the program, and
// prints, one JSON object a line, the font and style the desktop hands the
// program, the style used, and then every text with where its ink lies and
// the room its control draws it in, in logical pixels of the control. Ink
// beyond the room is cut at the control's edge; a full-width colon's advance
// may run past it, its ink may not.

#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "silent_site_devices.h"
#include "text_room.h"
#include "windows/main_window.h"
#include "windows/site_window.h"
#include "windows/window_layout.h"

#include <QApplication>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>

namespace {

void print(const QJsonObject& line)
{
    std::puts(QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
}

QJsonArray logical(const QRectF& rect)
{
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

void print_texts(const char* window, QWidget& top)
{
    top.ensurePolished();
    for (QWidget* control : top.findChildren<QWidget*>())
        control->ensurePolished();
    for (const TextRoom& room : text_rooms(top)) {
        const QWidget* control = top.findChild<QWidget*>(room.control);
        const QFontInfo font(control->font());
        const QRectF ink(QPointF(room.ink.topLeft()) / room.ratio, QSizeF(room.ink.size()) / room.ratio);
        print({
            {QStringLiteral("window"), QLatin1String(window)},
            {QStringLiteral("control"), room.control},
            {QStringLiteral("kind"), QLatin1String(control->metaObject()->className())},
            {QStringLiteral("text"), room.text},
            {QStringLiteral("ink"), logical(ink)},
            {QStringLiteral("room"), logical(QRectF(room.room))},
            {QStringLiteral("whole"), room.fits()},
            {QStringLiteral("font"), font.family()},
            {QStringLiteral("pixels"), font.pixelSize()},
        });
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QFont desktop = QApplication::font();
    const QString desktop_style = QApplication::style()->name();
    // As start-up does where the user names no style.
    if (qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE"))
        use_layout_style();
    print({{QStringLiteral("desktop_font"), QFontInfo(desktop).family()},
           {QStringLiteral("asked_for"), desktop.family()},
           {QStringLiteral("points"), desktop.pointSizeF()},
           {QStringLiteral("desktop_style"), desktop_style},
           {QStringLiteral("styles"), QJsonArray::fromStringList(QStyleFactory::keys())},
           {QStringLiteral("style"), QApplication::style()->name()}});
    PingWorkers workers;
    HostLookups lookups;
    MainWindow main_window(workers, lookups);
    SilentPresenter presenter;
    SilentOpener opener;
    SiteWindow site_window(presenter, opener, lookups);
    print_texts("main", main_window);
    print_texts("site", site_window);
    return 0;
}
