# SPDX-License-Identifier: MIT
"""Both windows on the desktops users run: window managers, themes and scale
factors. Per desktop: the window manager it is; outer size by the frame,
every control inside the client and centring; always on top, the log out of
view in single mode and in view in continuous mode; the site check's box
above the always-on-top main window; every text inside its control's room,
as Qt lays the windows out with that desktop's fonts; and from a picture of
each window, every black or system-coloured text readable on its background. Under mutter
the windows are found, placed and raised on its Xwayland display: they are
X11 windows."""

import json
import math
import os
import subprocess
import unittest

import pixels
import themes
from harness import Desktop, Kelvane, main, wait_until, watch
from places import CONTINUOUS_BOX, FRONT_BOX, SITE_BUTTON

# window manager (harness.Desktop), theme (themes.py), QT_SCALE_FACTOR
COMBINATIONS = {
    "openbox_qt_defaults_x1": ("openbox", "qt", 1),
    "openbox_qt_defaults_x1_5": ("openbox", "qt", 1.5),
    "openbox_gtk3_adwaita_dark_x1_25": ("openbox", "gtk3-dark", 1.25),
    "icewm_qt_defaults_x1": ("icewm", "qt", 1),
    # Frames a new window where its client was asked to stand.
    "fluxbox_qt_defaults_x1": ("fluxbox", "qt", 1),
    "xfwm4_gnome_x1": ("xfwm4", "gnome", 1),
    "metacity_compositing_gnome_x1": ("metacity-compositing", "gnome", 1),
    "metacity_no_compositing_gnome_x1": ("metacity", "gnome", 1),
    "metacity_kde_breeze_dark_x1_5": ("metacity", "kde-dark", 1.5),
    "mutter_x11_gnome_x1": ("mutter-x11", "gnome", 1),
    "kwin_breeze_kde_breeze_dark_x1": ("kwin", "kde-dark", 1),
    "kwin_breeze_kde_breeze_dark_x1_25": ("kwin", "kde-dark", 1.25),
    # Skipped where Qt 6 has no Breeze style (Debian 12 builds it for Qt 5 only).
    "kwin_breeze_kde_plasma6_qt6_breeze_style_x1": ("kwin", "kde-breeze", 1),
    "mutter_wayland_session_xwayland_gnome_x1": ("mutter", "gnome", 1),
    "i3_qt_defaults_x1": ("i3", "qt", 1),
}

# Outer sizes of the layouts, and the client each was drawn for: the outer
# size less a 3-pixel border on each side and a 19-pixel title bar.
MAIN_OUTER, CONTINUOUS_OUTER, SITE_OUTER = (325, 140), (325, 297), (392, 292)
LAYOUT_FRAME = (6, 25)
# The right and bottom edges of the controls furthest out: 选择框2 ends at x 318
# and 按钮12 at y 112, the log at 317 and 268, the note at 378 and 按钮13 at 256.
MAIN_REACH, CONTINUOUS_REACH, SITE_REACH = (318, 112), (317, 268), (378, 256)

# The controls that show a text: logical rectangle in client coordinates, how
# the text sits in it, and whether it is black or system-coloured.
LEFT, CENTRED, CHECK, FRAMED = "left", "centred", "check", "framed"
MAIN_TEXTS = {
    "标签2": ((8, 45, 56, 24), LEFT, True),
    # 按钮12 covers the status line's bottom rows.
    "标签3": ((8, 69, 304, 19), LEFT, True),
    "编辑框1": ((72, 45, 176, 24), FRAMED, True),
    "按钮1": ((256, 45, 50, 25), CENTRED, True),
    "选择框1": ((4, 93, 72, 16), CHECK, True),
    "选择框2": ((250, 93, 68, 16), CHECK, True),
    "按钮12": ((104, 88, 112, 24), CENTRED, True),
}
SITE_TEXTS = {
    "标签1": ((8, 32, 72, 40), FRAMED, True),
    # The note's cyan is the layout's own colour, chosen for the light face.
    "标签2": ((8, 136, 370, 64), FRAMED, False),
    "按钮1": ((80, 88, 224, 40), CENTRED, True),
    "按钮13": ((120, 208, 144, 48), CENTRED, True),
}
LOG_TOP = 113          # below the lowest control of single mode (按钮12 ends at 112)
LOG_MIDDLE = (160, 190)
LOG_BLUE = (187, 233, 255)
MIN_CONTRAST = 4.5


PROBE = os.environ.get("KELVANE_TEXT_ROOM_PROBE",
                       os.path.join(os.path.dirname(__file__), "..", "build", "e2e", "text_room_probe"))


# Logical pixels between a control's edges and its text: left, right, top and
# bottom, past bevels and borders and beside a check box's indicator.
INSETS = {LEFT: (0, 0, 0, 0), CENTRED: (3, 3, 2, 2), CHECK: (16, 0, 0, 0), FRAMED: (2, 2, 2, 2)}


def text_room(rect, kind, scale):
    """Where the text is drawn, in pixels of the window's picture."""
    x, y, w, h = rect
    left, right, top, bottom = INSETS[kind]
    x0, y0 = math.ceil((x + left) * scale), math.ceil((y + top) * scale)
    x1, y1 = math.floor((x + w - right) * scale), math.floor((y + h - bottom) * scale)
    return (x0, y0, x1 - x0, y1 - y0)


def near(size, expected, scale):
    # A frame of whole device pixels around a client of whole logical pixels
    # can miss the scaled outer size by a pixel or two.
    slack = 0 if scale == 1 else 2
    return all(abs(a - b) <= slack for a, b in zip(size, expected))


def fitted_outer(layout_outer, frame, scale):
    """The layout's outer size where the frame leaves the client the layout
    was drawn for, and larger by what that client lacks where it does not."""
    left, right, top, bottom = frame
    device = lambda logical: math.floor(logical * scale + 0.5)  # noqa: E731, as Qt rounds
    client = (layout_outer[0] - LAYOUT_FRAME[0], layout_outer[1] - LAYOUT_FRAME[1])
    return (max(device(layout_outer[0]), device(client[0]) + left + right),
            max(device(layout_outer[1]), device(client[1]) + top + bottom))


class DesktopsTest(unittest.TestCase):
    figures = []

    def shoot(self, window):
        """The window's client area as it shows now. Xwayland hands out no
        picture of its root window, only of the windows on it."""
        shot = os.path.join(self.desktop.tmp, "shot.png")
        self.desktop.screenshot(shot, window)
        return pixels.Image(shot)

    def note(self, figure):
        self.figures.append(f"{self.id().split('.')[-1]} {figure}")

    def check_texts(self, image, texts, scale, what):
        for name, (rect, kind, readable) in texts.items():
            room = text_room(rect, kind, scale)
            ink = pixels.TextInk(image, room)
            width = ink.right - ink.left + 1 if ink.found else 0
            self.note(f"{what} {name}: text {width} px in {room[2]} px, {ink.room_to_left()} px left /"
                      f" {ink.room_to_right()} px right, contrast {ink.contrast:.2f} ({ink.ink} on {ink.ground})")
            with self.subTest(what=what, control=name, check="text drawn"):
                self.assertTrue(ink.found, f"{name}: no text drawn in {room}")
            if readable:
                with self.subTest(what=what, control=name, check="contrast"):
                    self.assertGreaterEqual(ink.contrast, MIN_CONTRAST,
                                            f"{name}: {ink.ink} on {ink.ground} is {ink.contrast:.2f}:1")

    def check_text_room(self, theme):
        """Both windows laid out by Qt as this desktop styles them, with the
        font the desktop names: each text's ink inside the room its control
        draws it in."""
        env = dict(self.desktop.env, QT_QPA_PLATFORM="xcb")
        out = subprocess.run([PROBE], env=env, capture_output=True, text=True, timeout=60, check=True).stdout
        lines = [json.loads(line) for line in out.splitlines()]
        desktop = lines[0]
        self.note(f"desktop font {desktop['asked_for']!r} {desktop['points']:g} pt: {desktop['desktop_font']}")
        self.note(f"desktop style {desktop['desktop_style']!r}, used {desktop['style']!r},"
                  f" styles {desktop['styles']}")
        style = themes.STYLES.get(theme)
        if style:
            if style not in (name.lower() for name in desktop["styles"]):
                if theme == "kde-breeze":
                    self.skipTest(f"no {style} style for Qt 6 here"
                                  " (Debian 13's kde-style-breeze has one, Debian 12's is for Qt 5)")
            else:
                with self.subTest(check="desktop style"):
                    self.assertEqual(desktop["desktop_style"], style, f"the desktop names {style}")
        with self.subTest(check="layout style"):
            self.assertEqual(desktop["style"], themes.LAYOUT_STYLE, "start-up sets the desktop's style aside")
        named = themes.FONTS.get(theme)
        if named:
            with self.subTest(check="desktop font"):
                if not self.desktop.run(["fc-list", named, "family"]).strip():
                    self.skipTest(f"{named} is not installed (scripts/setup --test installs it)")
                self.assertEqual(desktop["desktop_font"], named, f"the desktop names {named}")
        for text in lines[1:]:
            self.note(f"{text['window']} {text['kind']} {text['text']!r}: ink {text['ink']} in {text['room']},"
                      f" {text['font']} {text['pixels']} px")
            with self.subTest(window=text["window"], text=text["text"], check="text whole"):
                self.assertTrue(text["whole"], f"{text['text']}: ink {text['ink']} in {text['room']}")

    def outer_size(self, window, layout_outer, scale):
        """The outer size the window should have under this desktop's frame."""
        return fitted_outer(layout_outer, self.desktop.x11.frame_extents(window), scale)

    def check_placed(self, window, layout_outer, reach, scale, what, centred=True):
        """Sized by the frame, every control inside the client, and centred
        on the screen at the outer size the window really has."""
        desktop, screen = self.desktop, self.desktop.screen
        try:
            wait_until(lambda: near(desktop.x11.outer_geometry(window)[2:],
                                    self.outer_size(window, layout_outer, scale), scale), timeout=10, what=what)
            if centred:
                wait_until(lambda: self.off_centre(window) <= 1, timeout=5, what=f"{what} centred")
        except AssertionError:
            pass
        x, y, w, h = desktop.x11.outer_geometry(window)
        client = desktop.x11.client_geometry(window)[2:]
        frame = desktop.x11.frame_extents(window)
        outer = self.outer_size(window, layout_outer, scale)
        self.note(f"{what}: outer {w}x{h} at {x},{y} on {screen[0]}x{screen[1]}, client {client[0]}x{client[1]},"
                  f" frame (l, r, t, b) {frame}")
        with self.subTest(what=what, check="outer size"):
            self.assertTrue(near((w, h), outer, scale), f"{what}: outer {w}x{h}, not {outer} (frame {frame})")
        with self.subTest(what=what, check="every control inside the client"):
            needed = tuple(math.ceil(edge * scale) for edge in reach)
            self.assertTrue(client[0] >= needed[0] and client[1] >= needed[1],
                            f"{what}: client {client} cuts controls reaching {needed}")
        if centred:
            with self.subTest(what=what, check="centred"):
                self.assertLessEqual(self.off_centre(window), 1,
                                     f"{what}: {w}x{h} at {x},{y} on {screen[0]}x{screen[1]}")
        return x, y

    def off_centre(self, window):
        x, y, w, h = self.desktop.x11.outer_geometry(window)
        screen = self.desktop.screen
        return max(abs(x - (screen[0] - w) // 2), abs(y - (screen[1] - h) // 2))

    def check_window_manager(self, wm):
        desktop = self.desktop
        name = desktop.x11.window_manager_name()
        self.note(f"window manager {name!r}, managing windows {desktop.wm_start_seconds:.1f} s after its start"
                  + (f", decoration {desktop.kwin_decoration()}" if wm == "kwin" else ""))
        self.assertTrue(name.startswith(desktop.WM_NAMES[wm]), f"{wm} is not running, {name!r} is")
        if wm == "kwin":
            self.assertEqual(desktop.kwin_decoration(), "org.kde.breeze")
        if wm != "mutter":
            # A service the session bus started for it (kglobalaccel for KWin) did not abort.
            log = desktop.window_manager_log()
            self.assertNotIn("received signal", log, f"{wm}'s log:\n{log[-2000:]}")

    def check_whole_in_picture(self, image, reach, scale, what):
        """The picture of the client holds the controls furthest out."""
        needed = tuple(math.ceil(edge * scale) for edge in reach)
        with self.subTest(what=what, check="every control in the picture"):
            self.assertTrue(image.width >= needed[0] and image.height >= needed[1],
                            f"{what}: picture {image.width}x{image.height} cuts controls reaching {needed}")

    def check_verdict_seen(self, app, site, scale):
        """With the main window on top, as at start, a site check's box shows
        above it and can be read."""
        desktop = self.desktop
        desktop.focus(site)
        desktop.key("Tab", "space")  # 按钮1, with the address box empty: "站点无法连接" at once
        box = desktop.find_window("^信息：$")
        wait_until(lambda: box in desktop.x11.stacking(), what="the box managed")
        order = desktop.x11.stacking()
        self.note(f"message box: stacking {order.index(box)} over the main window's {order.index(app.main)}")
        with self.subTest(check="message box above the main window"):
            self.assertGreater(order.index(box), order.index(app.main), "the box opened behind the main window")
        bx, by, bw, bh = desktop.x11.outer_geometry(box)
        sx, sy, sw, sh = desktop.x11.outer_geometry(site)
        off = (abs(bx + bw // 2 - (sx + sw // 2)), abs(by + bh // 2 - (sy + sh // 2)))
        self.note(f"message box: outer {bw}x{bh} at {bx},{by}, {off} off the site window's middle")
        with self.subTest(check="message box over the middle of the site window"):
            self.assertLessEqual(max(off), 3 * math.ceil(scale), f"the box is {off} off the site window's middle")
        with self.subTest(check="message box text readable"):
            image = self.shoot(box)
            ink = pixels.TextInk(image, (0, 0, image.width, image.height))
            self.note(f"message box: text contrast {ink.contrast:.2f} ({ink.ink} on {ink.ground})")
            self.assertTrue(ink.found, "no text in the box")
            self.assertGreaterEqual(ink.contrast, MIN_CONTRAST)
        desktop.focus(box)
        desktop.key("Return")
        wait_until(lambda: not desktop.windows("^信息：$"), what="the box closed")

    def run_combination(self, wm, theme, scale):
        self.desktop = Desktop(wm=wm, theme=theme, scale=scale)
        self.addCleanup(self.desktop.close)
        self.check_window_manager(wm)
        self.check_text_room(theme)
        app = Kelvane(self.desktop)
        watch(self, app)
        desktop = self.desktop
        at = lambda place: tuple(round(c * scale) for c in place)  # noqa: E731

        corner = self.check_placed(app.main, MAIN_OUTER, MAIN_REACH, scale, "main window")
        # i3 keeps no window above the others: the checks of it are left out there.
        keeps_above = "_NET_WM_STATE_ABOVE" in desktop.x11.supported()
        self.note(f"keeps a window above the others: {keeps_above}")
        with self.subTest(check="above at start"):
            wait_until(lambda: "_NET_WM_STATE_ABOVE" in desktop.x11.net_wm_state(app.main), what="above at start")

        image = self.shoot(app.main)
        self.check_whole_in_picture(image, MAIN_REACH, scale, "main window")
        self.check_texts(image, MAIN_TEXTS, scale, "main window")
        with self.subTest(check="log out of view in single mode"):
            cw, ch = image.width, image.height
            ground = pixels.background(image, (0, 0, cw, ch))
            band = (0, math.ceil(LOG_TOP * scale), cw, ch - math.ceil(LOG_TOP * scale))
            shown = sum(1 for _, _, rgb in image.pixels(band) if rgb != ground)
            self.note(f"single mode: client {cw}x{ch}, {shown} pixels other than {ground} below y {LOG_TOP}")
            self.assertEqual(shown, 0, f"{shown} pixels of the log show below the check boxes")

        with self.subTest(check="always on top cleared and set by 选择框2"):
            if not keeps_above:
                self.skipTest(f"{wm} keeps no window above the others")
            desktop.click(app.main, *at(FRONT_BOX))
            wait_until(lambda: "_NET_WM_STATE_ABOVE" not in desktop.x11.net_wm_state(app.main), what="above cleared")
            desktop.click(app.main, *at(FRONT_BOX))
            wait_until(lambda: "_NET_WM_STATE_ABOVE" in desktop.x11.net_wm_state(app.main), what="above again")

        with self.subTest(check="log in view after ticking 选择框1"):
            desktop.click(app.main, *at(CONTINUOUS_BOX))
            outer = self.outer_size(app.main, CONTINUOUS_OUTER, scale)
            wait_until(lambda: near(desktop.x11.outer_geometry(app.main)[2:], outer, scale), what="continuous mode")
            # Continuous mode keeps the window's corner: it grows downwards.
            # At a fractional scale the corner's logical place can round to
            # the next device pixel.
            grown = self.check_placed(app.main, CONTINUOUS_OUTER, CONTINUOUS_REACH, scale,
                                      "main window, continuous mode", centred=False)
            slack = 0 if scale == 1 else 1
            self.assertTrue(all(abs(a - b) <= slack for a, b in zip(grown, corner)), f"corner {grown}, was {corner}")
            middle = at(LOG_MIDDLE)
            wait_until(lambda: self.shoot(app.main).pixel(*middle) == LOG_BLUE, what="the log's light blue")
            self.check_whole_in_picture(self.shoot(app.main), CONTINUOUS_REACH, scale, "main window, continuous mode")
            desktop.click(app.main, *at(CONTINUOUS_BOX))
            outer = self.outer_size(app.main, MAIN_OUTER, scale)
            wait_until(lambda: near(desktop.x11.outer_geometry(app.main)[2:], outer, scale), what="single mode again")

        # Not on top, so that the site window shows whole.
        desktop.click(app.main, *at(FRONT_BOX))
        if keeps_above:
            wait_until(lambda: "_NET_WM_STATE_ABOVE" not in desktop.x11.net_wm_state(app.main), what="above cleared")
        desktop.click(app.main, *at(SITE_BUTTON))
        site = desktop.find_window("^站点存活检测$")
        self.check_placed(site, SITE_OUTER, SITE_REACH, scale, "site window")
        desktop.focus(site)
        image = self.shoot(site)
        self.check_whole_in_picture(image, SITE_REACH, scale, "site window")
        self.check_texts(image, SITE_TEXTS, scale, "site window")

        # On top again, as at start; the site window covers it until raised.
        desktop.focus(app.main)
        desktop.click(app.main, *at(FRONT_BOX))
        if keeps_above:
            wait_until(lambda: "_NET_WM_STATE_ABOVE" in desktop.x11.net_wm_state(app.main), what="above again")
        if wm == "fluxbox":
            with self.subTest(check="message box above the main window"):
                self.skipTest("fluxbox drops the box's _NET_WM_STATE_ABOVE: it opens under the always-on-top main window")
        else:
            self.check_verdict_seen(app, site, scale)

    @classmethod
    def tearDownClass(cls):
        for line in cls.figures:
            print(line)


def combination_test(wm, theme, scale):
    return lambda self: self.run_combination(wm, theme, scale)


for _name, (_wm, _theme, _scale) in COMBINATIONS.items():
    setattr(DesktopsTest, f"test_{_name}", combination_test(_wm, _theme, _scale))


if __name__ == "__main__":
    main()
