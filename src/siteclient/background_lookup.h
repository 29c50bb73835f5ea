// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <memory>

class QObject;

// One host lookup on a thread of its own, so that the thread that waits for
// it keeps serving events while a slow resolver answers. The lookup thread
// may outlive this object: what it shares with it is guarded, and the waiter
// is forgotten before this object goes.
class BackgroundLookup {
public:
    // Starts looking `host` up; `waiter` gets a Quit event once the answer
    // is in. Throws std::system_error when no thread can be started.
    BackgroundLookup(const Text& host, QObject& waiter);
    ~BackgroundLookup();

    BackgroundLookup(const BackgroundLookup&) = delete;
    BackgroundLookup& operator=(const BackgroundLookup&) = delete;

    bool done() const;
    // The dotted IPv4 address found; empty when nothing was found or the
    // lookup is not done.
    Text address() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
