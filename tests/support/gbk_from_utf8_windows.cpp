// SPDX-License-Identifier: MIT

#include "gbk_from_utf8.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace {

// Windows's GBK.
constexpr UINT kGbkCodePage = 936;

} // namespace

std::string gbk_from_utf8(const std::string& utf8)
{
    if (!IsValidCodePage(kGbkCodePage))
        throw std::runtime_error("no UTF-8 to GBK converter");
    // Both calls take an empty input for a failure.
    if (utf8.empty())
        return {};
    // windows.h's max macro rules out numeric_limits<int>::max().
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        throw std::runtime_error("text too long to convert");
    const int utf8_size = static_cast<int>(utf8.size());
    // Bytes that are not UTF-8 fail here, as in iconv, not later as the U+FFFD they would become.
    const int wide_size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8_size, nullptr, 0);
    if (wide_size == 0)
        throw std::runtime_error("text not representable in GBK");
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8_size, wide.data(), wide_size) != wide_size)
        throw std::runtime_error("text not representable in GBK");

    // A character GBK lacks fails, as in iconv: no best fit ("a" for "ä"),
    // no default character in its place.
    BOOL used_default = FALSE;
    const int gbk_size = WideCharToMultiByte(
        kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size, nullptr, 0, nullptr, &used_default);
    if (gbk_size == 0 || used_default)
        throw std::runtime_error("text not representable in GBK");
    std::string gbk(static_cast<std::size_t>(gbk_size), '\0');
    if (WideCharToMultiByte(
            kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size, gbk.data(), gbk_size, nullptr, &used_default)
        != gbk_size)
        throw std::runtime_error("text not representable in GBK");
    return gbk;
}
