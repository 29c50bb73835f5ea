// SPDX-License-Identifier: MIT

#pragma once

#include "net/site_exchange.h"
#include "siteclient/message_presenter.h"
#include "text/gbk_text.h"

#include <QObject>

#include <cstddef>
#include <memory>

class HostLookups;
class PendingConnect;
class QSocketNotifier;

// Sites are always checked on the HTTP port; a port in the address is not used.
inline constexpr int kSitePort = 80;

// The exchange of one site check, driven by the event loop: the host is
// looked up (IPv4 only) on a lookup thread, connected to and sent the
// request, and the first data that comes back is judged; each step starts
// from a signal, so the thread that asks never waits. A failed lookup or
// connect tells the user at once; a site that never answers gets no message.
// The check owns its one exchange: a new check drops the one under way
// silently, and so does the check's destruction. The presenter and the
// lookups must outlive the check.
class LivenessCheck : public QObject {
    Q_OBJECT

public:
    // Most bytes the verdict is judged on: a peer that floods fills no more
    // of the read buffer than this.
    static constexpr std::size_t kMaxReplyRead = SiteExchange::kMaxReplyRead;

    LivenessCheck(MessagePresenter& presenter, HostLookups& lookups, int port = kSitePort, QObject* parent = nullptr);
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
    // Where the check under way stands; each step holds what it waits on.
    enum class Step { idle, looking_up, connecting, awaiting_reply };
    struct PendingLookup;

    void on_lookup_done();
    void start_connect(const Text& address);
    void on_connect_settled();
    void stop_watching(QSocketNotifier*& watch);
    void await_reply();
    void on_socket_writable();
    void on_site_reply();

    void tell_unreachable();
    void drop_step(); // lets go of what the step holds; back to idle

    MessagePresenter& presenter_;
    HostLookups& lookups_;
    int port_;
    Step step_ = Step::idle;
    Text request_;                             // of the check under way, sent once connected
    std::shared_ptr<PendingLookup> lookup_;    // looking_up: the answer, handed over under its lock
    std::unique_ptr<PendingConnect> connect_;  // connecting: the connect under way
    QSocketNotifier* connect_watch_ = nullptr; // connecting: tells when it has settled
    std::unique_ptr<SiteExchange> exchange_;   // awaiting_reply: the connection
    QSocketNotifier* send_watch_ = nullptr;    // awaiting_reply: tells when the socket takes more
    QSocketNotifier* reply_watch_ = nullptr;   // awaiting_reply: tells when data has come
};
