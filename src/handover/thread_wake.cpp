// SPDX-License-Identifier: MIT

#include "handover/thread_wake.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

ThreadWake::ThreadWake(QObject* parent) : QObject(parent), fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    notifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ThreadWake::on_readable);
}

ThreadWake::~ThreadWake()
{
    notifier_->setEnabled(false);
    ::close(fd_);
}

void ThreadWake::wake()
{
    const std::uint64_t one = 1;
    // A full counter (after 2^64 - 2 wakes unread) still leaves it readable,
    // which is all a wake needs.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void ThreadWake::on_readable()
{
    std::uint64_t count = 0;
    if (::read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
        return; // read already, by an earlier activation
    emit woken();
}
