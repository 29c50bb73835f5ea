// SPDX-License-Identifier: MIT

#include "siteclient/liveness_check.h"

#include "net/host_lookup.h"
#include "sitecheck/reply_verdict.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <utility>

LivenessCheck::LivenessCheck(MessagePresenter& presenter, int port, QObject* parent)
    : QObject(parent), presenter_(presenter), port_(port)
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

    // The system's resolver, as the PING probe uses it: IPv4 only, the first
    // address of a name, a dotted address as it is. It answers on this
    // thread; Qt's own lookup runs on its thread pool, whose hand-over
    // ThreadSanitizer cannot follow.
    const Text address = lookup_host(host);
    if (address.empty()) {
        tell_unreachable();
        return;
    }

    socket_ = new QTcpSocket(this);
    socket_->setProxy(QNetworkProxy::NoProxy); // straight to the site, whatever the environment says
    socket_->setReadBufferSize(static_cast<qint64>(kMaxReplyRead));
    connect(socket_, &QTcpSocket::connected, this, &LivenessCheck::on_connected);
    connect(socket_, &QTcpSocket::readyRead, this, &LivenessCheck::on_site_reply);
    connect(socket_, &QTcpSocket::errorOccurred, this, &LivenessCheck::on_socket_error);
    request_ = request;
    socket_->connectToHost(QHostAddress(QString::fromLatin1(address.c_str())), static_cast<quint16>(port_));
}

void LivenessCheck::on_connected()
{
    connected_ = true;
    // A failed send shows nothing; a reply may still come.
    socket_->write(request_.data(), static_cast<qint64>(request_.size()));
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

void LivenessCheck::on_socket_error(QAbstractSocket::SocketError)
{
    // Once connected, a reset or a close by the peer ends the check without
    // a word: only data gives a verdict.
    if (connected_)
        return;
    drop_connection();
    tell_unreachable();
}

void LivenessCheck::tell_unreachable()
{
    presenter_.show_message(kSiteUnreachableText);
}

void LivenessCheck::drop_connection()
{
    connected_ = false;
    request_.clear();
    if (socket_ == nullptr)
        return;
    QTcpSocket* const dropped = std::exchange(socket_, nullptr);
    dropped->disconnect(this);
    dropped->abort();
    // It may be the sender whose signal is being handled right now.
    dropped->deleteLater();
}
