// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace layout {

// The caption of every message box, in GBK.
inline constexpr std::string_view kMessageCaption = "\xD0\xC5\xCF\xA2\xA3\xBA"; // 信息：

} // namespace layout
