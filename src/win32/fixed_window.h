// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"
#include "win32/open_windows.h"
#include "win32/win32_headers.h"
#include "win32/window_controls.h"

// A top-level window of a fixed layout: a client of the layout's size at the
// window's DPI inside the frame the system draws, centred on its monitor's
// work area when it opens, and placed again when it moves to a monitor of
// another DPI. It deletes itself when its window is destroyed.
class FixedWindow {
public:
    FixedWindow(const FixedWindow&) = delete;
    FixedWindow& operator=(const FixedWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    FixedWindow(const layout::WindowLayout& layout, OpenWindows& windows);
    virtual ~FixedWindow() = default;

    // Makes the window and its controls, centred and hidden, with the title
    // bar and the always-on-top its layout gives. False when the system makes
    // no window: then the caller deletes this object.
    bool create(const wchar_t* class_name);

    // Shows and activates the window, the focus on its first tab stop.
    void show();

    // Resizes the window to the client of `mode`, keeping its top-left corner.
    void set_mode(layout::Mode mode);
    layout::Mode mode() const { return mode_; }

    // A message this window does not take itself goes to DefWindowProc.
    virtual LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    virtual void on_command(int id, int code) = 0;
    // WM_DESTROY, before the window leaves the open windows.
    virtual void on_destroy() {}

    WindowControls controls_;

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    layout::Size outer_size(unsigned dpi) const;

    // Until the system has made the window, a failed creation leaves this
    // object to create()'s caller; once made, the window's end deletes it.
    enum class Life { unmade, made };

    const layout::WindowLayout& layout_;
    OpenWindows& windows_;
    Life life_ = Life::unmade;
    HWND hwnd_ = nullptr;
    DWORD style_ = 0;
    DWORD ex_style_ = 0;
    unsigned dpi_ = 96;
    layout::Mode mode_ = layout::Mode::single;
};

// The process's side of the windows: per-monitor DPI awareness (where no
// manifest asked for it) and the common controls' classes. Once, before the
// first window.
void prepare_windows();
