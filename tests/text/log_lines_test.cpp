// SPDX-License-Identifier: MIT

#include "text/log_lines.h"

#include "named_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

struct PiecesCase {
    std::string name;
    std::vector<std::string> pieces; // appended one after another
    std::vector<std::string> lines;
};

using named_case::PrintTo;

std::vector<std::string> lines_of(const LogLines& log)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < log.count(); ++i)
        lines.emplace_back(log.line(i));
    return lines;
}

class LogLinesPieces : public testing::TestWithParam<PiecesCase> {};

TEST_P(LogLinesPieces, GiveLines)
{
    LogLines log;
    for (const std::string& piece : GetParam().pieces)
        log.append(piece);
    EXPECT_EQ(lines_of(log), GetParam().lines);
}

// The same bytes a byte at a time give the same lines: where a piece ends
// never matters.
TEST_P(LogLinesPieces, GiveTheSameLinesByteByByte)
{
    LogLines log;
    for (const std::string& piece : GetParam().pieces) {
        for (char byte : piece)
            log.append(std::string_view(&byte, 1));
    }
    EXPECT_EQ(lines_of(log), GetParam().lines);
}

// clang-format off
const PiecesCase kPieces[] = {
    {"Nothing", {}, {}},
    {"EmptyPiece", {""}, {}},
    {"OneLine", {"a\r\n"}, {"a"}},
    {"TwoLinesInOnePiece", {"a\r\nb\r\n"}, {"a", "b"}},
    {"LoneLineFeedEndsALine", {"a\nb\n"}, {"a", "b"}},
    {"OpenLineShownLast", {"a\r\nb"}, {"a", "b"}},
    {"OpenLineContinuedByTheNextPiece", {"ab", "c\r\n", "d"}, {"abc", "d"}},
    {"BreakSplitBetweenPieces", {"a\r", "\nb\r\n"}, {"a", "b"}},
    {"OpenLineEndingInCarriageReturn", {"a\r"}, {"a\r"}},
    {"LoneCarriageReturnKept", {"a\rb\r\n"}, {"a\rb"}},
    {"OnlyOneCarriageReturnBelongsToTheBreak", {"a\r\r\n"}, {"a\r"}},
    {"EmptyLines", {"\r\n\r\n", "\n"}, {"", "", ""}},
    {"CarriageReturnOfAnEndedLineNotTaken", {"a\r\n", "\n"}, {"a", ""}},
    {"GbkBytesKept", {"\xC1\xAC\xBD\xD3 127.0.0.1:80 \xB3\xC9\xB9\xA6\r\n"},
        {"\xC1\xAC\xBD\xD3 127.0.0.1:80 \xB3\xC9\xB9\xA6"}},
    {"GbkCharacterSplitBetweenPieces", {"\xC1", "\xAC\r\n"}, {"\xC1\xAC"}},
    {"NulBytesKept", {"a\0b\r\n"s, "\0"s}, {"a\0b"s, "\0"s}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Pieces, LogLinesPieces, testing::ValuesIn(kPieces), case_name);

// A week at a line a second: every line where it was put, whole.
TEST(LogLines, HoldsAWeekOfLines)
{
    constexpr std::size_t kWeek = 7 * 24 * 3600;
    LogLines log;
    for (std::size_t i = 0; i < kWeek; ++i)
        log.append("line " + std::to_string(i) + "\r\n");
    ASSERT_EQ(log.count(), kWeek);
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, kWeek / 2, kWeek - 1})
        EXPECT_EQ(log.line(i), "line " + std::to_string(i));
}

} // namespace
