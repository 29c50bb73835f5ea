// SPDX-License-Identifier: MIT

#include "win32/control_ids.h"

std::optional<int> control_id(const layout::WindowLayout& window, std::string_view name)
{
    for (std::size_t index = 0; index < window.controls.size(); ++index) {
        if (window.controls[index].name == name)
            return control_id(index);
    }
    return std::nullopt;
}

const layout::Control* control_of_id(const layout::WindowLayout& window, int id)
{
    const int index = id - kFirstControlId;
    if (index < 0 || static_cast<std::size_t>(index) >= window.controls.size())
        return nullptr;
    return &window.controls[static_cast<std::size_t>(index)];
}
