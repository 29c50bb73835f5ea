// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

// The site window: checks whether a web site answers on port 80 and opens an
// outside speed-test page for it. Its names stand for other controls in the
// main window.
namespace site_layout {

using layout::Control;
using layout::Face;
using layout::Kind;

inline constexpr std::string_view kCaption = "\xD5\xBE\xB5\xE3\xB4\xE6\xBB\xEE\xBC\xEC\xB2\xE2"; // 站点存活检测

inline constexpr Control kAddress{.name = "编辑框1",
                                  .kind = Kind::line_edit,
                                  .rect = {80, 32, 264, 40},
                                  .font = {Face::gui, 21},
                                  .text_colour = layout::kBlack,
                                  .background = layout::kWhite,
                                  .tab = 1};
inline constexpr Control kCheckButton{
    .name = "按钮1",
    .kind = Kind::push_button,
    .rect = {80, 88, 224, 40},
    .text = "\xBC\xEC\xB2\xE2\xD5\xBE\xB5\xE3\xCA\xC7\xB7\xF1\xB4\xE6\xBB\xEE", // 检测站点是否存活
    .tab = 2};
// 注：\r\n\r\n 本程序原理为GET发送数据，判断返回的数据\r\n\r\n (53 bytes)
inline constexpr Control kNote{.name = "标签2",
                               .kind = Kind::label,
                               .rect = {8, 136, 370, 64},
                               .text = "\xD7\xA2\xA3\xBA\r\n\r\n \xB1\xBE\xB3\xCC\xD0\xF2\xD4\xAD\xC0\xED\xCE\xAA"
                                       "GET\xB7\xA2\xCB\xCD\xCA\xFD\xBE\xDD\xA3\xAC\xC5\xD0\xB6\xCF\xB7\xB5\xBB\xD8"
                                       "\xB5\xC4\xCA\xFD\xBE\xDD\r\n\r\n ",
                               .font = {Face::song, 14},
                               .text_colour = layout::Rgb{0, 255, 255},
                               .bordered = true,
                               .wraps = true};
// No face is asked for; the system this layout was drawn on gives GBK text
// its Song face, whose full-width colon sits at the left of its cell: only so
// do the five 16-pixel characters fit inside the border.
inline constexpr Control kSiteLabel{.name = "标签1",
                                    .kind = Kind::label,
                                    .rect = {8, 32, 72, 40},
                                    .text = "\xBC\xEC\xB2\xE2\xD5\xBE\xB5\xE3\xA3\xBA", // 检测站点：
                                    .font = {Face::song, 16},
                                    .text_colour = layout::kBlack,
                                    .bordered = true,
                                    .buddy = kAddress.name};
inline constexpr Control kSpeedTestButton{
    .name = "按钮13",
    .kind = Kind::push_button,
    .rect = {120, 208, 144, 48},
    .text = "\xB2\xE9\xCD\xF8\xD5\xBE\xD1\xD3\xB3\xD9\xCA\xB1\xBC\xE4", // 查网站延迟时间
    .tab = 3};

inline constexpr Control kControls[] = {kAddress, kCheckButton, kNote, kSiteLabel, kSpeedTestButton};

// 392 × 292, never resized.
inline constexpr layout::WindowLayout kWindow{.caption = kCaption,
                                              .outer = {392, 292},
                                              .continuous_outer_height = 0,
                                              .minimize_box = true,
                                              .always_on_top = false,
                                              .controls = kControls};

} // namespace site_layout
