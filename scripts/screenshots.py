# SPDX-License-Identifier: MIT
"""Takes the README's screenshots of both windows from the real program on
a virtual desktop, and of the main window on a dark-scheme desktop:
python3 scripts/screenshots.py KELVANE_BINARY OUT_DIR"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import harness  # noqa: E402
import places  # noqa: E402
from harness import Desktop, Kelvane, wait_until  # noqa: E402
from loopback_peers import AcceptAndCloseListener  # noqa: E402


def grab(desktop, window, path, margin=0):
    """The window with its frame, and as much of the desktop around it as margin says."""
    x, y, w, h = desktop.x11.outer_geometry(window)
    shot = os.path.join(desktop.tmp, "screen.png")
    desktop.screenshot(shot)
    crop = f"{w + 2 * margin}x{h + 2 * margin}+{x - margin}+{y - margin}"
    subprocess.run(["/usr/bin/convert", shot, "-crop", crop, "+repage", path], check=True)


def main_window_with_log(desktop, listener):
    app = Kelvane(desktop)
    desktop.click(app.main, *places.CONTINUOUS_BOX)
    desktop.replace_text(app.main, places.TARGET_BOX, f"127.0.0.1:{listener.port}")
    start = listener.count
    desktop.click(app.main, *places.PING_BUTTON)
    wait_until(lambda: listener.count >= start + 4, what="four probes")
    desktop.click(app.main, *places.PING_BUTTON)
    time.sleep(1.2)
    return app


def main():
    harness.KELVANE = sys.argv[1]
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    listener = AcceptAndCloseListener()
    try:
        desktop = Desktop()
        try:
            app = main_window_with_log(desktop, listener)
            grab(desktop, app.main, os.path.join(out, "main-window.png"))

            desktop.click(app.main, *places.FRONT_BOX)  # not on top, so the site window shows whole
            desktop.click(app.main, *places.SITE_BUTTON)
            site = desktop.find_window("^站点存活检测$")
            wait_until(lambda: desktop.x11.outer_geometry(site)[2:] == (392, 292), what="the site window")
            desktop.focus(site)
            desktop.replace_text(site, places.ADDRESS_BOX, "www.example.com")
            time.sleep(0.5)
            grab(desktop, site, os.path.join(out, "site-window.png"))
            app.kill()
        finally:
            desktop.close()

        # A dark desktop: KDE's Breeze Dark colour scheme.
        desktop = Desktop(theme="kde-dark")
        try:
            app = main_window_with_log(desktop, listener)
            grab(desktop, app.main, os.path.join(out, "main-window-dark.png"), margin=16)
            app.kill()
        finally:
            desktop.close()
    finally:
        listener.close()


if __name__ == "__main__":
    main()
