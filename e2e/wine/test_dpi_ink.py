# SPDX-License-Identifier: MIT
"""kelvane.exe's texts whole at 96, 120 and 144 DPI under Wine: for each
DPI the prefix's LogPixels is set and the program started anew (Wine reads
the DPI when a process starts; the wineserver goes on), the client size
proves the DPI it ran at, and a picture of the screen shows every text's
ink in the main window (single and continuous mode) and in the site
window: drawn, as wide as the same text drawn where nothing clips it, and
clear of the control's edges (inside the border of a bordered label, inside
a button's bevel, not past a check box)."""

import os
import subprocess
import unittest

from wine_desktop import WineDesktop, end_on_signals, wait_until  # noqa: I100 (sets sys.path)

import pixels
from harness import main, watch
from kelvane_exe import WINDOW_DRIVER, KelvaneExe

DPIS = (96, 120, 144)

MAIN_CLIENT = {"single": (319, 115), "continuous": (319, 272)}
SITE_CLIENT = (386, 267)

# How a control draws its text, and so where the ink must stay clear.
LEFT = "left"          # left-aligned label or box text: clear of the right edge
CENTRED = "centred"    # a button's caption: clear of the bevel on every side
FRAMED = "framed"      # inside a 1-pixel border, clear of it on every side
WRAPPED = "wrapped"    # several lines inside a border: clear of it, no one width to compare
CHECK = "check"        # box, then text: the text not past the control
INSET = {LEFT: 0, CENTRED: 2, FRAMED: 1, WRAPPED: 1, CHECK: 0}

GUI = ""       # the default GUI font's face, as the program takes it
SONG = "宋体"

# name: layout rect at 96 DPI, how its text is drawn, face and pixel size at
# 96 DPI, and the controls that lie on it.
MAIN_TEXTS = {
    "标签2": ((8, 45, 56, 24), LEFT, GUI, 12, ()),
    "编辑框1": ((72, 45, 176, 24), FRAMED, GUI, 12, ()),
    "按钮1": ((256, 45, 50, 25), CENTRED, GUI, 12, ()),
    # Under the PING button's last row and the site button's top rows.
    "标签3": ((8, 69, 304, 24), LEFT, GUI, 12, ("按钮1", "按钮12")),
    "选择框1": ((4, 93, 72, 16), CHECK, GUI, 12, ()),
    "选择框2": ((250, 93, 68, 16), CHECK, GUI, 12, ()),
    "按钮12": ((104, 88, 112, 24), CENTRED, GUI, 12, ()),
}
SITE_TEXTS = {
    "标签1": ((8, 32, 72, 40), FRAMED, SONG, 16, ()),
    "标签2": ((8, 136, 370, 64), WRAPPED, SONG, 14, ()),
    "按钮1": ((80, 88, 224, 40), CENTRED, GUI, 12, ()),
    "按钮13": ((120, 208, 144, 48), CENTRED, GUI, 12, ()),
}


def scaled(length, dpi):
    """As the program scales: to the nearest pixel, halves away from zero."""
    product = length * dpi
    return (product + 48) // 96 if product >= 0 else -((-product + 48) // 96)


def scaled_rect(rect, dpi):
    x, y, w, h = rect
    left, top = scaled(x, dpi), scaled(y, dpi)
    return [left, top, scaled(x + w, dpi), scaled(y + h, dpi)]


def setUpModule():
    global desktop, driver
    desktop = WineDesktop(WINDOW_DRIVER)
    unittest.addModuleCleanup(desktop.close)
    driver = desktop.driver


def set_dpi(dpi):
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                    "/d", str(dpi), "/f"], env=desktop.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60, check=True)


def ink_columns(image, room, ground):
    return sorted({x for x, _, rgb in image.pixels(room) if pixels.is_ink(rgb, ground)})


def trimmed(rect, others):
    """The rows of a control that the controls lying on it leave in view."""
    left, top, right, bottom = rect
    for o_left, o_top, o_right, o_bottom in others:
        if o_left < right and left < o_right and o_top < bottom and top < o_bottom:
            if o_top <= top:
                top = max(top, o_bottom)
            else:
                bottom = min(bottom, o_top)
    return [left, top, right, bottom]


class DpiInkTest(unittest.TestCase):
    def shoot(self):
        path = os.path.join(desktop.tmp, "screen.png")
        pixels.screenshot(desktop.env, path)
        return pixels.Image(path)

    def assert_client(self, hwnd, size, dpi, what):
        """The client the layout gives at that DPI: proof of the DPI the program ran at."""
        expected = (scaled(size[0], dpi), scaled(size[1], dpi))
        wait_until(lambda: tuple(driver.window(hwnd)["client"][2:]) == expected, timeout=10,
                   what=f"{what}: client {expected} at {dpi} DPI (it is {driver.window(hwnd)['client'][2:]})")

    def check_texts(self, hwnd, table, dpi, what):
        window = driver.window(hwnd)
        ox, oy = window["client_origin"]
        controls = [c for c in driver.controls(hwnd) if c["visible"]]
        image = self.shoot()
        by_rect = {tuple(c["rect"]): c for c in controls}
        for name, (rect96, how, face, size, covering) in table.items():
            with self.subTest(dpi=dpi, window=what, control=name):
                rect = scaled_rect(rect96, dpi)
                control = by_rect.get(tuple(rect))
                self.assertIsNotNone(control, f"{name} at {rect}: {controls}")
                others = [by_rect[tuple(scaled_rect(table[other][0], dpi))]["rect"] for other in covering]
                left, top, right, bottom = trimmed(control["rect"], others)
                inset = INSET[how]
                room = (ox + left + inset, oy + top + inset, right - left - 2 * inset, bottom - top - 2 * inset)
                ink = pixels.TextInk(image, room)
                self.assertTrue(ink.found, f"{name}: no ink in {room}")
                text_left = ink.left
                if how == CHECK:
                    # The first run of ink is the box; the text starts at the next.
                    columns = ink_columns(image, room, ink.ground)
                    gaps = [b for a, b in zip(columns, columns[1:]) if b - a > 2]
                    self.assertTrue(gaps, f"{name}: no text beside the box in {room}")
                    text_left = gaps[0]
                seen = ink.right - text_left + 1
                figure = (f"{dpi} DPI {what} {name} {control['text']!r}: ink {seen} px in {room[2]} px"
                          f" ({ink.room_to_left()} left, {ink.room_to_right()} right,"
                          f" {ink.room_above()} above, {ink.room_below()} below)")
                if how not in (WRAPPED,) and name != "编辑框1":
                    # The edit box's caret may stand at its text: the width
                    # is compared where nothing but the text is drawn.
                    whole = driver.ask("textink", face, scaled(size, dpi), control["text"])
                    unclipped = whole["right"] - whole["left"] + 1
                    figure += f", unclipped {unclipped} px in {whole['face']} {scaled(size, dpi)} px"
                print(figure, flush=True)
                self.assertGreaterEqual(ink.room_to_right(), 1, f"{figure}: the text reaches the right edge")
                self.assertGreaterEqual(ink.room_above(), 1, f"{figure}: the text reaches the top edge")
                self.assertGreaterEqual(ink.room_below(), 1, f"{figure}: the text reaches the bottom edge")
                if how == CENTRED:
                    self.assertGreaterEqual(ink.room_to_left(), 1, f"{figure}: the text reaches the left edge")
                if how not in (WRAPPED,) and name != "编辑框1":
                    # Wider is a focus rectangle round the text, not a cut.
                    self.assertLessEqual(unclipped - seen, 2, f"{figure}: the text is cut")

    def skip_where_the_window_keeps_96_dpi(self, hwnd, dpi):
        """Wine 10 draws frames at LogPixels but gives a per-monitor-aware
        window its monitor's DPI, 96 on Xvfb: the program then lays out at 96,
        and this DPI is measured only where Wine hands it on (Wine 8)."""
        client = driver.window(hwnd)["client"][2:]
        if dpi != 96 and client[0] == MAIN_CLIENT["single"][0]:
            version = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
            self.skipTest(f"{version}: LogPixels {dpi} leaves the program's window at 96 DPI (client {client})")

    def run_at(self, dpi):
        set_dpi(dpi)
        app = KelvaneExe(desktop, driver)
        watch(self, app)
        self.addCleanup(app.kill)
        self.skip_where_the_window_keeps_96_dpi(app.hwnd, dpi)
        self.assert_client(app.hwnd, MAIN_CLIENT["single"], dpi, "main window")
        self.check_texts(app.hwnd, MAIN_TEXTS, dpi, "single mode")
        continuous_box = app.control_at(app.hwnd, *scaled_rect(MAIN_TEXTS["选择框1"][0], dpi)[:2])
        driver.click(continuous_box["hwnd"], post=False)
        self.assert_client(app.hwnd, MAIN_CLIENT["continuous"], dpi, "main window, continuous mode")
        # The focus back in the host box, as at start: the clicked box would
        # draw a focus rectangle round its text.
        target = app.control_at(app.hwnd, *scaled_rect(MAIN_TEXTS["编辑框1"][0], dpi)[:2])
        self.assertNotIn("error", driver.ask("press", target["hwnd"]))
        self.check_texts(app.hwnd, MAIN_TEXTS, dpi, "continuous mode")
        # Unticked, so that the site window can come in front of the main one.
        front_box = app.control_at(app.hwnd, *scaled_rect(MAIN_TEXTS["选择框2"][0], dpi)[:2])
        driver.click(front_box["hwnd"], post=False)
        driver.click(app.control_at(app.hwnd, *scaled_rect(MAIN_TEXTS["按钮12"][0], dpi)[:2])["hwnd"])
        site = driver.find("站点存活检测")
        self.assert_client(site["hwnd"], SITE_CLIENT, dpi, "site window")
        wait_until(lambda: driver.window(site["hwnd"])["foreground"], what="the site window in front")
        self.check_texts(site["hwnd"], SITE_TEXTS, dpi, "site window")


def dpi_test(dpi):
    def test(self):
        self.run_at(dpi)
    test.__name__ = f"test_texts_whole_at_{dpi}_dpi"
    return test


for _dpi in DPIS:
    setattr(DpiInkTest, f"test_texts_whole_at_{_dpi}_dpi", dpi_test(_dpi))


if __name__ == "__main__":
    end_on_signals()
    main()
