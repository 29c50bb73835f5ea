// SPDX-License-Identifier: MIT

#include "layout/control_layout.h"

namespace layout {

const Control* find_control(const WindowLayout& window, std::string_view name)
{
    for (const Control& control : window.controls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

} // namespace layout
