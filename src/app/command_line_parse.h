// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the words after the program's name ask for. Kelvane's own options are
// -h/--help and -v/--version; Qt's own options (-platform, -display, -style,
// ...) are let through for QApplication, as every Qt program takes them.
struct ParsedCommandLine {
    enum class Action { run, help, version, error };
    Action action = Action::run;
    std::string error;    // for Action::error: one sentence naming the word as typed
    std::string platform; // the value of -platform, which wins over QT_QPA_PLATFORM
    std::string display;  // the value of -display, which wins over DISPLAY
    std::string style;    // the value of -style or -style=NAME: the user's own widget style
};

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& words);
