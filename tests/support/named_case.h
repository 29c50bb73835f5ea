// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <utility>

// Tables of cases whose rows have a `name`: the name is the test's name and
// what a failure prints for the row, in place of its bytes.
//   INSTANTIATE_TEST_SUITE_P(Plain, FindText, testing::ValuesIn(kPlain), case_name);
// and, in the namespace of the row type:
//   using named_case::PrintTo;
namespace named_case {

// A plain expression, not a requires body: clang-format 14 and 19 lay that
// out differently.
template <typename Case>
concept Named = std::constructible_from<std::string, decltype((std::declval<const Case&>().name))>;

template <Named Case>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace named_case

inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };
