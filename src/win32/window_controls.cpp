// SPDX-License-Identifier: MIT

#include "win32/window_controls.h"

#include "win32/control_ids.h"
#include "win32/control_text.h"
#include "win32/creation_order.h"
#include "win32/dpi_geometry.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace {

using layout::Kind;

struct ControlClass {
    const wchar_t* name;
    DWORD style;
};

ControlClass class_of(const layout::Control& control)
{
    constexpr DWORD tab_stop = WS_TABSTOP;
    switch (control.kind) {
    case Kind::picture:
        return {L"STATIC", SS_LEFT};
    case Kind::label: {
        // SS_CENTERIMAGE centres a single line down the label.
        DWORD style = SS_NOPREFIX | (control.wraps ? SS_LEFT : SS_LEFTNOWORDWRAP | SS_CENTERIMAGE);
        if (control.bordered)
            style |= WS_BORDER;
        return {L"STATIC", style};
    }
    case Kind::line_edit:
        return {L"EDIT", WS_BORDER | ES_LEFT | ES_AUTOHSCROLL | tab_stop};
    case Kind::log_edit:
        // A virtual list (log_list.h): rows drawn from the program's lines.
        return {
            WC_LISTVIEWW,
            WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | tab_stop};
    case Kind::push_button:
        return {L"BUTTON", BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | tab_stop};
    case Kind::check_box:
        return {L"BUTTON", BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER | tab_stop};
    }
    return {L"STATIC", SS_LEFT};
}

COLORREF colour_ref(layout::Rgb rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// The system's default GUI font's face; its size comes from the layout.
LOGFONTW gui_font()
{
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    return font;
}

HFONT make_font(layout::Font wanted, unsigned dpi)
{
    LOGFONTW font = gui_font();
    font.lfHeight = -scaled_length(wanted.pixels, dpi);
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    if (wanted.face == layout::Face::song) {
        std::wcsncpy(font.lfFaceName, L"\u5B8B\u4F53", LF_FACESIZE - 1); // 宋体
        font.lfCharSet = GB2312_CHARSET;
    }
    return CreateFontIndirectW(&font);
}

// The banner picture of the program's resources (kelvane.rc); a program
// without it shows the window's face there.
constexpr int kBannerBitmapId = 2;

// The banner scaled to `dpi`, or null.
HBITMAP banner_at(unsigned dpi)
{
    auto* source = static_cast<HBITMAP>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBannerBitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (source == nullptr)
        return nullptr;
    BITMAP size{};
    GetObjectW(source, sizeof size, &size);
    const int width = scaled_length(size.bmWidth, dpi);
    const int height = scaled_length(size.bmHeight, dpi);
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    HBITMAP scaled = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old_from = SelectObject(from, source);
    HGDIOBJ old_to = SelectObject(to, scaled);
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    DeleteObject(source);
    return scaled;
}

// The log's one column, its colours and its hover tips for long rows.
void prepare_log_list(HWND list, const layout::Control& control)
{
    constexpr DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    const COLORREF background = colour_ref(control.background.value_or(layout::Rgb{255, 255, 255}));
    SendMessageW(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(background));
    SendMessageW(
        list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colour_ref(control.text_colour.value_or(layout::kBlack))));
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

// The column as wide as the client less the vertical scroll bar, shown or
// not: a row never scrolls sideways.
void fit_log_column(HWND list, unsigned dpi)
{
    RECT client{};
    GetClientRect(list, &client);
    int width = client.right;
    if ((GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) == 0)
        width -= GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(std::max(width, 0), 0));
}

} // namespace

WindowControls::WindowControls(const layout::WindowLayout& layout)
    : layout_(layout), controls_(layout.controls.size(), nullptr), fonts_(layout.controls.size(), nullptr),
      brushes_(layout.controls.size(), nullptr)
{
}

WindowControls::~WindowControls()
{
    free_fonts();
    free_picture();
    for (HBRUSH brush : brushes_) {
        if (brush != nullptr)
            DeleteObject(brush);
    }
}

void WindowControls::free_fonts()
{
    for (HFONT& font : fonts_) {
        if (font != nullptr)
            DeleteObject(font);
        font = nullptr;
    }
}

void WindowControls::free_picture()
{
    if (picture_brush_ != nullptr)
        DeleteObject(picture_brush_);
    if (picture_ != nullptr)
        DeleteObject(picture_);
    picture_brush_ = nullptr;
    picture_ = nullptr;
}

void WindowControls::create(HWND parent, unsigned dpi, layout::Mode mode)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (std::size_t index : creation_order(layout_)) {
        const layout::Control& control = layout_.controls[index];
        const ControlClass kind = class_of(control);
        const std::wstring text = to_wide(layout::text_of(control.text));
        HWND made =
            CreateWindowExW(0, kind.name, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | kind.style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id(index))), instance, nullptr);
        controls_[index] = made;
        if (made == nullptr)
            continue;
        if (control.kind == Kind::line_edit)
            SendMessageW(made, EM_SETLIMITTEXT, 0, 0); // 0: as long as the system allows
        if (control.kind == Kind::log_edit)
            prepare_log_list(made, control);
        if (control.kind == Kind::check_box && control.checked)
            SendMessageW(made, BM_SETCHECK, BST_CHECKED, 0);
        if (control.background && control.kind != Kind::log_edit)
            brushes_[index] = CreateSolidBrush(colour_ref(*control.background));
    }
    place(dpi, mode);
}

void WindowControls::place(unsigned dpi, layout::Mode mode)
{
    free_fonts();
    free_picture();
    picture_ = banner_at(dpi);
    if (picture_ != nullptr)
        picture_brush_ = CreatePatternBrush(picture_);
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        HWND control = controls_[index];
        if (control == nullptr)
            continue;
        const layout::Control& spec = layout_.controls[index];
        const layout::Rect rect = scaled_rect(spec.rect, dpi);
        SetWindowPos(control, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
        fonts_[index] = make_font(spec.font, dpi);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[index]), TRUE);
        if (spec.kind == Kind::log_edit)
            fit_log_column(control, dpi);
        ShowWindow(control, layout::shown_in(spec, mode) ? SW_SHOWNA : SW_HIDE);
    }
    // A control the Tab order put above one that lies on it shows the other on top.
    std::vector<HRGN> shown(controls_.size(), nullptr);
    for (const CutOut& cut : cut_outs(layout_)) {
        const layout::Rect rect = scaled_rect(layout_.controls[cut.control].rect, dpi);
        const layout::Rect cover = scaled_rect(layout_.controls[cut.covered_by].rect, dpi);
        HRGN& region = shown[cut.control];
        if (region == nullptr)
            region = CreateRectRgn(0, 0, rect.width, rect.height);
        HRGN hole = CreateRectRgn(cover.x - rect.x, cover.y - rect.y, cover.right() - rect.x, cover.bottom() - rect.y);
        CombineRgn(region, region, hole, RGN_DIFF);
        DeleteObject(hole);
    }
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (shown[index] != nullptr && SetWindowRgn(controls_[index], shown[index], TRUE) == 0)
            DeleteObject(shown[index]); // else the system owns it
    }
}

HWND WindowControls::find(std::string_view name) const
{
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (layout_.controls[index].name == name)
            return controls_[index];
    }
    return nullptr;
}

HBRUSH WindowControls::colour(HDC dc, HWND control) const
{
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (controls_[index] != control)
            continue;
        const layout::Control& spec = layout_.controls[index];
        if (spec.kind == Kind::picture && picture_brush_ != nullptr)
            return picture_brush_; // tiled from the label's own top-left corner
        SetTextColor(dc, colour_ref(spec.text_colour.value_or(layout::kBlack)));
        if (brushes_[index] != nullptr) {
            SetBkColor(dc, colour_ref(*spec.background));
            return brushes_[index];
        }
        if (spec.kind == Kind::line_edit)
            return nullptr; // the system's own edit colours
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    return nullptr;
}
