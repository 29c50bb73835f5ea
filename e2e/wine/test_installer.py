# SPDX-License-Identifier: MIT
"""The Windows installer (scripts/package windows) in a fresh Wine prefix:
a silent install, the installed program started from its Start-menu entry,
and a silent uninstall that leaves nothing behind."""

import os
import sys
import subprocess
import time
import unittest

from wine_desktop import VK_ESCAPE, WineDesktop, end_on_signals, wait_until  # noqa: I100 (sets sys.path)

from harness import main, watch
from kelvane_exe import WINDOW_DRIVER, KelvaneExe

INSTALLER = os.environ.get("KELVANE_INSTALLER", "")
VERSION = os.environ.get("KELVANE_VERSION", "")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvane"


class InstallerTest(unittest.TestCase):
    def setUp(self):
        self.desktop = WineDesktop(WINDOW_DRIVER)
        self.addCleanup(self.desktop.close)
        self.driver = self.desktop.driver
        drive_c = os.path.join(self.desktop.prefix, "drive_c")
        self.folder = os.path.join(drive_c, "Program Files", "Kelvane")
        self.shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                     "Kelvane.lnk")

    def wine(self, *args, timeout=120):
        log = os.path.join(self.desktop.tmp, "installer.log")
        with open(log, "ab") as out:
            return subprocess.run(["wine", *args], env=self.desktop.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=out, timeout=timeout).returncode

    def test_silent_install_start_and_silent_uninstall(self):
        began = time.monotonic()
        self.assertEqual(self.wine(INSTALLER, "/S"), 0)
        print(f"\nsilent install: {time.monotonic() - began:.1f} s", flush=True)
        self.assertEqual(sorted(os.listdir(self.folder)), ["kelvane.exe", "uninstall.exe"])
        self.assertTrue(os.path.isfile(self.shortcut), "a Start-menu entry")
        entry = {name: self.desktop.registry_value(UNINSTALL_KEY, name)
                 for name in ("DisplayName", "DisplayVersion", "Publisher", "DisplayIcon", "UninstallString")}
        self.assertEqual(entry, {
            "DisplayName": "Kelvane", "DisplayVersion": VERSION, "Publisher": "the Kelvane developers",
            "DisplayIcon": r"C:\Program Files\Kelvane\kelvane.exe,0",
            "UninstallString": r'"C:\Program Files\Kelvane\uninstall.exe"'})

        # Started as a user starts it: from the Start menu's shortcut.
        app = KelvaneExe(self.desktop, self.driver, exe="start", args=("/unix", self.shortcut))
        watch(self, app)
        self.assertEqual(app.main["image"].lower(), r"c:\program files\kelvane\kelvane.exe", "the installed copy")
        self.driver.key(app.hwnd, VK_ESCAPE)
        self.assertTrue(self.driver.gone(app.hwnd), "closed with Esc")

        began = time.monotonic()
        self.assertEqual(self.wine(os.path.join(self.folder, "uninstall.exe"), "/S"), 0)
        # The uninstaller goes on from a copy of itself in the temporary
        # folder and returns at once: the removal is waited for.
        wait_until(lambda: not os.path.exists(self.folder), timeout=60, what="the program's folder removed")
        print(f"silent uninstall: {time.monotonic() - began:.1f} s", flush=True)
        self.assertFalse(os.path.exists(self.shortcut), "the Start-menu entry removed")
        self.assertIsNone(self.desktop.registry_value(UNINSTALL_KEY, "DisplayName"), "the Apps & features entry")

        # The desktop ends with everything it started, and leaves nothing.
        prefix = self.desktop.prefix
        self.assertTrue(self.desktop.wine_processes(), "the Wine processes of the prefix are found")
        self.desktop.close()
        self.assertEqual(self.desktop.wine_processes(), [], "no Wine process of the prefix left")
        self.assertFalse(os.path.exists(prefix), "the prefix removed")


if __name__ == "__main__":
    end_on_signals()
    if not os.path.isfile(INSTALLER):
        print(f"test_installer: no installer at {INSTALLER!r} (scripts/package windows makes it)", file=sys.stderr)
        sys.exit(77)
    main()
