// SPDX-License-Identifier: MIT

#pragma once

// The system's socket headers, and the type of a socket in its calls.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

using NativeSocket = int;
