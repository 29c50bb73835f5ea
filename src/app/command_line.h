// SPDX-License-Identifier: MIT

#pragma once

#include "app/command_line_parse.h"

// Answers the command line before any display is needed: --help and
// --version print and end the program with status 0, an unknown option or an
// argument is an error with status 1. Returns, with the display and platform
// Qt's own options name, only when the windows are to be shown.
ParsedCommandLine answer_command_line(int argc, char* argv[]);
