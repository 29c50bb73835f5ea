# SPDX-License-Identifier: MIT
"""Continuous PING: a probe a second with a running log, until stopped."""

import re
import subprocess
import time
import unittest

from harness import DesktopTestCase, run_inside_network_namespace, wait_until
from loopback_peers import AcceptAndCloseListener, ClosedPort, tcp_counters
from places import CONTINUOUS_BOX, LOG_BOX, PING_BUTTON, TARGET_BOX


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
        # A long log takes a while to copy.
        copied = wait_until(lambda: (text := self.desktop.clipboard()) != unread and text, timeout=20,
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
        self.desktop.click(app.main, *LOG_BOX)
        self.desktop.type("note")
        self.desktop.key("Return")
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
        wait_until(lambda: listener.count >= 3 or app.proc.poll() is not None, timeout=20,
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
    unittest.main()
