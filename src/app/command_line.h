#pragma once

// Answers the command line before any display is needed: --help and
// --version print and end the program with status 0, anything else is an
// error with status 1. Returns only when there are no arguments.
void answer_command_line(int argc, char* argv[]);
