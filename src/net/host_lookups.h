// SPDX-License-Identifier: MIT

#pragma once

#include "net/host_lookup.h"
#include "text/gbk_text.h"
#include "threads/joined_threads.h"

#include <cstddef>
#include <functional>

// Host lookups on threads of their own, for a caller that must not wait on
// the resolver. A lookup cannot be interrupted: one whose asker has gone on
// runs to its end, and the owner joins it, at the latest when it goes. A
// resolver that hangs holds at most kMostAtOnce threads: past that, a new
// lookup is refused until one ends. One thread uses the owner.
class HostLookups {
public:
    using Resolver = std::function<Text(const Text& name)>;
    using Done = std::function<void(const Text& address)>;

    static constexpr std::size_t kMostAtOnce = 8;

    explicit HostLookups(Resolver resolver = lookup_host, std::size_t most = kMostAtOnce);
    HostLookups(const HostLookups&) = delete;
    HostLookups& operator=(const HostLookups&) = delete;

    // Looks `name` up on a new thread, after joining the lookups that have
    // ended, and calls `done` there with the address (the empty Text when
    // there is none). Returns false when no thread can be had or `most`
    // lookups still run: `done` is never called.
    bool start(const Text& name, Done done);

    // Joins the lookups that have ended; yields how many are left.
    std::size_t reap() { return threads_.reap(); }

    // Waits for every lookup to end.
    void join() { threads_.join(); }

private:
    Resolver resolver_;
    JoinedThreads threads_;
};
