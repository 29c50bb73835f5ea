// SPDX-License-Identifier: MIT

#include "threads/wake.h"

#include <windows.h>

#include <system_error>

namespace {

HANDLE event_of(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

// A manual-reset event: it stays signalled until taken, as an eventfd stays
// readable until read.
Wake::Wake() : handle_(reinterpret_cast<std::intptr_t>(::CreateEventW(nullptr, TRUE, FALSE, nullptr)))
{
    if (handle_ == 0)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "CreateEvent");
}

Wake::~Wake()
{
    ::CloseHandle(event_of(handle_));
}

void Wake::signal_handle()
{
    ::SetEvent(event_of(handle_));
}

void Wake::clear_handle()
{
    ::ResetEvent(event_of(handle_));
}

bool Wake::wait_ms(std::uint32_t ms) const
{
    // INFINITE is all ones: the longest wait asked is one short of it.
    ::WaitForSingleObject(event_of(handle_), ms == INFINITE ? INFINITE - 1 : ms);
    return raised();
}
