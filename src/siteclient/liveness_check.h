// SPDX-License-Identifier: MIT

#pragma once

#include "siteclient/message_presenter.h"
#include "text/gbk_text.h"

#include <QObject>

#include <cstddef>

class QSocketNotifier;
class QTcpSocket;

// Sites are always checked on the HTTP port; a port in the address is not used.
inline constexpr int kSitePort = 80;

// The exchange of one site check, driven by the event loop: the host is
// looked up (IPv4 only), connected to and sent the request, and the first
// data that comes back is judged. Only the lookup answers before the start
// returns; the connect and everything after it come as signals. A failed lookup or connect tells the user
// at once; a site that never answers gets no message. The check owns its one
// connection: a new check drops the one under way silently, and so does the
// check's destruction. The presenter must outlive the check.
class LivenessCheck : public QObject {
    Q_OBJECT

public:
    // Most bytes the verdict is judged on: a peer that floods fills no more
    // of the read buffer than this.
    static constexpr std::size_t kMaxReplyRead = std::size_t{1} << 20;

    LivenessCheck(MessagePresenter& presenter, int port = kSitePort, QObject* parent = nullptr);
    ~LivenessCheck() override;

    LivenessCheck(const LivenessCheck&) = delete;
    LivenessCheck& operator=(const LivenessCheck&) = delete;

    // Starts a check of host with request, after dropping any check under
    // way. An empty host is told unreachable before this returns.
    void start_liveness_exchange(const Text& host, const Text& request);

signals:
    // How many bytes the verdict was judged on, just before it is shown.
    void replyTaken(qint64 bytes);

private:
    void on_connect_settled();
    void on_site_reply();

    void tell_unreachable();
    void drop_connection();

    MessagePresenter& presenter_;
    int port_;
    int connecting_fd_ = -1;                   // the connect under way, if any
    QSocketNotifier* connect_watch_ = nullptr; // tells when it has settled
    Text request_;                             // to send once it has
    QTcpSocket* socket_ = nullptr;             // the connection that waits for the reply
};
