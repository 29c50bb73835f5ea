// SPDX-License-Identifier: MIT

#include "windows/main_window.h"

#include "desktop/outer_size.h"
#include "desktop/text_codec.h"
#include "handover/mirror_changes.h"
#include "layout/main_window_layout.h"
#include "mirror/controls_mirror.h"
#include "probe/ping_run.h"
#include "probe/ping_workers.h"
#include "probe/probe_texts.h"
#include "windows/banner_label.h"
#include "windows/log_box.h"
#include "windows/site_window_opener.h"
#include "windows/window_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

MainWindow::MainWindow(PingWorkers& workers, HostLookups& lookups)
    : QWidget(nullptr, layout_window_flags(main_layout::kWindow)), workers_(workers), lookups_(lookups)
{
    outer_size_ = set_up_fixed_window(this, main_layout::kWindow, kelvane_icon());

    // Created bottom of the stack first, as the layout lists them.
    place(new BannerLabel(QStringLiteral(":/kelvane/banner.png"), QStringLiteral(":/kelvane/banner@2x.png"), this),
          main_layout::kBanner);
    layout_label(main_layout::kTargetLabel, this);

    auto* target = place(new QLineEdit(layout_qstring(main_layout::kTarget.text), this), main_layout::kTarget);
    target->setMaxLength(std::numeric_limits<int>::max());

    ping_button_ =
        place(new QPushButton(layout_qstring(main_layout::kPingButton.text), this), main_layout::kPingButton);
    status_ = layout_label(main_layout::kStatus, this);

    continuous_box_ =
        place(new QCheckBox(layout_qstring(main_layout::kContinuousBox.text), this), main_layout::kContinuousBox);
    continuous_box_->setChecked(main_layout::kContinuousBox.checked);
    front_box_ = place(new QCheckBox(layout_qstring(main_layout::kFrontBox.text), this), main_layout::kFrontBox);
    front_box_->setChecked(main_layout::kFrontBox.checked);

    auto* site_button =
        place(new QPushButton(layout_qstring(main_layout::kSiteButton.text), this), main_layout::kSiteButton);

    link_layout_controls(*this, main_layout::kWindow);
    first_tab_stop(*this, main_layout::kWindow)->setFocus();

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
    log_ = place(new LogBox(this), main_layout::kLog);
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log_->setTabChangesFocus(true);
    link_layout_controls(*this, main_layout::kWindow);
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
        outer_size_->set_layout_height(layout::outer_size(main_layout::kWindow, layout::Mode::continuous).height);
        log_box()->show();
        controls_->set_caption(kCaptionStart);
    } else {
        log_box()->hide();
        outer_size_->set_layout_height(layout::outer_size(main_layout::kWindow, layout::Mode::single).height);
        controls_->set_caption(kCaptionPing);
    }
}

void MainWindow::apply_front_display()
{
    set_always_on_top(this, front_box_->isChecked());
}
