// SPDX-License-Identifier: MIT

#pragma once

#include "text/log_lines.h"
#include "win32/win32_headers.h"

#include <commctrl.h>

#include <string_view>

// The main window's log: a virtual list (a ListView in LVS_OWNERDATA mode,
// made by WindowControls) over lines the program keeps itself. An edit box
// keeps its own record a line and, in Wine's, walks them all to find the
// end; here the list knows only how many rows there are and asks for the
// text of the rows it draws, so an append costs the same at a week of lines
// as at the first. The user selects rows with the mouse and the keyboard,
// Ctrl+A selects every row and Ctrl+C copies the selected ones as text.
class LogList {
public:
    explicit LogList(HWND list);
    LogList(const LogList&) = delete;
    LogList& operator=(const LogList&) = delete;

    HWND hwnd() const { return list_; }

    // Adds GBK text that may hold several lines, or end inside one, and
    // shows the last row.
    void append(std::string_view text);

    // Takes the list's WM_NOTIFY: the result for the window procedure.
    LRESULT on_notify(const NMHDR& header);

private:
    void show_row(NMLVDISPINFOW& row) const;
    void give_tip(NMLVGETINFOTIPW& tip) const;
    void on_key(WORD key);
    void select_all();
    void copy_selected_rows() const;

    HWND list_;
    LogLines lines_;
};
