// SPDX-License-Identifier: MIT

#include "app/command_line_parse.h"

#include "named_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Action = ParsedCommandLine::Action;

struct WordsCase {
    std::string name;
    std::vector<std::string_view> words;
    Action action;
    std::string error;
    std::string platform;
    std::string display;
};

using named_case::PrintTo;

class ParseCommandLine : public testing::TestWithParam<WordsCase> {};

TEST_P(ParseCommandLine, ReadsTheWords)
{
    const WordsCase& c = GetParam();
    const ParsedCommandLine parsed = parse_command_line(c.words);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.platform, c.platform);
    EXPECT_EQ(parsed.display, c.display);
}

const WordsCase kOwnOptions[] = {
    {"Nothing", {}, Action::run, "", "", ""},
    {"Help", {"--help"}, Action::help, "", "", ""},
    {"ShortHelp", {"-h"}, Action::help, "", "", ""},
    {"Version", {"--version"}, Action::version, "", "", ""},
    {"ShortVersion", {"-v"}, Action::version, "", "", ""},
    {"HelpWinsOverVersion", {"-v", "-h"}, Action::help, "", "", ""},
    {"DoubleDashAlone", {"--"}, Action::run, "", "", ""},
    {"OptionBeforeDoubleDash", {"--version", "--"}, Action::version, "", "", ""},
};
INSTANTIATE_TEST_SUITE_P(OwnOptions, ParseCommandLine, testing::ValuesIn(kOwnOptions), case_name);

const WordsCase kQtOptions[] = {
    {"Platform", {"-platform", "offscreen"}, Action::run, "", "offscreen", ""},
    {"PlatformWithTwoDashes", {"--platform", "xcb"}, Action::run, "", "xcb", ""},
    {"PlatformWithArguments", {"-platform", "xcb:nograb"}, Action::run, "", "xcb:nograb", ""},
    {"Display", {"-display", ":1"}, Action::run, "", "", ":1"},
    {"LastPlatformCounts", {"-platform", "xcb", "-platform", "wayland"}, Action::run, "", "wayland", ""},
    {"StyleAndSheet", {"-style", "fusion", "-stylesheet", "a.qss"}, Action::run, "", "", ""},
    {"StyleInOneWord", {"-style=fusion", "--stylesheet=a.qss"}, Action::run, "", "", ""},
    {"Reverse", {"-reverse"}, Action::run, "", "", ""},
    {"WindowGeometryAndTitle", {"-qwindowgeometry", "100x50+1+1", "-qwindowtitle", "-v"}, Action::run, "", "", ""},
    {"X11Names",
     {"-geometry", "1x1", "-title", "t", "-icon", "i", "-name", "n", "-visual", "0x21"},
     Action::run,
     "",
     "",
     ""},
    {"PluginsAndThemes",
     {"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevtouch"},
     Action::run,
     "",
     "",
     ""},
    {"Flags", {"-widgetcount", "-testability", "-nograb", "-dograb"}, Action::run, "", "", ""},
    {"SessionAndDebugger", {"-session", "s1", "-qmljsdebugger=port:1"}, Action::run, "", "", ""},
    {"QtOptionThenHelp", {"-platform", "xcb", "--help"}, Action::help, "", "xcb", ""},
    {"QtOptionThenVersion", {"-style", "fusion", "-v"}, Action::version, "", "", ""},
};
INSTANTIATE_TEST_SUITE_P(QtOptions, ParseCommandLine, testing::ValuesIn(kQtOptions), case_name);

const WordsCase kErrors[] = {
    {"UnknownShortOptionAsTyped", {"-zq"}, Action::error, "Unknown option '-zq'.", "", ""},
    {"UnknownLongOptionAsTyped", {"--bogus"}, Action::error, "Unknown option '--bogus'.", "", ""},
    {"CompactedShortOptions", {"-hv"}, Action::error, "Unknown option '-hv'.", "", ""},
    {"QtHelpAll", {"--help-all"}, Action::error, "Unknown option '--help-all'.", "", ""},
    {"PlatformJoinedWithEquals", {"-platform=xcb"}, Action::error, "Unknown option '-platform=xcb'.", "", ""},
    {"UnknownWinsOverHelp", {"--help", "-zq"}, Action::error, "Unknown option '-zq'.", "", ""},
    {"Argument", {"www.example.com:80"}, Action::error, "Unexpected argument 'www.example.com:80'.", "", ""},
    {"EmptyArgument", {""}, Action::error, "Unexpected argument ''.", "", ""},
    {"SingleDash", {"-"}, Action::error, "Unexpected argument '-'.", "", ""},
    {"ArgumentAfterDoubleDash", {"--", "-v"}, Action::error, "Unexpected argument '-v'.", "", ""},
    {"PlatformWithoutValue", {"-platform"}, Action::error, "Missing value after '-platform'.", "", ""},
    {"DisplayWithoutValue", {"--display"}, Action::error, "Missing value after '--display'.", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Errors, ParseCommandLine, testing::ValuesIn(kErrors), case_name);

// The style the user names, which start-up keeps in place of the layouts' own.
struct StyleCase {
    std::string name;
    std::vector<std::string_view> words;
    std::string style;
};

class ParseStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(ParseStyle, KeepsTheNamedStyle)
{
    EXPECT_EQ(parse_command_line(GetParam().words).style, GetParam().style);
}

const StyleCase kStyles[] = {
    {"NoneNamed", {"-platform", "xcb"}, ""},
    {"Separate", {"-style", "breeze"}, "breeze"},
    {"TwoDashes", {"--style", "windows"}, "windows"},
    {"OneWord", {"-style=Fusion"}, "Fusion"},
    {"OneWordTwoDashes", {"--style=breeze"}, "breeze"},
    {"LastCounts", {"-style", "windows", "-style=breeze"}, "breeze"},
    {"SheetIsNoStyle", {"-stylesheet", "a.qss", "-stylesheet=b.qss"}, ""},
};
INSTANTIATE_TEST_SUITE_P(Styles, ParseStyle, testing::ValuesIn(kStyles), case_name);

} // namespace
