// SPDX-License-Identifier: MIT

#pragma once

// The object names of the main window's controls. Tests, benchmarks and
// accessibility tools find each control by its name; the site window reuses
// some of these names for other controls (site_window_names.h).
namespace main_window_names {

inline constexpr char kBanner[] = "标签1";
inline constexpr char kTargetLabel[] = "标签2";
inline constexpr char kTarget[] = "编辑框1";
inline constexpr char kPingButton[] = "按钮1";
inline constexpr char kStatus[] = "标签3";
inline constexpr char kContinuousBox[] = "选择框1";
inline constexpr char kFrontBox[] = "选择框2";
inline constexpr char kSiteButton[] = "按钮12";
inline constexpr char kLog[] = "编辑框2";

} // namespace main_window_names
