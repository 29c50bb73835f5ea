// SPDX-License-Identifier: MIT

#include "windows/site_window.h"

#include "desktop/png_picture.h"
#include "desktop/text_codec.h"
#include "desktop/url_opener.h"
#include "layout/site_window_layout.h"
#include "sitecheck/site_request.h"
#include "sitecheck/speed_test.h"
#include "siteclient/liveness_check.h"
#include "windows/window_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

SiteWindow::SiteWindow(MessagePresenter& presenter, UrlOpener& opener, HostLookups& lookups, int site_port)
    : QWidget(nullptr, layout_window_flags(site_layout::kWindow)), opener_(opener)
{
    set_up_fixed_window(this, site_layout::kWindow, png_icon({QStringLiteral(":/kelvane/site.png")}));

    // Created bottom of the stack first, as the layout lists them.
    address_ = place(new QLineEdit(this), site_layout::kAddress);
    address_->setMaxLength(std::numeric_limits<int>::max());

    auto* check_button =
        place(new QPushButton(layout_qstring(site_layout::kCheckButton.text), this), site_layout::kCheckButton);
    layout_label(site_layout::kNote, this);
    layout_label(site_layout::kSiteLabel, this);
    auto* speed_button =
        place(new QPushButton(layout_qstring(site_layout::kSpeedTestButton.text), this), site_layout::kSpeedTestButton);

    link_layout_controls(*this, site_layout::kWindow);
    first_tab_stop(*this, site_layout::kWindow)->setFocus();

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
