// SPDX-License-Identifier: MIT

#include "desktop/placement.h"

#include "desktop/window_fit.h"

#include <cstdlib>

namespace {

// Stands centred: the user's at once where the window manager tells its
// frames. i3, which tells none, may still put a new window in the middle of
// its own work area after it stood centred, so there the window is the
// user's only once it has stood there a while.
Step stand_centred(Step step, const Sight& sight)
{
    if (sight.word == FrameWord::told) {
        step.next.phase = Phase::settled;
        step.timer = Timer::stopped;
    } else {
        step.next.phase = Phase::settling;
        step.timer = Timer::settle;
    }
    return step;
}

// Asks for the place that puts the frame's corner on the target. A window
// manager that names no frames is asked for the client's place, as i3 takes
// a place asked for the client; where it put the frame there instead (i3
// asked before it has taken the window in), it is asked for the frame's,
// and for the client's again should it put the client there. One that names
// its frames is always asked for the frame's corner. A move not carried out
// at all is asked for again.
Step ask_move(Step step, const Sight& sight, QPoint at, QPoint corner_to_client)
{
    Placement& next = step.next;
    if (next.moves_asked > 0 && at == next.last_asked)
        next.corner = Corner::frame;
    else if (next.moves_asked > 0 && sight.word == FrameWord::untold && at == next.last_asked - corner_to_client)
        next.corner = Corner::client;
    const QPoint asked = next.corner == Corner::client ? sight.target + corner_to_client : sight.target;
    ++next.moves_asked;
    next.last_asked = asked;
    next.phase = Phase::asked;
    step.ask = asked;
    step.timer = Timer::answer_wait;
    return step;
}

} // namespace

Step next_step(const Placement& now, const Sight& sight, Cause cause)
{
    Step step{now, std::nullopt, std::nullopt, Timer::unchanged};
    Placement& next = step.next;
    if (now.phase == Phase::unplaced)
        return step;
    if (!sight.client) {
        next.phase = Phase::unplaced; // not on X11: the window is where the desktop puts it
        step.timer = Timer::stopped;
        return step;
    }
    if (!sight.frame)
        return step; // not framed yet
    const QPoint corner_to_client(sight.frame->left(), sight.frame->top());
    const QPoint at = sight.client->topLeft() - corner_to_client;
    // Qt sends a resize with the client's place as it last heard it. So
    // while the window manager has not carried out a resize asked, the place
    // seen may yet be undone by it: fluxbox frames a new window where its
    // client was asked to stand, and the resize puts the client there again,
    // a title bar higher. One not carried out in time is taken as it stands.
    // So is a resize Qt sends now, though the window has that size already:
    // Qt heard of an older size after asking, and asks again.
    const QSize off = sight.client->size() - sight.client_asked;
    const bool size_off = std::abs(off.width()) > sight.slack || std::abs(off.height()) > sight.slack;
    const bool resize_awaited =
        (size_off || sight.resize_sent) && !(now.phase == Phase::resizing && cause == Cause::time_up);
    const bool centred = at == sight.target && !resize_awaited;

    // A new frame is centred anew; a move asked meanwhile is still awaited.
    Phase phase = now.phase;
    if (sight.frame != now.frame) {
        next.frame = sight.frame;
        next.moves_asked = 0;
        next.corner = sight.word == FrameWord::told ? Corner::frame : Corner::client;
        if (phase != Phase::asked)
            phase = Phase::unframed;
    }
    switch (phase) {
    case Phase::settled:
    case Phase::unplaced:
        return step;
    case Phase::settling:
        if (cause == Cause::time_up) {
            next.phase = Phase::settled;
            return step;
        }
        // Grown where it stood (continuous mode) it is centred as made still;
        // where it stands while a resize is awaited may yet be undone.
        if (centred || resize_awaited)
            return step;
        break; // moved while settling: i3's own centring, undone
    case Phase::asked:
        if (centred)
            return stand_centred(step, sight);
        if (cause == Cause::looked)
            return step; // the answer is still awaited
        break;
    case Phase::resizing:
        if (resize_awaited)
            return step;
        // Waited out. Qt takes a size asked as the window's until told
        // otherwise and asks nothing more for it, though the window manager
        // may have put it back (i3, asked before it took the window in): the
        // size is asked of the X server again.
        if (size_off)
            step.ask_size = sight.client_asked;
        break;
    case Phase::unframed:
        break;
    }
    if (resize_awaited) {
        next.phase = Phase::resizing;
        step.timer = Timer::answer_wait;
        return step;
    }
    if (centred)
        return stand_centred(step, sight);
    if (next.moves_asked >= kMovesToAsk) {
        next.phase = Phase::settled; // it will not stand there: the user's
        step.timer = Timer::stopped;
        return step;
    }
    return ask_move(step, sight, at, corner_to_client);
}

QPoint centred_target(QSize screen, QSize outer, double scale)
{
    const QRect screen_area(
        QPoint(), QSize(device_pixels(screen.width(), scale), device_pixels(screen.height(), scale)));
    const QPoint asked = logical_pixels(centred_in(screen_area, outer), scale);
    return {device_pixels(asked.x(), scale), device_pixels(asked.y(), scale)};
}
