// SPDX-License-Identifier: MIT

#include "win32/log_list.h"

#include "win32/control_text.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// Copies as much of `text` as fits into a buffer of `size` wide characters
// that the list gave, ended by a null.
void copy_into(const std::wstring& text, wchar_t* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = L'\0';
}

bool control_down()
{
    return GetKeyState(VK_CONTROL) < 0;
}

} // namespace

LogList::LogList(HWND list) : list_(list) {}

void LogList::append(std::string_view text)
{
    const std::size_t before = lines_.count();
    lines_.append(text);
    const std::size_t rows = lines_.count();
    if (rows == 0)
        return;
    // Only the rows that came, and the one that was open, are drawn again;
    // the view stays where it is until it is moved to the end.
    if (rows != before)
        SendMessageW(list_, LVM_SETITEMCOUNT, rows, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    if (before > 0)
        SendMessageW(list_, LVM_REDRAWITEMS, before - 1, static_cast<LPARAM>(before - 1));
    SendMessageW(list_, LVM_ENSUREVISIBLE, rows - 1, FALSE);
}

LRESULT LogList::on_notify(const NMHDR& header)
{
    // The list hands its notifications to the window as pointers to these
    // structures, NMHDR first.
    auto* any = const_cast<NMHDR*>(&header);
    switch (header.code) {
    case LVN_GETDISPINFOW:
        show_row(*reinterpret_cast<NMLVDISPINFOW*>(any));
        return 0;
    case LVN_GETINFOTIPW:
        give_tip(*reinterpret_cast<NMLVGETINFOTIPW*>(any));
        return 0;
    case LVN_KEYDOWN:
        on_key(reinterpret_cast<NMLVKEYDOWN*>(any)->wVKey);
        return 0;
    default:
        return 0;
    }
}

// Only the asked row is converted: the rest stay GBK.
void LogList::show_row(NMLVDISPINFOW& row) const
{
    if ((row.item.mask & LVIF_TEXT) == 0 || row.item.iItem < 0)
        return;
    const auto index = static_cast<std::size_t>(row.item.iItem);
    if (index >= lines_.count()) {
        copy_into({}, row.item.pszText, row.item.cchTextMax);
        return;
    }
    copy_into(to_wide(lines_.line(index)), row.item.pszText, row.item.cchTextMax);
}

// A row too long for the list's width shows its whole text on hover, as
// the edit box wrapped it.
void LogList::give_tip(NMLVGETINFOTIPW& tip) const
{
    if ((tip.dwFlags & LVGIT_UNFOLDED) != 0 || tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= lines_.count())
        return;
    copy_into(to_wide(lines_.line(static_cast<std::size_t>(tip.iItem))), tip.pszText, tip.cchTextMax);
}

void LogList::on_key(WORD key)
{
    if (!control_down())
        return;
    if (key == 'A')
        select_all();
    else if (key == 'C')
        copy_selected_rows();
}

void LogList::select_all()
{
    LVITEMW all{};
    all.stateMask = LVIS_SELECTED;
    all.state = LVIS_SELECTED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
}

// The selected rows, joined by "\r\n", as Unicode text on the clipboard.
void LogList::copy_selected_rows() const
{
    Text selected;
    bool first = true;
    for (LRESULT row = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); row >= 0;
         row = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) {
        if (static_cast<std::size_t>(row) >= lines_.count())
            break;
        if (!first)
            selected += "\r\n";
        selected += lines_.line(static_cast<std::size_t>(row));
        first = false;
    }
    if (first)
        return; // nothing selected: the clipboard keeps what it holds
    const std::wstring wide = to_wide(selected);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        return;
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    if (copy == nullptr) {
        GlobalFree(memory);
        return;
    }
    std::wmemcpy(copy, wide.c_str(), wide.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(list_)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
        GlobalFree(memory); // else the clipboard owns it
    CloseClipboard();
}
