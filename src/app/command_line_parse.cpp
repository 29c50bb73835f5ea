// SPDX-License-Identifier: MIT

#include "app/command_line_parse.h"

#include <algorithm>
#include <iterator>

namespace {

// The options that Qt takes out of the arguments, each also written with two
// dashes: QGuiApplication's, QApplication's, and the X11 plugin's.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                                    "qwindowgeometry", "qwindowtitle",       "qwindowicon",   "session",
                                                    "style",           "stylesheet",         "display",       "name",
                                                    "visual",          "geometry",           "title",         "icon"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "testability", "nograb", "dograb"};
// Also taken in one word, as -style=fusion.
constexpr std::string_view kQtOptionsJoinedWithValue[] = {"style", "stylesheet", "qmljsdebugger"};

template <std::size_t N>
bool is_one_of(const std::string_view (&names)[N], std::string_view name)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

ParsedCommandLine error(std::string message)
{
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::Action::error;
    parsed.error = std::move(message);
    return parsed;
}

} // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string_view>& words)
{
    ParsedCommandLine parsed;
    bool help = false;
    bool version = false;
    bool options_ended = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (options_ended || word.size() < 2 || word[0] != '-')
            return error("Unexpected argument '" + std::string(word) + "'.");
        if (word == "--") {
            options_ended = true;
            continue;
        }
        if (word == "-h" || word == "--help") {
            help = true;
            continue;
        }
        if (word == "-v" || word == "--version") {
            version = true;
            continue;
        }
        // Qt reads "--platform" as "-platform".
        std::string_view name = word.substr(word.starts_with("--") ? 2 : 1);
        if (is_one_of(kQtFlags, name))
            continue;
        if (is_one_of(kQtOptionsWithValue, name)) {
            if (i + 1 == words.size())
                return error("Missing value after '" + std::string(word) + "'.");
            const std::string_view value = words[++i];
            if (name == "platform")
                parsed.platform = value;
            else if (name == "display")
                parsed.display = value;
            else if (name == "style")
                parsed.style = value;
            continue;
        }
        const std::size_t equals = name.find('=');
        if (equals != std::string_view::npos && is_one_of(kQtOptionsJoinedWithValue, name.substr(0, equals))) {
            if (name.substr(0, equals) == "style")
                parsed.style = name.substr(equals + 1);
            continue;
        }
        return error("Unknown option '" + std::string(word) + "'.");
    }
    if (help)
        parsed.action = ParsedCommandLine::Action::help;
    else if (version)
        parsed.action = ParsedCommandLine::Action::version;
    return parsed;
}
