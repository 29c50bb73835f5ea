// SPDX-License-Identifier: MIT

#include "desktop/url_opener.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

#include <vector>

// Stands in for the browser: the desktop hands it the URLs of its scheme.
class RecordingBrowser : public QObject {
    Q_OBJECT
public:
    explicit RecordingBrowser(const QString& scheme) : scheme_(scheme)
    {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    ~RecordingBrowser() override { QDesktopServices::unsetUrlHandler(scheme_); }

    std::vector<QUrl> handed;

public slots:
    void open(const QUrl& url) { handed.push_back(url); }

private:
    QString scheme_;
};

// What the browser is handed for a URL held as GBK: every typed character
// arrives, percent-encoded where a URL cannot carry it raw.
class UrlOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void browserUrlCarriesEveryTypedCharacter_data();
    void browserUrlCarriesEveryTypedCharacter();
};

void UrlOpenerTest::browserUrlCarriesEveryTypedCharacter_data()
{
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QByteArray>("encoded");
    const QByteArray base = "http://tool.chinaz.com/speedtest/";
    QTest::newRow("base alone") << base << base;
    QTest::newRow("host and path") << base + "example.org/a" << base + "example.org/a";
    QTest::newRow("typed scheme stays") << base + "http://example.org/a" << base + "http://example.org/a";
    QTest::newRow("chinese as utf-8") << base + "ok \xD6\xD0" << base + "ok%20%E4%B8%AD";
    QTest::newRow("full-width colon as utf-8") << base
            + "a\xA3\xBA"
              "80" << base + "a%EF%BC%9A80";
    QTest::newRow("blanks kept, not trimmed") << base + " a b " << base + "%20a%20b%20";
    QTest::newRow("percent is not read as an escape") << base + "a%41" << base + "a%2541";
    QTest::newRow("hash and question mark stay in the path") << base + "h/ok#top?b=1&c" << base + "h/ok%23top%3Fb=1&c";
    QTest::newRow("delimiters stay") << base + "!$&'()*+,;=:@/" << base + "!$&'()*+,;=:@/";
    QTest::newRow("unreserved stay") << base + "a-b.c_d~e" << base + "a-b.c_d~e";
    QTest::newRow("brackets, quotes and braces encoded")
        << base + "[\"{|}\\^`<>]" << base + "%5B%22%7B%7C%7D%5C%5E%60%3C%3E%5D";
}

void UrlOpenerTest::browserUrlCarriesEveryTypedCharacter()
{
    QFETCH(QByteArray, gbk);
    QFETCH(QByteArray, encoded);
    const QByteArray url = browser_url(gbk.toStdString());
    QCOMPARE(url, encoded);
    // What the desktop hands on is the same text again.
    const QUrl parsed = QUrl::fromEncoded(url, QUrl::StrictMode);
    QVERIFY2(parsed.isValid(), qPrintable(parsed.errorString()));
    QCOMPARE(parsed.toEncoded(), encoded);

    // And the desktop's opener hands the browser that URL, not the raw text.
    RecordingBrowser browser(QStringLiteral("http"));
    DesktopUrlOpener().open_url_in_browser(gbk.toStdString());
    QCOMPARE(browser.handed.size(), std::size_t{1});
    QCOMPARE(browser.handed.front().toEncoded(), encoded);
}

QTEST_GUILESS_MAIN(UrlOpenerTest)
#include "url_opener_test.moc"
