// SPDX-License-Identifier: MIT

#include "siteclient/site_client.h"

#include "full_backlog_listener.h"
#include "qt_test_support.h"
#include "scripted_peer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <thread>

class SiteClientTest : public QObject {
    Q_OBJECT

private slots:
    void dataComesBeforeCloseAndOnlyDuringTheEvent();
    void handlerFinishesBeforeTheNextEvent();
    void endlessStreamIsReadInBoundedPieces();
    void resetPeerIsACloseAndSendFailsQuietly();
    void sendNeedsAConnection();
    void sendLargerThanTheSocketBuffersArrivesWhole();
    void waitingConnectIsAbandoned_data();
    void waitingConnectIsAbandoned();
};

void SiteClientTest::dataComesBeforeCloseAndOnlyDuringTheEvent()
{
    ScriptedPeer peer({{ScriptedPeer::send("hello")}});
    SiteClient client;
    QStringList events;
    connect(&client, &SiteClient::dataArrived, this,
            [&] { events << "data:" + QString::fromStdString(client.client_get_data()); });
    connect(&client, &SiteClient::connectionClosed, this, [&] { events << "closed"; });

    QVERIFY2(client.client_connect("127.0.0.1", peer.port()), "no connection to the loopback peer");
    WAIT_COMPARE(events, (QStringList{"data:hello", "closed"}));
    QVERIFY(client.client_get_data().empty());
    serve_pending_events();
    QCOMPARE(events, (QStringList{"data:hello", "closed"}));
}

// A handler that runs a loop of its own (a message box) must not receive
// the next data inside it.
void SiteClientTest::handlerFinishesBeforeTheNextEvent()
{
    ScriptedPeer peer({{ScriptedPeer::send("one"), ScriptedPeer::await_release(), ScriptedPeer::send("two")}});
    SiteClient client;
    QStringList events;
    int depth = 0;
    int deepest = 0;
    connect(&client, &SiteClient::dataArrived, this, [&] {
        deepest = std::max(deepest, ++depth);
        events << QString::fromStdString(client.client_get_data());
        if (events.size() == 1) {
            peer.release();
            const QDeadlineTimer deadline(5000);
            while (!peer.finished() && !deadline.hasExpired())
                QCoreApplication::processEvents();
            serve_pending_events();
        }
        --depth;
    });
    QSignalSpy closed(&client, &SiteClient::connectionClosed);

    QVERIFY2(client.client_connect("127.0.0.1", peer.port()), "no connection to the loopback peer");
    WAIT_COMPARE(closed.count(), 1);
    QCOMPARE(events, (QStringList{"one", "two"}));
    QCOMPARE(deepest, 1);
}

// How much of the stream is waiting at each notification is the kernel's
// affair: on loopback most of it sits in the peer's send queue and moves over
// as the client reads, as fast as the machine lets it. Whatever waits, no
// notification reads more than the bound, the stream is read on across
// notifications, and other events are served between them.
void SiteClientTest::endlessStreamIsReadInBoundedPieces()
{
    constexpr std::size_t kBound = SiteClient::kMaxReadPerNotification;
    // Only a client that stopped reading or serving events runs out of it.
    constexpr std::chrono::milliseconds kPatience{60'000};
    ScriptedPeer peer({{ScriptedPeer::stream()}});
    SiteClient client;
    std::vector<std::size_t> sizes;
    std::size_t total = 0;
    connect(&client, &SiteClient::dataArrived, this, [&] {
        sizes.push_back(client.client_get_data().size());
        total += sizes.back();
        // A slow first handler lets the peer send well past the bound in the
        // meantime, for the next notification to find.
        if (sizes.size() == 1) {
            const QDeadlineTimer deadline(2000);
            while (peer.bytes_streamed() < total + 2 * kBound && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    QVERIFY2(client.client_connect("127.0.0.1", peer.port()), "no connection to the loopback peer");
    QVERIFY2(wait_until([&] { return total > 3 * kBound; }, kPatience), "the stream stopped before three bounds");
    // Other events are still served while the stream goes on.
    bool timer_served = false;
    QTimer::singleShot(0, this, [&] { timer_served = true; });
    QVERIFY2(wait_until([&] { return timer_served; }, kPatience), "no timer served during the stream");
    const std::size_t served_notifications = sizes.size();
    QVERIFY2(wait_until([&] { return sizes.size() > served_notifications; }, kPatience), "the stream was not read on");

    client.client_disconnect();
    QVERIFY2(wait_until([&] { return peer.finished(); }, kPatience), "the peer never finished");
    const std::size_t largest = *std::max_element(sizes.begin(), sizes.end());
    QVERIFY2(largest <= kBound, qPrintable(QStringLiteral("one notification read %1 bytes").arg(largest)));
}

void SiteClientTest::resetPeerIsACloseAndSendFailsQuietly()
{
    ScriptedPeer peer({{ScriptedPeer::receive(1), ScriptedPeer::reset()}});
    SiteClient client;
    QSignalSpy arrived(&client, &SiteClient::dataArrived);
    QSignalSpy closed(&client, &SiteClient::connectionClosed);

    QVERIFY2(client.client_connect("127.0.0.1", peer.port()), "no connection to the loopback peer");
    QVERIFY(client.client_send("x"));
    WAIT_COMPARE(closed.count(), 1);
    // Would raise SIGPIPE and end the process if the send did not suppress it.
    QVERIFY(!client.client_send(std::string(100'000, 'x')));
    serve_pending_events();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(arrived.count(), 0);
}

void SiteClientTest::sendNeedsAConnection()
{
    ScriptedPeer peer({{ScriptedPeer::await_client_close()}});
    SiteClient client;
    QVERIFY(!client.client_send("GET"));
    QVERIFY2(client.client_connect("127.0.0.1", peer.port()), "no connection to the loopback peer");
    QVERIFY(client.client_send(""));
    QVERIFY(client.client_send("GET"));
    client.client_disconnect();
    QVERIFY(!client.client_send("GET"));
    WAIT_VERIFY(peer.finished());
    QCOMPARE(peer.received(0), std::string("GET"));
}

// A long pasted address makes a request larger than what the socket buffers
// hold: the send waits for room instead of giving up.
void SiteClientTest::sendLargerThanTheSocketBuffersArrivesWhole()
{
    constexpr std::size_t kRequestSize = std::size_t{8} << 20;
    ScriptedPeer peer({{ScriptedPeer::receive(kRequestSize)}});
    SiteClient client;
    QVERIFY2(client.client_connect("127.0.0.1", peer.port()), "no connection to the loopback peer");
    const std::string request(kRequestSize, 'a');
    QVERIFY2(client.client_send(request), "the send gave up on a full send buffer");
    WAIT_VERIFY(peer.finished());
    QCOMPARE(peer.received(0).size(), kRequestSize);
}

enum class Interruption { AbandonConnect, ClientDisconnect, NewerConnect, DeleteClient, DeleteClientLater };
Q_DECLARE_METATYPE(Interruption)

void SiteClientTest::waitingConnectIsAbandoned_data()
{
    QTest::addColumn<Interruption>("interruption");
    QTest::addColumn<bool>("client_survives");

    QTest::newRow("abandon_connect") << Interruption::AbandonConnect << true;
    QTest::newRow("client_disconnect") << Interruption::ClientDisconnect << true;
    QTest::newRow("a newer client_connect") << Interruption::NewerConnect << true;
    QTest::newRow("client deleted") << Interruption::DeleteClient << false;
    QTest::newRow("client deleted later") << Interruption::DeleteClientLater << false;
}

// The connect goes to a listener that never answers, so only the
// interruption, served by the connect's own wait, can end it.
void SiteClientTest::waitingConnectIsAbandoned()
{
    QFETCH(Interruption, interruption);
    QFETCH(bool, client_survives);

    FullBacklogListener silent_listener;
    ScriptedPeer peer({{ScriptedPeer::await_client_close()}});
    QPointer<SiteClient> client = new SiteClient;
    bool newer_connected = false;
    bool interrupted = false;
    QTimer::singleShot(0, this, [&] {
        interrupted = true;
        switch (interruption) {
        case Interruption::AbandonConnect:
            client->abandon_connect();
            break;
        case Interruption::ClientDisconnect:
            client->client_disconnect();
            break;
        case Interruption::NewerConnect:
            newer_connected = client->client_connect("127.0.0.1", peer.port());
            break;
        case Interruption::DeleteClient:
            delete client.data();
            break;
        case Interruption::DeleteClientLater:
            client->deleteLater();
            break;
        }
    });
    const HangRescue rescue([&] {
        if (client)
            client->abandon_connect();
    });

    const bool connected = client->client_connect("127.0.0.1", silent_listener.port());

    QVERIFY(interrupted);
    QVERIFY2(!rescue.fired(), "the connect waited until the rescue ended it");
    QVERIFY(!connected);
    QCOMPARE(!client.isNull(), client_survives);
    if (!client)
        return;
    QVERIFY(client->connect_was_abandoned());
    if (interruption == Interruption::NewerConnect) {
        // The newer connection is the one the client holds now.
        QVERIFY(newer_connected);
        QVERIFY(client->client_send("after"));
        client->client_disconnect();
        WAIT_VERIFY(peer.finished());
        QCOMPARE(peer.received(0), std::string("after"));
    }
    delete client.data();
}

QTEST_GUILESS_MAIN(SiteClientTest)
#include "site_client_test.moc"
