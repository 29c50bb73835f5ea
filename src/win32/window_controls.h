// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"
#include "win32/win32_headers.h"

#include <string_view>
#include <vector>

// A window's controls made from its layout table: standard BUTTON, EDIT and
// STATIC controls, and a ListView for a log (log_list.h), with the table's
// texts, fonts and colours, each with the
// ID of its place in the table (control_ids.h); a picture label shows the
// program's banner tiled from its top-left corner. Placed again, fonts and
// pictures scaled, whenever the window's DPI changes.
class WindowControls {
public:
    explicit WindowControls(const layout::WindowLayout& layout);
    ~WindowControls();
    WindowControls(const WindowControls&) = delete;
    WindowControls& operator=(const WindowControls&) = delete;

    // Creates every control in `parent`, placed for `dpi` and `mode`.
    void create(HWND parent, unsigned dpi, layout::Mode mode);

    // Moves every control to its rect at `dpi` with fonts of that size, and
    // shows those that `mode` shows.
    void place(unsigned dpi, layout::Mode mode);

    // The control of that name; null when there is none.
    HWND find(std::string_view name) const;

    // The colours of WM_CTLCOLORSTATIC and WM_CTLCOLOREDIT: sets them on
    // `dc` and yields the background brush; null where the system's own
    // colours stand (a control not ours, an edit that names none).
    HBRUSH colour(HDC dc, HWND control) const;

private:
    void free_fonts();
    void free_picture();

    const layout::WindowLayout& layout_;
    std::vector<HWND> controls_;  // by place in the table
    std::vector<HFONT> fonts_;    // by place in the table, for the DPI placed at
    std::vector<HBRUSH> brushes_; // by place in the table: the background of edits that name one
    HBITMAP picture_ = nullptr;   // the banner at the DPI placed at, tiled by picture_brush_
    HBRUSH picture_brush_ = nullptr;
};
