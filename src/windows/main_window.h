// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

#include <memory>

class ControlsMirror;
class HostLookups;
class LogBox;
class OuterSize;
class PingWorkers;
class QCheckBox;
class QLabel;
class QPushButton;

// The main window: a host:port box, the PING button with its status line and
// log, and the two check boxes that switch continuous mode and always on top.
// A click that asks for a probe or a run starts a worker in `workers`, and
// the site window looks sites up in `lookups`; both must outlive the window.
// When the window goes it stops its workers, and whoever owns them joins them.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(PingWorkers& workers, HostLookups& lookups);
    ~MainWindow() override;

    // The layer through which PING workers reach this window's controls.
    std::shared_ptr<ControlsMirror> controls() const { return controls_; }
    // The layout's outer height: 140 in single mode, 297 in continuous mode.
    // The window's own is larger under a frame that would cut the controls.
    int outer_height() const;

private:
    void start_ping_worker();
    void apply_continuous_mode();
    void apply_front_display();
    LogBox* log_box(); // made on first use

private slots:
    // What the workers wrote, taken from the mirror once per burst of writes.
    void show_caption();
    void show_status();
    void show_log();

private:
    QPushButton* ping_button_ = nullptr;  // 按钮1
    QLabel* status_ = nullptr;            // 标签3
    QCheckBox* continuous_box_ = nullptr; // 选择框1
    QCheckBox* front_box_ = nullptr;      // 选择框2
    LogBox* log_ = nullptr;               // 编辑框2, once made
    OuterSize* outer_size_ = nullptr;
    std::shared_ptr<ControlsMirror> controls_;
    PingWorkers& workers_;
    HostLookups& lookups_;
};
