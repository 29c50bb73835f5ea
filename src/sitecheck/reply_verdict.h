// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <string>

// The status text that marks a live site: " 200 OK".
inline const Text reply_ok_marker = " 200 OK";

// 站点正常连接 (the site answers)
inline const Text kSiteReachableText = "\xD5\xBE\xB5\xE3\xD5\xFD\xB3\xA3\xC1\xAC\xBD\xD3";
// 站点无法连接 (the site does not answer); also shown when the connect fails
inline const Text kSiteUnreachableText = "\xD5\xBE\xB5\xE3\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3";

// The bytes of a reply up to, not including, its first zero byte.
Text text_of_reply(const std::string& data);

// The verdict on the first data a site sent back: reachable exactly when the
// data, cut at its first zero byte, holds the marker at a character start,
// with O and K in either case.
Text site_verdict(const std::string& data);
