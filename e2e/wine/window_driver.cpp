// SPDX-License-Identifier: MIT
// Drives another program's windows as a user would, from inside the same
// Wine prefix: the end-to-end tests under Wine start it once and hand it one
// command a line on standard input, tab-separated, UTF-8; it answers each
// with one line of JSON on standard output.
//   find CAPTION TIMEOUT_MS          a shown top-level window; CAPTION ending
//                                    in "*" matches by its start
//   window HWND                      where it stands, its styles, the work area,
//                                    the control with the focus
//   controls HWND                    its child controls
//   settext HWND TEXT                WM_SETTEXT, as a paste replaces a box's text
//   gettext HWND                     a list's (the log's) rows, each ended
//                                    by "\r\n", as an edit box holds lines
//   click HWND post|send             BM_CLICK; posted when it opens a modal box
//   press HWND                       the left mouse button pressed and released
//                                    at the control's top-left corner, as a
//                                    click into a box that takes the focus
//   key HWND VK                      the window brought to the front, the key
//                                    pressed and released (SendInput)
//   close HWND                       the close box (SC_CLOSE)
//   msgbox PID TIMEOUT_MS            a message box of process PID: caption, texts
//   gone HWND TIMEOUT_MS             waits until the window is destroyed
//   textink FACE PIXELS TEXT         TEXT drawn whole in that font ("" for the
//                                    default GUI font's face) off the screen:
//                                    its extent and the columns its ink spans
//   quit
// Another process's texts are read with SendMessageTimeoutW(WM_GETTEXT):
// GetWindowTextW gives "" for another process's edit box.
#include <windows.h>
// The ListView messages; it needs windows.h first.
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kAnswerMs = 5000; // a window that does not answer in this is hung

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring wide(const std::string& text)
{
    if (text.empty())
        return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string json_string(const std::wstring& text)
{
    std::string out = "\"";
    for (unsigned char c : utf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string json_rect(const RECT& r)
{
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + "]";
}

std::string handle_text(HWND window)
{
    return std::to_string(reinterpret_cast<uintptr_t>(window));
}

HWND handle_from(const std::string& text)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 10)));
}

// Empty when the window does not answer: a hung program is then seen as such.
std::wstring window_text(HWND window, bool* answered = nullptr)
{
    DWORD_PTR length = 0;
    bool ok = SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &length) != 0;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ok = ok
        && SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                               kAnswerMs, &copied)
            != 0;
    if (answered)
        *answered = ok;
    text.resize(ok ? copied : 0);
    return text;
}

std::wstring class_name(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// A ListView's rows, read as another process must: its messages take
// pointers into the list's own process, so the item and its text buffer are
// made there. Empty when the list does not answer.
std::wstring list_text(HWND list, bool* answered)
{
    *answered = false;
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return {};
    constexpr int kRowChars = 4096;
    const SIZE_T size = sizeof(LVITEMW) + kRowChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    std::wstring text;
    DWORD_PTR rows = 0;
    bool ok =
        remote != nullptr && SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &rows) != 0;
    for (DWORD_PTR row = 0; ok && row < rows; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
        item.cchTextMax = kRowChars;
        DWORD_PTR length = 0;
        std::wstring row_text(kRowChars, L'\0');
        ok = WriteProcessMemory(process, remote, &item, sizeof item, nullptr)
            && SendMessageTimeoutW(
                   list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, kAnswerMs, &length)
                != 0
            && ReadProcessMemory(
                 process, remote + sizeof(LVITEMW), row_text.data(), kRowChars * sizeof(wchar_t), nullptr);
        row_text.resize(wcsnlen(row_text.c_str(), kRowChars));
        text += row_text + L"\r\n";
    }
    if (remote != nullptr)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    *answered = ok;
    return ok ? text : std::wstring();
}

// A control's text as a user reads it: a list's rows, else its window text.
std::wstring control_text(HWND window, bool* answered = nullptr)
{
    bool ok = false;
    std::wstring text = class_name(window) == WC_LISTVIEWW ? list_text(window, &ok) : window_text(window, &ok);
    if (answered)
        *answered = ok;
    return text;
}

bool caption_matches(const std::wstring& caption, const std::wstring& wanted)
{
    if (wanted.empty() || wanted.back() != L'*')
        return caption == wanted;
    std::wstring_view start(wanted.data(), wanted.size() - 1);
    return std::wstring_view(caption).substr(0, start.size()) == start;
}

struct Search {
    std::wstring caption;
    DWORD pid = 0;
    bool message_box = false;
    HWND found = nullptr;
};

BOOL CALLBACK visit_top_level(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (!IsWindowVisible(window))
        return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (search->pid != 0 && pid != search->pid)
        return TRUE;
    if (search->message_box) {
        if (class_name(window) != L"#32770")
            return TRUE;
    } else if (!caption_matches(window_text(window), search->caption)) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND wait_for_window(Search search, DWORD timeout_ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        search.found = nullptr;
        EnumWindows(visit_top_level, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount() - start > timeout_ms)
            return search.found;
        Sleep(50);
    }
}

// Which program made the window: proves that what runs is what a test started.
std::wstring image_of(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return {};
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!QueryFullProcessImageNameW(process, 0, path, &size))
        size = 0;
    CloseHandle(process);
    return std::wstring(path, size);
}

std::string describe_window(HWND window)
{
    if (!IsWindow(window))
        return "{\"exists\":false}";
    RECT outer{}, client{}, work{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    // The control with the keyboard focus in the window's thread, if any.
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    const HWND focus = GetGUIThreadInfo(thread, &gui) ? gui.hwndFocus : nullptr;
    auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE));
    auto exstyle = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    return "{\"exists\":true,\"hwnd\":" + handle_text(window) + ",\"pid\":" + std::to_string(pid)
        + ",\"image\":" + json_string(image_of(pid)) + ",\"caption\":" + json_string(window_text(window))
        + ",\"class\":" + json_string(class_name(window)) + ",\"rect\":" + json_rect(outer)
        + ",\"client\":" + json_rect(client) + ",\"client_origin\":[" + std::to_string(origin.x) + ","
        + std::to_string(origin.y) + "],\"work\":" + json_rect(work) + ",\"style\":" + std::to_string(style)
        + ",\"exstyle\":" + std::to_string(exstyle) + ",\"visible\":" + (IsWindowVisible(window) ? "true" : "false")
        + ",\"topmost\":" + ((exstyle & WS_EX_TOPMOST) ? "true" : "false") + ",\"foreground\":"
        + (GetForegroundWindow() == window ? "true" : "false") + ",\"focus\":" + handle_text(focus) + "}";
}

struct Children {
    HWND parent;
    std::vector<std::string> rows;
};

BOOL CALLBACK visit_child(HWND child, LPARAM data)
{
    auto* children = reinterpret_cast<Children*>(data);
    if (GetParent(child) != children->parent)
        return TRUE; // only the window's own controls
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, children->parent, reinterpret_cast<POINT*>(&r), 2);
    std::wstring kind = class_name(child);
    DWORD_PTR checked = 0;
    if (kind == L"Button") {
        SendMessageTimeoutW(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &checked);
    }
    auto style = static_cast<unsigned long>(GetWindowLongPtrW(child, GWL_STYLE));
    children->rows.push_back("{\"hwnd\":" + handle_text(child) + ",\"id\":" + std::to_string(GetDlgCtrlID(child))
                             + ",\"class\":" + json_string(kind) + ",\"text\":" + json_string(control_text(child))
                             + ",\"rect\":" + json_rect(r) + ",\"style\":" + std::to_string(style)
                             + ",\"visible\":" + (IsWindowVisible(child) ? "true" : "false")
                             + ",\"enabled\":" + (IsWindowEnabled(child) ? "true" : "false")
                             + ",\"checked\":" + (checked == BST_CHECKED ? "true" : "false") + "}");
    return TRUE;
}

std::string list_controls(HWND window)
{
    Children children{window, {}};
    EnumChildWindows(window, visit_child, reinterpret_cast<LPARAM>(&children));
    std::string out = "{\"controls\":[";
    for (size_t i = 0; i < children.rows.size(); ++i)
        out += (i ? "," : "") + children.rows[i];
    return out + "]}";
}

std::string error(const std::string& what)
{
    return "{\"error\":" + json_string(wide(what)) + "}";
}

std::string press_key(HWND window, WORD key)
{
    // Wine grants the foreground to whoever asks; Windows may not, and there
    // a user's click on the window does the same.
    SetForegroundWindow(window);
    DWORD start = GetTickCount();
    while (GetForegroundWindow() != window && GetTickCount() - start < 5000)
        Sleep(20);
    if (GetForegroundWindow() != window)
        return error("the window did not come to the front");
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (SendInput(2, input, sizeof(INPUT)) != 2)
        return error("SendInput failed");
    return "{\"ok\":true}";
}

std::string message_box(DWORD pid, DWORD timeout_ms)
{
    Search search;
    search.pid = pid;
    search.message_box = true;
    HWND box = wait_for_window(search, timeout_ms);
    if (!box)
        return error("no message box");
    std::string texts, buttons;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::wstring text = window_text(child);
        std::wstring kind = class_name(child);
        if (kind == L"Static" && !text.empty())
            texts += (texts.empty() ? "" : ",") + json_string(text);
        if (kind == L"Button")
            buttons += (buttons.empty() ? "" : ",") + json_string(text);
    }
    return "{\"hwnd\":" + handle_text(box) + ",\"caption\":" + json_string(window_text(box)) + ",\"texts\":[" + texts
        + "],\"buttons\":[" + buttons + "]}";
}

// The columns a text's ink spans when nothing clips it, drawn as the
// controls draw it (black on white, the system's font smoothing), so that a
// test can tell a text cut at a control's edge from a narrow one.
std::string text_ink(const std::wstring& face, int pixels, const std::wstring& text)
{
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = -pixels;
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    if (!face.empty()) {
        lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
        font.lfCharSet = GB2312_CHARSET;
    }
    HFONT made = CreateFontIndirectW(&font);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old_font = SelectObject(dc, made);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    wchar_t used[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, used);
    const int margin = pixels; // room for overhangs on either side
    const int width = extent.cx + 2 * margin;
    const int height = extent.cy + 2 * margin;
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old_picture = SelectObject(dc, picture);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, margin, margin, text.c_str(), static_cast<int>(text.size()));
    int left = -1, right = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            COLORREF c = GetPixel(dc, x, y);
            // As e2e/pixels.py tells ink from the ground.
            if (255 - GetRValue(c) > 48 || 255 - GetGValue(c) > 48 || 255 - GetBValue(c) > 48) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    SelectObject(dc, old_picture);
    SelectObject(dc, old_font);
    DeleteObject(picture);
    DeleteObject(made);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return "{\"face\":" + json_string(used) + ",\"extent\":[" + std::to_string(extent.cx) + ","
        + std::to_string(extent.cy) + "],\"left\":" + std::to_string(left < 0 ? -1 : left - margin)
        + ",\"right\":" + std::to_string(right < 0 ? -1 : right - margin) + "}";
}

std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

std::string run(const std::vector<std::string>& f)
{
    const std::string& command = f[0];
    auto arg = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    auto number = [&](size_t i) { return static_cast<DWORD>(std::strtoul(arg(i).c_str(), nullptr, 10)); };
    if (command == "find") {
        Search search;
        search.caption = wide(arg(1));
        HWND window = wait_for_window(search, number(2));
        return window ? describe_window(window) : error("no window " + arg(1));
    }
    if (command == "window")
        return describe_window(handle_from(arg(1)));
    if (command == "controls")
        return list_controls(handle_from(arg(1)));
    if (command == "settext" || command == "gettext") {
        HWND window = handle_from(arg(1));
        if (command == "settext") {
            std::wstring text = wide(arg(2));
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                                     kAnswerMs, &result))
                return error("the window did not answer WM_SETTEXT");
        }
        bool answered = false;
        std::wstring text = control_text(window, &answered);
        return answered ? "{\"text\":" + json_string(text) + "}" : error("the window did not answer its text");
    }
    if (command == "click") {
        HWND button = handle_from(arg(1));
        // A user cannot click into a window that a modal box still holds
        // disabled: its owner is enabled again only after the box is gone.
        DWORD start = GetTickCount();
        auto clickable = [&] { return IsWindowEnabled(button) && IsWindowEnabled(GetAncestor(button, GA_ROOT)); };
        while (!clickable() && GetTickCount() - start < kAnswerMs)
            Sleep(20);
        if (!clickable())
            return error("the button or its window stays disabled");
        if (arg(2) == "send") {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &result))
                return error("the button did not answer BM_CLICK");
        } else if (!PostMessageW(button, BM_CLICK, 0, 0)) {
            return error("BM_CLICK could not be posted");
        }
        return "{\"ok\":true}";
    }
    if (command == "press") {
        HWND control = handle_from(arg(1));
        const LPARAM corner = MAKELPARAM(2, 2);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(control, WM_LBUTTONDOWN, MK_LBUTTON, corner, SMTO_ABORTIFHUNG, kAnswerMs, &result)
            || !SendMessageTimeoutW(control, WM_LBUTTONUP, 0, corner, SMTO_ABORTIFHUNG, kAnswerMs, &result))
            return error("the control did not answer the mouse");
        return "{\"ok\":true}";
    }
    if (command == "key")
        return press_key(handle_from(arg(1)), static_cast<WORD>(number(2)));
    if (command == "close") {
        if (!PostMessageW(handle_from(arg(1)), WM_SYSCOMMAND, SC_CLOSE, 0))
            return error("SC_CLOSE not posted");
        return "{\"ok\":true}";
    }
    if (command == "msgbox")
        return message_box(number(1), number(2));
    if (command == "gone") {
        HWND window = handle_from(arg(1));
        DWORD start = GetTickCount();
        while (IsWindow(window) && GetTickCount() - start <= number(2))
            Sleep(20);
        return std::string("{\"gone\":") + (IsWindow(window) ? "false" : "true") + "}";
    }
    if (command == "textink")
        return text_ink(wide(arg(1)), static_cast<int>(number(2)), wide(arg(3)));
    return error("unknown command " + command);
}

} // namespace

int main()
{
    // Lines come and go as bytes: no code page of the console's in between.
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::string pending;
    char buffer[4096];
    for (;;) {
        size_t end;
        while ((end = pending.find('\n')) == std::string::npos) {
            DWORD got = 0;
            if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0)
                return 0;
            pending.append(buffer, got);
        }
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> fields = fields_of(line);
        if (fields[0] == "quit")
            return 0;
        std::string answer = run(fields) + "\n";
        DWORD written = 0;
        WriteFile(out, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
    }
}
