// SPDX-License-Identifier: MIT

#include "win32/control_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RoundTrip {
    const char* name;
    Text gbk;
    std::wstring wide;
};

class ControlTextTest : public testing::TestWithParam<RoundTrip> {};

// GBK bytes and the wide text the controls show, both ways.
TEST_P(ControlTextTest, RoundTripAtTheBoundary)
{
    const RoundTrip& row = GetParam();
    EXPECT_EQ(to_wide(row.gbk), row.wide);
    EXPECT_EQ(from_wide(row.wide), row.gbk);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlTextTest,
    testing::Values(RoundTrip{"empty", "", L""}, RoundTrip{"ascii", "www.example.com:80", L"www.example.com:80"},
                    RoundTrip{"start", "\xBF\xAA\xCA\xBC", L"\u5F00\u59CB"},                         // 开始
                    RoundTrip{"stop", "\xCD\xA3\xD6\xB9", L"\u505C\u6B62"},                          // 停止
                    RoundTrip{"full_width", "\xA3\xB8\xA3\xB0\xA3\xA1", L"\uFF18\uFF10\uFF01"},      // ８０！
                    RoundTrip{"line_breaks", "\xD7\xA2\xA3\xBA\r\n\r\n ", L"\u6CE8\uFF1A\r\n\r\n "}, // 注：
                    RoundTrip{"zero_inside", std::string("a\0b", 3), std::wstring(L"a\0b", 3)}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// A lone lead byte at the end has no character: it does not make the
// conversion fail or run past the text.
TEST(ControlText, LoneLeadByteGivesAReplacement)
{
    const std::wstring wide = to_wide("ab\xB6");
    ASSERT_EQ(wide.size(), 3U);
    EXPECT_EQ(wide.substr(0, 2), L"ab");
}

// A character GBK lacks becomes the system's default byte, not nothing.
TEST(ControlText, CharacterWithoutGbkFormGivesTheDefaultByte)
{
    EXPECT_EQ(from_wide(L"a\U0001F600b").front(), 'a');
    EXPECT_EQ(from_wide(L"a\U0001F600b").back(), 'b');
    EXPECT_GT(from_wide(L"a\U0001F600b").size(), 2U);
}

} // namespace
