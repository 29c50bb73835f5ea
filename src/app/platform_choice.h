// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>
#include <vector>

// The environment variables that decide where the windows can be shown.
// Empty means unset: Qt reads an empty variable as an unset one.
struct DisplayEnvironment {
    std::string_view qt_qpa_platform;
    std::string_view display;
    std::string_view wayland_display;
};

enum class DisplayServer { x11, wayland };

struct PlatformChoice {
    // Put into QT_QPA_PLATFORM before Qt starts; empty leaves Qt's own choice.
    std::string platform_to_request;
    // Whether the platform shows windows on a display server at all
    // (offscreen, vnc and the like do not).
    bool needs_display = false;
    // The servers the platform may use whose variable is set; with a display
    // needed and none of them answering, Qt could only abort.
    std::vector<DisplayServer> candidates;
};

// An X display, where there is one, carries the windows: in a Wayland session
// that is Xwayland, which gives a window its position and "above", which a
// Wayland client cannot ask for. A platform the user set always wins.
PlatformChoice choose_platform(const DisplayEnvironment& environment);
