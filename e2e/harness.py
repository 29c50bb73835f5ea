# SPDX-License-Identifier: MIT
"""A desktop for end-to-end tests: Xvfb with a window manager (or mutter's
headless Wayland session with Xwayland), the real Kelvane binary, and the xdotool/xprop/xwininfo calls that drive and read it."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

KELVANE = os.environ.get("KELVANE_BIN", os.path.join(os.path.dirname(__file__), "..", "build", "kelvane"))
SCREEN = (1280, 800)


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


class Desktop:
    """An X server of the test's own with a real window manager, and a
    session bus for accessibility.

    wm: "openbox", "xfwm4" or "metacity" on Xvfb, or "mutter": GNOME's
    compositor as a headless Wayland session whose X clients run on Xwayland.
    theme: a desktop theme from themes.py (None: Qt's own defaults).
    scale: QT_SCALE_FACTOR for the programs started on it."""

    WINDOW_MANAGERS = {
        "openbox": ["openbox"],
        "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
        "metacity": ["metacity", "--sm-disable", "--compositor=none"],
        "metacity-compositing": ["metacity", "--sm-disable"],
        "mutter-x11": ["mutter", "--x11", "--replace", "--sm-disable"],
        "icewm": ["icewm"],
        # KDE Plasma's window manager with its Breeze decorations.
        "kwin": ["kwin_x11", "--replace"],
        # A tiling window manager; its configuration is written first (I3_CONFIG).
        "i3": ["i3", "-c", "{tmp}/i3.config"],
    }
    # i3 with a configuration of the test's own: with none it starts its
    # set-up wizard. Windows of a fixed size float, as under i3's defaults.
    I3_CONFIG = "font pango:DejaVu Sans 10\nfocus_follows_mouse no\n"
    # What each says it is, in _NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK window.
    WM_NAMES = {"openbox": "Openbox", "xfwm4": "Xfwm4", "metacity": "Metacity", "metacity-compositing": "Metacity",
                "mutter-x11": "Mutter", "icewm": "IceWM", "kwin": "KWin", "mutter": "Mutter",
                "i3": "i3"}
    # These reach their settings or services over the session bus.
    WANT_SESSION_BUS = ("xfwm4", "mutter-x11", "kwin")

    def __init__(self, accessibility=False, wm="openbox", theme=None, scale=None):
        self.tmp = tempfile.mkdtemp(prefix="kelvane-e2e-")
        os.chmod(self.tmp, 0o700)
        self.procs = []
        self.groups = []
        self.dbus_pids = []
        self.wm = wm
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP",
                     "XDG_SESSION_TYPE", "KDE_SESSION_VERSION", "GTK_THEME", "QT_SCALE_FACTOR", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env.update({"XDG_RUNTIME_DIR": self.tmp, "LANG": "C.UTF-8",
                         "XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
                         # Window managers keep their settings in memory, not in a dconf of the host's.
                         "GSETTINGS_BACKEND": "memory"})
        try:
            if wm != "mutter":
                # Before any session bus: a service the bus starts on demand
                # gets the bus's environment, and one without DISPLAY
                # (kglobalaccel for KWin) aborts and stalls whoever waits on it.
                self._start_xvfb()
            if accessibility:
                self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
                self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
                self.env["NO_AT_BRIDGE"] = "0"
            elif wm != "mutter":
                self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
            if wm == "mutter":
                self._start_mutter()
                self._wait_for_window_manager("mutter.log", self.procs[-1:])
            else:
                wm_env = dict(self.env)
                if wm in self.WANT_SESSION_BUS and not accessibility:
                    # xfwm4 reads its settings from xfconfd, which the session bus starts.
                    wm_env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
                self.wm_env = wm_env
                if wm == "i3":
                    with open(os.path.join(self.tmp, "i3.config"), "w") as config:
                        config.write(self.I3_CONFIG)
                command = [arg.format(tmp=self.tmp) for arg in self.WINDOW_MANAGERS[wm]]
                with open(os.path.join(self.tmp, "wm.log"), "wb") as log:
                    self.procs.append(subprocess.Popen(command, env=wm_env, stdin=subprocess.DEVNULL,
                                                       stdout=log, stderr=log))
                self._wait_for_window_manager("wm.log", self.procs)
            self.screen = self._screen_size()
            if theme:
                import themes
                self.env.update(themes.environment(theme, self.tmp))
            if scale:
                self.env["QT_SCALE_FACTOR"] = str(scale)
        except BaseException:
            self.close()
            raise

    def window_manager_name(self):
        """_NET_WM_NAME of the window manager running on the display."""
        check = re.search(r"window id # (0x[0-9a-f]+)", self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))
        out = self.run(["xprop", "-id", check.group(1), "_NET_WM_NAME"]) if check else ""
        name = re.search(r'= "(.*)"', out)
        return name.group(1) if name else ""

    def window_manager_log(self):
        """What the window manager wrote so far."""
        with open(os.path.join(self.tmp, "wm.log"), errors="replace") as log:
            return log.read()

    def kwin_decoration(self):
        """The decoration plugin KWin says it frames windows with."""
        env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=self.wm_env["DBUS_SESSION_BUS_ADDRESS"])
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/KWin",
                              "org.kde.KWin.supportInformation"], env=env, capture_output=True, text=True,
                             timeout=30).stdout
        plugin = re.search(r"^Plugin: (\S+)", out, re.MULTILINE)
        return plugin.group(1) if plugin else ""

    def _wait_for_window_manager(self, log_name, session):
        """Waits until the window manager manages windows. It names itself
        on the root window early in its start, before it reaches its event
        loop; so a window of the test's own is shown first, and the desktop
        is ready once it is managed.

        A window mapped while openbox starts can wait unmanaged for good
        (half the starts on a machine at a load of 8): openbox has its map
        request but handles it only when a next event reaches it, which on
        a desktop where nothing else happens never comes. So while the
        window waits, a property of the root window, which every window
        manager watches, is changed now and then; openbox then manages the
        window within a few tenths of a second.

        session: the display's and window manager's processes; the wait
        fails at once when one of them ends."""
        def managed():
            if self.run(["xdotool", "search", "--onlyvisible", "--name", "^kelvane-wm-probe$"]).split():
                return True
            self.run(["xprop", "-root", "-f", "KELVANE_E2E_WAKE", "32c", "-set", "KELVANE_E2E_WAKE", "1"])
            return False

        def named_or_ended():
            if any(proc.poll() is not None for proc in session):
                raise AssertionError(f"{self.wm} or its display ended")
            return "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])

        began = time.monotonic()
        try:
            wait_until(named_or_ended, timeout=30, what=self.wm)
            probe = subprocess.Popen(["xmessage", "-name", "kelvane-wm-probe", "-title", "kelvane-wm-probe", "ready"],
                                     env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_until(managed, timeout=60, interval=0.2, what=f"{self.wm} to manage a window")
            except AssertionError as failure:
                raise AssertionError(f"{failure}\n--- windows on {self.env.get('DISPLAY')}:\n"
                                     f"{self.window_list()}") from None
            finally:
                probe.kill()
                probe.wait()
            wait_until(lambda: not self.run(["xdotool", "search", "--name", "^kelvane-wm-probe$"]).split(),
                       timeout=30, what="the probe window gone")
            self.wm_start_seconds = time.monotonic() - began
            print(f"{self.wm} managed windows {self.wm_start_seconds:.1f} s after its start", file=sys.stderr,
                  flush=True)
        except AssertionError as failure:
            states = ", ".join(f"{os.path.basename(proc.args[0])} "
                               f"{'running' if proc.poll() is None else f'ended with {proc.returncode}'}"
                               for proc in self.procs)
            with open(os.path.join(self.tmp, log_name), errors="replace") as log:
                raise AssertionError(f"{self.wm} did not start on {self.env.get('DISPLAY')} ({states}): {failure}\n"
                                     f"--- {log_name}:\n{log.read()[-2000:]}\n{self.display_report()}") from None

    def display_report(self):
        """Whether the display answers a new client, and which processes hold
        the X sockets of the machine: for a report on a display gone wrong."""
        try:
            answer = subprocess.run(["xdpyinfo", "-display", self.env.get("DISPLAY", "")], capture_output=True,
                                    text=True, timeout=10)
            answers = "answers" if answer.returncode == 0 else f"does not answer: {answer.stderr.strip()}"
        except subprocess.TimeoutExpired:
            answers = "does not answer within 10 s"
        sockets = subprocess.run(["ss", "-xap"], capture_output=True, text=True).stdout
        return (f"--- {self.env.get('DISPLAY')} {answers}\n--- X sockets:\n" +
                "\n".join(" ".join(line.split()[4:]) for line in sockets.splitlines() if "/tmp/.X11-unix/" in line))

    @staticmethod
    def _stop(procs):
        for proc in reversed(procs):
            if proc.poll() is None:
                proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def _start_xvfb(self):
        """An X server of its own. -noreset: by default Xvfb resets each time
        its last client leaves, and a client that connects during a reset is
        dropped unanswered. Before the window manager connects, every xprop
        of the wait below is such a last client, and a window manager that
        came during one of those resets ended with "Unable to open display"."""
        # An X server that dies before it names its display is started once more.
        for attempt in range(2):
            read_fd, write_fd = os.pipe()
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_fd)
            self.procs.append(xvfb)
            with os.fdopen(read_fd) as pipe:
                number = pipe.readline().strip()
            if number:
                self.env["DISPLAY"] = f":{number}"
                return
            xvfb.wait()
        raise RuntimeError("Xvfb did not start")

    def _start_mutter(self):
        """mutter as a headless Wayland compositor with Xwayland, in a
        session bus of its own. Xwayland insists on a world-writable
        /tmp/.X11-unix; the compositor gets a private one in a mount
        namespace of its own, and clients reach its X server through the
        abstract socket of the same name."""
        ready = os.path.join(self.tmp, "session")
        report = f'printf "%s\\n" "$DISPLAY" "$WAYLAND_DISPLAY" "$XAUTHORITY" "$DBUS_SESSION_BUS_ADDRESS" > {ready}.part' \
                 f' && mv {ready}.part {ready} && exec sleep infinity'
        inner = ("mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec dbus-run-session -- "
                 "mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display=wayland-kelvane "
                 f"-- sh -c '{report}'")
        env = dict(self.env)
        env.pop("DISPLAY", None)
        # A compositor that ends before its session is up is started once more.
        for attempt in range(2):
            with open(os.path.join(self.tmp, "mutter.log"), "wb") as log:
                proc = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", inner], env=env,
                                        stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
            self.procs.append(proc)
            self.groups.append(proc.pid)
            wait_until(lambda: os.path.exists(ready) or proc.poll() is not None, timeout=30, what="mutter")
            if os.path.exists(ready):
                break
        else:
            with open(os.path.join(self.tmp, "mutter.log"), errors="replace") as log:
                raise RuntimeError("mutter did not start: " + log.read()[-2000:])
        display, wayland, xauthority, bus = open(ready).read().split("\n")[:4]
        self.env.update({"DISPLAY": display, "WAYLAND_DISPLAY": wayland, "XAUTHORITY": xauthority,
                         "DBUS_SESSION_BUS_ADDRESS": bus, "XDG_SESSION_TYPE": "wayland"})

    def _start_session_bus(self):
        """A session bus of this desktop's own. The services it starts (the
        accessibility bus among them) get this desktop's runtime folder:
        with the caller's, every desktop on the machine would share one
        accessibility bus socket, ~/.cache/at-spi/bus, and the first to end
        would take it from the others."""
        path = os.path.join(self.tmp, f"bus{len(self.dbus_pids)}")
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1",
                              f"--address=unix:path={path}"], env=self.env,
                             capture_output=True, text=True, check=True).stdout.split()
        self.dbus_pids.append(int(bus[1]))
        return bus[0]

    def _screen_size(self):
        info = self.run(["xwininfo", "-root"])
        return tuple(int(re.search(key + r":\s+(\d+)", info).group(1)) for key in ("Width", "Height"))

    def close(self):
        for group in self.groups:
            try:
                os.killpg(group, signal.SIGTERM)
            except ProcessLookupError:
                pass
        self._stop(self.procs)
        for group in self.groups:
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for pid in self.dbus_pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run(self, args, check=False, input=None, timeout=30):
        """A command's output; one that hangs on a display gone wrong counts as failed."""
        try:
            result = subprocess.run(args, env=self.env, capture_output=True, text=True, check=check, input=input,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            if check:
                raise
            return ""
        return result.stdout

    # --- windows -----------------------------------------------------------

    # WM_CLASS's instance name of Kelvane's windows. A window is found by it,
    # or by our process where that is known, as well as by its title: mutter
    # 44 and later frame windows from a client of its own (class
    # "mutter-x11-frames") whose frame window carries the client's title.
    CLIENT_NAME = "kelvane"

    def windows(self, title_regex, pid=None):
        """Kelvane's shown windows whose title matches, of process pid if given."""
        args = ["xdotool", "search", "--all", "--onlyvisible", "--name", title_regex]
        if pid is not None:
            args[3:3] = ["--pid", str(pid)]
        return [window for window in self.run(args).split() if self.client_name(window) == self.CLIENT_NAME]

    def client_name(self, window):
        """The instance name in the window's WM_CLASS."""
        name = re.search(r'= "([^"]*)"', self.run(["xprop", "-id", window, "WM_CLASS"]))
        return name.group(1) if name else ""

    def window_list(self):
        """Every named window on the display with its place and size, and the
        window manager's list of the windows it manages, for a report."""
        tree = self.run(["xwininfo", "-root", "-tree"], timeout=10)
        named = []
        for line in tree.splitlines():
            if '"' in line and "(has no name)" not in line:
                info = self.run(["xwininfo", "-id", line.split()[0]], timeout=10)
                state = re.search(r"Map State: (\w+)", info)
                named.append(f"{line.strip()}  {state.group(1) if state else '(gone)'}")
        managed = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], timeout=10).strip()
        return "\n".join(named + [managed or "(no _NET_CLIENT_LIST_STACKING)"])

    def find_window(self, title_regex, timeout=10.0, pid=None):
        return wait_until(lambda: next(iter(self.windows(title_regex, pid)), None), timeout,
                          what=f"window {title_regex!r}")

    def client_geometry(self, window):
        info = self.run(["xwininfo", "-id", window])
        number = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"))

    def frame_extents(self, window):
        """left, right, top, bottom: as the window manager says, or where it
        says nothing (i3), as the frame it put the window in stands."""
        out = self.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"])
        match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
        return tuple(int(g) for g in match.groups()) if match else self.frame_in_tree(window)

    def frame_in_tree(self, window):
        """The frame around the window from the window tree: its top-level
        ancestor against the window itself (0s where it has none)."""
        top = window
        for _ in range(16):
            parent = re.search(r"Parent window id: (0x[0-9a-f]+) (.*)", self.run(["xwininfo", "-children", "-id", top]))
            if not parent or "(the root window)" in parent.group(2):
                break
            top = parent.group(1)
        if top == window:
            return (0, 0, 0, 0)
        x, y, w, h = self.client_geometry(window)
        info = self.run(["xwininfo", "-id", top])
        number = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))  # noqa: E731
        fx, fy = number("Absolute upper-left X"), number("Absolute upper-left Y")
        border = number("Border width")
        fw, fh = number("Width") + 2 * border, number("Height") + 2 * border
        # xwininfo's corner is inside the border.
        fx, fy = fx - border, fy - border
        return (x - fx, fx + fw - x - w, y - fy, fy + fh - y - h)

    def outer_geometry(self, window):
        """The whole window, title bar and borders included: x, y, w, h."""
        x, y, w, h = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def stacking(self):
        """The managed windows bottom to top, as xdotool names them (decimal ids)."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [str(int(w, 16)) for w in re.findall(r"0x[0-9a-f]+", out)]

    def net_wm_state(self, window):
        return self.run(["xprop", "-id", window, "_NET_WM_STATE"])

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
        """Puts text on the clipboard, for a paste of what xdotool cannot type."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.env,
                       input=text.encode("utf-8"), check=True)

    def clipboard(self):
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                              capture_output=True, check=False).stdout

    def accessible_objects(self, app_name="kelvane"):
        """What a screen reader sees of the program: a list of objects with
        role, name, text and states."""
        script = os.path.join(os.path.dirname(__file__), "atspi_tree.py")
        out = subprocess.run(["/usr/bin/python3", script, app_name], env=self.env, capture_output=True,
                             text=True, timeout=60).stdout
        return json.loads(out or "[]")

    def message_box_text(self, timeout=20.0):
        """The text of the program's open "信息：" box, read through AT-SPI."""
        import pyatspi  # Debian's python3 has it; only the accessibility tests need it

        def read():
            objects = self.accessible_objects()
            for index, box in enumerate(objects):
                if box["role"] == pyatspi.ROLE_ALERT and box["name"] == "信息：":
                    for inner in objects[index + 1:]:
                        if inner["depth"] <= box["depth"]:
                            break
                        if inner["role"] == pyatspi.ROLE_LABEL and inner["name"]:
                            return inner["name"]
            return None
        return wait_until(read, timeout, interval=0.2, what="a message box")

    # How long ago a picture must first have been seen for it to count as
    # painted: a slow program (under AddressSanitizer, say) can leave an area
    # unpainted across two pictures taken a moment apart. A blinking text
    # cursor changes the picture every half second or so, so the picture is
    # not asked to stay the same throughout, only to come back.
    PAINT_SETTLE_SECONDS = 0.6

    def screenshot(self, path, window="root"):
        """A picture of the window once it has been painted: taken again
        until it matches one taken at least PAINT_SETTLE_SECONDS before and
        is not all black. A window manager without compositing hands over
        what the server holds, and an area not yet painted (or painted over
        just then) shows black."""
        seen = []  # (when, picture)

        def settled():
            # Without the time stamps a PNG carries, so that equal pictures
            # are equal files.
            self.run(["/usr/bin/import", "-window", window, "-define", "png:exclude-chunk=date,time", path],
                     check=True)
            with open(path, "rb") as picture:
                current = picture.read()
            now = time.monotonic()
            if any(picture == current and now - when >= self.PAINT_SETTLE_SECONDS for when, picture in seen):
                return not self._all_black(path)
            seen.append((now, current))
            return False
        wait_until(settled, timeout=15, interval=0.1, what=f"a painted picture of {window}")

    def _all_black(self, path):
        brightest = self.run(["/usr/bin/convert", path, "-format", "%[max]", "info:"])
        return brightest.strip() in ("0", "")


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
        lines.append(self.desktop.window_list())
        return "\n".join(lines)


def watch(test, app):
    """Ends the program when the test ends, and first, if the test failed,
    prints its report."""
    def failed():
        result = getattr(getattr(test, "_outcome", None), "result", None)
        if result is None:
            return False
        return any(case is test or getattr(case, "test_case", None) is test
                   for case, _ in result.failures + result.errors)

    def report_if_failed():
        if failed():
            print(f"\n=== {test.id()} failed\n{app.report()}", file=sys.stderr, flush=True)
    test.addCleanup(app.kill)
    test.addCleanup(report_if_failed)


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


class DesktopTestCase(unittest.TestCase):
    accessibility = False

    def setUp(self):
        self.desktop = Desktop(self.accessibility)
        self.addCleanup(self.desktop.close)

    def start(self, extra_env=None):
        app = Kelvane(self.desktop, extra_env)
        watch(self, app)
        return app
