// SPDX-License-Identifier: MIT

#pragma once

#include "net/host_lookup.h"
#include "text/gbk_text.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>

// Host lookups on threads of their own, for a caller that must not wait on
// the resolver. A lookup cannot be interrupted: one whose asker has gone on
// runs to its end, and the owner joins it, at the latest when it goes. One
// thread uses the owner; a lookup shares nothing with it but whether it has
// ended.
class HostLookups {
public:
    using Resolver = std::function<Text(const Text& name)>;
    using Done = std::function<void(const Text& address)>;

    explicit HostLookups(Resolver resolver = lookup_host);
    ~HostLookups(); // joins every lookup
    HostLookups(const HostLookups&) = delete;
    HostLookups& operator=(const HostLookups&) = delete;

    // Looks `name` up on a new thread, after joining the lookups that have
    // ended, and calls `done` there with the address (the empty Text when
    // there is none). Returns false when no thread can be had: `done` is
    // never called.
    bool start(const Text& name, Done done);

    // Joins the lookups that have ended; yields how many are left.
    std::size_t reap();

private:
    struct Lookup;
    Resolver resolver_;
    std::list<std::unique_ptr<Lookup>> lookups_;
};
