#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

void answer_command_line(int argc, char* argv[])
{
    if (argc <= 1)
        return;
    // No windows yet: the arguments are read without a display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times a TCP connect to a host:port and checks whether a web site answers.\n"
                       "It takes no arguments: everything is typed into its windows."));
    // Not addHelpOption(): its --help-all lists Qt's options, which a program
    // that takes none would only reject.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    parser.addVersionOption();
    parser.process(app); // prints and exits for --version and unknown options
    if (parser.isSet(help))
        parser.showHelp(EXIT_SUCCESS);
    const QStringList extra = parser.positionalArguments();
    std::fprintf(stderr, "%s: Unexpected argument '%s'.\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(extra.value(0)));
    std::exit(EXIT_FAILURE);
}
