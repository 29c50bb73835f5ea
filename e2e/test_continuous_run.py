# SPDX-License-Identifier: MIT
"""Continuous PING: a probe a second with a running log, until stopped."""

import os
import re
import subprocess
import threading
import time

from harness import DesktopTestCase, add_black_hole, main, run_inside_network_namespace, wait_until
from loopback_peers import AcceptAndCloseListener, ClosedPort, tcp_counters
from places import CONTINUOUS_BOX, LOG_BOX, PING_BUTTON, TARGET_BOX


# A host on a link whose far end has no address: every packet to it is
# swallowed, so a connect to it stays under way for minutes.
BLACK_HOLE = "10.78.0.2"


# Under AddressSanitizer the leak scan at exit takes its own time, which is
# not the program's: the timing of the program's end leaves it out (the other
# tests scan for leaks). The sanitizer's other exit work is small.
SANITIZED = "ASAN_OPTIONS" in os.environ or "TSAN_OPTIONS" in os.environ
SANITIZER_EXIT_WORK_OFF = (
    {"ASAN_OPTIONS": os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"} if "ASAN_OPTIONS" in os.environ else None)


def setUpModule():
    add_black_hole(os.environ["KELVANE_NETNS"] + "-hole", BLACK_HOLE, "bh")


def tearDownModule():
    subprocess.run(["ip", "netns", "del", os.environ["KELVANE_NETNS"] + "-hole"], check=False)


def connects_under_way(host):
    """The connects of this namespace still waiting for their peer's answer."""
    out = subprocess.run(["ss", "-Htn", "state", "syn-sent", "dst", host], capture_output=True, text=True,
                         check=True).stdout
    return len(out.splitlines())


class UnmapWatch:
    """Notes when a window leaves the screen, as the X server tells it
    (xev's structure events), read as they come."""

    def __init__(self, desktop, window):
        self.gone_at = None
        self._xev = subprocess.Popen(["xev", "-id", window, "-event", "structure", "-event", "property"],
                                     env=desktop.env, stdout=subprocess.PIPE, text=True, bufsize=1)
        self._marked = threading.Event()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # A property set on the window shows that xev is listening.
        wait_until(lambda: self._mark(desktop, window), timeout=10, what="xev to watch the window")

    def _mark(self, desktop, window):
        desktop.x11.set_property(window, "KELVANE_E2E_MARK")
        return self._marked.wait(0.2)

    def _read(self):
        for line in self._xev.stdout:
            if line.startswith("PropertyNotify"):
                self._marked.set()
            elif self.gone_at is None and line.startswith(("UnmapNotify", "DestroyNotify")):
                self.gone_at = time.monotonic()

    def close(self):
        self._xev.kill()
        self._xev.wait()
        self._reader.join(5)
        self._xev.stdout.close()


class ContinuousRunTest(DesktopTestCase):
    """Run in a network namespace of its own, where the program is the only
    one to connect: the namespace's TCP counters say what it did."""

    @staticmethod
    def connects_since(counters):
        """The connects the program began since the counters were read."""
        return tcp_counters()["ActiveOpens"] - counters["ActiveOpens"]

    @staticmethod
    def settled_count(listener, counters):
        """The listener's count once it has accepted every connection the
        kernel completed for it since the counters were read."""
        deadline = time.monotonic() + 5
        while True:
            completed = tcp_counters()["PassiveOpens"] - counters["PassiveOpens"]
            if listener.count == completed and listener.waiting() == 0:
                return completed
            if time.monotonic() > deadline:
                raise AssertionError(f"the kernel completed {completed} connections, {listener.describe()}")
            time.sleep(0.05)

    def connects_once_stopped(self, counters):
        """The connects since the counters were read, once a run has ended:
        none has come for twice the run's period."""
        last = {"count": self.connects_since(counters), "at": time.monotonic()}

        def quiet():
            if (count := self.connects_since(counters)) != last["count"]:
                last.update(count=count, at=time.monotonic())
            return time.monotonic() - last["at"] >= 2.0

        wait_until(quiet, timeout=30, interval=0.1, what="the run to end")
        return last["count"]

    def read_log(self, app):
        """Reads the log as a user does: select all, copy, paste elsewhere."""
        unread = b"(the log is not copied yet)"
        self.desktop.set_clipboard(unread.decode())
        self.desktop.click(app.main, *LOG_BOX)
        self.desktop.key("ctrl+a")
        self.desktop.key("ctrl+c")
        # A long log takes a while to copy, the more so on a busy machine
        # and under a sanitizer.
        copied = wait_until(lambda: (text := self.desktop.clipboard()) != unread and text, timeout=90,
                            what="the log on the clipboard")
        return copied.decode("utf-8")

    def test_probes_once_a_second_logs_each_probe_and_stops_on_a_click(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        self.desktop.replace_text(app.main, TARGET_BOX, f"127.0.0.1: {listener.port}")

        counters = tcp_counters()
        self.desktop.click(app.main, *PING_BUTTON)
        wait_until(lambda: listener.count >= 1, what="the first probe")
        first = listener.times[0]
        time.sleep(max(0, 10 - (time.monotonic() - first) - 0.01))
        in_ten_seconds = listener.count
        self.assertIn(in_ten_seconds, range(9, 12), "one probe a second")

        self.desktop.click(app.main, *PING_BUTTON)
        time.sleep(0.3)
        stopped_at = self.settled_count(listener, counters)
        time.sleep(2.5)
        self.assertEqual(self.settled_count(listener, counters), stopped_at, "no probe after the one under way")

        lines = self.read_log(app).splitlines()
        connects = self.connects_since(counters)
        self.assertEqual(len(lines), connects, "a line for each connect")
        self.assertEqual(stopped_at, connects, f"each connect accepted: {listener.describe()}")
        pattern = re.compile(rf"^连接 127\.0\.0\.1: {listener.port} 成功 延迟: (\d+) ms$")
        for line in lines:
            self.assertRegex(line, pattern)

        gaps = [b - a for a, b in zip(listener.times, listener.times[1:])]
        for gap in gaps:
            self.assertGreater(gap, 0.9)
            self.assertLess(gap, 1.2)

    def test_a_refused_port_logs_failures_and_unticking_stops_the_run(self):
        closed = ClosedPort()
        self.addCleanup(closed.close)
        port = closed.port
        app = self.start()
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        self.desktop.replace_text(app.main, TARGET_BOX, f"localhost:{port}")
        counters = tcp_counters()
        self.desktop.click(app.main, *PING_BUTTON)
        wait_until(lambda: self.connects_since(counters) >= 3, what="three refused connects")
        self.desktop.click(app.main, *CONTINUOUS_BOX)  # untick: the run ends
        self.desktop.click(app.main, *CONTINUOUS_BOX)  # tick again to see the log
        connects = self.connects_once_stopped(counters)
        before = self.read_log(app)
        time.sleep(1.5)
        after = self.read_log(app)
        self.assertEqual(before, after, "the run ended")
        lines = after.splitlines()
        self.assertEqual(len(lines), connects, "a line for each connect")
        self.assertIn(len(lines), (3, 4), "the run ends after the probe under way")
        for line in lines:
            self.assertEqual(line, f"连接 localhost:{port} 失败 !")

    def test_user_text_in_the_log_stays_and_lines_follow_it(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        # The log is there to click once the window has grown for it.
        wait_until(lambda: self.desktop.x11.client_geometry(app.main)[3] >= 272, what="the window grown for the log")
        self.desktop.click(app.main, *LOG_BOX)
        self.desktop.type("note")
        self.desktop.key("Return")
        self.assertEqual(self.read_log(app).strip(), "note", "the note typed into the log")
        self.desktop.replace_text(app.main, TARGET_BOX, f"127.0.0.1:{listener.port}")
        counters = tcp_counters()
        self.desktop.click(app.main, *PING_BUTTON)
        wait_until(lambda: listener.count >= 2, what="two probes")
        self.desktop.click(app.main, *PING_BUTTON)
        connects = self.connects_once_stopped(counters)
        lines = self.read_log(app).splitlines()
        self.assertEqual(lines[0], "note")
        self.assertEqual(len(lines) - 1, connects, "a line for each connect")
        self.assertEqual(self.settled_count(listener, counters), connects, listener.describe())

    def test_lines_follow_a_day_of_log_pasted_before_them(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        self.desktop.replace_text(app.main, TARGET_BOX, f"127.0.0.1:{listener.port}")
        day = [f"连接 127.0.0.1:80 成功 延迟: {second % 10} ms" for second in range(24 * 3600)]
        self.desktop.set_clipboard("\n".join(day) + "\n")
        self.desktop.click(app.main, *LOG_BOX)
        self.desktop.key("ctrl+v")

        counters = tcp_counters()
        self.desktop.click(app.main, *PING_BUTTON)
        wait_until(lambda: listener.count >= 3 or app.proc.poll() is not None, timeout=60,
                   what="three probes after the paste")
        if app.proc.poll() is not None:
            status = app.wait()
            self.fail(f"Kelvane ended with status {status} after the paste; it wrote: {app.stderr!r}")
        self.desktop.click(app.main, *PING_BUTTON)
        connects = self.connects_once_stopped(counters)

        lines = self.read_log(app).splitlines()
        self.assertEqual(len(lines), len(day) + connects, "a line for each connect")
        self.assertEqual(self.settled_count(listener, counters), connects, listener.describe())
        self.assertTrue(lines[:len(day)] == day, "the pasted day changed")
        for line in lines[len(day):]:
            self.assertRegex(line, rf"^连接 127\.0\.0\.1:{listener.port} 成功 延迟: \d+ ms$")

    def type_target(self, app, text):
        """Types the target and reads it back through the clipboard: on a busy
        machine a typed key can be lost, and a target without its ":" makes
        a click do nothing."""
        for _ in range(3):
            self.desktop.replace_text(app.main, TARGET_BOX, text)
            self.desktop.set_clipboard("(not copied)")
            self.desktop.key("ctrl+a")
            self.desktop.key("ctrl+c")
            typed = wait_until(lambda: (copied := self.desktop.clipboard()) != b"(not copied)" and copied,
                               what="the target on the clipboard")
            if typed == text.encode():
                return
        self.fail(f"the target box holds {typed!r}, not {text!r}")

    def test_closing_the_window_while_a_probe_waits_on_a_black_hole_ends_the_program_at_once(self):
        for continuous in (False, True):
            with self.subTest("continuous run" if continuous else "single probe"):
                app = self.start(SANITIZER_EXIT_WORK_OFF)
                try:
                    self.close_during_a_connect_to_the_black_hole(app, continuous)
                finally:
                    app.kill()  # a program that outlived the test ends here, with its connect

    def close_during_a_connect_to_the_black_hole(self, app, continuous):
        if continuous:
            self.desktop.click(app.main, *CONTINUOUS_BOX)
        self.type_target(app, f"{BLACK_HOLE}:80")
        self.desktop.click(app.main, *PING_BUTTON)
        wait_until(lambda: connects_under_way(BLACK_HOLE) == 1, what="a connect under way to the black hole")
        watch = UnmapWatch(self.desktop, app.main)
        self.addCleanup(watch.close)
        self.desktop.focus(app.main)
        self.desktop.key("Escape")
        status = app.proc.wait(timeout=5)
        ended_at = time.monotonic()
        self.assertEqual(status, 0)
        app.wait()  # what it wrote, read to the end
        wait_until(lambda: watch.gone_at is not None, timeout=5, what="the window's unmap from xev")
        after_ms = (ended_at - watch.gone_at) * 1000
        print(f"\n{'continuous run' if continuous else 'single probe'}: the program ended "
              f"{after_ms:.0f} ms after its window left the screen", flush=True)
        # About 30 ms on a quiet machine; the bound leaves room for a busy one
        # and still sits far below a connect's minutes or a run's second. An
        # instrumented build runs slower, but ends on its stops all the same.
        self.assertLess(after_ms, 2000 if SANITIZED else 500, "the program outlived its last window")
        self.assertEqual(app.stderr, b"")

    def test_closing_the_window_during_a_run_ends_the_program(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        self.desktop.replace_text(app.main, TARGET_BOX, f"127.0.0.1:{listener.port}")
        for _ in range(3):  # start, stop, start: a run goes on
            self.desktop.click(app.main, *PING_BUTTON)
        wait_until(lambda: listener.count >= 2, what="a run")
        started = time.monotonic()
        self.desktop.key("Escape")
        self.assertEqual(app.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 2)


if __name__ == "__main__":
    run_inside_network_namespace()
    main()
