// SPDX-License-Identifier: MIT

#include "siteclient/liveness_check.h"

#include "eventwake/thread_wake.h"
#include "net/host_lookups.h"
#include "net/pending_connect.h"
#include "sitecheck/reply_verdict.h"

#include <QSocketNotifier>

#include <mutex>
#include <system_error>
#include <utility>

// What a lookup thread hands the check, under the lock: the address, and a
// wake while the check still waits for it.
struct LivenessCheck::PendingLookup {
    std::mutex mutex;
    ThreadWake* wake = nullptr; // null once the check has let go
    bool done = false;
    Text address;
};

LivenessCheck::LivenessCheck(MessagePresenter& presenter, HostLookups& lookups, int port, QObject* parent)
    : QObject(parent), presenter_(presenter), lookups_(lookups), port_(port)
{
}

LivenessCheck::~LivenessCheck()
{
    drop_step();
}

void LivenessCheck::start_liveness_exchange(const Text& host, const Text& request)
{
    drop_step();
    request_ = request;
    // A zero byte would cut the name short: such a host names nothing.
    if (host.empty() || host.find('\0') != Text::npos || port_ < 0 || port_ > 65535) {
        tell_unreachable();
        return;
    }

    ThreadWake* wake = nullptr;
    try {
        wake = new ThreadWake(this);
    } catch (const std::system_error&) {
        tell_unreachable(); // no handle to be had: nothing can be reached
        return;
    }
    auto lookup = std::make_shared<PendingLookup>();
    lookup->wake = wake;
    connect(wake, &ThreadWake::woken, this, &LivenessCheck::on_lookup_done);
    lookup_ = lookup;
    step_ = Step::looking_up;
    // The system's resolver, as the PING probe uses it: IPv4 only, the first
    // address of a name, a dotted address as it is.
    const bool started = lookups_.start(host, [lookup](const Text& address) {
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->address = address;
        lookup->done = true;
        if (lookup->wake != nullptr)
            lookup->wake->wake();
    });
    if (!started) {
        drop_step();
        tell_unreachable();
    }
}

void LivenessCheck::on_lookup_done()
{
    if (step_ != Step::looking_up)
        return;
    Text address;
    {
        const std::lock_guard<std::mutex> lock(lookup_->mutex);
        if (!lookup_->done)
            return;
        address = lookup_->address;
    }
    drop_step();
    if (address.empty()) {
        tell_unreachable();
        return;
    }
    start_connect(address);
}

void LivenessCheck::start_connect(const Text& address)
{
    // Our own connect rather than QTcpSocket's: Qt dials again when the
    // system gives up, and ends only at a time limit of its own, where the
    // user should hear as soon as the system gives up.
    connect_ = std::make_unique<PendingConnect>(address, port_);
    switch (connect_->state()) {
    case PendingConnect::State::failed:
        connect_.reset();
        tell_unreachable();
        return;
    case PendingConnect::State::connected:
        await_reply();
        return;
    case PendingConnect::State::connecting:
        step_ = Step::connecting;
        connect_watch_ = new QSocketNotifier(static_cast<qintptr>(connect_->socket()), QSocketNotifier::Write, this);
        connect(connect_watch_, &QSocketNotifier::activated, this, &LivenessCheck::on_connect_settled);
        return;
    }
}

void LivenessCheck::on_connect_settled()
{
    if (step_ != Step::connecting)
        return;
    if (connect_->settle() != PendingConnect::State::connected) {
        drop_step();
        tell_unreachable();
        return;
    }
    stop_watching(connect_watch_); // the socket, connected, goes on to the reply's step
    await_reply();
}

// Errors from here on (a reset, a close by the peer, a failed send) show
// nothing: only data gives a verdict.
void LivenessCheck::await_reply()
{
    exchange_ = std::make_unique<SiteExchange>(connect_->release(), request_);
    connect_.reset();
    step_ = Step::awaiting_reply;
    const auto socket = static_cast<qintptr>(exchange_->socket());
    reply_watch_ = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(reply_watch_, &QSocketNotifier::activated, this, &LivenessCheck::on_site_reply);
    send_watch_ = new QSocketNotifier(socket, QSocketNotifier::Write, this);
    connect(send_watch_, &QSocketNotifier::activated, this, &LivenessCheck::on_socket_writable);
    on_socket_writable();
}

void LivenessCheck::on_socket_writable()
{
    if (step_ != Step::awaiting_reply)
        return;
    if (exchange_->send_rest() != SiteExchange::Sending::waiting)
        send_watch_->setEnabled(false); // all sent, or the send failed
}

void LivenessCheck::on_site_reply()
{
    if (step_ != Step::awaiting_reply)
        return;
    const Text reply = exchange_->read_reply();
    if (reply.empty()) {
        // The peer's closing without data gives no verdict; the socket waits
        // for the next check, unwatched, as it would tell its end again and again.
        if (exchange_->peer_closed())
            reply_watch_->setEnabled(false);
        return;
    }
    // Before the verdict box opens, so that no further data can arrive while
    // it is shown: one verdict per connection.
    drop_step();
    emit replyTaken(static_cast<qint64>(reply.size()));
    presenter_.show_message(site_verdict(reply));
}

void LivenessCheck::tell_unreachable()
{
    presenter_.show_message(kSiteUnreachableText);
}

void LivenessCheck::stop_watching(QSocketNotifier*& watch)
{
    QSocketNotifier* const stopped = std::exchange(watch, nullptr);
    stopped->setEnabled(false);
    stopped->disconnect(this);
    // It may be the sender whose signal is being handled right now.
    stopped->deleteLater();
}

void LivenessCheck::drop_step()
{
    switch (std::exchange(step_, Step::idle)) {
    case Step::idle:
        break;
    case Step::looking_up: {
        ThreadWake* wake = nullptr;
        {
            const std::lock_guard<std::mutex> lock(lookup_->mutex);
            wake = std::exchange(lookup_->wake, nullptr);
        }
        lookup_.reset();
        wake->disconnect(this);
        // It may be the sender whose signal is being handled right now.
        wake->deleteLater();
        break;
    }
    case Step::connecting:
        stop_watching(connect_watch_);
        connect_.reset(); // closes the socket
        break;
    case Step::awaiting_reply:
        stop_watching(send_watch_);
        stop_watching(reply_watch_);
        exchange_.reset(); // closes the socket
        break;
    }
}
