// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

// The main window: a host:port box, the PING button with its status line and
// log, and the two check boxes that switch continuous mode and always on top.
namespace main_layout {

using layout::Control;
using layout::Kind;

inline constexpr std::string_view kCaption = "Kelvane [team@kelvane.example]";

inline constexpr Control kBanner{
    .name = "标签1", .kind = Kind::picture, .rect = {-1, 1, 320, 37}, .accessible_name = "Kelvane"};
inline constexpr Control kTarget{.name = "编辑框1",
                                 .kind = Kind::line_edit,
                                 .rect = {72, 45, 176, 24},
                                 .text = "www.example.com:80",
                                 .text_colour = layout::kBlack,
                                 .background = layout::kWhite,
                                 .tab = 1};
inline constexpr Control kTargetLabel{.name = "标签2",
                                      .kind = Kind::label,
                                      .rect = {8, 45, 56, 24},
                                      .text = "IP:\xB6\xCB\xBF\xDA", // IP:端口
                                      .text_colour = layout::kBlack,
                                      .buddy = kTarget.name};
// Its caption is the PING run's "PING" (probe/probe_texts.h), which the run
// reads back to know its mode.
inline constexpr Control kPingButton{
    .name = "按钮1", .kind = Kind::push_button, .rect = {256, 45, 50, 25}, .text = "PING", .tab = 2};
// 编辑框内容必须为"IP:端口"格式 如:"192.168.1.1:80"
inline constexpr Control kStatus{.name = "标签3",
                                 .kind = Kind::label,
                                 .rect = {8, 69, 304, 24},
                                 .text = "\xB1\xE0\xBC\xAD\xBF\xF2\xC4\xDA\xC8\xDD\xB1\xD8\xD0\xEB\xCE\xAA"
                                         "\"IP:\xB6\xCB\xBF\xDA\"\xB8\xF1\xCA\xBD \xC8\xE7:\"192.168.1.1:80\"",
                                 .text_colour = layout::kBlack};
inline constexpr Control kContinuousBox{.name = "选择框1",
                                        .kind = Kind::check_box,
                                        .rect = {4, 93, 72, 16},
                                        .text = "\xB3\xD6\xD0\xF8PING", // 持续PING
                                        .tab = 3};
inline constexpr Control kFrontBox{.name = "选择框2",
                                   .kind = Kind::check_box,
                                   .rect = {250, 93, 68, 16},
                                   .text = "\xC7\xB0\xB6\xCB\xCF\xD4\xCA\xBE", // 前端显示
                                   .checked = true,
                                   .tab = 5};
// Lies over the bottom rows of 标签3.
inline constexpr Control kSiteButton{.name = "按钮12",
                                     .kind = Kind::push_button,
                                     .rect = {104, 88, 112, 24},
                                     .text = "\xBC\xEC\xB2\xE2\xCD\xF8\xD5\xBE\xB4\xE6\xBB\xEE", // 检测网站存活
                                     .tab = 4};
// Below the single mode's client: in view only in continuous mode.
inline constexpr Control kLog{.name = "编辑框2",
                              .kind = Kind::log_edit,
                              .rect = {2, 116, 315, 152},
                              .text_colour = layout::kBlack,
                              .background = layout::Rgb{187, 233, 255},
                              .shown = layout::Shown::continuous_only,
                              .tab = 6,
                              .accessible_name = "PING\xC8\xD5\xD6\xBE"}; // PING日志

inline constexpr Control kControls[] = {
    kBanner, kTargetLabel, kTarget, kPingButton, kStatus, kContinuousBox, kFrontBox, kSiteButton, kLog};

// 325 × 140 in single mode, 297 high in continuous mode.
inline constexpr layout::WindowLayout kWindow{.caption = kCaption,
                                              .outer = {325, 140},
                                              .continuous_outer_height = 297,
                                              .minimize_box = false,
                                              .always_on_top = true,
                                              .controls = kControls};

} // namespace main_layout
