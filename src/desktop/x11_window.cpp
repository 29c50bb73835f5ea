// SPDX-License-Identifier: MIT

#include "desktop/x11_window.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_connection_t* x11_connection()
{
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Replies are malloc'ed by xcb.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom_named(xcb_connection_t* connection, const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_atom_t frame_extents_atom(xcb_connection_t* connection)
{
    static const xcb_atom_t atom = atom_named(connection, "_NET_FRAME_EXTENTS");
    return atom;
}

xcb_window_t root_window(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Whether a list of atoms on the root window (_NET_SUPPORTED,
// _WIN_PROTOCOLS) holds the atom.
bool root_list_holds(xcb_connection_t* connection, const char* list, xcb_atom_t wanted)
{
    const auto reply = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root_window(connection), atom_named(connection, list), XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (reply == nullptr || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

} // namespace

std::optional<QMargins> reported_frame_extents(const QWindow& window)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr || window.handle() == nullptr)
        return std::nullopt;
    const auto reply =
        owned(xcb_get_property_reply(connection,
                                     xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()),
                                                      frame_extents_atom(connection), XCB_ATOM_CARDINAL, 0, 4),
                                     nullptr));
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    std::uint32_t extents[4]; // left, right, top, bottom
    std::memcpy(extents, xcb_get_property_value(reply.get()), sizeof extents);
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

bool window_manager_names_frames()
{
    xcb_connection_t* connection = x11_connection();
    return connection != nullptr && root_list_holds(connection, "_NET_SUPPORTED", frame_extents_atom(connection));
}

std::optional<QMargins> frame_from_window_tree(const QWindow& window)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr || window.handle() == nullptr)
        return std::nullopt;
    const xcb_window_t root = root_window(connection);
    const auto client = static_cast<xcb_window_t>(window.winId());
    // Up the tree to the window whose parent is the root: the outermost frame.
    xcb_window_t top = client;
    for (int depth = 0; depth < 16; ++depth) {
        const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr));
        if (tree == nullptr)
            return std::nullopt;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    if (top == client)
        return std::nullopt; // not framed (yet)
    const auto outer = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, top), nullptr));
    const auto inner = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, root, 0, 0), nullptr));
    if (outer == nullptr || inner == nullptr || origin == nullptr)
        return std::nullopt;
    // The frame's outer edge, its own border included, against the client area.
    const int frame_border = outer->border_width;
    const int left = origin->dst_x - outer->x;
    const int top_edge = origin->dst_y - outer->y;
    const int right = outer->x + outer->width + 2 * frame_border - (origin->dst_x + inner->width);
    const int bottom = outer->y + outer->height + 2 * frame_border - (origin->dst_y + inner->height);
    if (left < 0 || top_edge < 0 || right < 0 || bottom < 0)
        return std::nullopt;
    return QMargins(left, top_edge, right, bottom);
}

std::optional<QRect> client_on_screen(const QWindow& window)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr || window.handle() == nullptr)
        return std::nullopt;
    const auto client = static_cast<xcb_window_t>(window.winId());
    // Both asked before either answer is awaited: one round trip.
    const xcb_translate_coordinates_cookie_t origin_asked =
        xcb_translate_coordinates(connection, client, root_window(connection), 0, 0);
    const xcb_get_geometry_cookie_t geometry_asked = xcb_get_geometry(connection, client);
    const auto origin = owned(xcb_translate_coordinates_reply(connection, origin_asked, nullptr));
    const auto geometry = owned(xcb_get_geometry_reply(connection, geometry_asked, nullptr));
    if (origin == nullptr || geometry == nullptr)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

FrameNews frame_news(const void* xcb_event, const QWindow& window)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(xcb_event);
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr || window.handle() == nullptr)
        return FrameNews::none;
    const auto client = static_cast<xcb_window_t>(window.winId());
    if ((event->response_type & 0x7f) == XCB_REPARENT_NOTIFY)
        return static_cast<const xcb_reparent_notify_event_t*>(xcb_event)->window == client ? FrameNews::reparented
                                                                                            : FrameNews::none;
    if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY)
        return static_cast<const xcb_configure_notify_event_t*>(xcb_event)->window == client ? FrameNews::configured
                                                                                             : FrameNews::none;
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return FrameNews::none;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(xcb_event);
    return change->window == client && change->atom == frame_extents_atom(connection) ? FrameNews::extents_changed
                                                                                      : FrameNews::none;
}

void ask_client_size(const QWindow& window, QSize size)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr || window.handle() == nullptr || size.isEmpty())
        return;
    const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
}

void ask_layer(const QWindow& window, bool on_top)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr || window.handle() == nullptr)
        return;
    const xcb_atom_t layer = atom_named(connection, "_WIN_LAYER");
    if (!root_list_holds(connection, "_WIN_PROTOCOLS", layer))
        return;
    constexpr std::uint32_t kNormalLayer = 4;
    constexpr std::uint32_t kOnTopLayer = 6;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = layer;
    message.data.data32[0] = on_top ? kOnTopLayer : kNormalLayer;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, root_window(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}
