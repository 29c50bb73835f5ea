// SPDX-License-Identifier: MIT

#include "siteclient/liveness_check.h"

#include "closed_port.h"
#include "full_backlog_listener.h"
#include "gbk_from_utf8.h"
#include "net/host_lookups.h"
#include "qt_test_support.h"
#include "scripted_peer.h"
#include "sitecheck/reply_verdict.h"
#include "sitecheck/site_request.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <time.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

Q_DECLARE_METATYPE(ScriptedPeer::Script)

namespace {

// CPU time this thread spends while its event loop serves for `span`.
double thread_cpu_ms_while_serving(std::chrono::milliseconds span)
{
    auto cpu_ms = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    const double start = cpu_ms();
    QTest::qWait(static_cast<int>(span.count()));
    return cpu_ms() - start;
}

// Every wait of these tests is for loopback or the local resolver: a few
// seconds are plenty, and a check that never gets there fails in that time.
constexpr int kPatienceMs = 5000;

const QByteArray kReachable = QByteArray::fromStdString(kSiteReachableText);
const QByteArray kUnreachable = QByteArray::fromStdString(kSiteUnreachableText);

ScriptedPeer::Script script_of(std::size_t request_size, const ScriptedPeer::Script& after_request)
{
    ScriptedPeer::Script script{ScriptedPeer::receive(request_size)};
    script.insert(script.end(), after_request.begin(), after_request.end());
    script.push_back(ScriptedPeer::await_client_close());
    return script;
}

// Lookups that answer 127.0.0.1 for every name, but hold the answer for a
// name under kelvane.test until released: a resolver that takes its time. Released at the latest when it
// goes, before its lookups are joined.
class HeldLookups {
    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
    int asked_ = 0;

public:
    ~HeldLookups() { release(); }

    void release()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        released_changed_.notify_all();
    }

    int asked()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

    // Last, so that it is gone (its lookups joined) before what they use.
    HostLookups lookups{[this](const Text& name) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++asked_;
        if (name.find(".kelvane.test") != Text::npos)
            released_changed_.wait(lock, [this] { return released_; });
        return Text("127.0.0.1");
    }};
};

} // namespace

class LivenessCheckTest : public QObject {
    Q_OBJECT

private slots:
    void firstDataGivesOneVerdict_data();
    void firstDataGivesOneVerdict();
    void verdictBoxServesEventsWithoutASecondVerdict();
    void floodingPeerIsReadWithinTheBound();
    void noDataGivesNoMessage_data();
    void noDataGivesNoMessage();
    void failedConnectTellsAtOnce_data();
    void failedConnectTellsAtOnce();
    void startReturnsWithoutServingEvents();
    void secondCheckDropsTheFirstSilently();
    void secondCheckWhileTheFirstLooksUpDropsItSilently();
    void slowLookupKeepsTheLoopServing();
    void checkEndedMidwayShowsNothing_data();
    void checkEndedMidwayShowsNothing();

private:
    HostLookups lookups_; // the system's resolver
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
    QTest::newRow("zero byte ahead of the marker")
        << QByteArray("127.0.0.1") << P::Script{P::send(std::string("HTTP/1.1\0 200 OK\r\n", 18))} << kUnreachable;
    QTest::newRow("reply then peer closes")
        << QByteArray("127.0.0.1/") << P::Script{P::send("HTTP/1.0 200 ok\r\n")} << kReachable;
    QTest::newRow("host name looked up") << QByteArray("localhost/a") << P::Script{P::send("HTTP/1.1 200 OK\r\n\r\n")}
                                         << kReachable;
    QTest::newRow("100 000-byte path with Chinese and blanks")
        << QByteArray::fromStdString("127.0.0.1/" + gbk_from_utf8("中 文") + std::string(100'000, 'p'))
        << P::Script{P::send("HTTP/1.1 200 OK\r\n\r\n")} << kReachable;
    // More than the socket buffers hold at first: the request goes out in pieces.
    QTest::newRow("2 MiB path") << QByteArray::fromStdString("127.0.0.1/" + std::string(std::size_t{2} << 20, 'p'))
                                << P::Script{P::send("HTTP/1.1 200 OK\r\n\r\n")} << kReachable;
}

void LivenessCheckTest::firstDataGivesOneVerdict()
{
    QFETCH(QByteArray, address);
    QFETCH(ScriptedPeer::Script, reply);
    QFETCH(QByteArray, verdict);

    const SiteRequest site = build_site_request(address.toStdString());
    ScriptedPeer peer({script_of(site.request.size(), reply)});
    RecordingPresenter presenter;
    LivenessCheck check(presenter, lookups_, peer.port());
    QSignalSpy taken(&check, &LivenessCheck::replyTaken);

    check.start_liveness_exchange(site.host, site.request);

    // A running event loop, not polling rounds: a large request goes out as
    // fast as the peer takes it.
    QVERIFY2(taken.wait(kPatienceMs), "waited for the first data of the reply");
    QCOMPARE(presenter.messages, QList<QByteArray>{verdict});
    // The verdict closed the connection; the wire held the request, nothing more.
    QVERIFY2(wait_until([&] { return peer.finished(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the peer to see the connection closed");
    QCOMPARE(peer.received(0), site.request);
    serve_pending_events();
    QCOMPARE(presenter.messages.size(), 1);
}

// The verdict box runs a loop of its own; the data that comes meanwhile
// must not reach the user: the connection is gone before the box opens.
void LivenessCheckTest::verdictBoxServesEventsWithoutASecondVerdict()
{
    const SiteRequest site = build_site_request("127.0.0.1/");
    using P = ScriptedPeer;
    P peer({{P::receive(site.request.size()), P::send("HTTP/1.1 200 OK\r\n"), P::await_release(),
             P::send("HTTP/1.1 500 Internal Server Error\r\n")}});
    int shown = 0;
    int deepest = 0;
    int depth = 0;
    QList<QByteArray> messages;
    class LoopingPresenter final : public MessagePresenter {
    public:
        explicit LoopingPresenter(std::function<void(const Text&)> show) : show_(std::move(show)) {}
        void show_message(const Text& text) override { show_(text); }

    private:
        std::function<void(const Text&)> show_;
    } presenter([&](const Text& text) {
        deepest = std::max(deepest, ++depth);
        ++shown;
        messages << QByteArray::fromStdString(text);
        peer.release();
        const QDeadlineTimer deadline(kPatienceMs);
        while (!peer.finished() && !deadline.hasExpired())
            QCoreApplication::processEvents();
        serve_pending_events();
        --depth;
    });
    LivenessCheck check(presenter, lookups_, peer.port());

    check.start_liveness_exchange(site.host, site.request);

    QVERIFY2(wait_until([&] { return shown > 0; }, std::chrono::milliseconds(kPatienceMs)), "waited for the verdict");
    QVERIFY2(peer.finished(), "the peer never saw the connection closed");
    serve_pending_events();
    QCOMPARE(messages, QList<QByteArray>{kReachable});
    QCOMPARE(deepest, 1);
}

// How much of the stream waits when the first data is read is the kernel's
// affair; the check reads no more than its bound of it, judges, and drops
// the connection.
void LivenessCheckTest::floodingPeerIsReadWithinTheBound()
{
    const SiteRequest site = build_site_request("127.0.0.1/");
    ScriptedPeer peer({{ScriptedPeer::stream()}});
    RecordingPresenter presenter;
    LivenessCheck check(presenter, lookups_, peer.port());
    QSignalSpy taken(&check, &LivenessCheck::replyTaken);

    check.start_liveness_exchange(site.host, site.request);
    // The kernel connects meanwhile; the peer streams well past the bound
    // before the event loop first sees the socket.
    const QDeadlineTimer deadline(2000);
    while (peer.bytes_streamed() < 3 * LivenessCheck::kMaxReplyRead && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    QVERIFY2(taken.wait(kPatienceMs) || taken.count() == 1, "waited for the first data to be read");
    QCOMPARE(taken.count(), 1);
    const qint64 read = taken.front().front().toLongLong();
    QVERIFY2(read > 0 && read <= static_cast<qint64>(LivenessCheck::kMaxReplyRead),
             qPrintable(QStringLiteral("the verdict read %1 bytes").arg(read)));
    QCOMPARE(presenter.messages, QList<QByteArray>{kUnreachable});
    QVERIFY2(wait_until([&] { return peer.finished(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the streaming peer to see the connection closed");
}

enum class Ending { PeerCloses, PeerResets, CheckDestroyed };
Q_DECLARE_METATYPE(Ending)

void LivenessCheckTest::noDataGivesNoMessage_data()
{
    QTest::addColumn<Ending>("ending");

    QTest::newRow("peer closes without a byte") << Ending::PeerCloses;
    QTest::newRow("peer resets without a byte") << Ending::PeerResets;
    QTest::newRow("peer never answers, then check destroyed") << Ending::CheckDestroyed;
}

void LivenessCheckTest::noDataGivesNoMessage()
{
    QFETCH(Ending, ending);

    const SiteRequest site = build_site_request("127.0.0.1/");
    ScriptedPeer::Script script{ScriptedPeer::receive(site.request.size())};
    if (ending == Ending::PeerResets)
        script.push_back(ScriptedPeer::reset());
    if (ending == Ending::CheckDestroyed)
        script.push_back(ScriptedPeer::await_client_close());
    ScriptedPeer peer({script});
    RecordingPresenter presenter;
    auto check = std::make_unique<LivenessCheck>(presenter, lookups_, peer.port());

    check->start_liveness_exchange(site.host, site.request);

    QVERIFY2(wait_until([&] { return peer.received(0).size() == site.request.size(); },
                        std::chrono::milliseconds(kPatienceMs)),
             "waited for the request to arrive");
    if (ending == Ending::CheckDestroyed) {
        serve_pending_events();
        QCOMPARE(presenter.messages, QList<QByteArray>{});
        check.reset();
    }
    // The peer sees the connection go, or has gone itself.
    QVERIFY2(wait_until([&] { return peer.finished(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the peer to play its script to the end");
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{});
    // A socket at its end reads as ready for ever: it is no longer watched,
    // so the loop idles while it waits for the next check.
    const double busy_ms = thread_cpu_ms_while_serving(std::chrono::milliseconds(300));
    QVERIFY2(busy_ms < 75, qPrintable(QStringLiteral("the UI thread was busy %1 ms of 300").arg(busy_ms)));
}

void LivenessCheckTest::failedConnectTellsAtOnce_data()
{
    QTest::addColumn<QByteArray>("address");

    QTest::newRow("connect refused") << QByteArray("127.0.0.1/");
    QTest::newRow("empty address") << QByteArray("");
    QTest::newRow("unresolvable name") << QByteArray("http://no-such-site.kelvane.invalid/");
    QTest::newRow("port kept in the name") << QByteArray("127.0.0.1:8080/p");
    QTest::newRow("IPv6 address, no IPv4") << QByteArray("::1/");
}

void LivenessCheckTest::failedConnectTellsAtOnce()
{
    QFETCH(QByteArray, address);

    const ClosedPort closed_port;
    RecordingPresenter presenter;
    LivenessCheck check(presenter, lookups_, closed_port.port());
    const SiteRequest site = build_site_request(address.toStdString());

    check.start_liveness_exchange(site.host, site.request);
    if (site.host.empty())
        QCOMPARE(presenter.messages, QList<QByteArray>{kUnreachable});

    QVERIFY2(wait_until([&] { return !presenter.messages.isEmpty(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the failure to be told");
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{kUnreachable});
}

// No loop of the check's own: the click's handler returns before any event
// is served, and the window goes on painting and answering meanwhile.
void LivenessCheckTest::startReturnsWithoutServingEvents()
{
    FullBacklogListener silent_listener;
    RecordingPresenter presenter;
    LivenessCheck check(presenter, lookups_, silent_listener.port());
    bool served = false;
    QTimer::singleShot(0, this, [&] { served = true; });

    check.start_liveness_exchange("127.0.0.1", build_site_request("127.0.0.1/").request);
    QVERIFY2(!served, "an event was served inside the start of the check");
    check.start_liveness_exchange("localhost", build_site_request("localhost/").request);
    QVERIFY2(!served, "an event was served inside the start of the check");

    QVERIFY2(wait_until([&] { return served; }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the event loop to serve a timer");
    QCOMPARE(presenter.messages, QList<QByteArray>{});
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
    RecordingPresenter presenter;
    LivenessCheck check(presenter, lookups_, peer.port());

    check.start_liveness_exchange(first.host, first.request);
    QVERIFY2(wait_until([&] { return peer.received(0).size() == first.request.size(); },
                        std::chrono::milliseconds(kPatienceMs)),
             "waited for the first request to arrive");
    check.start_liveness_exchange(second.host, second.request);

    QVERIFY2(wait_until([&] { return peer.finished(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the peer to play both scripts");
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{kUnreachable});
    QCOMPARE(peer.received(1), second.request);
}

// A second click while the first check still waits for its lookup: the
// first is dropped without a word and never connects, and only the second
// gives a verdict.
void LivenessCheckTest::secondCheckWhileTheFirstLooksUpDropsItSilently()
{
    const SiteRequest first = build_site_request("held.kelvane.test/first");
    const SiteRequest second = build_site_request("127.0.0.1/second");
    using P = ScriptedPeer;
    P peer({script_of(second.request.size(), {P::send("HTTP/1.1 200 OK\r\n\r\n")})});
    HeldLookups held;
    RecordingPresenter presenter;
    LivenessCheck check(presenter, held.lookups, peer.port());

    check.start_liveness_exchange(first.host, first.request);
    check.start_liveness_exchange(second.host, second.request);

    QVERIFY2(wait_until([&] { return !presenter.messages.isEmpty(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the second check's verdict");
    held.release();
    QVERIFY2(
        wait_until([&] { return peer.finished() && held.lookups.reap() == 0; }, std::chrono::milliseconds(kPatienceMs)),
        "waited for the peer to play its script and the held lookup to end");
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{kReachable});
    QCOMPARE(peer.received(0), second.request);
}

// A resolver that takes its time: the window goes on serving events, and
// the verdict comes once the address does.
void LivenessCheckTest::slowLookupKeepsTheLoopServing()
{
    const SiteRequest site = build_site_request("held.kelvane.test/");
    ScriptedPeer peer({script_of(site.request.size(), {ScriptedPeer::send("HTTP/1.1 200 OK\r\n\r\n")})});
    HeldLookups held;
    RecordingPresenter presenter;
    LivenessCheck check(presenter, held.lookups, peer.port());

    check.start_liveness_exchange(site.host, site.request);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(10);
    QVERIFY2(wait_until([&] { return ticks >= 5; }, std::chrono::milliseconds(kPatienceMs)),
             "the event loop stood still while the lookup was held");
    QVERIFY2(held.asked() == 1, "the lookup was not asked for");
    QCOMPARE(presenter.messages, QList<QByteArray>{});

    held.release();
    QVERIFY2(wait_until([&] { return !presenter.messages.isEmpty(); }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the verdict after the lookup answered");
    QCOMPARE(presenter.messages, QList<QByteArray>{kReachable});
}

enum class Abandonment { CheckDestroyed, OwnerDestroyed };
enum class Stage { LookingUp, Connecting };
Q_DECLARE_METATYPE(Abandonment)
Q_DECLARE_METATYPE(Stage)

void LivenessCheckTest::checkEndedMidwayShowsNothing_data()
{
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<Abandonment>("abandonment");

    QTest::newRow("looking up, check destroyed") << Stage::LookingUp << Abandonment::CheckDestroyed;
    QTest::newRow("looking up, window destroyed") << Stage::LookingUp << Abandonment::OwnerDestroyed;
    QTest::newRow("connecting, check destroyed") << Stage::Connecting << Abandonment::CheckDestroyed;
    QTest::newRow("connecting, window destroyed") << Stage::Connecting << Abandonment::OwnerDestroyed;
}

// Ended while its lookup is held, or while it connects to a site that never
// accepts: no message then, nor when the lookup answers.
void LivenessCheckTest::checkEndedMidwayShowsNothing()
{
    QFETCH(Stage, stage);
    QFETCH(Abandonment, abandonment);

    FullBacklogListener silent_listener;
    HeldLookups held;
    if (stage == Stage::Connecting)
        held.release();
    RecordingPresenter presenter;
    QPointer<QObject> window = new QObject;
    QPointer<LivenessCheck> check = new LivenessCheck(presenter, held.lookups, silent_listener.port(), window);

    check->start_liveness_exchange("held.kelvane.test", build_site_request("held.kelvane.test/").request);
    if (stage == Stage::Connecting)
        QVERIFY2(wait_until([&] { return held.lookups.reap() == 0; }, std::chrono::milliseconds(kPatienceMs)),
                 "waited for the lookup to answer");
    serve_pending_events();
    if (abandonment == Abandonment::CheckDestroyed)
        delete check.data();
    else
        delete window.data();

    held.release();
    QVERIFY2(wait_until([&] { return held.lookups.reap() == 0; }, std::chrono::milliseconds(kPatienceMs)),
             "waited for the lookup to end");
    serve_pending_events();
    QCOMPARE(presenter.messages, QList<QByteArray>{});
    delete window.data();
}

QTEST_GUILESS_MAIN(LivenessCheckTest)
#include "liveness_check_test.moc"
