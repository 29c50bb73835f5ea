// SPDX-License-Identifier: MIT

#include "windows/site_window_opener.h"

#include "desktop/url_opener.h"
#include "net/host_lookups.h"
#include "windows/message_box.h"
#include "windows/site_window.h"

#include <QPointer>

void open_site_window(HostLookups& lookups)
{
    static QPointer<SiteWindow> open_window;
    static MessageBoxPresenter presenter([] { return open_window.data(); });
    static DesktopUrlOpener opener;

    // A closed window lives on until the event loop runs again; it is no
    // longer open, and showing it again would only show it to its deletion.
    if (open_window && open_window->isVisible()) {
        if (open_window->isMinimized())
            open_window->setWindowState(open_window->windowState() & ~Qt::WindowMinimized);
        open_window->show();
        open_window->raise();
        open_window->activateWindow();
        return;
    }
    open_window = new SiteWindow(presenter, opener, lookups);
    open_window->show();
    open_window->activateWindow();
}
