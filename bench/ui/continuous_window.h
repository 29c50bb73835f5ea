// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

class MainWindow;
class PingWorkers;

// The main window shown in continuous mode, its target box aimed at a
// loopback port; never closed, as the bench process ends under it.
MainWindow* open_continuous_window(PingWorkers& workers, std::uint16_t port);
