// SPDX-License-Identifier: MIT

#include "desktop/outer_size.h"

#include "desktop/window_fit.h"
#include "desktop/x11_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// A window manager that puts the window elsewhere than asked (KWin, placing
// it before counting its frame) is asked again, a few times at most.
constexpr int kMovesToAsk = 4;

// A move the window manager drops (i3, asked before it has taken the window
// in) or carries out without a word is looked at again after this long.
constexpr int kAnswerWaitMs = 300;

// How long a window must stand centred before it is the user's to move,
// where the window manager tells no frames.
constexpr int kSettleMs = 1000;

// Where the window manager tells no frames, the frame is read from the
// window tree, and a frame that changes while the client stays where it is
// on the screen (i3 grows a new window's frame around it a moment after
// taking it in) tells the client nothing. So after each change the frame is
// read again, this often and this far apart.
constexpr int kFrameLooks = 4;
constexpr int kFrameLookMs = 250;

QPoint logical(QPoint device, double scale)
{
    return {static_cast<int>(std::lround(device.x() / scale)), static_cast<int>(std::lround(device.y() / scale))};
}

} // namespace

OuterSize::OuterSize(QWidget* window, QSize layout_outer)
    : QObject(window), window_(window), layout_outer_(layout_outer)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { centred_ = true; });
    answer_wait_.setSingleShot(true);
    answer_wait_.setInterval(kAnswerWaitMs);
    connect(&answer_wait_, &QTimer::timeout, this, [this] {
        answered_ = true;
        fit();
    });
    frame_look_.setSingleShot(true);
    frame_look_.setInterval(kFrameLookMs);
    connect(&frame_look_, &QTimer::timeout, this, &OuterSize::look_at_frame_again);
    window_->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    fit();
}

OuterSize::~OuterSize()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void OuterSize::set_layout_height(int height)
{
    layout_outer_.setHeight(height);
    fit();
}

void OuterSize::centre_on_screen()
{
    const QScreen* screen = window_->screen();
    if (screen == nullptr)
        return;
    const QSize screen_size = screen->geometry().size();
    window_->move(centred_in(QRect(QPoint(), screen_size), layout_outer_));
}

bool OuterSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
            answered_ = true;
            answer_wait_.stop();
            fit();
            break;
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WindowActivate:
            fit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool OuterSize::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/)
{
    const QWindow* handle = window_->windowHandle();
    if (type == "xcb_generic_event_t" && handle != nullptr && is_frame_extents_change(message, *handle))
        QMetaObject::invokeMethod(this, &OuterSize::fit, Qt::QueuedConnection);
    return false;
}

std::optional<QMargins> OuterSize::frame() const
{
    const QWindow* handle = window_->windowHandle();
    if (handle == nullptr)
        return std::nullopt;
    // On X11 the window manager's word, once it has framed the window, or
    // where it says nothing, the frame it put the window in.
    if (client_origin_on_screen(*handle))
        return window_manager_names_frames() ? reported_frame_extents(*handle) : frame_from_window_tree(*handle);
    const QMargins margins = handle->frameMargins();
    const double s = scale();
    return QMargins(device_pixels(margins.left(), s), device_pixels(margins.top(), s),
                    device_pixels(margins.right(), s), device_pixels(margins.bottom(), s));
}

double OuterSize::scale() const
{
    return window_->devicePixelRatioF();
}

void OuterSize::fit()
{
    fit_to(frame());
    if (!window_manager_names_frames()) {
        frame_looks_left_ = kFrameLooks;
        frame_look_.start();
    }
}

void OuterSize::look_at_frame_again()
{
    const std::optional<QMargins> margins = frame();
    if (margins != fitted_frame_) {
        fit_to(margins);
        frame_looks_left_ = kFrameLooks;
    }
    if (--frame_looks_left_ > 0)
        frame_look_.start();
}

void OuterSize::fit_to(const std::optional<QMargins>& margins)
{
    fitted_frame_ = margins;
    const WindowFit fitted = fit_window(layout_outer_, margins.value_or(QMargins()), scale());
    if (window_->size() != fitted.client)
        window_->setFixedSize(fitted.client);
    if (placing_ && window_->isVisible())
        place(fitted.outer, margins);
}

// Asks for the frame's corner that puts the outer size in the middle of the
// screen, until the window stands there: again when the frame changes, and
// again when the window manager put the window elsewhere.
void OuterSize::place(QSize outer, const std::optional<QMargins>& margins)
{
    QWindow* handle = window_->windowHandle();
    const QScreen* screen = window_->screen();
    const std::optional<QPoint> client_origin = client_origin_on_screen(*handle);
    if (screen == nullptr || !client_origin) {
        placing_ = false; // not on X11: the window is where the desktop puts it
        return;
    }
    if (!margins)
        return; // not framed yet
    const double s = scale();
    const QRect screen_area(
        QPoint(), QSize(device_pixels(screen->geometry().width(), s), device_pixels(screen->geometry().height(), s)));
    // The corner asked for in logical pixels, and where that puts it.
    const QPoint centred = logical(centred_in(screen_area, outer), s);
    const QPoint target(device_pixels(centred.x(), s), device_pixels(centred.y(), s));
    const QPoint corner_to_client(margins->left(), margins->top());
    const QPoint at = *client_origin - corner_to_client;
    if (margins != placed_frame_) {
        placed_frame_ = margins;
        moves_asked_ = 0;
        centred_ = false;
        settle_.stop();
        // A window manager that tells no frame (i3) places by the client's corner.
        names_frames_ = window_manager_names_frames();
        client_place_asked_ = !names_frames_;
    }
    // Once centred, the window is the user's to move. i3 may still put a new
    // window in the middle of its own work area after it stood centred, so
    // where no frames are told, a window is the user's only once it has
    // stood there a while; a resize meanwhile (continuous mode) is the
    // user's and keeps the corner.
    if (at == target && !centred_) {
        if (names_frames_)
            centred_ = true;
        else if (!settle_.isActive()) {
            settling_outer_ = outer;
            settle_.start();
        }
    }
    if (settle_.isActive() && at != target) {
        settle_.stop();
        centred_ = outer != settling_outer_;
    }
    if (centred_ || settle_.isActive() || !answered_ || moves_asked_ >= kMovesToAsk)
        return;
    // A window manager that names no frames is asked for the client's place,
    // as i3 takes a place asked for the client; where it put the frame
    // there instead (i3 asked before it has taken the window in), it is
    // asked for the frame's, and for the client's again should it put the
    // client there. One that names its frames is always asked for the
    // frame's corner. A move not carried out at all is asked for again.
    if (moves_asked_ > 0 && at == last_asked_)
        client_place_asked_ = false;
    else if (moves_asked_ > 0 && !names_frames_ && at == last_asked_ - corner_to_client)
        client_place_asked_ = true;
    const QPoint asked = client_place_asked_ ? target + corner_to_client : target;
    ++moves_asked_;
    answered_ = false;
    last_asked_ = asked;
    handle->setFramePosition(logical(asked, s));
    answer_wait_.start();
}
