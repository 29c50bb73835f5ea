# SPDX-License-Identifier: MIT
"""What the end-to-end tests stand on: a desktop to find, click and type on,
the real Kelvane binary on it, a test runner that reports what the program
wrote when a test fails, and a network namespace of the test's own.

The parts live beside this file: session.py starts the desktop, x11.py reads
its windows, accessibility.py reads the AT-SPI tree and pixels.py takes and
reads pictures."""

import os
import subprocess
import sys
import threading
import unittest

import accessibility
import pixels
from session import SCREEN, Session, wait_until  # noqa: F401 (SCREEN and wait_until are the tests' too)

KELVANE = os.environ.get("KELVANE_BIN", os.path.join(os.path.dirname(__file__), "..", "build", "kelvane"))


class Desktop(Session):
    """A desktop (session.Session) as a user drives it: windows found by
    their titles, clicks, keys, text typed and pasted, pictures and what a
    screen reader reads. What X says of a window is in self.x11.

    theme: a desktop theme from themes.py (None: Qt's own defaults).
    scale: QT_SCALE_FACTOR for the programs started on it."""

    # WM_CLASS's instance name of Kelvane's windows. A window is found by it,
    # or by our process where that is known, as well as by its title: mutter
    # 44 and later frame windows from a client of its own (class
    # "mutter-x11-frames") whose frame window carries the client's title.
    CLIENT_NAME = "kelvane"

    def __init__(self, accessibility=False, wm="openbox", theme=None, scale=None):
        super().__init__(accessibility, wm)
        if theme:
            import themes
            self.env.update(themes.environment(theme, self.tmp))
        if scale:
            self.env["QT_SCALE_FACTOR"] = str(scale)

    # --- finding ------------------------------------------------------------

    def windows(self, title_regex, pid=None):
        """Kelvane's shown windows whose title matches, of process pid if given."""
        return self.x11.search(title_regex, pid=pid, client_name=self.CLIENT_NAME)

    def find_window(self, title_regex, timeout=10.0, pid=None):
        return wait_until(lambda: next(iter(self.windows(title_regex, pid)), None), timeout,
                          what=f"window {title_regex!r}")

    # --- driving ------------------------------------------------------------

    def click(self, window, x, y):
        self.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], check=True)

    def replace_text(self, window, place, text):
        """Clicks into a box, selects all it holds and types text over it."""
        self.click(window, *place)
        self.key("ctrl+a", "BackSpace")
        if text:
            self.type(text)

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "5", text], check=True)

    def key(self, *keys):
        self.run(["xdotool", "key", *keys], check=True)

    def focus(self, window):
        self.run(["xdotool", "windowactivate", "--sync", window])

    def set_clipboard(self, text):
        """Puts text on the clipboard, for a paste of what xdotool cannot type.
        xclip takes the clipboard from a child it leaves running, after its
        own exit: a paste straight after could still get what was there
        before, so the text is read back first."""
        data = text.encode("utf-8")
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.env, input=data, check=True)
        wait_until(lambda: self.clipboard() == data, what="the text on the clipboard")

    def paste_text(self, window, place, text):
        """Replaces a box's text by pasting, as text xdotool cannot type is."""
        self.set_clipboard(text)
        self.click(window, *place)
        self.key("ctrl+a", "ctrl+v")

    def clipboard(self):
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                              capture_output=True, check=False).stdout

    # --- seeing -------------------------------------------------------------

    def screenshot(self, path, window="root"):
        pixels.screenshot(self.env, path, window)

    def accessible_objects(self, app_name="kelvane"):
        return accessibility.accessible_objects(self.env, app_name)

    def message_box_text(self, timeout=20.0):
        return accessibility.message_box_text(self.env, timeout)


class Kelvane:
    """The real program on a desktop. What it writes is read as it comes, so
    that a full pipe never stops it, and kept for the report of a failed
    test."""

    def __init__(self, desktop, extra_env=None):
        env = dict(desktop.env)
        env.update(extra_env or {})
        self.desktop = desktop
        self.proc = subprocess.Popen([KELVANE], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        self._output = {"stdout": bytearray(), "stderr": bytearray()}
        self._readers = [threading.Thread(target=self._read, args=(pipe, self._output[name]), daemon=True)
                         for name, pipe in (("stdout", self.proc.stdout), ("stderr", self.proc.stderr))]
        for reader in self._readers:
            reader.start()
        try:
            self.main = desktop.find_window(r"^Kelvane ", pid=self.proc.pid)
        except AssertionError as failure:
            report = self.report()
            self.kill()
            raise AssertionError(f"{failure}\n{report}") from None

    @staticmethod
    def _read(pipe, into):
        for chunk in iter(lambda: pipe.read1(65536), b""):
            into.extend(chunk)

    @property
    def stdout(self):
        return bytes(self._output["stdout"])

    @property
    def stderr(self):
        return bytes(self._output["stderr"])

    def wait(self, timeout=10):
        status = self.proc.wait(timeout)
        for reader in self._readers:
            reader.join(5)
        return status

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for reader in self._readers:
            reader.join(5)
        self.proc.stdout.close()
        self.proc.stderr.close()

    def report(self):
        """Whether the program still runs or how it ended, what it wrote, and
        the windows on its display."""
        status = self.proc.poll()
        if status is None:
            state = f"still running (pid {self.proc.pid})"
        elif status < 0:
            state = f"ended by signal {-status}"
        else:
            state = f"exited with status {status}"
        lines = [f"--- kelvane: {state}"]
        for name in ("stdout", "stderr"):
            text = bytes(self._output[name]).decode("utf-8", "replace")
            lines.append(f"--- kelvane's {name} ({len(text)} characters){':' if text else ''}")
            if text:
                lines.append(text[-4000:].rstrip("\n"))
        lines.append(f"--- windows on {self.desktop.env.get('DISPLAY')}:")
        lines.append(self.desktop.x11.window_list())
        return "\n".join(lines)


# --- reports of failed tests --------------------------------------------------

# What to print when a test fails, by test id: the reports of the programs it
# started, taken while they still run (a test's clean-ups, which end them,
# run after its failure is recorded).
_reports = {}


def watch(test, app):
    """Ends the program when the test ends, and first, if the test failed,
    prints its report (through ReportingResult)."""
    _reports.setdefault(test.id(), []).append(app.report)
    test.addCleanup(app.kill)


class ReportingResult(unittest.TextTestResult):
    """Prints the reports of a failed test's programs as the failure comes in."""

    def _report(self, test):
        # Once, at the test's first failure.
        for report in _reports.pop(test.id(), ()):
            print(f"\n=== {test.id()} failed\n{report()}", file=sys.stderr, flush=True)

    def addFailure(self, test, err):
        self._report(test)
        super().addFailure(test, err)

    def addError(self, test, err):
        self._report(test)
        super().addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None:
            self._report(test)
        super().addSubTest(test, subtest, err)

    def stopTest(self, test):
        _reports.pop(test.id(), None)
        super().stopTest(test)


class ReportingRunner(unittest.TextTestRunner):
    resultclass = ReportingResult


def main():
    """unittest.main, with failures reported with what the programs wrote."""
    unittest.main(testRunner=ReportingRunner)


# --- networks of the test's own -----------------------------------------------

def run_inside_network_namespace(setup=()):
    """Runs the calling test script again inside a network namespace of its
    own, with loopback up and the given commands run in it first, and exits
    with that run's status. Inside, it returns at once."""
    if os.environ.get("KELVANE_NETNS"):
        return
    name = f"kelvane-e2e-{os.getpid()}"
    subprocess.run(["ip", "netns", "add", name], check=True)
    try:
        inside = ["ip", "netns", "exec", name]
        subprocess.run(inside + ["ip", "link", "set", "lo", "up"], check=True)
        for command in setup:
            subprocess.run(inside + list(command), check=True, stdout=subprocess.DEVNULL)
        env = dict(os.environ, KELVANE_NETNS=name)
        status = subprocess.run(inside + [sys.executable, *sys.argv], env=env).returncode
    finally:
        subprocess.run(["ip", "netns", "del", name], check=False)
    sys.exit(status)


def add_black_hole(namespace, host, link):
    """Inside the test's namespace: host, the .2 of a /24 whose .1 is ours,
    on a veth pair (link + "0" here, link + "1" in namespace) whose far end
    has no address. Every packet to it is swallowed, so a connect to it
    stays under way until the kernel gives up."""
    near, far = link + "0", link + "1"
    network = host.rsplit(".", 1)[0]
    for command in (
        ["ip", "netns", "add", namespace],
        ["ip", "link", "add", near, "type", "veth", "peer", "name", far, "netns", namespace],
        ["ip", "addr", "add", f"{network}.1/24", "dev", near],
        ["ip", "link", "set", near, "up"],
        ["ip", "-n", namespace, "link", "set", far, "up"],
    ):
        subprocess.run(command, check=True)
    mac = subprocess.run(["ip", "-n", namespace, "-br", "link", "show", far], capture_output=True,
                         text=True, check=True).stdout.split()[2]
    subprocess.run(["ip", "neigh", "add", host, "lladdr", mac, "dev", near, "nud", "permanent"], check=True)


class DesktopTestCase(unittest.TestCase):
    accessibility = False

    def setUp(self):
        self.desktop = Desktop(self.accessibility)
        self.addCleanup(self.desktop.close)

    def start(self, extra_env=None):
        app = Kelvane(self.desktop, extra_env)
        watch(self, app)
        return app
