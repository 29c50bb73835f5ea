#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A desktop of its own: a virtual X display (Xvfb) with a window manager,
or mutter's headless Wayland session with Xwayland, and the session buses
its programs talk over. The end-to-end tests, the benchmarks, the fast tests
that need a display and scripts/run all start their desktops here.

As a command, it runs COMMAND on such a desktop and ends the desktop after
it, with COMMAND's status (77, skipped, where Xvfb is not installed); with
--hold it prints the display's name and holds the desktop until it is told
to end (SIGTERM) or its standard input closes.
    e2e/session.py [--wm NAME|none] -- COMMAND [ARGS...]
    e2e/session.py [--wm NAME|none] --hold"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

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


def start_xvfb(size=SCREEN):
    """An X server of its own on a free display number: (process, ":N").

    -noreset: by default Xvfb resets each time its last client leaves, and a
    client that connects during a reset is dropped unanswered; a window
    manager that came while a short-lived client had just left ended with
    "Unable to open display"."""
    # An X server that dies before it names its display is started once more.
    for _ in range(2):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{size[0]}x{size[1]}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if number:
            return xvfb, f":{number}"
        xvfb.wait()
    raise RuntimeError("Xvfb did not start")


def stop(procs):
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Session:
    """The processes of one desktop, and the environment its programs get.

    wm: "openbox", "xfwm4", "metacity", "metacity-compositing", "mutter-x11",
    "icewm", "fluxbox", "kwin" or "i3" on Xvfb; "mutter": GNOME's compositor
    as a headless Wayland session whose X clients run on Xwayland; None: Xvfb
    alone (a test that needs a window manager plays one).
    accessibility: a session bus with the accessibility bus on it."""

    WINDOW_MANAGERS = {
        "openbox": ["openbox"],
        "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
        "metacity": ["metacity", "--sm-disable", "--compositor=none"],
        "metacity-compositing": ["metacity", "--sm-disable"],
        "mutter-x11": ["mutter", "--x11", "--replace", "--sm-disable"],
        "icewm": ["icewm"],
        # It writes its settings into ~/.fluxbox at its first start: HOME is
        # the desktop's own folder.
        "fluxbox": ["fluxbox"],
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
                "mutter-x11": "Mutter", "icewm": "IceWM", "fluxbox": "Fluxbox", "kwin": "KWin", "mutter": "Mutter",
                "i3": "i3"}
    # These reach their settings or services over the session bus.
    WANT_SESSION_BUS = ("xfwm4", "mutter-x11", "kwin")

    def __init__(self, accessibility=False, wm="openbox"):
        import x11  # python3-xlib: only a desktop with a display needs it

        self.tmp = tempfile.mkdtemp(prefix="kelvane-desktop-")
        os.chmod(self.tmp, 0o700)
        self.procs = []
        self.groups = []
        self.dbus_pids = []
        self.x11 = None
        self.wm = wm
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP",
                     "XDG_SESSION_TYPE", "KDE_SESSION_VERSION", "GTK_THEME", "QT_SCALE_FACTOR", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env.update({"XDG_RUNTIME_DIR": self.tmp, "LANG": "C.UTF-8",
                         "XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
                         # Window managers keep their settings in memory, not in a dconf of the host's.
                         "GSETTINGS_BACKEND": "memory"})
        self.wm_env = self.env
        try:
            if wm != "mutter":
                # Before any session bus: a service the bus starts on demand
                # gets the bus's environment, and one without DISPLAY
                # (kglobalaccel for KWin) aborts and stalls whoever waits on it.
                xvfb, self.env["DISPLAY"] = start_xvfb()
                self.procs.append(xvfb)
            if accessibility:
                self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
                self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
                self.env["NO_AT_BRIDGE"] = "0"
            elif wm != "mutter":
                self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
            if wm == "mutter":
                self._start_mutter()
                self.x11 = x11.X11(self.env)
                self._wait_for_window_manager("mutter.log", self.procs[-1:])
            elif wm is None:
                self.x11 = x11.X11(self.env)
            else:
                self.wm_env = dict(self.env)
                if wm in self.WANT_SESSION_BUS and not accessibility:
                    # xfwm4 reads its settings from xfconfd, which the session bus starts.
                    self.wm_env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
                if wm == "i3":
                    with open(os.path.join(self.tmp, "i3.config"), "w") as config:
                        config.write(self.I3_CONFIG)
                if wm == "fluxbox":
                    self.wm_env["HOME"] = self.tmp
                self.x11 = x11.X11(self.env)
                command = [arg.format(tmp=self.tmp) for arg in self.WINDOW_MANAGERS[wm]]
                with open(os.path.join(self.tmp, "wm.log"), "wb") as log:
                    self.procs.append(subprocess.Popen(command, env=self.wm_env, stdin=subprocess.DEVNULL,
                                                       stdout=log, stderr=log))
                self._wait_for_window_manager("wm.log", self.procs)
            self.screen = self.x11.screen_size()
        except BaseException:
            self.close()
            raise

    def window_manager_log(self):
        """What the window manager wrote so far."""
        with open(os.path.join(self.tmp, "wm.log"), errors="replace") as log:
            return log.read()

    def kwin_decoration(self):
        """The decoration plugin KWin says it frames windows with."""
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/KWin",
                              "org.kde.KWin.supportInformation"], env=self.wm_env, capture_output=True, text=True,
                             timeout=30).stdout
        plugin = next((line.split()[1] for line in out.splitlines() if line.startswith("Plugin: ")), "")
        return plugin

    def _wait_for_window_manager(self, log_name, session):
        """Waits until the window manager manages windows. It names itself
        on the root window early in its start, before it reaches its event
        loop; so a window of the session's own is shown first, and the
        desktop is ready once it is managed.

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
            if self.x11.search("^kelvane-wm-probe$"):
                return True
            self.x11.set_property("root", "KELVANE_E2E_WAKE")
            return False

        def named_or_ended():
            if any(proc.poll() is not None for proc in session):
                raise AssertionError(f"{self.wm} or its display ended")
            return self.x11.window_manager_check() is not None

        began = time.monotonic()
        try:
            wait_until(named_or_ended, timeout=30, what=self.wm)
            probe = subprocess.Popen(["xmessage", "-name", "kelvane-wm-probe", "-title", "kelvane-wm-probe", "ready"],
                                     env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_until(managed, timeout=60, interval=0.2, what=f"{self.wm} to manage a window")
            except AssertionError as failure:
                raise AssertionError(f"{failure}\n--- windows on {self.env.get('DISPLAY')}:\n"
                                     f"{self.x11.window_list()}") from None
            finally:
                probe.kill()
                probe.wait()
            wait_until(lambda: not self.x11.search("^kelvane-wm-probe$", viewable=False), timeout=30,
                       what="the probe window gone")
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
        for _ in range(2):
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

    def close(self):
        if self.x11 is not None:
            self.x11.close()
        for group in self.groups:
            try:
                os.killpg(group, signal.SIGTERM)
            except ProcessLookupError:
                pass
        stop(self.procs)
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


def main():
    parser = argparse.ArgumentParser(description="Runs a command on a virtual desktop of its own.")
    parser.add_argument("--wm", default="openbox", help="window manager, or none (default: openbox)")
    parser.add_argument("--hold", action="store_true", help="print the display and hold the desktop")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command and not options.hold:
        parser.error("a command, or --hold")
    if not shutil.which("Xvfb"):
        print("session: Xvfb is not installed (scripts/setup --test)", file=sys.stderr)
        return 77
    # Ended from outside: the desktop is taken down on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    session = Session(wm=None if options.wm == "none" else options.wm)
    try:
        if options.hold:
            print(session.env["DISPLAY"], flush=True)
            sys.stdin.read()
            return 0
        status = subprocess.run(command, env=session.env).returncode
        # Ended by a signal: as a shell tells it.
        return 128 - status if status < 0 else status
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
