// SPDX-License-Identifier: MIT

#pragma once

// How the controls mirror tells the window's thread that a value waits to be
// shown: each front end's one wake (a Qt signal, a posted window message).
// Called from any thread with the mirror's lock held, so it must return at
// once and must not call back into the mirror.
class MirrorNotifier {
public:
    enum Change : unsigned { Caption = 1U << 0, Status = 1U << 1, Log = 1U << 2 };

    virtual void tell(Change change) = 0;

protected:
    ~MirrorNotifier() = default;
};
