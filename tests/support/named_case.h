// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Tables of cases whose rows have a `name`: the name is the test's name and
// what a failure prints for the row, in place of its bytes.
//   INSTANTIATE_TEST_SUITE_P(Plain, FindText, testing::ValuesIn(kPlain), case_name);
// and, in the namespace of the row type:
//   using named_case::PrintTo;
namespace named_case {

template <typename Case>
concept Named = requires(const Case& c)
{
    std::string(c.name);
};

template <Named Case>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace named_case

inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };
