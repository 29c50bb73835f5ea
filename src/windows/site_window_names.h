// SPDX-License-Identifier: MIT

#pragma once

// The object names of the site window's controls. The same names stand for
// other controls in the main window (main_window_names.h).
namespace site_window_names {

inline constexpr char kSiteLabel[] = "标签1";
inline constexpr char kAddress[] = "编辑框1";
inline constexpr char kCheckButton[] = "按钮1";
inline constexpr char kNote[] = "标签2";
inline constexpr char kSpeedTestButton[] = "按钮13";

} // namespace site_window_names
