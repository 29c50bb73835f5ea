// SPDX-License-Identifier: MIT

#include "siteclient/liveness_check.h"

#include "closed_port.h"
#include "full_backlog_listener.h"
#include "gbk_from_utf8.h"
#include "qt_test_support.h"
#include "scripted_peer.h"
#include "sitecheck/reply_verdict.h"
#include "sitecheck/site_request.h"
#include "siteclient/site_client.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

Q_DECLARE_METATYPE(ScriptedPeer::Script)

namespace {

const QByteArray kReachable = QByteArray::fromStdString(kSiteReachableText);
const QByteArray kUnreachable = QByteArray::fromStdString(kSiteUnreachableText);

ScriptedPeer::Script script_of(std::size_t request_size, const ScriptedPeer::Script& after_request)
{
    ScriptedPeer::Script script{ScriptedPeer::receive(request_size)};
    script.insert(script.end(), after_request.begin(), after_request.end());
    script.push_back(ScriptedPeer::await_client_close());
    return script;
}

} // namespace

class LivenessCheckTest : public QObject {
    Q_OBJECT

private slots:
    void firstDataGivesOneVerdict_data();
    void firstDataGivesOneVerdict();
    void noDataGivesNoMessage_data();
    void noDataGivesNoMessage();
    void failedConnectTellsAtOnce_data();
    void failedConnectTellsAtOnce();
    void secondCheckDropsTheFirstSilently();
    void checkAbandonedWhileConnecting_data();
    void checkAbandonedWhileConnecting();
    void programEndingWhileConnectingShowsNothing();
};

void LivenessCheckTest::firstDataGivesOneVerdict_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<ScriptedPeer::Script>("reply");
    QTest::addColumn<QByteArray>("verdict");

    using P = ScriptedPeer;
    QTest::newRow("status line 200 OK") << QByteArray("127.0.0.1/index.html")
                                        << P::Script{P::send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")}
                                        << kReachable;
    QTest::newRow("redirect") << QByteArray("http://127.0.0.1/")
                              << P::Script{P::send("HTTP/1.1 301 Moved Permanently\r\nLocation: https://x/\r\n\r\n")}
                              << kUnreachable;
    QTest::newRow("marker completed only by a later piece")
        << QByteArray("127.0.0.1")
        << P::Script{P::send("HTTP/1.1 200 O"), P::await_client_close(), P::send("K\r\n\r\n")} << kUnreachable;
    QTest::newRow("reply then peer closes")
        << QByteArray("127.0.0.1/") << P::Script{P::send("HTTP/1.0 200 ok\r\n")} << kReachable;
    QTest::newRow("host name looked up") << QByteArray("localhost/a") << P::Script{P::send("HTTP/1.1 200 OK\r\n\r\n")}
                                         << kReachable;
    QTest::newRow("100 000-byte path with Chinese and blanks")
        << QByteArray::fromStdString("127.0.0.1/" + gbk_from_utf8("中 文") + std::string(100'000, 'p'))
        << P::Script{P::send("HTTP/1.1 200 OK\r\n\r\n")} << kReachable;
}

void LivenessCheckTest::firstDataGivesOneVerdict()
{
    QFETCH(QByteArray, address);
    QFETCH(ScriptedPeer::Script, reply);
    QFETCH(QByteArray, verdict);

    const SiteRequest site = build_site_request(address.toStdString());
    ScriptedPeer peer({script_of(site.request.size(), reply)});
    SiteClient client;
    RecordingPresenter presenter;
    LivenessCheck check(client, presenter, peer.port());

    check.start_liveness_exchange(site.host, site.request);

    WAIT_COMPARE(presenter.messages.size(), 1);
    QCOMPARE(presenter.messages.front(), verdict);
    // The verdict closed the connection; the wire held the request, nothing more.
    WAIT_VERIFY(peer.finished());
    QCOMPARE(peer.received(0), site.request);
    serve_pending_events();
    QCOMPARE(presenter.messages.size(), 1);
}

enum class Ending { PeerCloses, ClientDisconnects, ClientDestroyed };
Q_DECLARE_METATYPE(Ending)

void LivenessCheckTest::noDataGivesNoMessage_data()
{
    QTest::addColumn<Ending>("ending");

    QTest::newRow("peer closes without a byte") << Ending::PeerCloses;
    QTest::newRow("peer never answers, then disconnect") << Ending::ClientDisconnects;
    QTest::newRow("peer never answers, then client destroyed") << Ending::ClientDestroyed;
}

void LivenessCheckTest::noDataGivesNoMessage()
{
    QFETCH(Ending, ending);

    const SiteRequest site = build_site_request("127.0.0.1/");
    ScriptedPeer::Script script{ScriptedPeer::receive(site.request.size())};
    if (ending != Ending::PeerCloses)
        script.push_back(ScriptedPeer::await_client_close());
    ScriptedPeer peer({script});
    RecordingPresenter presenter;
    QPointer<SiteClient> client = new SiteClient;
    QSignalSpy arrived(client.data(), &SiteClient::dataArrived);
    QSignalSpy closed(client.data(), &SiteClient::connectionClosed);
    LivenessCheck check(*client, presenter, peer.port());

    check.start_liveness_exchange(site.host, site.request);

    WAIT_COMPARE(peer.received(0).size(), site.request.size());
    if (ending == Ending::PeerCloses) {
        WAIT_COMPARE(closed.count(), 1);
    }
    serve_pending_events();
    QCOMPARE(closed.count(), ending == Ending::PeerCloses ? 1 : 0);
    QCOMPARE(arrived.count(), 0);
    QCOMPARE(presenter.messages, QList<QByteArray>{});

    if (ending == Ending::ClientDestroyed)
        delete client.data();
    else
        client->client_disconnect();
    // The peer sees the connection go.
    WAIT_VERIFY(peer.finished());
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{});
    delete client.data();
}

void LivenessCheckTest::failedConnectTellsAtOnce_data()
{
    QTest::addColumn<QByteArray>("address");

    QTest::newRow("connect refused") << QByteArray("127.0.0.1/");
    QTest::newRow("empty address") << QByteArray("");
    QTest::newRow("unresolvable name") << QByteArray("http://no-such-site.kelvane.invalid/");
    QTest::newRow("port kept in the name") << QByteArray("127.0.0.1:8080/p");
}

void LivenessCheckTest::failedConnectTellsAtOnce()
{
    QFETCH(QByteArray, address);

    const ClosedPort closed_port;
    SiteClient client;
    RecordingPresenter presenter;
    LivenessCheck check(client, presenter, closed_port.port());
    const SiteRequest site = build_site_request(address.toStdString());

    check.start_liveness_exchange(site.host, site.request);

    QCOMPARE(presenter.messages, QList<QByteArray>{kUnreachable});
    QVERIFY(!client.connect_was_abandoned());
    QVERIFY(!client.client_send("x"));
}

// The first site only answers once the second check has connected; that
// answer must not reach the user.
void LivenessCheckTest::secondCheckDropsTheFirstSilently()
{
    const SiteRequest first = build_site_request("127.0.0.1/first");
    const SiteRequest second = build_site_request("127.0.0.1/second");
    using P = ScriptedPeer;
    P peer({{P::receive(first.request.size()), P::await_next_connection(), P::send("HTTP/1.1 200 OK\r\n\r\n"),
             P::await_client_close()},
            script_of(second.request.size(), {P::send("HTTP/1.1 503 Service Unavailable\r\n\r\n")})});
    SiteClient client;
    RecordingPresenter presenter;
    LivenessCheck check(client, presenter, peer.port());

    check.start_liveness_exchange(first.host, first.request);
    WAIT_COMPARE(peer.received(0).size(), first.request.size());
    check.start_liveness_exchange(second.host, second.request);

    WAIT_VERIFY(peer.finished());
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{kUnreachable});
    QCOMPARE(peer.received(1), second.request);
}

enum class Abandonment { ClientDisconnected, ClientDestroyed, OwnerOfClientAndCheckDestroyed };
Q_DECLARE_METATYPE(Abandonment)

void LivenessCheckTest::checkAbandonedWhileConnecting_data()
{
    QTest::addColumn<Abandonment>("abandonment");

    QTest::newRow("client disconnected") << Abandonment::ClientDisconnected;
    QTest::newRow("client destroyed") << Abandonment::ClientDestroyed;
    QTest::newRow("window owning client and check destroyed") << Abandonment::OwnerOfClientAndCheckDestroyed;
}

void LivenessCheckTest::checkAbandonedWhileConnecting()
{
    QFETCH(Abandonment, abandonment);

    FullBacklogListener silent_listener;
    RecordingPresenter presenter;
    QPointer<QObject> window = new QObject;
    QPointer<SiteClient> client = new SiteClient(window);
    QPointer<LivenessCheck> check = new LivenessCheck(*client, presenter, silent_listener.port(), window);
    bool interrupted = false;
    QTimer::singleShot(0, this, [&] {
        interrupted = true;
        switch (abandonment) {
        case Abandonment::ClientDisconnected:
            client->client_disconnect();
            break;
        case Abandonment::ClientDestroyed:
            delete client.data();
            break;
        case Abandonment::OwnerOfClientAndCheckDestroyed:
            delete window.data();
            break;
        }
    });
    const HangRescue rescue([&] {
        if (client)
            client->abandon_connect();
    });
    const SiteRequest site = build_site_request("127.0.0.1/");

    check->start_liveness_exchange(site.host, site.request);

    QVERIFY(interrupted);
    QVERIFY2(!rescue.fired(), "the connect waited until the rescue ended it");
    QCOMPARE(presenter.messages, QList<QByteArray>{});
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{});
    delete window.data();
}

// Closing the last window ends every running loop, the connect's wait too.
void LivenessCheckTest::programEndingWhileConnectingShowsNothing()
{
    FullBacklogListener silent_listener;
    SiteClient client;
    RecordingPresenter presenter;
    LivenessCheck check(client, presenter, silent_listener.port());
    const SiteRequest site = build_site_request("127.0.0.1/");
    bool returned = false;
    QTimer::singleShot(0, this, [&] {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        check.start_liveness_exchange(site.host, site.request);
        returned = true;
    });
    const HangRescue rescue([&] {
        client.abandon_connect();
        QCoreApplication::quit();
    });

    QCoreApplication::exec();

    QVERIFY(returned);
    QVERIFY2(!rescue.fired(), "the connect waited until the rescue ended it");
    QVERIFY(client.connect_was_abandoned());
    QCOMPARE(presenter.messages, QList<QByteArray>{});
}

QTEST_GUILESS_MAIN(LivenessCheckTest)
#include "liveness_check_test.moc"
