# SPDX-License-Identifier: MIT
"""The main window and a single PING, driven as a user drives them."""

import time

from harness import SCREEN, DesktopTestCase, main, wait_until
from loopback_peers import AcceptAndCloseListener, FullBacklogListener
from places import CONTINUOUS_BOX, FRONT_BOX, PING_BUTTON, TARGET_BOX


class MainWindowTest(DesktopTestCase):
    def test_starts_centred_and_grows_with_continuous_mode(self):
        app = self.start()
        left, top = (SCREEN[0] - 325) // 2, (SCREEN[1] - 140) // 2
        wait_until(lambda: self.desktop.x11.outer_geometry(app.main) == (left, top, 325, 140),
                   what="325 x 140 centred")

        self.desktop.click(app.main, *CONTINUOUS_BOX)
        wait_until(lambda: self.desktop.x11.outer_geometry(app.main) == (left, top, 325, 297), what="297 high")
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        wait_until(lambda: self.desktop.x11.outer_geometry(app.main) == (left, top, 325, 140), what="140 high again")

    def test_always_on_top_follows_front_display_without_moving(self):
        app = self.start()
        wait_until(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.x11.net_wm_state(app.main), what="above at start")
        # The client size is fitted to the frame only once the frame is known.
        outer = lambda: self.desktop.x11.outer_geometry(app.main)  # noqa: E731
        before = wait_until(lambda: (geometry := outer())[2:] == (325, 140) and geometry, what="325 x 140 outer")

        self.desktop.click(app.main, *FRONT_BOX)
        wait_until(lambda: "_NET_WM_STATE_ABOVE" not in self.desktop.x11.net_wm_state(app.main), what="above cleared")
        self.assertEqual(self.desktop.x11.outer_geometry(app.main), before)

        self.desktop.click(app.main, *FRONT_BOX)
        wait_until(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.x11.net_wm_state(app.main), what="above again")
        self.assertEqual(self.desktop.x11.outer_geometry(app.main), before)

    def test_a_ping_click_makes_exactly_one_connection(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        self.desktop.paste_text(app.main, TARGET_BOX, f"127.0.0.1:{listener.port}")
        self.desktop.click(app.main, *PING_BUTTON)
        wait_until(lambda: listener.count == 1, what="one connection")
        time.sleep(1.5)
        self.assertEqual(listener.count, 1)

    def test_escape_ends_the_program_with_status_0(self):
        app = self.start()
        self.desktop.focus(app.main)
        self.desktop.key("Escape")
        self.assertEqual(app.wait(), 0)

    def test_any_target_text_never_crashes_or_hangs(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        targets = [
            "a" * 50000 + ":" + "9" * 50000,
            ":" * 1000,
            "中文主机名:八十",
            "😀🙂:😀",
            "\t\x01\x02\x7f:\x1b80",
            f"127.0.0.1:{listener.port}",
        ]
        for target in targets:
            self.desktop.paste_text(app.main, TARGET_BOX, target)
            self.desktop.click(app.main, *PING_BUTTON)
        # A slow build (AddressSanitizer) can take its pastes after the
        # clipboard already holds a later text: the sound target may then be
        # pasted, and probed, for an earlier click too.
        wait_until(lambda: listener.count >= 1, timeout=20, what="the last, sound target probed")
        self.assertIsNone(app.proc.poll())
        self.desktop.focus(app.main)
        self.desktop.key("Escape")
        self.assertEqual(app.wait(), 0)

    def test_closing_while_workers_wait_in_a_connect_ends_at_once(self):
        silent = FullBacklogListener()
        self.addCleanup(silent.close)
        app = self.start()
        self.desktop.paste_text(app.main, TARGET_BOX, f"127.0.0.1:{silent.port}")
        for _ in range(5):
            self.desktop.click(app.main, *PING_BUTTON)
        time.sleep(0.5)
        self.assertIsNone(app.proc.poll())
        started = time.monotonic()
        self.desktop.focus(app.main)
        self.desktop.key("Escape")
        self.assertEqual(app.wait(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 3)
        self.assertEqual(app.stdout, b"")
        self.assertEqual(app.stderr, b"")


if __name__ == "__main__":
    main()
