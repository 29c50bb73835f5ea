// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

// A window manager played by a test on a display of its own (Xvfb, no other
// window manager): it frames each window it is asked to map in a window of
// its own with the given margins, tells them in _NET_FRAME_EXTENTS or not,
// and moves a window as `Moves` says. It serves its connection from the Qt
// event loop, so WAIT_* waits let it work.
//
// grown_later: it first puts the window in a frame of the window's own
// rectangle and grows that frame around the window where it stands only a
// moment later, as i3 can be seen to do: the window hears of nothing then,
// as its place on the screen stays the same.
class FakeWindowManager {
public:
    // obeyed: as ICCCM's window gravity says; as_client_place: every place
    // asked taken as the client's (i3); elsewhere: the frame put a pixel
    // further from the screen's corner at each request, never where asked.
    enum class Moves { obeyed, as_client_place, elsewhere };
    enum class Framing { at_once, grown_later };

    FakeWindowManager(QMargins margins, bool reports_extents, Moves moves, Framing framing = Framing::at_once)
        : margins_(margins), reports_extents_(reports_extents), moves_(moves), framing_(framing),
          connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_) != 0)
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        extents_ = atom("_NET_FRAME_EXTENTS");
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
        managing_ = error == nullptr;
        std::free(error);
        // Whether it tells frames, as window managers say it: in _NET_SUPPORTED.
        const xcb_atom_t supported = atom("_NET_SUPPORTED");
        if (reports_extents_)
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, supported, XCB_ATOM_ATOM, 32, 1, &extents_);
        else
            xcb_delete_property(connection_, root_, supported);
        xcb_flush(connection_);
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { serve(); });
        // Replies read past queued events: look again now and then.
        QObject::connect(&poll_, &QTimer::timeout, [this] { serve(); });
        poll_.start(5);
        grow_.setSingleShot(true);
        grow_.setInterval(300);
        QObject::connect(&grow_, &QTimer::timeout, [this] { grow_frames(); });
    }

    ~FakeWindowManager() { xcb_disconnect(connection_); }

    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    // Whether it holds the display's window management (no other one does).
    bool managing() const { return managing_; }
    // Whether grown_later has grown the frames by now (at_once: always).
    bool frames_grown() const { return framing_ == Framing::at_once || grown_; }
    // How often a window asked to be put somewhere since it was mapped.
    int moves_asked() const { return moves_asked_; }
    // Where a framed window's frame stands, in root coordinates.
    QRect frame_of(std::uint32_t client) const
    {
        const auto found = frames_.find(client);
        return found == frames_.end() ? QRect() : found->second.rect;
    }

    // Gives every framed window a frame of other margins, in place.
    void change_margins(QMargins margins)
    {
        margins_ = margins;
        for (auto& [client, frame] : frames_) {
            frame.margins = margins_;
            frame.rect.setSize(frame.client_size.grownBy(margins_));
            configure_frame(client, frame);
            tell_extents(client);
        }
        xcb_flush(connection_);
    }

private:
    struct Frame {
        std::uint32_t window;
        QRect rect;
        QSize client_size;
        QMargins margins; // the frame's own, until grown_later grows it
    };

    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    // ICCCM: with north-west gravity the place asked for is the frame's, with
    // static gravity the client's own.
    bool asks_for_client_place(std::uint32_t client)
    {
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, client, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
        bool static_gravity = false;
        if (reply != nullptr && xcb_get_property_value_length(reply) >= 18 * 4) {
            const auto* hints = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            constexpr std::uint32_t kWinGravity = 1U << 9;
            static_gravity = (hints[0] & kWinGravity) != 0 && hints[17] == XCB_GRAVITY_STATIC;
        }
        std::free(reply);
        return static_gravity;
    }

    // The client's requests come to the window manager from inside its frame too.
    static constexpr std::uint32_t kFrameEvents =
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

    // Where the frame goes for a place asked; at the first mapping as ICCCM
    // says under every mode, as i3 does.
    QPoint frame_place(std::uint32_t client, QPoint asked, bool mapping, QMargins margins)
    {
        const QPoint corner_to_client(margins.left(), margins.top());
        if (mapping || moves_ == Moves::obeyed)
            return asks_for_client_place(client) ? asked - corner_to_client : asked;
        if (moves_ == Moves::as_client_place)
            return asked - corner_to_client;
        return {moves_asked_, moves_asked_};
    }

    void tell_extents(std::uint32_t client)
    {
        if (!reports_extents_)
            return;
        const std::uint32_t extents[4] = {std::uint32_t(margins_.left()), std::uint32_t(margins_.right()),
                                          std::uint32_t(margins_.top()), std::uint32_t(margins_.bottom())};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, client, extents_, XCB_ATOM_CARDINAL, 32, 4, extents);
    }

    void configure_frame(std::uint32_t client, const Frame& frame)
    {
        const std::uint32_t outer[4] = {std::uint32_t(frame.rect.x()), std::uint32_t(frame.rect.y()),
                                        std::uint32_t(frame.rect.width()), std::uint32_t(frame.rect.height())};
        xcb_configure_window(
            connection_, frame.window,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, outer);
        const std::uint32_t inner[4] = {std::uint32_t(frame.margins.left()), std::uint32_t(frame.margins.top()),
                                        std::uint32_t(frame.client_size.width()),
                                        std::uint32_t(frame.client_size.height())};
        xcb_configure_window(
            connection_, client,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, inner);
        // ICCCM: a client moved with its frame hears of its place on the screen.
        xcb_configure_notify_event_t told{};
        told.response_type = XCB_CONFIGURE_NOTIFY;
        told.event = client;
        told.window = client;
        told.x = static_cast<std::int16_t>(frame.rect.x() + frame.margins.left());
        told.y = static_cast<std::int16_t>(frame.rect.y() + frame.margins.top());
        told.width = static_cast<std::uint16_t>(frame.client_size.width());
        told.height = static_cast<std::uint16_t>(frame.client_size.height());
        xcb_send_event(connection_, 0, client, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
    }

    void map(std::uint32_t client)
    {
        auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, client), nullptr);
        if (geometry == nullptr)
            return;
        const QMargins margins = framing_ == Framing::grown_later ? QMargins() : margins_;
        Frame frame{xcb_generate_id(connection_), {}, QSize(geometry->width, geometry->height), margins};
        frame.rect = QRect(
            frame_place(client, QPoint(geometry->x, geometry->y), true, margins), frame.client_size.grownBy(margins));
        std::free(geometry);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame.window, root_, std::int16_t(frame.rect.x()),
                          std::int16_t(frame.rect.y()), std::uint16_t(frame.rect.width()),
                          std::uint16_t(frame.rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &kFrameEvents);
        xcb_reparent_window(
            connection_, client, frame.window, std::int16_t(margins.left()), std::int16_t(margins.top()));
        tell_extents(client);
        xcb_map_window(connection_, client);
        xcb_map_window(connection_, frame.window);
        frames_[client] = frame;
        configure_frame(client, frame);
        moves_asked_ = 0;
        if (framing_ == Framing::grown_later)
            grow_.start();
    }

    // Grows each frame around its window where the window stands.
    void grow_frames()
    {
        for (auto& [client, frame] : frames_) {
            const QPoint client_corner = frame.rect.topLeft() + QPoint(frame.margins.left(), frame.margins.top());
            frame.margins = margins_;
            frame.rect =
                QRect(client_corner - QPoint(margins_.left(), margins_.top()), frame.client_size.grownBy(margins_));
            configure_frame(client, frame);
            tell_extents(client);
        }
        grown_ = true;
        xcb_flush(connection_);
    }

    void configure(const xcb_configure_request_event_t& asked)
    {
        const auto found = frames_.find(asked.window);
        if (found == frames_.end()) { // not mapped yet: as asked
            std::vector<std::uint32_t> values;
            const std::uint16_t mask = asked.value_mask
                & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
            if (mask & XCB_CONFIG_WINDOW_X)
                values.push_back(std::uint32_t(asked.x));
            if (mask & XCB_CONFIG_WINDOW_Y)
                values.push_back(std::uint32_t(asked.y));
            if (mask & XCB_CONFIG_WINDOW_WIDTH)
                values.push_back(asked.width);
            if (mask & XCB_CONFIG_WINDOW_HEIGHT)
                values.push_back(asked.height);
            xcb_configure_window(connection_, asked.window, mask, values.data());
            return;
        }
        Frame& frame = found->second;
        if (asked.value_mask & XCB_CONFIG_WINDOW_WIDTH)
            frame.client_size.setWidth(asked.width);
        if (asked.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            frame.client_size.setHeight(asked.height);
        frame.rect.setSize(frame.client_size.grownBy(frame.margins));
        const QPoint place((asked.value_mask & XCB_CONFIG_WINDOW_X) ? asked.x : frame.rect.x(),
                           (asked.value_mask & XCB_CONFIG_WINDOW_Y) ? asked.y : frame.rect.y());
        // A resize names the place the window stands at: no move.
        const QPoint client_corner = frame.rect.topLeft() + QPoint(frame.margins.left(), frame.margins.top());
        if (place != frame.rect.topLeft() && place != client_corner) {
            ++moves_asked_;
            frame.rect.moveTopLeft(frame_place(asked.window, place, false, frame.margins));
        }
        configure_frame(asked.window, frame);
    }

    void serve()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                map(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                configure(*reinterpret_cast<xcb_configure_request_event_t*>(event));
                break;
            default:
                break;
            }
            std::free(event);
        }
        xcb_flush(connection_);
    }

    QMargins margins_;
    bool reports_extents_;
    Moves moves_;
    Framing framing_;
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    bool managing_ = false;
    int moves_asked_ = 0;
    bool grown_ = false;
    std::map<std::uint32_t, Frame> frames_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer poll_;
    QTimer grow_;
};
