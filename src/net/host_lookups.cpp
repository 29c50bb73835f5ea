// SPDX-License-Identifier: MIT

#include "net/host_lookups.h"

#include <utility>

HostLookups::HostLookups(Resolver resolver, std::size_t most) : resolver_(std::move(resolver)), threads_(most) {}

bool HostLookups::start(const Text& name, Done done)
{
    // The resolver cannot be stopped: the thread's stop goes unwatched.
    return threads_.start([resolver = resolver_, name, done = std::move(done)](const Wake&) { done(resolver(name)); });
}
