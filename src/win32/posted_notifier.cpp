// SPDX-License-Identifier: MIT

#include "win32/posted_notifier.h"

void PostedNotifier::tell(Change change)
{
    // A message is posted only by the telling that finds no flag up: the
    // others ride on it.
    if (told_.fetch_or(change, std::memory_order_acq_rel) == 0)
        PostMessageW(window_, kMessage, 0, 0);
}
