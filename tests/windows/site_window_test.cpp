// SPDX-License-Identifier: MIT

#include "windows/site_window.h"

#include "desktop/text_codec.h"
#include "desktop/url_opener.h"
#include "find_control.h"
#include "full_backlog_listener.h"
#include "gbk_from_utf8.h"
#include "layout/main_window_layout.h"
#include "layout/site_window_layout.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "qt_test_support.h"
#include "scripted_peer.h"
#include "shown_text.h"
#include "sitecheck/reply_verdict.h"
#include "sitecheck/site_request.h"
#include "siteclient/message_presenter.h"
#include "windows/main_window.h"
#include "windows/site_window_opener.h"
#include "windows/window_layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

namespace main_names = main_layout;
namespace site_names = site_layout;

class RecordingOpener final : public UrlOpener {
public:
    void open_url_in_browser(const Text& url) override { opened.push_back(url); }
    std::vector<Text> opened;
};

QList<QWidget*> open_site_windows()
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<SiteWindow*>(widget) != nullptr && widget->isVisible())
            found << widget;
    return found;
}

} // namespace

// The site window as the user meets it, with the verdict box and the
// browser replaced by recorders.
class SiteWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensInItsLayout_data();
    void opensInItsLayout();
    void windowAttributes();
    void checkReportsTheVerdict();
    void checkOfAnEmptyAddressFailsAtOnce();
    void closingMidCheckEndsItQuietly_data();
    void closingMidCheckEndsItQuietly();
    void speedTestHandsTheTypedAddressOn_data();
    void speedTestHandsTheTypedAddressOn();
    void escapeClosesFromAnyControl_data();
    void escapeClosesFromAnyControl();
    void openingTwiceGivesOneWindowRestoredAndFresh();
    void openingRightAfterACloseGivesAFreshWindow_data();
    void openingRightAfterACloseGivesAFreshWindow();

private:
    HostLookups lookups_; // the system's resolver
};

void SiteWindowTest::opensInItsLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");

    QTest::newRow("speed test") << object_name(site_names::kSpeedTestButton) << QRect(120, 208, 144, 48)
                                << "查网站延迟时间" << 12;
    QTest::newRow("site label") << object_name(site_names::kSiteLabel) << QRect(8, 32, 72, 40) << "检测站点：" << 16;
    QTest::newRow("note") << object_name(site_names::kNote) << QRect(8, 136, 370, 64)
                          << "注：\r\n\r\n 本程序原理为GET发送数据，判断返回的数据\r\n\r\n " << 14;
    QTest::newRow("check") << object_name(site_names::kCheckButton) << QRect(80, 88, 224, 40) << "检测站点是否存活"
                           << 12;
    QTest::newRow("address") << object_name(site_names::kAddress) << QRect(80, 32, 264, 40) << "" << 21;
}

void SiteWindowTest::opensInItsLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);

    RecordingPresenter presenter;
    RecordingOpener opener;
    SiteWindow window(presenter, opener, lookups_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* control = find_control<QWidget>(window, name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    if (pixelSize > 0)
        QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(shown_text(control), text);
}

void SiteWindowTest::windowAttributes()
{
    RecordingPresenter presenter;
    RecordingOpener opener;
    SiteWindow window(presenter, opener, lookups_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QStringLiteral("站点存活检测"));
    QCOMPARE(window.frameGeometry().size(), QSize(392, 292));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.parentWidget() == nullptr);
    QCOMPARE(window.windowIcon().availableSizes().value(0), QSize(128, 128));
    QCOMPARE(to_text(find_control<QLabel>(window, site_names::kNote)->text()).size(), 53u);
    QCOMPARE(
        find_control<QLabel>(window, site_names::kNote)->palette().color(QPalette::WindowText), QColor(0, 255, 255));
}

void SiteWindowTest::checkReportsTheVerdict()
{
    const SiteRequest expected = build_site_request("127.0.0.1/ok");
    ScriptedPeer peer(
        {{ScriptedPeer::receive(expected.request.size()), ScriptedPeer::send("HTTP/1.1 200 OK\r\n\r\n")}});
    RecordingPresenter presenter;
    RecordingOpener opener;
    SiteWindow window(presenter, opener, lookups_, peer.port());
    find_control<QLineEdit>(window, site_names::kAddress)->setText(QStringLiteral("http://127.0.0.1/ok"));

    QTest::mouseClick(find_control<QPushButton>(window, site_names::kCheckButton), Qt::LeftButton);
    WAIT_COMPARE(presenter.messages.size(), 1);
    QCOMPARE(presenter.messages[0], QByteArray::fromStdString(kSiteReachableText));
    QCOMPARE(peer.received(0), expected.request);
    QCOMPARE(find_control<QLineEdit>(window, site_names::kAddress)->text(), QStringLiteral("http://127.0.0.1/ok"));
}

void SiteWindowTest::checkOfAnEmptyAddressFailsAtOnce()
{
    RecordingPresenter presenter;
    RecordingOpener opener;
    SiteWindow window(presenter, opener, lookups_);
    QTest::mouseClick(find_control<QPushButton>(window, site_names::kCheckButton), Qt::LeftButton);
    QCOMPARE(presenter.messages, QList<QByteArray>{QByteArray::fromStdString(kSiteUnreachableText)});
}

void SiteWindowTest::closingMidCheckEndsItQuietly_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("waiting for the reply") << true;
    QTest::newRow("looking up or connecting") << false;
}

// The window goes with its check: no message, and the connection is closed.
void SiteWindowTest::closingMidCheckEndsItQuietly()
{
    QFETCH(bool, connected);
    constexpr int kPatienceMs = 5000;
    const SiteRequest expected = build_site_request("127.0.0.1/");
    ScriptedPeer peer({{ScriptedPeer::receive(expected.request.size()), ScriptedPeer::await_client_close()}});
    const FullBacklogListener silent_listener;
    RecordingPresenter presenter;
    RecordingOpener opener;
    QPointer<SiteWindow> window =
        new SiteWindow(presenter, opener, lookups_, connected ? peer.port() : silent_listener.port());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    find_control<QLineEdit>(*window, site_names::kAddress)->setText(QStringLiteral("127.0.0.1/"));

    QTest::mouseClick(find_control<QPushButton>(*window, site_names::kCheckButton), Qt::LeftButton);
    if (connected)
        QVERIFY2(wait_until([&] { return peer.received(0).size() == expected.request.size(); },
                            std::chrono::milliseconds(kPatienceMs)),
                 "waited for the request to arrive");
    window->close();
    QVERIFY2(wait_until([&] { return window.isNull(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the closed window to be destroyed");
    if (connected)
        QVERIFY2(wait_until([&] { return peer.finished(); }, std::chrono::milliseconds(kPatienceMs)),
                 "waited for the peer to see the connection closed");
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{});
}

void SiteWindowTest::speedTestHandsTheTypedAddressOn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("url");
    QTest::newRow("empty") << "" << QByteArray("http://tool.chinaz.com/speedtest/");
    QTest::newRow("host") << "example.org" << QByteArray("http://tool.chinaz.com/speedtest/example.org");
    QTest::newRow("scheme kept") << "http://example.org/a"
                                 << QByteArray("http://tool.chinaz.com/speedtest/http://example.org/a");
    QTest::newRow("blanks and chinese") << " 中文 "
                                        << QByteArray::fromStdString(
                                               gbk_from_utf8("http://tool.chinaz.com/speedtest/ 中文 "));
}

void SiteWindowTest::speedTestHandsTheTypedAddressOn()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, url);
    RecordingPresenter presenter;
    RecordingOpener opener;
    SiteWindow window(presenter, opener, lookups_);
    find_control<QLineEdit>(window, site_names::kAddress)->setText(typed);
    auto* button = find_control<QPushButton>(window, site_names::kSpeedTestButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(opener.opened, std::vector<Text>(2, url.toStdString()));
    QVERIFY2(presenter.messages.isEmpty(), "the speed-test button showed a message");
}

void SiteWindowTest::escapeClosesFromAnyControl_data()
{
    QTest::addColumn<QString>("name");
    for (const layout::Control* entry :
         {&site_names::kAddress, &site_names::kCheckButton, &site_names::kSpeedTestButton})
        QTest::addRow("%s", qPrintable(object_name(*entry))) << object_name(*entry);
}

void SiteWindowTest::escapeClosesFromAnyControl()
{
    QFETCH(QString, name);
    RecordingPresenter presenter;
    RecordingOpener opener;
    QPointer<SiteWindow> window = new SiteWindow(presenter, opener, lookups_); // deletes itself on close
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* focus = find_control<QWidget>(*window, name);
    focus->setFocus();
    WAIT_VERIFY(focus->hasFocus());
    QTest::keyClick(focus, Qt::Key_Escape, Qt::ControlModifier);
    QVERIFY(window->isVisible());
    QTest::keyClick(focus, Qt::Key_Escape);
    WAIT_VERIFY(window.isNull());
}

void SiteWindowTest::openingTwiceGivesOneWindowRestoredAndFresh()
{
    open_site_window(lookups_);
    QCOMPARE(open_site_windows().size(), 1);
    QPointer<QWidget> first = open_site_windows().value(0);
    find_control<QLineEdit>(*first, site_names::kAddress)->setText(QStringLiteral("typed"));

    first->showMinimized();
    WAIT_VERIFY(first->isMinimized());
    open_site_window(lookups_);
    QCOMPARE(open_site_windows().size(), 1);
    WAIT_VERIFY(!first->isMinimized());
    QCOMPARE(open_site_windows().value(0), first.data());
    QCOMPARE(find_control<QLineEdit>(*first, site_names::kAddress)->text(), QStringLiteral("typed"));

    first->close();
    WAIT_VERIFY(first.isNull());
    open_site_window(lookups_);
    QCOMPARE(open_site_windows().size(), 1);
    QVERIFY(find_control<QLineEdit>(*open_site_windows().value(0), site_names::kAddress)->text().isEmpty());
    open_site_windows().value(0)->close();
}

void SiteWindowTest::openingRightAfterACloseGivesAFreshWindow_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::newRow("closed") << false;
    QTest::newRow("closed while minimised") << true;
}

// A close and a click served together: the closed window is destroyed only
// once the event loop runs again, and must not be taken for an open one.
void SiteWindowTest::openingRightAfterACloseGivesAFreshWindow()
{
    QFETCH(bool, minimised);
    PingWorkers workers;
    MainWindow main_window(workers, lookups_);
    auto* site_button = find_control<QPushButton>(main_window, main_names::kSiteButton);
    QTest::mouseClick(site_button, Qt::LeftButton);
    QPointer<QWidget> closed = open_site_windows().value(0);
    QVERIFY2(closed, "a site window opened");
    find_control<QLineEdit>(*closed, site_names::kAddress)->setText(QStringLiteral("typed"));
    if (minimised) {
        closed->showMinimized();
        WAIT_VERIFY(closed->isMinimized());
    }

    closed->close();
    QTest::mouseClick(site_button, Qt::LeftButton);
    QVERIFY2(!closed.isNull() && !closed->isVisible(), "the closed window is not yet destroyed, nor shown again");
    WAIT_VERIFY(closed.isNull());
    const QList<QWidget*> open = open_site_windows();
    QCOMPARE(open.size(), 1);
    QVERIFY2(find_control<QLineEdit>(*open.value(0), site_names::kAddress)->text().isEmpty(),
             "the fresh window starts empty");
    QVERIFY(!open.value(0)->isMinimized());
    QPointer<QWidget> fresh = open.value(0);
    fresh->close();
    WAIT_VERIFY(fresh.isNull());
}

QTEST_MAIN(SiteWindowTest)
#include "site_window_test.moc"
