// SPDX-License-Identifier: MIT

#include "gbk_from_utf8.h"

#include "named_case.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The helper behind every expected Chinese text: each system's converter
// (iconv on Linux, code page 936 on Windows) must give these GBK bytes and
// refuse these texts.
struct ConvertCase {
    std::string name;
    std::string utf8;
    std::string gbk;
};

struct RefuseCase {
    std::string name;
    std::string utf8;
};

using named_case::PrintTo;

class GbkFromUtf8 : public testing::TestWithParam<ConvertCase> {};

TEST_P(GbkFromUtf8, GivesTheGbkBytes)
{
    const ConvertCase& c = GetParam();
    EXPECT_EQ(gbk_from_utf8(c.utf8), c.gbk);
}

const ConvertCase kConverted[] = {
    {"Empty", "", ""},
    {"AsciiAsItIs", "GET / HTTP/1.1\r\n", "GET / HTTP/1.1\r\n"},
    {"ChineseTwoBytesEach", "站点", "\xD5\xBE\xB5\xE3"},
    {"MixedText", "a中b",
     "a\xD6\xD0"
     "b"},
    {"PinyinLetter", "é", "\xA8\xA6"},
    {"EuroSignAtOneByte", "€", "\x80"},
};
INSTANTIATE_TEST_SUITE_P(Converted, GbkFromUtf8, testing::ValuesIn(kConverted), case_name);

class GbkFromUtf8Refused : public testing::TestWithParam<RefuseCase> {};

TEST_P(GbkFromUtf8Refused, Throws)
{
    EXPECT_THROW(gbk_from_utf8(GetParam().utf8), std::runtime_error);
}

const RefuseCase kRefused[] = {
    // No best fit: "ä" does not become "a".
    {"LetterGbkLacks", "ä"},
    {"CharacterOutsideTheBasicPlane", "😀"},
    {"ByteThatIsNotUtf8", "a\xFF"},
    {"CutSequence", "\xE7\xAB"},
};
INSTANTIATE_TEST_SUITE_P(Refused, GbkFromUtf8Refused, testing::ValuesIn(kRefused), case_name);

} // namespace
