// SPDX-License-Identifier: MIT

#pragma once

// The system's socket headers, and the type of a socket in its calls.
#include <winsock2.h>
#include <ws2tcpip.h>

using NativeSocket = SOCKET;
