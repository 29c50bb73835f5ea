// SPDX-License-Identifier: MIT

#include "win32/fixed_window.h"

#include "win32/control_text.h"
#include "win32/creation_order.h"
#include "win32/dpi_geometry.h"

#include <commctrl.h>

namespace {

// The icon the program's resources hold (kelvane.rc).
constexpr int kIconId = 1;

bool register_class(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (GetClassInfoExW(instance, name, &known))
        return true;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconId));
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = name;
    return RegisterClassExW(&window_class) != 0;
}

layout::Rect work_area_of(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    const RECT& work = info.rcWork;
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

} // namespace

void prepare_windows()
{
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

FixedWindow::FixedWindow(const layout::WindowLayout& layout, OpenWindows& windows)
    : controls_(layout), layout_(layout), windows_(windows)
{
}

layout::Size FixedWindow::outer_size(unsigned dpi) const
{
    const layout::Size client = scaled_size(layout::client_size(layout_, mode_), dpi);
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectExForDpi(&frame, style_, FALSE, ex_style_, dpi);
    return outer_size_of(client, {-frame.left, -frame.top, frame.right - client.width, frame.bottom - client.height});
}

bool FixedWindow::create(const wchar_t* class_name)
{
    if (!register_class(class_name, &FixedWindow::window_proc))
        return false;
    // A fixed single border with a title bar and a close box; no maximize box.
    style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | (layout_.minimize_box ? WS_MINIMIZEBOX : 0);
    // WS_EX_CONTROLPARENT: the dialog manager's Tab goes through the controls.
    ex_style_ = WS_EX_CONTROLPARENT | (layout_.always_on_top ? WS_EX_TOPMOST : 0);
    const DWORD style = style_;
    const DWORD ex_style = ex_style_;
    // Made on the primary monitor's work area, so that its DPI is the one
    // the window opens at.
    const layout::Rect area = work_area_of(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
    const std::wstring caption = to_wide(layout::text_of(layout_.caption));
    hwnd_ = CreateWindowExW(ex_style, class_name, caption.c_str(), style, area.x, area.y, 1, 1, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    if (hwnd_ == nullptr)
        return false;
    life_ = Life::made;
    dpi_ = GetDpiForWindow(hwnd_);
    const layout::Size outer = outer_size(dpi_);
    const Point corner = centred_in(area, outer);
    SetWindowPos(hwnd_, nullptr, corner.x, corner.y, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
    controls_.create(hwnd_, dpi_, mode_);
    windows_.add(hwnd_);
    return true;
}

void FixedWindow::show()
{
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    for (std::size_t index : creation_order(layout_)) {
        if (layout_.controls[index].tab != 0) {
            SetFocus(controls_.find(layout_.controls[index].name));
            return;
        }
    }
}

void FixedWindow::set_mode(layout::Mode mode)
{
    mode_ = mode;
    const layout::Size outer = outer_size(dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.width, outer.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    controls_.place(dpi_, mode_);
}

LRESULT FixedWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (lparam != 0)
            on_command(LOWORD(wparam), HIWORD(wparam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (HBRUSH brush = controls_.colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_DPICHANGED: {
        // The system's suggestion keeps the window where the user put it;
        // the size is the layout's at the new DPI, the frame included.
        dpi_ = HIWORD(wparam);
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        const layout::Size outer = outer_size(dpi_);
        SetWindowPos(
            hwnd_, nullptr, suggested->left, suggested->top, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
        controls_.place(dpi_, mode_);
        return 0;
    }
    case WM_DESTROY:
        on_destroy();
        windows_.remove(hwnd_);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK FixedWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* window = static_cast<FixedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<FixedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        const LRESULT result = DefWindowProcW(hwnd, message, wparam, lparam);
        if (window->life_ == Life::made)
            delete window;
        else
            window->hwnd_ = nullptr; // a creation that failed midway: create() says so
        return result;
    }
    return window->handle(message, wparam, lparam);
}
