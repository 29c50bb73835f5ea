// SPDX-License-Identifier: MIT

#include "app/platform_choice.h"

#include <algorithm>

namespace {

constexpr std::string_view kX11Platform = "xcb";
constexpr std::string_view kWaylandPlatformPrefix = "wayland";

void add_candidate(PlatformChoice& choice, DisplayServer server, std::string_view variable)
{
    if (variable.empty())
        return;
    if (std::find(choice.candidates.begin(), choice.candidates.end(), server) == choice.candidates.end())
        choice.candidates.push_back(server);
}

} // namespace

PlatformChoice choose_platform(const DisplayEnvironment& environment)
{
    PlatformChoice choice;
    if (environment.qt_qpa_platform.empty()) {
        choice.needs_display = true;
        if (!environment.display.empty()) {
            choice.platform_to_request = kX11Platform;
            add_candidate(choice, DisplayServer::x11, environment.display);
        } else {
            // Qt's choice without an X display can only work on Wayland.
            add_candidate(choice, DisplayServer::wayland, environment.wayland_display);
        }
        return choice;
    }

    // The user's list: plugin names separated by ";", each with optional
    // ":"-separated arguments. Any plugin that needs no display server
    // (offscreen, vnc, eglfs, ...) leaves every check to Qt.
    std::string_view rest = environment.qt_qpa_platform;
    bool named_any = false;
    choice.needs_display = true;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view entry = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty())
            continue;
        named_any = true;
        if (name == kX11Platform) {
            add_candidate(choice, DisplayServer::x11, environment.display);
        } else if (name.starts_with(kWaylandPlatformPrefix)) {
            add_candidate(choice, DisplayServer::wayland, environment.wayland_display);
        } else {
            choice.needs_display = false;
            choice.candidates.clear();
            break;
        }
    }
    choice.needs_display = choice.needs_display && named_any;
    return choice;
}
