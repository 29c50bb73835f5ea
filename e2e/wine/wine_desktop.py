# SPDX-License-Identifier: MIT
"""A desktop for Windows programs: Xvfb with openbox (session.Session), a
Wine prefix made for this run alone with one wineserver, Chinese fonts and
a browser that only notes what it was asked to open. Everything it starts
ends, and the prefix is removed, on every way out (close(), also when the
start fails half-way).

The Windows programs are driven with window_driver.exe, which runs in the
same prefix and reads windows as another process on Windows would."""

import atexit
import json
import os
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from session import Session, wait_until  # noqa: E402,F401 (wait_until is the tests' too)

# Wine draws with the faces the program asks for; "MS Shell Dlg" (the
# default GUI font) and the Chinese faces go to a font that has the
# characters. One step each: Wine does not follow a chain of substitutes.
# The Song face goes to a Ming face that lays its cells out as SimSun does
# (a full-width colon at the left of its cell), as scripts/wine-fonts.reg.
CJK_FACE = "WenQuanYi Zen Hei Sharp"
SONG_FACE = "AR PL UMing CN"
SUBSTITUTES = {"MS Shell Dlg": CJK_FACE, "MS Shell Dlg 2": CJK_FACE, "SimSun": SONG_FACE, "宋体": SONG_FACE,
               "Microsoft YaHei": CJK_FACE, "微软雅黑": CJK_FACE}

VK_ESCAPE = 0x1B
VK_RETURN = 0x0D
VK_TAB = 0x09


def registry_file(browser):
    """The prefix's settings, as a .reg file (UTF-16 with its mark, so that
    the Chinese names do not pass through a code page)."""
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]"]
    lines += [f'"{face}"="{substitute}"' for face, substitute in SUBSTITUTES.items()]
    # winebrowser, which the prefix's http and https handlers run, tries
    # these programs of the host in turn.
    lines += ["", r"[HKEY_CURRENT_USER\Software\Wine\WineBrowser]", f'"Browsers"="{browser}"', ""]
    return "\r\n".join(lines).encode("utf-16")


def end_on_signals():
    """SIGTERM, SIGHUP and SIGINT end the test by SystemExit, so that the
    desktops still open are closed on the way out (atexit)."""
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, lambda received, _: sys.exit(128 + received))


class WineDesktop(Session):
    """Session on Xvfb with openbox, a fresh Wine prefix in its folder, and
    window_driver.exe running in it (self.driver).

    The driver holds the prefix's one wineserver for the run: not started
    persistent, the server ends on its own a few seconds after its last
    program, so that a test killed outright leaves no Wine process behind
    (the driver ends when its input closes)."""

    def __init__(self, driver_exe):
        super().__init__(wm="openbox")
        self.driver = None
        self.closed = False
        atexit.register(self.close)
        try:
            began = time.monotonic()
            self.prefix = os.path.join(self.tmp, "prefix")
            self.opened_log = os.path.join(self.tmp, "browser-opened")
            self.env.update({"WINEPREFIX": self.prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
                             "LC_ALL": "zh_CN.UTF-8"})
            browser = os.path.join(self.tmp, "browser")
            with open(browser, "w") as script:
                script.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> {self.opened_log}\n')
            os.chmod(browser, 0o755)
            self._wine(["wineboot", "-i"], "wineboot could not make the prefix", timeout=300)
            # The boot's session ends first, so that the prefix is written
            # out whole.
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=120, check=True)
            settings = os.path.join(self.tmp, "settings.reg")
            with open(settings, "wb") as reg:
                reg.write(registry_file(browser))
            # regedit starts the run's session, whose services keep the
            # output of the program that started them: not the driver's pipe.
            self._wine(["wine", "regedit", "/S", settings], "regedit could not import the settings")
            self.driver = Driver(self, driver_exe)
            self.prefix_seconds = time.monotonic() - began
            print(f"Wine prefix made in {self.prefix_seconds:.1f} s", file=sys.stderr, flush=True)
        except BaseException:
            self.close()
            raise

    def _wine(self, command, failure, timeout=120):
        """Its output goes to a file: the prefix's services, which the first
        program of a session starts, keep what they were handed open as long
        as the wineserver runs, and a pipe would never end."""
        log_path = os.path.join(self.tmp, "wine.log")
        with open(log_path, "wb") as log:
            status = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    timeout=timeout).returncode
        if status != 0:
            with open(log_path, errors="replace") as log:
                raise RuntimeError(f"{failure} (status {status}):\n{log.read()[-2000:]}")

    def registry_value(self, key, name):
        """A value as `wine reg query` prints it, or None."""
        out = subprocess.run(["wine", "reg", "query", key, "/v", name], env=self.env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=60).stdout
        # reg.exe writes to a pipe in the ANSI code page of the prefix's locale.
        out = out.decode("gbk", "replace")
        for line in out.splitlines():
            fields = line.strip().split(None, 2)
            if fields[:1] == [name] and len(fields) == 3:
                return fields[2]
        return None

    def windows_path(self, unix_path):
        return subprocess.run(["winepath", "-w", unix_path], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, timeout=60, check=True).stdout.strip()

    def opened_urls(self):
        """What the prefix's browser was asked to open, one a line."""
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log, encoding="utf-8", errors="replace") as lines:
            return lines.read().splitlines()

    def wine_processes(self):
        """The processes that run in this desktop's prefix."""
        mark = f"WINEPREFIX={self.prefix}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    if mark in environ.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                pass
        return found

    def close(self):
        if self.closed:
            return
        self.closed = True
        if self.driver is not None:
            self.driver.close()
        if os.path.isdir(getattr(self, "prefix", "")):
            # Ends every Wine process of the prefix with its server.
            subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL, check=False)
            try:
                subprocess.run(["wineserver", "-w"], env=self.env, timeout=30, check=False)
            except subprocess.TimeoutExpired:
                pass
        super().close()


class Driver:
    """window_driver.exe in the desktop's prefix: a command a line in, a
    line of JSON out (see window_driver.cpp)."""

    def __init__(self, desktop, exe):
        self.proc = subprocess.Popen(["wine", exe], env=desktop.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self._lock = threading.Lock()
        # Its answer to nothing: it runs, and the session's services are up.
        self.ask("window", 0)

    def ask(self, *fields, timeout=120):
        line = "\t".join(str(field) for field in fields) + "\n"
        with self._lock:
            self.proc.stdin.write(line.encode("utf-8"))
            self.proc.stdin.flush()
            timer = threading.Timer(timeout, self.proc.kill)
            timer.start()
            try:
                answer = self.proc.stdout.readline()
            finally:
                timer.cancel()
        if not answer:
            raise AssertionError(f"window_driver.exe ended at {fields[0]!r}")
        return json.loads(answer)

    def find(self, caption, timeout=20.0):
        window = self.ask("find", caption, int(timeout * 1000))
        if "error" in window:
            raise AssertionError(f"timed out waiting for window {caption!r}")
        return window

    def window(self, hwnd):
        return self.ask("window", hwnd)

    def controls(self, hwnd):
        return self.ask("controls", hwnd)["controls"]

    def control(self, hwnd, text=None, kind=None, index=0):
        """A control of the window by its text, or the index-th of its class."""
        matches = [c for c in self.controls(hwnd)
                   if (text is None or c["text"] == text) and (kind is None or c["class"].lower() == kind.lower())]
        if len(matches) <= index:
            raise AssertionError(f"no control {text!r} of class {kind!r} in window {hwnd}: {self.controls(hwnd)}")
        return matches[index]

    def set_text(self, hwnd, text):
        answer = self.ask("settext", hwnd, text)
        if "error" in answer:
            raise AssertionError(answer["error"])
        return answer["text"]

    def text(self, hwnd):
        answer = self.ask("gettext", hwnd)
        if "error" in answer:
            raise AssertionError(answer["error"])
        return answer["text"]

    def click(self, hwnd, post=True):
        answer = self.ask("click", hwnd, "post" if post else "send")
        if "error" in answer:
            raise AssertionError(answer["error"])

    def key(self, hwnd, vk):
        answer = self.ask("key", hwnd, vk)
        if "error" in answer:
            raise AssertionError(answer["error"])

    def close_window(self, hwnd):
        self.ask("close", hwnd)

    def message_box(self, pid, timeout=20.0):
        """The caption and texts of a message box of process pid (which, as a
        Windows process id, the program's window reports)."""
        box = self.ask("msgbox", pid, int(timeout * 1000))
        if "error" in box:
            raise AssertionError(f"no message box of process {pid} within {timeout} s")
        return box

    def no_message_box(self, pid, wait=0.0):
        return "error" in self.ask("msgbox", pid, int(wait * 1000))

    def gone(self, hwnd, timeout=10.0):
        return self.ask("gone", hwnd, int(timeout * 1000))["gone"]

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.flush()
                self.proc.wait(10)
            except (OSError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()
        self.proc.stdin.close()
        self.proc.stdout.close()
