// SPDX-License-Identifier: MIT

#include "net/host_lookups.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

struct HostLookups::Lookup {
    std::atomic<bool> ended{false};
    std::thread thread; // touched by the owner's thread only
};

HostLookups::HostLookups(Resolver resolver) : resolver_(std::move(resolver)) {}

HostLookups::~HostLookups()
{
    for (const auto& lookup : lookups_)
        lookup->thread.join();
}

bool HostLookups::start(const Text& name, Done done)
{
    reap();
    try {
        Lookup& lookup = *lookups_.emplace_back(std::make_unique<Lookup>());
        try {
            lookup.thread = std::thread([resolver = resolver_, name, done = std::move(done), &ended = lookup.ended] {
                done(resolver(name));
                ended.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
            lookups_.pop_back();
            throw;
        }
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

std::size_t HostLookups::reap()
{
    lookups_.remove_if([](const std::unique_ptr<Lookup>& lookup) {
        if (!lookup->ended.load(std::memory_order_acquire))
            return false;
        lookup->thread.join();
        return true;
    });
    return lookups_.size();
}
