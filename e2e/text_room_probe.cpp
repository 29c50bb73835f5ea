// Lays out both windows as the desktop it runs on has Qt style them (theme,
// fonts, scale factor) and prints, one JSON object a line, every single-line
// text with its advance, where its ink ends and the room its control draws it
// in, in logical pixels. Ink beyond the room is cut at the control's edge; a
// full-width colon's advance may run past it, its ink may not.

#include "app/main_window.h"
#include "app/site_window.h"
#include "silent_site_devices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdio>

namespace {

// The part of a label that QLabel draws its text in.
qreal label_room(const QLabel& label)
{
    QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
    return room.width() - qMax(indent, 0);
}

qreal button_room(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool check = qobject_cast<const QCheckBox*>(&button) != nullptr;
    return button.style()
        ->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, &button)
        .width();
}

void print(const char* window, const QWidget& control, const QString& text, qreal room)
{
    const QFont font = control.font();
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    const QJsonObject line{
        {QStringLiteral("window"), QLatin1String(window)},
        {QStringLiteral("kind"), QLatin1String(control.metaObject()->className())},
        {QStringLiteral("text"), text},
        {QStringLiteral("advance"), QFontMetricsF(font).horizontalAdvance(text)},
        {QStringLiteral("ink_left"), ink.left()},
        {QStringLiteral("ink_right"), ink.right()},
        {QStringLiteral("room"), room},
        {QStringLiteral("font"), QFontInfo(font).family()},
        {QStringLiteral("pixels"), QFontInfo(font).pixelSize()},
    };
    std::puts(QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
}

void print_texts(const char* window, QWidget& top)
{
    top.ensurePolished();
    for (QWidget* control : top.findChildren<QWidget*>()) {
        control->ensurePolished();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // A word-wrapped label breaks its lines at its own width.
            if (!label->text().isEmpty() && !label->wordWrap())
                print(window, *label, label->text(), label_room(*label));
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            print(window, *button, button->text(), button_room(*button));
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    MainWindow main_window;
    SilentPresenter presenter;
    SilentOpener opener;
    SiteWindow site_window(presenter, opener);
    print_texts("main", main_window);
    print_texts("site", site_window);
    return 0;
}
