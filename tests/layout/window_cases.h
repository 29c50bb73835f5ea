// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"
#include "layout/main_window_layout.h"
#include "layout/site_window_layout.h"
#include "named_case.h"

#include <string>

namespace window_cases {

// Each window in each of its sizes: what the place and name tests run over.
struct WindowCase {
    std::string name;
    const layout::WindowLayout* window;
    layout::Mode mode;
};

using named_case::PrintTo;

inline const WindowCase kWindowCases[] = {
    {"MainSingle", &main_layout::kWindow, layout::Mode::single},
    {"MainContinuous", &main_layout::kWindow, layout::Mode::continuous},
    {"Site", &site_layout::kWindow, layout::Mode::single},
};

} // namespace window_cases
