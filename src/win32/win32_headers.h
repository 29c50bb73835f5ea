// SPDX-License-Identifier: MIT

#pragma once

// The system's headers as every file of the front end takes them: the socket
// header ahead of windows.h, which would otherwise bring in Winsock 1's.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winsock2.h>
