// SPDX-License-Identifier: MIT

#include "asleep_thread.h"

// Windows shows a thread's state to no cheap call (Wine not at all): the
// tests' own latches order what they can.
void AsleepThread::name_this_thread() {}

void AsleepThread::wait_until_asleep() const {}
