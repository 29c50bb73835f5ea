# SPDX-License-Identifier: MIT
"""Takes the README's pictures of kelvane.exe's two windows under Wine, on
a virtual desktop with openbox:
python3 scripts/screenshots_wine.py KELVANE_EXE WINDOW_DRIVER OUT_DIR"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e", "wine"))
from wine_desktop import WineDesktop, wait_until  # noqa: E402

import pixels  # noqa: E402
from kelvane_exe import KelvaneExe  # noqa: E402
from loopback_peers import AcceptAndCloseListener  # noqa: E402


def grab(desktop, driver, window, path):
    """The window as Windows places it, frame included."""
    left, top, right, bottom = driver.window(window)["rect"]
    shot = os.path.join(desktop.tmp, "screen.png")
    pixels.screenshot(desktop.env, shot)
    subprocess.run(["/usr/bin/convert", shot, "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                    "-define", "png:exclude-chunk=date,time", path], check=True)


def main():
    exe, driver_exe, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    listener = AcceptAndCloseListener()
    desktop = WineDesktop(driver_exe)
    driver = desktop.driver
    try:
        app = KelvaneExe(desktop, driver, exe=exe)
        continuous = app.control_at(app.hwnd, 4, 93)["hwnd"]
        button = app.control_at(app.hwnd, 256, 45)["hwnd"]
        log = app.control_at(app.hwnd, 2, 116)["hwnd"]
        driver.click(continuous)
        driver.set_text(app.control_at(app.hwnd, 72, 45)["hwnd"], f"127.0.0.1:{listener.port}")
        driver.click(button)
        wait_until(lambda: driver.text(log).count("\r\n") >= 4, timeout=20, what="four probes")
        driver.click(button)
        time.sleep(1.2)
        grab(desktop, driver, app.hwnd, os.path.join(out, "windows-main-window.png"))

        driver.click(app.control_at(app.hwnd, 250, 93)["hwnd"])  # not on top: the site window shows whole
        site = app.open_site_window()
        driver.set_text(app.control_at(site["hwnd"], 80, 32)["hwnd"], "www.example.com")
        time.sleep(0.5)
        grab(desktop, driver, site["hwnd"], os.path.join(out, "windows-site-window.png"))
        app.kill()
    finally:
        desktop.close()
        listener.close()


if __name__ == "__main__":
    main()
