// SPDX-License-Identifier: MIT

#include "siteclient/background_lookup.h"

#include "net/host_lookup.h"

#include <QCoreApplication>
#include <QEvent>

#include <mutex>
#include <thread>

struct BackgroundLookup::Shared {
    std::mutex mutex;
    QObject* waiter = nullptr; // cleared before the waiter goes away
    bool done = false;
    Text address;
};

BackgroundLookup::BackgroundLookup(const Text& host, QObject& waiter) : shared_(std::make_shared<Shared>())
{
    shared_->waiter = &waiter;
    std::thread([shared = shared_, host] {
        Text address = lookup_host(host);
        const std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->address = std::move(address);
        if (shared->waiter != nullptr)
            QCoreApplication::postEvent(shared->waiter, new QEvent(QEvent::Quit));
    }).detach();
}

BackgroundLookup::~BackgroundLookup()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->waiter = nullptr;
}

bool BackgroundLookup::done() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->done;
}

Text BackgroundLookup::address() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->address;
}
