// SPDX-License-Identifier: MIT

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/platform_choice.h"
#include "net/host_lookups.h"
#include "probe/ping_workers.h"
#include "windows/main_window.h"
#include "windows/window_layout.h"

#include <QApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string_view environment_variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// Qt aborts, with a core dump and advice to reinstall, when its platform
// finds no display; saying so plainly is all that can be done. Qt's own
// -platform and -display win over the variables, as they do in Qt.
bool choose_platform_or_explain(const ParsedCommandLine& command_line)
{
    const bool platform_given = !command_line.platform.empty();
    const bool display_given = !command_line.display.empty();
    const DisplayEnvironment environment{
        platform_given ? std::string_view(command_line.platform) : environment_variable("QT_QPA_PLATFORM"),
        display_given ? std::string_view(command_line.display) : environment_variable("DISPLAY"),
        environment_variable("WAYLAND_DISPLAY")};
    const PlatformChoice choice = choose_platform(environment);
    if (!choice.platform_to_request.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform_to_request));
    if (!choice.needs_display)
        return true;
    if (choice.candidates.empty()) {
        if (environment.qt_qpa_platform.empty())
            std::fputs("kelvane: Kelvane needs a graphical desktop, and neither DISPLAY nor WAYLAND_DISPLAY "
                       "is set.\n",
                       stderr);
        else
            std::fprintf(
                stderr, "kelvane: Kelvane needs a graphical desktop, and %s%s has no display set.\n",
                platform_given ? "-platform " : "QT_QPA_PLATFORM=", std::string(environment.qt_qpa_platform).c_str());
        return false;
    }
    const auto answers = [&](DisplayServer server) {
        return display_answers(
            server, server == DisplayServer::x11 ? environment.display : environment.wayland_display);
    };
    if (std::any_of(choice.candidates.begin(), choice.candidates.end(), answers))
        return true;
    std::string tried;
    for (const DisplayServer server : choice.candidates) {
        const bool x11 = server == DisplayServer::x11;
        tried += tried.empty() ? "" : " nor ";
        tried += x11 ? (display_given ? "-display " : "DISPLAY=") : "WAYLAND_DISPLAY=";
        tried += x11 ? environment.display : environment.wayland_display;
    }
    std::fprintf(stderr, "kelvane: Kelvane needs a graphical desktop, and %s does not answer.\n", tried.c_str());
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    const ParsedCommandLine command_line = answer_command_line(argc, argv);
    if (!choose_platform_or_explain(command_line))
        return EXIT_FAILURE;

    // Qt's GNOME theme says on every start without a session bus that there
    // is none; nothing is missed. QT_LOGGING_RULES still wins over this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.theme.dbus.warning=false"));
    // Made before the application, so that they outlive every window.
    PingWorkers workers;
    HostLookups lookups;
    QApplication app(argc, argv);
    // The desktop's style may not leave the fixed layouts' texts their room;
    // a style the user names is theirs, as in every Qt program.
    if (command_line.style.empty() && environment_variable("QT_STYLE_OVERRIDE").empty())
        use_layout_style();
    QApplication::setWindowIcon(kelvane_icon());
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));

    auto* window = new MainWindow(workers, lookups); // deletes itself when closed, stopping its workers
    window->show();
    window->activateWindow();

    const int status = QApplication::exec();
    // Every window has gone. The main window's workers were stopped when it
    // closed (stopped again here, should the loop have ended another way);
    // joined before the application goes, as no worker may outlive it.
    workers.stop();
    workers.join();
    // A lookup cannot be cut short: one still under way holds the program
    // until the resolver answers or gives up, with no window left open.
    lookups.join();
    return status;
}
