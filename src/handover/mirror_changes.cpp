// SPDX-License-Identifier: MIT

#include "handover/mirror_changes.h"

#include "eventwake/thread_wake.h"

MirrorChanges::MirrorChanges(QObject* parent) : QObject(parent), wake_(new ThreadWake(this))
{
    connect(wake_, &ThreadWake::woken, this, &MirrorChanges::emit_told);
}

void MirrorChanges::tell(Change change)
{
    told_.fetch_or(change, std::memory_order_release);
    wake_->wake();
}

void MirrorChanges::emit_told()
{
    const unsigned told = told_.exchange(0, std::memory_order_acquire);
    if ((told & Caption) != 0)
        emit captionChanged();
    if ((told & Status) != 0)
        emit statusChanged();
    if ((told & Log) != 0)
        emit logChanged();
}
