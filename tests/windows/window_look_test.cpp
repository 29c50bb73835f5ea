// SPDX-License-Identifier: MIT

#include "find_control.h"
#include "layout/main_window_layout.h"
#include "layout/site_window_layout.h"
#include "look_checks.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "silent_site_devices.h"
#include "windows/main_window.h"
#include "windows/site_window.h"
#include "windows/window_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QtTest>

#include <functional>
#include <memory>

// Both windows on the desktops users run: whatever font and colours a
// desktop hands the program, every text stays whole and readable. Run again
// under several scale factors (QT_SCALE_FACTOR).

namespace {

enum class Window { Main, Site };

std::unique_ptr<QWidget> open_window(Window which)
{
    static SilentPresenter presenter;
    static SilentOpener opener;
    static PingWorkers workers; // no PING is clicked here
    static HostLookups lookups; // nor is a site checked
    std::unique_ptr<QWidget> window;
    if (which == Window::Main)
        window = std::make_unique<MainWindow>(workers, lookups);
    else
        window = std::make_unique<SiteWindow>(presenter, opener, lookups);
    window->setAttribute(Qt::WA_DeleteOnClose, false); // owned here
    window->show();
    return window;
}

const char* window_name(Window which)
{
    return which == Window::Main ? "main" : "site";
}

// A desktop's colour scheme as Qt's platform themes hand it over.
QPalette scheme(QColor window, QColor button, QColor base, QColor text)
{
    QPalette palette(button, window);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base);
    return palette;
}

// Not Breeze: Fusion with Breeze for Qt 6's check-box geometry where it
// cuts the layouts' texts, a 20-pixel indicator and the text 24 pixels from
// the box's edge (Fusion: 19). Qt starts the text at the indicator's last
// column plus the spacing. For machines that have no Qt 6 Breeze.
class BreezeCheckBoxOffsetStyle final : public QProxyStyle {
public:
    static constexpr int kTextOffset = 24;
    static constexpr int kIndicator = 20;

    BreezeCheckBoxOffsetStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return kIndicator;
        if (metric == PM_CheckBoxLabelSpacing)
            return kTextOffset - (kIndicator - 1);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Where the style starts a check box's text, from the box's left edge.
int check_box_text_offset(const QStyle& style)
{
    QCheckBox box(QStringLiteral("x"));
    box.resize(72, 16);
    QStyleOptionButton option;
    option.initFrom(&box);
    return style.subElementRect(QStyle::SE_CheckBoxContents, &option, &box).left();
}

enum class DesktopStyle { Fusion, Breeze, BreezeOffset };

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(DesktopStyle)

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noTextIsCutAtItsControlsEdge_data();
    void noTextIsCutAtItsControlsEdge();
    void noTextIsCutUnderTheDesktopsStyle_data();
    void noTextIsCutUnderTheDesktopsStyle();
    void everyTextStandsOutFromItsBackground_data();
    void everyTextStandsOutFromItsBackground();
    void borderedLabelsDrawFromTheirBorder_data();
    void borderedLabelsDrawFromTheirBorder();

private:
    QFont desktop_font_;
    QPalette desktop_palette_;
    QString desktop_style_;
};

void WindowLookTest::init()
{
    desktop_font_ = QApplication::font();
    desktop_palette_ = QApplication::palette();
    desktop_style_ = QApplication::style()->name();
}

void WindowLookTest::cleanup()
{
    QApplication::setFont(desktop_font_);
    QApplication::setPalette(desktop_palette_);
    if (QApplication::style()->name() != desktop_style_)
        QApplication::setStyle(desktop_style_);
}

void WindowLookTest::noTextIsCutAtItsControlsEdge_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QFont>("desktopFont");
    QTest::addColumn<QString>("family");

    // The UI fonts Qt's platform themes hand the program: its own default,
    // GNOME's, KDE's, and the larger sizes users choose. A row that names a
    // font measures that font, not the one fontconfig puts in its place when
    // it is missing; the generic names take whatever the machine has.
    struct Desktop {
        const char* name;
        QFont font;
        QString family;
    };
    const Desktop desktops[] = {
        {"Qt default Sans Serif 9 pt", QFont(QStringLiteral("Sans Serif"), 9), {}},
        {"GNOME Cantarell 11 pt", QFont(QStringLiteral("Cantarell"), 11), QStringLiteral("Cantarell")},
        {"GNOME without settings Sans 10 pt", QFont(QStringLiteral("Sans"), 10), {}},
        {"KDE Noto Sans 10 pt", QFont(QStringLiteral("Noto Sans"), 10), QStringLiteral("Noto Sans")},
        {"large DejaVu Sans 14 pt", QFont(QStringLiteral("DejaVu Sans"), 14), QStringLiteral("DejaVu Sans")},
        {"huge WenQuanYi Zen Hei 20 pt", QFont(QStringLiteral("WenQuanYi Zen Hei"), 20),
         QStringLiteral("WenQuanYi Zen Hei")},
        {"tiny Sans Serif 6 pt", QFont(QStringLiteral("Sans Serif"), 6), {}},
    };
    for (Window which : {Window::Main, Window::Site})
        for (const Desktop& desktop : desktops)
            QTest::addRow("%s window, %s", window_name(which), desktop.name) << which << desktop.font << desktop.family;
}

void WindowLookTest::noTextIsCutAtItsControlsEdge()
{
    QFETCH(Window, window);
    QFETCH(QFont, desktopFont);
    QFETCH(QString, family);
    if (!family.isEmpty() && !QFontDatabase::hasFamily(family))
        QSKIP(qPrintable(family + QStringLiteral(" is not installed (scripts/setup --test installs it)")));
    QApplication::setFont(desktopFont);

    const auto shown = open_window(window);
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    if (!family.isEmpty())
        QCOMPARE(QFontInfo(shown->font()).family(), family);

    const std::vector<TextRoom> rooms = text_rooms(*shown);
    QVERIFY2(rooms.size() >= 4, "every text control is measured");
    for (const TextRoom& room : rooms) {
        qInfo().noquote() << room.describe();
        QVERIFY2(room.fits(), qPrintable(QStringLiteral("cut: ") + room.describe()));
    }
}

void WindowLookTest::noTextIsCutUnderTheDesktopsStyle_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<DesktopStyle>("desktopStyle");

    for (Window which : {Window::Main, Window::Site}) {
        QTest::addRow("%s window, Fusion", window_name(which)) << which << DesktopStyle::Fusion;
        QTest::addRow("%s window, Breeze for Qt 6", window_name(which)) << which << DesktopStyle::Breeze;
        QTest::addRow("%s window, Fusion with Breeze's 24-px check-box text offset", window_name(which))
            << which << DesktopStyle::BreezeOffset;
    }
}

// The style a desktop hands the program (KDE Plasma's Breeze, say) is set
// aside at start-up unless the user named it: the texts stay whole.
void WindowLookTest::noTextIsCutUnderTheDesktopsStyle()
{
    QFETCH(Window, window);
    QFETCH(DesktopStyle, desktopStyle);

    QStyle* style = nullptr;
    if (desktopStyle == DesktopStyle::Breeze) {
        style = QStyleFactory::create(QStringLiteral("Breeze"));
        if (style == nullptr)
            QSKIP("Qt 6 has no Breeze style here (Debian 13's kde-style-breeze has one; Debian 12's is for Qt 5)");
        QCOMPARE(style->name(), QStringLiteral("breeze"));
    } else if (desktopStyle == DesktopStyle::BreezeOffset) {
        style = new BreezeCheckBoxOffsetStyle;
    } else {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    }
    QApplication::setStyle(style); // the application owns it
    const int offset = check_box_text_offset(*QApplication::style());
    qInfo().noquote() << QStringLiteral("%1: check-box text %2 px from the box's edge")
                             .arg(QString::fromLatin1(QTest::currentDataTag()))
                             .arg(offset);
    if (desktopStyle == DesktopStyle::BreezeOffset)
        QCOMPARE(offset, BreezeCheckBoxOffsetStyle::kTextOffset);

    use_layout_style(); // as start-up does
    QCOMPARE(QApplication::style()->name(), QString::fromLatin1(kLayoutStyle).toLower());

    const auto shown = open_window(window);
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const std::vector<TextRoom> rooms = text_rooms(*shown);
    QVERIFY2(rooms.size() >= 4, "every text control is measured");
    for (const TextRoom& room : rooms) {
        qInfo().noquote() << room.describe();
        QVERIFY2(room.fits(), qPrintable(QStringLiteral("cut: ") + room.describe()));
    }
}

void WindowLookTest::everyTextStandsOutFromItsBackground_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QPalette>("desktopPalette");

    const std::pair<const char*, QPalette> schemes[] = {
        {"light Fusion", QApplication::style()->standardPalette()},
        {"Breeze Dark", scheme({32, 35, 38}, {41, 44, 48}, {27, 30, 32}, {252, 252, 252})},
        {"Adwaita dark", scheme({53, 53, 53}, {53, 53, 53}, {45, 45, 45}, {238, 238, 236})},
        {"black", scheme(Qt::black, Qt::black, Qt::black, Qt::white)},
    };
    for (Window which : {Window::Main, Window::Site})
        for (const auto& [name, palette] : schemes)
            QTest::addRow("%s window, %s", window_name(which), name) << which << palette;
}

void WindowLookTest::everyTextStandsOutFromItsBackground()
{
    QFETCH(Window, window);
    QFETCH(QPalette, desktopPalette);
    QApplication::setPalette(desktopPalette);

    const auto shown = open_window(window);
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    if (window == Window::Main) // the log box is made when continuous mode first shows it
        QTest::mouseClick(find_control<QCheckBox>(*shown, main_layout::kContinuousBox), Qt::LeftButton);

    int measured = 0;
    for (const QWidget* control : shown->findChildren<QWidget*>()) {
        // The note's cyan is the layout's own colour, not black or the system's.
        if (window == Window::Site && control->objectName() == object_name(site_layout::kNote))
            continue;
        const auto colours = text_colours(*shown, control);
        if (!colours)
            continue;
        ++measured;
        qInfo().noquote() << colours->describe();
        QVERIFY2(colours->ratio() >= 4.5, qPrintable(QStringLiteral("unreadable: ") + colours->describe()));
    }
    QVERIFY2(measured >= 4, "every text control is measured");
}

void WindowLookTest::borderedLabelsDrawFromTheirBorder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fromTheTop");

    QTest::newRow("site label, left and centred") << object_name(site_layout::kSiteLabel) << false;
    QTest::newRow("note, from the top-left corner") << object_name(site_layout::kNote) << true;
}

// Read in device pixels from the label as drawn: the first ink of its text
// lies where the first glyph's own ink starts, right inside the border.
void WindowLookTest::borderedLabelsDrawFromTheirBorder()
{
    QFETCH(QString, name);
    QFETCH(bool, fromTheTop);

    const auto shown = open_window(Window::Site);
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    auto* label = find_control<QLabel>(*shown, name);

    const QPixmap drawn = label->grab();
    const qreal ratio = drawn.devicePixelRatio();
    const QImage image = drawn.toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = label->palette().color(label->backgroundRole());
    auto is_ink = [&](int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        return std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green())
            + std::abs(pixel.blue() - background.blue())
            > 96;
    };

    // Inside the border, in device pixels.
    const int inner = int(std::ceil(label->frameWidth() * ratio));
    int first_column = image.width();
    int first_row = image.height();
    for (int y = inner; y < image.height() - inner; ++y)
        for (int x = inner; x < image.width() - inner; ++x)
            if (is_ink(x, y)) {
                first_column = std::min(first_column, x);
                first_row = std::min(first_row, y);
            }
    QVERIFY2(first_column < image.width(), "the label shows its text");

    const QString text = label->text().trimmed();
    const QRect glyph = label->fontMetrics().tightBoundingRect(text.left(1));
    const int glyph_left = int(std::floor(std::max(0, glyph.left()) * ratio));
    const QString where =
        QStringLiteral("scale %1: ink at %2,%3 device pixels; border ends at %4, glyph ink starts %5 in")
            .arg(ratio)
            .arg(first_column)
            .arg(first_row)
            .arg(inner)
            .arg(glyph_left);
    qInfo().noquote() << where;
    QVERIFY2(first_column - inner <= glyph_left + 1, qPrintable(QStringLiteral("indented: ") + where));
    if (fromTheTop) {
        const int glyph_top = int(std::floor((label->fontMetrics().ascent() + glyph.top()) * ratio));
        QVERIFY2(first_row - inner <= glyph_top + 1, qPrintable(QStringLiteral("pushed down: ") + where));
    }
}

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
