// SPDX-License-Identifier: MIT

#include "sitecheck/reply_verdict.h"

Text text_of_reply(const std::string& data)
{
    return data.substr(0, data.find('\0'));
}

Text site_verdict(const std::string& data)
{
    const bool marker_found = find_text(text_of_reply(data), reply_ok_marker, 1, Case::IgnoreAscii) != -1;
    return marker_found ? kSiteReachableText : kSiteUnreachableText;
}
