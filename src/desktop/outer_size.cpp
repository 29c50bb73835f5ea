// SPDX-License-Identifier: MIT

#include "desktop/outer_size.h"

#include "desktop/window_fit.h"
#include "desktop/x11_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

OuterSize::OuterSize(QWidget* window, QSize layout_outer) : QObject(window), window_(window), placer_(layout_outer)
{
    phase_timer_.setSingleShot(true);
    connect(&phase_timer_, &QTimer::timeout, this, [this] { fit(Cause::time_up); });
    frame_look_.setSingleShot(true);
    frame_look_.setInterval(kFrameLook);
    connect(&frame_look_, &QTimer::timeout, this, [this] { apply(placer_.look_at_frame_again(scene(), *this)); });
    window_->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    fit(Cause::looked);
}

OuterSize::~OuterSize()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void OuterSize::set_layout_height(int height)
{
    placer_.set_layout_height(height);
    fit(Cause::looked);
}

void OuterSize::centre_on_screen()
{
    const QScreen* screen = window_->screen();
    if (screen == nullptr)
        return;
    const QSize screen_size = screen->geometry().size();
    window_->move(centred_in(QRect(QPoint(), screen_size), placer_.centred_outer()));
}

bool OuterSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
            fit(Cause::moved);
            break;
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WindowActivate:
            fit(Cause::looked);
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
    if (type != "xcb_generic_event_t" || handle == nullptr)
        return false;
    switch (frame_news(message, *handle)) {
    case FrameNews::extents_changed:
        QMetaObject::invokeMethod(
            this, [this] { fit(Cause::looked); }, Qt::QueuedConnection);
        break;
    case FrameNews::reparented:
        QMetaObject::invokeMethod(
            this, [this] { apply(placer_.reparented(scene(), *this)); }, Qt::QueuedConnection);
        break;
    case FrameNews::configured:
        // Where Qt took a resize asked as carried out, the window manager's
        // doing it tells Qt nothing new: its place is judged now.
        QMetaObject::invokeMethod(
            this, [this] { fit(Cause::looked); }, Qt::QueuedConnection);
        break;
    case FrameNews::none:
        break;
    }
    return false;
}

Scene OuterSize::scene() const
{
    const QScreen* screen = window_->screen();
    return {window_->isVisible(), window_->devicePixelRatioF(),
            screen != nullptr ? std::optional(screen->geometry().size()) : std::nullopt, window_->size()};
}

void OuterSize::fit(Cause cause)
{
    apply(placer_.fit(cause, scene(), *this));
}

void OuterSize::apply(const Actions& actions)
{
    if (actions.resize)
        window_->setFixedSize(*actions.resize);
    if (actions.client_size && window_->windowHandle() != nullptr)
        ask_client_size(*window_->windowHandle(), *actions.client_size);
    if (actions.move_frame && window_->windowHandle() != nullptr)
        window_->windowHandle()->setFramePosition(*actions.move_frame);
    switch (actions.timer) {
    case Timer::unchanged:
        break;
    case Timer::stopped:
        phase_timer_.stop();
        break;
    case Timer::answer_wait:
        phase_timer_.start(kAnswerWait);
        break;
    case Timer::settle:
        phase_timer_.start(kSettle);
        break;
    }
    if (actions.look_again)
        frame_look_.start();
}

std::optional<QRect> OuterSize::client()
{
    const QWindow* handle = window_->windowHandle();
    return handle != nullptr ? client_on_screen(*handle) : std::nullopt;
}

bool OuterSize::window_manager_names_frames()
{
    return ::window_manager_names_frames();
}

std::optional<QMargins> OuterSize::told_frame()
{
    const QWindow* handle = window_->windowHandle();
    return handle != nullptr ? reported_frame_extents(*handle) : std::nullopt;
}

std::optional<QMargins> OuterSize::frame_in_tree()
{
    const QWindow* handle = window_->windowHandle();
    return handle != nullptr ? frame_from_window_tree(*handle) : std::nullopt;
}

std::optional<QMargins> OuterSize::qt_frame_margins()
{
    const QWindow* handle = window_->windowHandle();
    return handle != nullptr ? std::optional(handle->frameMargins()) : std::nullopt;
}
