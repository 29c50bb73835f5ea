// SPDX-License-Identifier: MIT

// kelvane.exe: opens the main window and runs the UI thread's message loop
// until the last window closes; then joins every thread the program started.

#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "win32/fixed_window.h"
#include "win32/main_window.h"
#include "win32/open_windows.h"
#include "win32/site_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    prepare_windows();
    // Declared ahead of the windows, so that they outlive them.
    HostLookups lookups;
    PingWorkers workers;
    OpenWindows windows;
    SiteWindowSlot site(lookups, windows);

    int code = 0;
    if (MainWindow::open(workers, site, windows) != nullptr)
        code = run_message_loop(windows);

    // The main window stopped its workers when it went.
    workers.stop();
    workers.join();
    lookups.join();
    return code;
}
