// SPDX-License-Identifier: MIT

#include "app/display_check.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

bool x11_display_answers(const std::string& name)
{
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection); // also frees a connection in error
    return answers;
}

// libwayland-client comes with Qt's Wayland plugin; without the library
// there is no plugin either, so nothing could show a window on Wayland.
bool wayland_display_answers(const std::string& name)
{
    // A socket handed over by the compositor can be taken only once: Qt's.
    if (std::getenv("WAYLAND_SOCKET") != nullptr)
        return true;
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    using Connect = void* (*)(const char*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(library, "wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "wl_display_disconnect"));
    bool answers = false;
    if (connect != nullptr && disconnect != nullptr) {
        if (void* display = connect(name.empty() ? nullptr : name.c_str())) {
            answers = true;
            disconnect(display);
        }
    }
    dlclose(library);
    return answers;
}

} // namespace

bool display_answers(DisplayServer server, std::string_view name)
{
    switch (server) {
    case DisplayServer::x11:
        return x11_display_answers(std::string(name));
    case DisplayServer::wayland:
        return wayland_display_answers(std::string(name));
    }
    return false;
}
