// SPDX-License-Identifier: MIT

#include "gbk_from_utf8.h"
#include "layout/control_layout.h"
#include "layout/main_window_layout.h"
#include "layout/message_box_layout.h"
#include "layout/site_window_layout.h"
#include "named_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using named_case::PrintTo;

// A layout text and what it reads as; the expected bytes come from the
// system's own converter, not from the table's hex.
struct TextCase {
    std::string name;
    std::string_view gbk;
    std::string utf8;
};

class LayoutText : public testing::TestWithParam<TextCase> {};

TEST_P(LayoutText, IsTheGbkOfWhatItReads)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(std::string(c.gbk), gbk_from_utf8(c.utf8));
}

const TextCase kTexts[] = {
    {"MainCaption", main_layout::kCaption, "Kelvane [team@kelvane.example]"},
    {"TargetLabel", main_layout::kTargetLabel.text, "IP:端口"},
    {"Target", main_layout::kTarget.text, "www.example.com:80"},
    {"PingButton", main_layout::kPingButton.text, "PING"},
    {"Status", main_layout::kStatus.text, "编辑框内容必须为\"IP:端口\"格式 如:\"192.168.1.1:80\""},
    {"ContinuousBox", main_layout::kContinuousBox.text, "持续PING"},
    {"FrontBox", main_layout::kFrontBox.text, "前端显示"},
    {"SiteButton", main_layout::kSiteButton.text, "检测网站存活"},
    {"LogName", main_layout::kLog.accessible_name, "PING日志"},
    {"SiteCaption", site_layout::kCaption, "站点存活检测"},
    {"SiteLabel", site_layout::kSiteLabel.text, "检测站点："},
    {"CheckButton", site_layout::kCheckButton.text, "检测站点是否存活"},
    {"Note", site_layout::kNote.text, "注：\r\n\r\n 本程序原理为GET发送数据，判断返回的数据\r\n\r\n "},
    {"SpeedTestButton", site_layout::kSpeedTestButton.text, "查网站延迟时间"},
    {"MessageCaption", layout::kMessageCaption, "信息："},
};

INSTANTIATE_TEST_SUITE_P(Texts, LayoutText, testing::ValuesIn(kTexts), case_name);

// A few key texts byte for byte, as the layouts give them in hex.
TEST(LayoutTextBytes, KeyTextsAreTheseBytes)
{
    EXPECT_EQ(site_layout::kCaption, "\xD5\xBE\xB5\xE3\xB4\xE6\xBB\xEE\xBC\xEC\xB2\xE2");
    EXPECT_EQ(main_layout::kContinuousBox.text, "\xB3\xD6\xD0\xF8\x50\x49\x4E\x47");
    EXPECT_EQ(layout::kMessageCaption, "\xD0\xC5\xCF\xA2\xA3\xBA");
}

// The note is 53 bytes: "注：", two CR LF pairs, a blank, the sentence, two
// more CR LF pairs and one blank at the end.
TEST(LayoutTextBytes, TheNoteIs53BytesWithItsLineBreaks)
{
    const std::string_view note = site_layout::kNote.text;
    EXPECT_EQ(note.size(), 53u);
    EXPECT_TRUE(note.starts_with("\xD7\xA2\xA3\xBA\r\n\r\n "));
    EXPECT_TRUE(note.ends_with("\r\n\r\n "));
}

} // namespace
