// SPDX-License-Identifier: MIT

#include "desktop/window_placer.h"

#include "desktop/window_fit.h"

#include <algorithm>
#include <cmath>

Actions WindowPlacer::fit(Cause cause, const Scene& scene, WindowReading& reading)
{
    const std::optional<QRect> client = reading.client();
    Actions actions = fit_to(trusted(frame(scene, reading, client), Read::on_event), client, cause, scene);
    if (word_ == FrameWord::untold) {
        frame_looks_left_ = kFrameLooks;
        actions.look_again = true;
    }
    return actions;
}

Actions WindowPlacer::reparented(const Scene& scene, WindowReading& reading)
{
    // Where they are told, the extents come later and are the word to wait
    // for: under openbox the reparent comes before them.
    return frame_word(reading) == FrameWord::untold ? fit(Cause::looked, scene, reading) : Actions{};
}

Actions WindowPlacer::look_at_frame_again(const Scene& scene, WindowReading& reading)
{
    const std::optional<QRect> client = reading.client();
    const std::optional<QMargins> margins = trusted(frame(scene, reading, client), Read::on_look);
    Actions actions;
    if (margins != fitted_frame_) {
        actions = fit_to(margins, client, Cause::looked, scene);
        frame_looks_left_ = kFrameLooks;
    } else if (frame_to_confirm_) {
        frame_looks_left_ = std::max(frame_looks_left_, 2); // one look more at least, to confirm it
    }
    actions.look_again = --frame_looks_left_ > 0;
    return actions;
}

std::optional<QMargins> WindowPlacer::trusted(const std::optional<QMargins>& read, Read when)
{
    // Where frames are read from the tree, a read between the window
    // manager's resizing of the frame and of the client (i3 resizes the
    // frame first, and tells the client its new size before the client has
    // it) sees neither the old frame nor the new one. A frame other than the
    // one fitted counts once a look a while later reads it again.
    if (word_ != FrameWord::untold || !fitted_frame_ || read == fitted_frame_) {
        frame_to_confirm_.reset();
        return read;
    }
    if (!read)
        return fitted_frame_; // smaller than its client for a moment: the one fitted holds
    if (when == Read::on_look && read == frame_to_confirm_) {
        frame_to_confirm_.reset();
        return read;
    }
    frame_to_confirm_ = read;
    return fitted_frame_;
}

std::optional<QMargins> WindowPlacer::frame(const Scene& scene, WindowReading& reading,
                                            const std::optional<QRect>& client)
{
    if (!client) {
        const std::optional<QMargins> margins = reading.qt_frame_margins();
        if (!margins)
            return std::nullopt;
        const QMargins& m = *margins;
        const double s = scene.scale;
        return QMargins(device_pixels(m.left(), s), device_pixels(m.top(), s), device_pixels(m.right(), s),
                        device_pixels(m.bottom(), s));
    }
    // On X11 the window manager's word, once it has framed the window, or
    // where it says nothing, the frame it put the window in.
    return frame_word(reading) == FrameWord::told ? reading.told_frame() : reading.frame_in_tree();
}

FrameWord WindowPlacer::frame_word(WindowReading& reading)
{
    // Two round trips, and the answer holds for the window's life.
    if (!word_)
        word_ = reading.window_manager_names_frames() ? FrameWord::told : FrameWord::untold;
    return *word_;
}

Actions WindowPlacer::fit_to(const std::optional<QMargins>& frame, const std::optional<QRect>& client, Cause cause,
                             const Scene& scene)
{
    fitted_frame_ = frame;
    const WindowFit fitted = fit_window(layout_outer_, frame.value_or(QMargins()), scene.scale);
    Actions actions;
    if (scene.client != fitted.client)
        actions.resize = fitted.client;
    if (!scene.shown)
        return actions;
    const QSize centred_outer = fit_window(centred_outer_, frame.value_or(QMargins()), scene.scale).outer;
    const Sight sight{word_.value_or(FrameWord::told),
                      frame,
                      scene.screen ? client : std::nullopt,
                      scene.screen ? centred_target(*scene.screen, centred_outer, scene.scale) : QPoint(),
                      fitted.outer.shrunkBy(frame.value_or(QMargins())),
                      std::floor(scene.scale) == scene.scale ? 0 : 1,
                      actions.resize.has_value()};
    const Step step = next_step(placement_, sight, cause);
    placement_ = step.next;
    actions.timer = step.timer;
    if (step.ask)
        actions.move_frame = logical_pixels(*step.ask, scene.scale);
    actions.client_size = step.ask_size;
    return actions;
}
