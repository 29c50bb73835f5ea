// SPDX-License-Identifier: MIT

#pragma once

#include "siteclient/liveness_check.h"

#include <QWidget>

class HostLookups;
class MessagePresenter;
class QLineEdit;
class UrlOpener;

// The site window: checks whether a web site answers on port 80 and opens an
// outside speed-test page for it.
class SiteWindow : public QWidget {
    Q_OBJECT
public:
    // The presenter shows verdicts, the opener hands URLs to the browser, the
    // lookups find the site's address; the port is kSitePort but for tests.
    SiteWindow(MessagePresenter& presenter, UrlOpener& opener, HostLookups& lookups, int site_port = kSitePort);
    ~SiteWindow() override;

private:
    void on_check_site_click();
    void on_speed_test_click();

    QLineEdit* address_ = nullptr; // 编辑框1
    UrlOpener& opener_;
    LivenessCheck* check_ = nullptr; // holds 客户1, the check's one connection
};
