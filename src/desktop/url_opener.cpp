// SPDX-License-Identifier: MIT

#include "desktop/url_opener.h"

#include "desktop/text_codec.h"

#include <QDesktopServices>
#include <QUrl>

QByteArray browser_url(const Text& url)
{
    // "%", "#", "?" and blanks are encoded as well: they belong to what was
    // typed, so the page receives them instead of a query or a fragment.
    static const QByteArray kKeptDelimiters = "!$&'()*+,;=:@/";
    return QUrl::toPercentEncoding(to_qstring(url), kKeptDelimiters);
}

void DesktopUrlOpener::open_url_in_browser(const Text& url)
{
    QDesktopServices::openUrl(QUrl::fromEncoded(browser_url(url), QUrl::StrictMode));
}
