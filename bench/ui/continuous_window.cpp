// SPDX-License-Identifier: MIT

#include "continuous_window.h"

#include "layout/main_window_layout.h"
#include "net/host_lookups.h"
#include "windows/main_window.h"
#include "windows/window_layout.h"

#include <QCheckBox>
#include <QLineEdit>

MainWindow* open_continuous_window(PingWorkers& workers, std::uint16_t port)
{
    static HostLookups lookups; // no site is checked here
    auto* window = new MainWindow(workers, lookups);
    window->show();
    window->findChild<QLineEdit*>(object_name(main_layout::kTarget))->setText(QStringLiteral("127.0.0.1:%1").arg(port));
    // The caption reads 开始 and the log comes into view.
    window->findChild<QCheckBox*>(object_name(main_layout::kContinuousBox))->click();
    return window;
}
