// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// Encodes UTF-8 source text as GBK with the system's own converter (iconv,
// or Windows's code page 936), so that the expected bytes in a test do not
// come from the code under test. Throws std::runtime_error for text that is
// not UTF-8 or has a character GBK lacks.
std::string gbk_from_utf8(const std::string& utf8);
