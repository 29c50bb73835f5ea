// SPDX-License-Identifier: MIT

#include "sitecheck/site_request.h"

namespace {

const Text kHttpScheme = "http://";
const Text kRequestLineSlot = "GET /";
const Text kHostSlot = "\xCD\xF8\xD6\xB7"; // 网址

int length_of(const Text& text)
{
    return static_cast<int>(text.size());
}

} // namespace

Text path_of_address(const Text& normalised)
{
    const int slash = find_text(normalised, "/");
    if (slash == -1)
        return {};
    return right_text(normalised, length_of(normalised) - slash);
}

Text host_of_address(const Text& normalised)
{
    const int slash = find_text(normalised, "/");
    if (slash == -1)
        return normalised;
    return left_text(normalised, slash - 1);
}

SiteRequest build_site_request(const Text& address)
{
    // One pass, any case, anywhere: an "http://" that the removal itself
    // forms stays.
    const Text normalised = replace_text(address, kHttpScheme, "", Case::IgnoreAscii);
    const Text path = path_of_address(normalised);
    const Text with_path =
        replace_text(site_request_template, kRequestLineSlot, kRequestLineSlot + path, Case::IgnoreAscii);
    Text host = host_of_address(normalised);
    // Also fills a placeholder that the path brought into the request line.
    Text request = replace_text(with_path, kHostSlot, host, Case::Exact);
    return {std::move(host), std::move(request)};
}
