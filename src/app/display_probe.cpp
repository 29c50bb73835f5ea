#include "app/display_probe.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

bool x11_display_answers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection); // also frees a connection in error
    return answers;
}

// libwayland-client comes with Qt's Wayland plugin; without the library
// there is no plugin either, so nothing could show a window on Wayland.
bool wayland_display_answers()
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
        if (void* display = connect(nullptr)) {
            answers = true;
            disconnect(display);
        }
    }
    dlclose(library);
    return answers;
}

} // namespace

bool display_answers(DisplayServer server)
{
    switch (server) {
    case DisplayServer::x11:
        return x11_display_answers();
    case DisplayServer::wayland:
        return wayland_display_answers();
    }
    return false;
}
