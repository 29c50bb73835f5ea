// SPDX-License-Identifier: MIT

#pragma once

#include "desktop/placement.h"
#include "desktop/window_fit.h"
#include "desktop/window_placer.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <cmath>
#include <deque>
#include <optional>

// How a window manager frames a window and takes the places asked for it,
// as the desktops of e2e_desktops were seen to.
struct WindowManagerPlay {
    // Where the frame goes when the window is first mapped: round the
    // client where its place asked puts it (ICCCM, static gravity, as Qt
    // asks before a frame's corner is asked for), or with the frame's corner
    // on that place (fluxbox).
    enum class Mapping { by_gravity, frame_at_client_place };
    // How a move is taken: as the gravity asked says; the first as the
    // client's place and the rest by gravity (KWin, placing before it counts
    // its frame); every one as the client's place (i3).
    enum class Moves { by_gravity, first_as_client_place, as_client_place };
    // At framing, whether the window hears where it stands, then of the
    // frame's extents, or only of the extents (fluxbox): then it hears of
    // its place with the answer to its next request.
    enum class News { place_and_extents, extents_only };
    // The frame at once, or first the window's own rectangle, grown round the
    // window where it stands a moment later with no word to the window (i3).
    enum class Framing { at_once, grown_later };
    // A resize carried out at once, or the frame first, with the client told
    // its new size a moment before it has it (i3): the frame read from the
    // tree meanwhile is neither the old one nor the new.
    enum class Resizing { at_once, frame_first };

    QMargins frame;
    FrameWord word;
    Mapping mapping = Mapping::by_gravity;
    Moves moves = Moves::by_gravity;
    News news = News::place_and_extents;
    Framing framing = Framing::at_once;
    Resizing resizing = Resizing::at_once;
    // i3 puts a new window in the middle of its work area, 12 px higher,
    // once, this long after it took the window in.
    std::optional<std::chrono::milliseconds> recentres_after = std::nullopt;
};

// A desktop played without a display, on a clock of its own: the X
// server's record of one window, a window manager that plays a
// WindowManagerPlay, and the window's side as Qt and OuterSize are. Qt
// sends a resize with the client's place as it last heard it, and static
// gravity; a frame's corner with the size it last asked or heard, and
// north-west gravity; and a widget takes the size its window was last
// told. What the window manager did reaches the window one piece of news at
// a time, while the X server already holds it. Device pixels unless said.
class PlayedDesktop final : private WindowReading {
public:
    // `screen`: device pixels.
    PlayedDesktop(WindowManagerPlay play, QSize layout_outer, double scale, QSize screen)
        : play_(play), scale_(scale), screen_(logical(screen)), device_screen_(screen), placer_(layout_outer)
    {
        apply(placer_.fit(Cause::looked, scene(), *this)); // as OuterSize is made
    }

    // OuterSize::centre_on_screen, then QWidget::show.
    void centre_and_show()
    {
        qt_place_ = centred_in(QRect(QPoint(), screen_), placer_.centred_outer());
        qt_heard_ = widget_;
        client_ = QRect(device(qt_place_), device(widget_));
        created_ = true;
        shown_ = true;
        apply(placer_.fit(Cause::looked, scene(), *this)); // the show event
        requests_.push_back({Request::Kind::map, {}, {}});
    }

    void set_layout_height(int height)
    {
        placer_.set_layout_height(height);
        apply(placer_.fit(Cause::looked, scene(), *this));
    }

    // Plays until nothing is left to happen; false if that takes longer than
    // `patience` or never lets the clock move.
    bool play_out(std::chrono::milliseconds patience = std::chrono::seconds(20))
    {
        const std::chrono::milliseconds end = now_ + patience;
        // A window and a window manager that answer each other at once for
        // good never let the clock move.
        for (int steps = 0; steps < 10'000; ++steps) {
            if (requests_.empty() && news_.empty()) {
                const Due due = next_due();
                if (!due)
                    return true;
                if (*due > end)
                    return false;
            }
            play_one();
        }
        return false;
    }

    // Plays `steps` of what happens, fewer if nothing is left; false then.
    bool play(int steps)
    {
        for (int step = 0; step < steps; ++step)
            if (!play_one())
                return false;
        return true;
    }

    // The frame's rectangle on the screen: the window's outer size and place.
    QRect outer() const { return frame_.value_or(client_); }
    Phase phase() const { return placer_.phase(); }
    int frame_word_asks() const { return frame_word_asks_; }
    int steps_played() const { return steps_played_; }
    bool framed() const { return frame_.has_value(); }
    // Whether a request of the window's has not reached the window manager yet.
    bool asking() const { return !requests_.empty(); }
    // The centred place of an outer size: the screen's middle.
    QPoint middle(QSize outer) const { return centred_in(QRect(QPoint(), device_screen_), outer); }

private:
    struct Request {
        enum class Kind { map, client_place, frame_corner, client_size };
        Kind kind;
        QPoint place;
        QSize size;
    };
    struct News {
        // client_resized: the window manager's own, the second half of a
        // resize served frame first.
        enum class Kind { reparented, extents, configured, client_resized };
        Kind kind;
        QRect client;
    };
    using Due = std::optional<std::chrono::milliseconds>;

    // One thing that happens: a request served, a piece of news heard, or
    // the clock moved on to the next timer. False if nothing is left.
    bool play_one()
    {
        if (!requests_.empty()) {
            serve(requests_.front());
            requests_.pop_front();
        } else if (!news_.empty()) {
            const News news = news_.front();
            news_.pop_front();
            hear(news);
        } else if (const Due due = next_due()) {
            now_ = *due;
            fire_due();
        } else {
            return false;
        }
        ++steps_played_;
        return true;
    }

    QSize device(QSize logical) const
    {
        return {device_pixels(logical.width(), scale_), device_pixels(logical.height(), scale_)};
    }
    QPoint device(QPoint logical) const
    {
        return {device_pixels(logical.x(), scale_), device_pixels(logical.y(), scale_)};
    }
    // As Qt scales the screen's size.
    QSize logical(QSize device) const
    {
        return {static_cast<int>(std::lround(device.width() / scale_)),
                static_cast<int>(std::lround(device.height() / scale_))};
    }

    Scene scene() const { return {shown_, scale_, screen_, widget_}; }

    // OuterSize::apply, with Qt's requests as Qt sends them.
    void apply(const Actions& actions)
    {
        if (actions.resize) {
            widget_ = *actions.resize;
            qt_heard_ = widget_;
            if (created_)
                requests_.push_back({Request::Kind::client_place, device(qt_place_), device(widget_)});
        }
        if (actions.client_size)
            requests_.push_back({Request::Kind::client_size, {}, *actions.client_size});
        if (actions.move_frame)
            requests_.push_back({Request::Kind::frame_corner, device(*actions.move_frame), device(qt_heard_)});
        switch (actions.timer) {
        case Timer::unchanged:
            break;
        case Timer::stopped:
            phase_due_.reset();
            break;
        case Timer::answer_wait:
            phase_due_ = now_ + kAnswerWait;
            break;
        case Timer::settle:
            phase_due_ = now_ + kSettle;
            break;
        }
        if (actions.look_again)
            look_due_ = now_ + kFrameLook;
    }

    // The window manager's side of a request.
    void serve(Request request)
    {
        const QRect was = client_;
        if (request.kind == Request::Kind::map) {
            map();
            return;
        }
        if (request.kind == Request::Kind::client_size) // resized where it stands
            request = {Request::Kind::client_place, client_.topLeft(), request.size};
        if (frame_ && request.size != client_.size() && play_.resizing == WindowManagerPlay::Resizing::frame_first) {
            frame_ = QRect(client_.topLeft(), request.size).marginsAdded(margins_);
            news_.push_back({News::Kind::configured, QRect(client_.topLeft(), request.size)});
            news_.push_back({News::Kind::client_resized, QRect(client_.topLeft(), request.size)});
            return;
        }
        client_.setSize(request.size);
        if (!frame_) { // not managed yet: as asked
            client_.moveTopLeft(request.place);
        } else {
            const QPoint corner_to_client(margins_.left(), margins_.top());
            const bool frame_corner = request.kind == Request::Kind::frame_corner
                && (play_.moves == WindowManagerPlay::Moves::by_gravity
                    || (play_.moves == WindowManagerPlay::Moves::first_as_client_place && frame_moves_ > 0));
            const QPoint client_place = frame_corner ? request.place + corner_to_client : request.place;
            if (client_place != client_.topLeft() && request.kind == Request::Kind::frame_corner)
                ++frame_moves_;
            client_.moveTopLeft(client_place);
            frame_ = client_.marginsAdded(margins_);
        }
        if (client_ != was)
            news_.push_back({News::Kind::configured, client_});
    }

    void map()
    {
        margins_ = play_.framing == WindowManagerPlay::Framing::grown_later ? QMargins() : play_.frame;
        if (play_.mapping == WindowManagerPlay::Mapping::frame_at_client_place)
            client_.translate(margins_.left(), margins_.top());
        frame_ = client_.marginsAdded(margins_);
        if (play_.word == FrameWord::told)
            extents_ = margins_;
        news_.push_back({News::Kind::reparented, {}});
        if (play_.news == WindowManagerPlay::News::place_and_extents)
            news_.push_back({News::Kind::configured, client_});
        if (play_.word == FrameWord::told)
            news_.push_back({News::Kind::extents, {}});
        if (play_.framing == WindowManagerPlay::Framing::grown_later)
            grow_due_ = now_ + std::chrono::milliseconds(300);
        if (play_.recentres_after)
            recentre_due_ = now_ + *play_.recentres_after;
    }

    // The window's side of a piece of news, as OuterSize's filters take it.
    void hear(const News& news)
    {
        switch (news.kind) {
        case News::Kind::reparented:
            apply(placer_.reparented(scene(), *this));
            break;
        case News::Kind::extents:
            apply(placer_.fit(Cause::looked, scene(), *this));
            break;
        case News::Kind::client_resized:
            client_.setSize(news.client.size());
            news_.push_back({News::Kind::configured, client_});
            break;
        case News::Kind::configured: {
            // Qt's window takes the place and size heard, and its widget follows.
            const QPoint place = logical_pixels(news.client.topLeft(), scale_);
            const bool moved = place != qt_place_;
            qt_place_ = place;
            qt_heard_ = logical(news.client.size());
            widget_ = qt_heard_;
            apply(placer_.fit(moved ? Cause::moved : Cause::looked, scene(), *this));
            break;
        }
        }
    }

    Due next_due() const
    {
        Due due;
        for (const Due& one : {phase_due_, look_due_, grow_due_, recentre_due_})
            if (one && (!due || *one < *due))
                due = one;
        return due;
    }

    void fire_due()
    {
        if (grow_due_ == now_) {
            grow_due_.reset();
            margins_ = play_.frame; // round the client where it stands: no news
            frame_ = client_.marginsAdded(margins_);
        } else if (recentre_due_ == now_) {
            recentre_due_.reset();
            const QRect frame = *frame_;
            const QPoint corner = middle(frame.size()) - QPoint(0, 12);
            client_.moveTopLeft(corner + QPoint(margins_.left(), margins_.top()));
            frame_ = client_.marginsAdded(margins_);
            news_.push_back({News::Kind::configured, client_});
        } else if (phase_due_ == now_) {
            phase_due_.reset();
            apply(placer_.fit(Cause::time_up, scene(), *this));
        } else if (look_due_ == now_) {
            look_due_.reset();
            apply(placer_.look_at_frame_again(scene(), *this));
        }
    }

    // WindowReading: the X server's record, as it stands now.
    std::optional<QRect> client() override { return created_ ? std::optional(client_) : std::nullopt; }
    bool window_manager_names_frames() override
    {
        ++frame_word_asks_;
        return play_.word == FrameWord::told;
    }
    std::optional<QMargins> told_frame() override { return extents_; }
    std::optional<QMargins> frame_in_tree() override
    {
        if (!frame_)
            return std::nullopt;
        const QMargins margins(client_.left() - frame_->left(), client_.top() - frame_->top(),
                               frame_->right() - client_.right(), frame_->bottom() - client_.bottom());
        if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
            return std::nullopt; // as frame_from_window_tree reads it
        return margins;
    }
    std::optional<QMargins> qt_frame_margins() override { return std::nullopt; }

    WindowManagerPlay play_;
    double scale_;
    QSize screen_; // logical pixels
    QSize device_screen_;
    WindowPlacer placer_;
    std::chrono::milliseconds now_{0};

    // The X server's record.
    bool created_ = false;
    QRect client_;
    std::optional<QRect> frame_;
    QMargins margins_;
    std::optional<QMargins> extents_;

    // The window manager's.
    int frame_moves_ = 0;
    Due grow_due_;
    Due recentre_due_;

    // The window's: Qt's and OuterSize's.
    bool shown_ = false;
    QSize widget_;    // logical pixels
    QPoint qt_place_; // logical pixels: where Qt last heard the client stands
    QSize qt_heard_;  // logical pixels: the size Qt last heard the client has, QWindow::size
    Due phase_due_;
    Due look_due_;
    int frame_word_asks_ = 0;
    int steps_played_ = 0;

    std::deque<Request> requests_;
    std::deque<News> news_;
};
