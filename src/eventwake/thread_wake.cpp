// SPDX-License-Identifier: MIT

#include "eventwake/thread_wake.h"

#include <QSocketNotifier>

ThreadWake::ThreadWake(QObject* parent)
    : QObject(parent),
      notifier_(new QSocketNotifier(static_cast<qintptr>(wake_.native_handle()), QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, &ThreadWake::on_readable);
}

ThreadWake::~ThreadWake()
{
    notifier_->setEnabled(false);
}

void ThreadWake::on_readable()
{
    if (wake_.take()) // else taken already, by an earlier activation
        emit woken();
}
