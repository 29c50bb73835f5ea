// SPDX-License-Identifier: MIT

#include "windows/main_window.h"

#include "desktop/outer_size.h"
#include "desktop/text_codec.h"
#include "handover/mirror_changes.h"
#include "mirror/controls_mirror.h"
#include "probe/ping_run.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "windows/banner_label.h"
#include "windows/layout_texts.h"
#include "windows/log_box.h"
#include "windows/main_window_names.h"
#include "windows/site_window_opener.h"
#include "windows/window_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

namespace names = main_window_names;

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

QLabel* status_label(const Text& text, QWidget* parent)
{
    auto* label = new QLabel(to_qstring(text), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    set_colour(label, QPalette::WindowText, Qt::black);
    return label;
}

} // namespace

MainWindow::MainWindow(PingWorkers& workers, HostLookups& lookups)
    : QWidget(nullptr, kWindowFlags), workers_(workers), lookups_(lookups)
{
    outer_size_ = set_up_fixed_window(this, kMainCaption, kelvane_icon(), kOuterSize);

    // Created bottom of the stack first: a later sibling lies on top.
    auto* banner =
        place(new BannerLabel(QStringLiteral(":/kelvane/banner.png"), QStringLiteral(":/kelvane/banner@2x.png"), this),
              names::kBanner, {-1, 1, 320, 37});
    banner->setAccessibleName(QStringLiteral("Kelvane"));
    auto* target_label = place(status_label(kTargetLabel, this), names::kTargetLabel, {8, 45, 56, 24});

    auto* target = place(new QLineEdit(to_qstring(kDefaultTarget), this), names::kTarget, {72, 45, 176, 24});
    target_label->setBuddy(target); // a screen reader names the box after its label
    target->setMaxLength(std::numeric_limits<int>::max());
    set_colour(target, QPalette::Text, Qt::black);
    set_colour(target, QPalette::Base, Qt::white);

    ping_button_ = place(new QPushButton(to_qstring(kCaptionPing), this), names::kPingButton, {256, 45, 50, 25});
    status_ = place(status_label(kStatusHint, this), names::kStatus, {8, 69, 304, 24});

    continuous_box_ = place(new QCheckBox(to_qstring(kContinuousPing), this), names::kContinuousBox, {4, 93, 72, 16});
    front_box_ = place(new QCheckBox(to_qstring(kFrontDisplay), this), names::kFrontBox, {250, 93, 68, 16});
    front_box_->setChecked(true);

    auto* site_button = place(new QPushButton(to_qstring(kSiteButton), this), names::kSiteButton, {104, 88, 112, 24});

    setTabOrder(target, ping_button_);
    setTabOrder(ping_button_, continuous_box_);
    setTabOrder(continuous_box_, site_button);
    setTabOrder(site_button, front_box_);
    target->setFocus();

    // The signals come from the event loop, after a write has let go of the
    // mirror's lock, even for the UI thread's own writes.
    auto* changes = new MirrorChanges(this);
    controls_ = std::make_shared<ControlsMirror>(changes, to_text(target->text()), kCaptionPing);
    connect(changes, &MirrorChanges::captionChanged, this, &MainWindow::show_caption);
    connect(changes, &MirrorChanges::statusChanged, this, &MainWindow::show_status);
    connect(changes, &MirrorChanges::logChanged, this, &MainWindow::show_log);
    connect(target, &QLineEdit::textChanged, this,
            [this](const QString& text) { controls_->set_target_text(to_text(text)); });

    connect(ping_button_, &QPushButton::clicked, this, &MainWindow::start_ping_worker);
    connect(site_button, &QPushButton::clicked, this, [this] { open_site_window(lookups_); });
    connect(continuous_box_, &QCheckBox::clicked, this, &MainWindow::apply_continuous_mode);
    connect(front_box_, &QCheckBox::clicked, this, &MainWindow::apply_front_display);
}

// The log is made when continuous mode or a line first needs it: a box no one
// has seen yet should not cost every start its text engine and scroll bars.
LogBox* MainWindow::log_box()
{
    if (log_ != nullptr)
        return log_;
    log_ = place(new LogBox(this), names::kLog, {2, 116, 315, 152});
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log_->setTabChangesFocus(true);
    set_colour(log_, QPalette::Text, Qt::black);
    set_colour(log_, QPalette::Base, QColor(187, 233, 255));
    log_->setAccessibleName(to_qstring(kLogName));
    setTabOrder(front_box_, log_);
    // Out of view in single mode whatever the frame: a window manager whose
    // title bar is thinner than the layout's would show its top rows.
    log_->setVisible(continuous_box_->isChecked());
    return log_;
}

// Raises the stop and goes: the UI thread does not wait for a worker.
MainWindow::~MainWindow()
{
    workers_.stop();
    controls_->detach();
}

void MainWindow::show_caption()
{
    ping_button_->setText(to_qstring(controls_->caption_to_show()));
}

void MainWindow::show_status()
{
    status_->setText(to_qstring(controls_->status_to_show()));
}

void MainWindow::show_log()
{
    log_box()->append_text(to_qstring(controls_->log_to_show()));
}

int MainWindow::outer_height() const
{
    return outer_size_->layout_outer().height();
}

// A stop is the UI thread's own to apply; a worker starts only for a probe
// or a run.
void MainWindow::start_ping_worker()
{
    if (take_click(*controls_) == ClickRequest::worker)
        workers_.start(controls_);
}

void MainWindow::apply_continuous_mode()
{
    if (continuous_box_->isChecked()) {
        outer_size_->set_layout_height(kContinuousHeight);
        log_box()->show();
        controls_->set_caption(kCaptionStart);
    } else {
        log_box()->hide();
        outer_size_->set_layout_height(kOuterSize.height());
        controls_->set_caption(kCaptionPing);
    }
}

void MainWindow::apply_front_display()
{
    set_always_on_top(this, front_box_->isChecked());
}
