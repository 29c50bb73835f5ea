#include "app/main_window.h"
#include "app/platform_choice.h"

#include <QApplication>

#include <cstdlib>
#include <string_view>

namespace {

std::string_view environment_variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

int main(int argc, char* argv[])
{
    const PlatformChoice platform = choose_platform({environment_variable("QT_QPA_PLATFORM"),
                                                     environment_variable("DISPLAY"),
                                                     environment_variable("WAYLAND_DISPLAY")});
    if (!platform.platform_to_request.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform.platform_to_request));

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kelvane/kelvane.png")));

    auto* window = new MainWindow; // deletes itself when closed
    window->show();
    window->activateWindow();

    const int status = QApplication::exec();
    // PING workers may still be blocked in a connect; they end with the
    // process, before any static object is torn down under them.
    std::_Exit(status);
}
