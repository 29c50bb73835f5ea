// SPDX-License-Identifier: MIT

#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

ParsedCommandLine answer_command_line(int argc, char* argv[])
{
    const std::vector<std::string_view> words(argv + std::min(argc, 1), argv + argc);
    const ParsedCommandLine parsed = parse_command_line(words);
    if (parsed.action == ParsedCommandLine::Action::run)
        return parsed;
    if (parsed.action == ParsedCommandLine::Action::error) {
        std::fprintf(stderr, "kelvane: %s\n", parsed.error.c_str());
        std::exit(EXIT_FAILURE);
    }

    // No windows yet: the answer is given without a display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times a TCP connect to a host:port and checks whether a web site answers.\n"
                       "It takes no arguments: everything is typed into its windows.\n"
                       "Qt's own options (-platform, -display, -style, -reverse, ...) are taken as\n"
                       "every Qt program takes them."));
    // Not addHelpOption(): its --help-all would list Qt's options only where
    // a QApplication, and so a display, is there.
    parser.addOption(QCommandLineOption(
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays help on commandline options.")));
    parser.addVersionOption();
    if (parsed.action == ParsedCommandLine::Action::help)
        parser.showHelp(EXIT_SUCCESS);
    parser.showVersion();
}
