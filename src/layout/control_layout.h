// SPDX-License-Identifier: MIT

#pragma once

#include "text/gbk_text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What a fixed layout is made of, free of any toolkit: both front ends place
// their windows from the same tables (main_window_layout.h,
// site_window_layout.h). Lengths are pixels at 96 DPI; a front end scales them.
namespace layout {

struct Size {
    int width;
    int height;
    friend constexpr bool operator==(Size, Size) = default;
};

// In the window's client coordinates.
struct Rect {
    int x;
    int y;
    int width;
    int height;
    constexpr int right() const { return x + width; } // one past the last column
    constexpr int bottom() const { return y + height; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// Left, top (title bar and border), right, bottom.
struct Frame {
    int left;
    int top;
    int right;
    int bottom;
};

// The frame the layouts were drawn for: a 3-pixel border on each side and a
// 19-pixel title bar. The client it leaves is the room the controls need.
inline constexpr Frame kLayoutFrame{3, 22, 3, 3};

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

enum class Kind {
    picture,     // a label showing a picture tiled from its top-left corner
    label,       // text only
    line_edit,   // one line that scrolls sideways, no length limit
    log_edit,    // several lines, word-wrapped, vertical scroll bar, no length limit
    push_button, // caption centred both ways
    check_box,   // box on the left, text left-aligned and vertically centred
};

enum class Face {
    gui,  // the system's default GUI font
    song, // "宋体": SimSun, or a Song face where it is missing
};

struct Font {
    Face face;
    int pixels; // character height, normal weight
    friend constexpr bool operator==(Font, Font) = default;
};

// The layouts were drawn for a 12-pixel GUI font; a control without a font
// of its own has this one.
inline constexpr Font kGuiFont{Face::gui, 12};

// Which sizes of its window show a control: the main window's log only in
// continuous mode, out of view below the single mode's client.
enum class Mode { single, continuous };
enum class Shown { always, continuous_only };

// One control, as both front ends place it. Texts are GBK bytes (a Text's);
// names are the object names tests, benchmarks and accessibility tools find
// controls by, in UTF-8.
struct Control {
    std::string_view name;
    Kind kind;
    Rect rect;
    std::string_view text = {}; // at start: label text, caption or box content
    Font font = kGuiFont;
    std::optional<Rgb> text_colour = {}; // none: the window's own
    std::optional<Rgb> background = {};  // none: the window's own (edits: the system's)
    bool bordered = false;               // labels: a single-line border
    bool wraps = false;                  // labels: word-wrapped from the top-left corner; else one line, centred down
    bool checked = false;                // check boxes: ticked at start
    Shown shown = Shown::always;
    int tab = 0;                           // place in the Tab order from 1; 0: not a tab stop
    std::string_view accessible_name = {}; // GBK; none: the text, or the buddy label's
    std::string_view buddy = {};           // labels: the name of the box they name for a screen reader
};

// A window's layout. Its controls are listed bottom of the stack first: a
// later one lies on top where two overlap. The first tab stop has the focus
// when the window opens.
struct WindowLayout {
    std::string_view caption;    // GBK
    Size outer;                  // whole window, frame included; single mode for the main window
    int continuous_outer_height; // 0: the window has one size
    bool minimize_box;           // besides the close box; never a maximize box
    bool always_on_top;          // at start
    std::span<const Control> controls;
};

constexpr Size outer_size(const WindowLayout& window, Mode mode)
{
    if (mode == Mode::continuous && window.continuous_outer_height != 0)
        return {window.outer.width, window.continuous_outer_height};
    return window.outer;
}

// The client at 96 DPI: what the controls are placed in.
constexpr Size client_size(const WindowLayout& window, Mode mode)
{
    const Size outer = outer_size(window, mode);
    return {
        outer.width - kLayoutFrame.left - kLayoutFrame.right, outer.height - kLayoutFrame.top - kLayoutFrame.bottom};
}

constexpr bool shown_in(const Control& control, Mode mode)
{
    return control.shown == Shown::always || mode == Mode::continuous;
}

// The control of that name, or none.
const Control* find_control(const WindowLayout& window, std::string_view name);

// A layout text as the Text the program works with.
inline Text text_of(std::string_view gbk)
{
    return Text(gbk);
}

} // namespace layout
