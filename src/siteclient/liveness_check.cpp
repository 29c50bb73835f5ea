// SPDX-License-Identifier: MIT

#include "siteclient/liveness_check.h"

#include "handover/thread_wake.h"
#include "net/host_lookups.h"
#include "sitecheck/reply_verdict.h"

#include <QSocketNotifier>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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
    drop_connection();
}

void LivenessCheck::start_liveness_exchange(const Text& host, const Text& request)
{
    drop_connection();
    // A zero byte would cut the name short: such a host names nothing.
    if (host.empty() || host.find('\0') != Text::npos || port_ < 0 || port_ > 65535) {
        tell_unreachable();
        return;
    }

    ThreadWake* wake = nullptr;
    try {
        wake = new ThreadWake(this);
    } catch (const std::system_error&) {
        tell_unreachable(); // no descriptor to be had: nothing can be reached
        return;
    }
    auto lookup = std::make_shared<PendingLookup>();
    lookup->wake = wake;
    connect(wake, &ThreadWake::woken, this, &LivenessCheck::on_lookup_done);
    lookup_ = lookup;
    request_ = request;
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
        drop_connection();
        tell_unreachable();
    }
}

void LivenessCheck::on_lookup_done()
{
    Text address;
    {
        const std::lock_guard<std::mutex> lock(lookup_->mutex);
        if (!lookup_->done)
            return;
        address = lookup_->address;
    }
    const Text request = std::exchange(request_, {});
    drop_connection();
    if (address.empty()) {
        tell_unreachable();
        return;
    }
    request_ = request;
    start_connect(address);
}

void LivenessCheck::start_connect(const Text& address)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port_));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1
        || (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS)) {
        if (fd >= 0)
            ::close(fd);
        request_.clear();
        tell_unreachable();
        return;
    }
    // Our own connect rather than QTcpSocket's: Qt dials again when the
    // system gives up, and ends only at a time limit of its own, where the
    // user should hear as soon as the system gives up.
    connecting_fd_ = fd;
    connect_watch_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Write, this);
    connect(connect_watch_, &QSocketNotifier::activated, this, &LivenessCheck::on_connect_settled);
}

void LivenessCheck::on_connect_settled()
{
    int error = 0;
    socklen_t error_size = sizeof error;
    const bool connected = ::getsockopt(connecting_fd_, SOL_SOCKET, SO_ERROR, &error, &error_size) == 0 && error == 0;
    const int fd = std::exchange(connecting_fd_, -1);
    const Text request = std::exchange(request_, {});
    drop_connection();
    if (!connected) {
        ::close(fd);
        tell_unreachable();
        return;
    }

    socket_ = new QTcpSocket(this);
    socket_->setReadBufferSize(static_cast<qint64>(kMaxReplyRead));
    if (!socket_->setSocketDescriptor(static_cast<qintptr>(fd))) {
        ::close(fd);
        drop_connection();
        tell_unreachable();
        return;
    }
    // Errors from here on (a reset, a close by the peer, a failed send) show
    // nothing: only data gives a verdict.
    connect(socket_, &QTcpSocket::readyRead, this, &LivenessCheck::on_site_reply);
    socket_->write(request.data(), static_cast<qint64>(request.size()));
}

void LivenessCheck::on_site_reply()
{
    // No more than the read buffer's bound is waiting here.
    const QByteArray data = socket_->readAll();
    // Before the verdict box opens, so that no further data can arrive while
    // it is shown: one verdict per connection.
    drop_connection();
    emit replyTaken(data.size());
    presenter_.show_message(site_verdict(data.toStdString()));
}

void LivenessCheck::tell_unreachable()
{
    presenter_.show_message(kSiteUnreachableText);
}

void LivenessCheck::drop_connection()
{
    request_.clear();
    if (lookup_ != nullptr) {
        ThreadWake* wake = nullptr;
        {
            const std::lock_guard<std::mutex> lock(lookup_->mutex);
            wake = std::exchange(lookup_->wake, nullptr);
        }
        lookup_.reset();
        wake->disconnect(this);
        // It may be the sender whose signal is being handled right now.
        wake->deleteLater();
    }
    if (connect_watch_ != nullptr) {
        QSocketNotifier* const watch = std::exchange(connect_watch_, nullptr);
        watch->setEnabled(false);
        watch->disconnect(this);
        // It may be the sender whose signal is being handled right now.
        watch->deleteLater();
    }
    if (connecting_fd_ >= 0)
        ::close(std::exchange(connecting_fd_, -1));
    if (socket_ != nullptr) {
        QTcpSocket* const dropped = std::exchange(socket_, nullptr);
        dropped->disconnect(this);
        dropped->abort();
        dropped->deleteLater();
    }
}
