// SPDX-License-Identifier: MIT

#include "windows/site_window.h"

#include "desktop/png_picture.h"
#include "desktop/text_codec.h"
#include "desktop/url_opener.h"
#include "sitecheck/site_request.h"
#include "sitecheck/speed_test.h"
#include "siteclient/liveness_check.h"
#include "windows/layout_texts.h"
#include "windows/site_window_names.h"
#include "windows/window_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

namespace names = site_window_names;

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The note's face is SimSun; where it is missing, a Song/Ming face of the
// same style stands in before any other CJK font.
QFont song_font(int pixels)
{
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("宋体"),
                                   {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                                    QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")});
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    return font;
}

QFont font_of_pixels(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

QLabel* bordered_label(const Text& text, QWidget* parent)
{
    auto* label = new QLabel(to_qstring(text), parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The text starts right at the border, as drawn in the layout; a framed
    // label would otherwise indent it by half an 'x'.
    label->setIndent(0);
    label->setMargin(0);
    return label;
}

} // namespace

SiteWindow::SiteWindow(MessagePresenter& presenter, UrlOpener& opener, HostLookups& lookups, int site_port)
    : QWidget(nullptr, kWindowFlags), opener_(opener)
{
    set_up_fixed_window(this, kSiteCaption, png_icon({QStringLiteral(":/kelvane/site.png")}), kOuterSize);

    address_ = place(new QLineEdit(this), names::kAddress, {80, 32, 264, 40});
    address_->setMaxLength(std::numeric_limits<int>::max());
    address_->setFont(font_of_pixels(21));
    set_colour(address_, QPalette::Text, Qt::black);
    set_colour(address_, QPalette::Base, Qt::white);

    auto* check_button =
        place(new QPushButton(to_qstring(kCheckSiteButton), this), names::kCheckButton, {80, 88, 224, 40});

    auto* note = place(bordered_label(kSiteNote, this), names::kNote, {8, 136, 370, 64});
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    note->setFont(song_font(14));
    set_colour(note, QPalette::WindowText, QColor(0, 255, 255));

    auto* site_label = place(bordered_label(kSiteLabel, this), names::kSiteLabel, {8, 32, 72, 40});
    site_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // No face is asked for; the system this layout was drawn on gives GBK
    // text its Song face, whose full-width colon sits at the left of its
    // cell: only so do the five 16-pixel characters fit inside the border.
    site_label->setFont(song_font(16));
    site_label->setBuddy(address_); // a screen reader names the box after its label
    set_colour(site_label, QPalette::WindowText, Qt::black);

    auto* speed_button =
        place(new QPushButton(to_qstring(kSpeedTestButton), this), names::kSpeedTestButton, {120, 208, 144, 48});

    setTabOrder(address_, check_button);
    setTabOrder(check_button, speed_button);
    address_->setFocus();

    check_ = new LivenessCheck(presenter, lookups, site_port, this);

    connect(check_button, &QPushButton::clicked, this, &SiteWindow::on_check_site_click);
    connect(speed_button, &QPushButton::clicked, this, &SiteWindow::on_speed_test_click);
}

SiteWindow::~SiteWindow() = default;

void SiteWindow::on_check_site_click()
{
    const SiteRequest built = build_site_request(to_text(address_->text()));
    check_->start_liveness_exchange(built.host, built.request);
}

void SiteWindow::on_speed_test_click()
{
    opener_.open_url_in_browser(speed_test_url(to_text(address_->text())));
}
