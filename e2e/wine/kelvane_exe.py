# SPDX-License-Identifier: MIT
"""kelvane.exe on a WineDesktop, as a user starts it, and what the tests
read of its windows through window_driver.exe."""

import os
import subprocess
import time

KELVANE_EXE = os.environ.get("KELVANE_EXE", "build-windows/src/win32app/kelvane.exe")
WINDOW_DRIVER = os.environ.get("KELVANE_WINDOW_DRIVER", "build-windows/e2e/wine/window_driver.exe")

MAIN_CAPTION = "Kelvane *"
SITE_CAPTION = "站点存活检测"
BOX_CAPTION = "信息："


class KelvaneExe:
    """The real program under Wine. What it writes goes to files (a pipe
    could be held open by a Wine helper it starts) and is kept for the
    report of a failed test."""

    def __init__(self, desktop, driver, exe=KELVANE_EXE, args=()):
        self.desktop = desktop
        self.driver = driver
        self.out_path = os.path.join(desktop.tmp, f"kelvane-{time.monotonic_ns()}.out")
        with open(self.out_path, "wb") as out:
            self.proc = subprocess.Popen(["wine", exe, *args], env=desktop.env, stdin=subprocess.DEVNULL,
                                         stdout=out, stderr=out)
        try:
            self.main = driver.find(MAIN_CAPTION, timeout=60)
        except AssertionError as failure:
            report = self.report()
            self.kill()
            raise AssertionError(f"{failure}\n{report}") from None
        self.pid = self.main["pid"]  # the Windows process id, whose message boxes are ours
        self.hwnd = self.main["hwnd"]

    def control_at(self, window, x, y):
        """The control whose client rectangle starts at (x, y)."""
        controls = self.driver.controls(window)
        for control in controls:
            if control["rect"][:2] == [x, y]:
                return control
        raise AssertionError(f"no control at {x}, {y}: {controls}")

    def open_site_window(self):
        self.driver.click(self.control_at(self.hwnd, 104, 88)["hwnd"])
        return self.driver.find(SITE_CAPTION)

    def report(self):
        status = self.proc.poll()
        state = f"still running (pid {self.proc.pid})" if status is None else f"exited with status {status}"
        with open(self.out_path, "rb") as out:
            text = out.read().decode("utf-8", "replace")
        lines = [f"--- kelvane.exe: {state}", f"--- kelvane.exe wrote {len(text)} characters{':' if text else ''}"]
        if text:
            lines.append(text[-4000:].rstrip("\n"))
        lines.append("--- its windows:")
        for caption in (MAIN_CAPTION, SITE_CAPTION, BOX_CAPTION):
            try:
                window = self.driver.ask("find", caption, 0)
                if "error" not in window:
                    lines.append(f"{window}\n    controls: {self.driver.controls(window['hwnd'])}")
            except (AssertionError, OSError, ValueError) as failure:
                lines.append(f"(window_driver.exe failed: {failure})")
        return "\n".join(lines)

    def wait(self, timeout=10):
        return self.proc.wait(timeout)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
