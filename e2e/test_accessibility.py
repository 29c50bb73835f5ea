# SPDX-License-Identifier: MIT
"""What a screen reader finds in Kelvane, read through AT-SPI."""

import re

import pyatspi

from harness import DesktopTestCase, main, wait_until
from loopback_peers import AcceptAndCloseListener
from places import CHECK_BUTTON, CONTINUOUS_BOX, FRONT_BOX, PING_BUTTON, SITE_BUTTON, TARGET_BOX


# By pyatspi's numbers: the names of roles change between at-spi2-core releases.
BUTTON, CHECK_BOX, LABEL, TEXT = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT


def find(objects, role, name=None):
    return [o for o in objects if o["role"] == role and (name is None or o["name"] == name)]


class AccessibilityTest(DesktopTestCase):
    accessibility = True

    def test_every_control_is_announced_by_what_it_shows_or_what_it_is(self):
        app = self.start()
        objects = self.desktop.accessible_objects()
        for role, name in ((BUTTON, "PING"), (BUTTON, "检测网站存活"),
                           (CHECK_BOX, "持续PING"), (CHECK_BOX, "前端显示"),
                           (LABEL, "IP:端口"), (LABEL, "Kelvane"),
                           (TEXT, "IP:端口")):
            with self.subTest(role=str(role), name=name):
                self.assertEqual(len(find(objects, role, name)), 1)
        self.assertEqual(find(objects, TEXT, "IP:端口")[0]["text"], "www.example.com:80")
        self.assertIn("checked", find(objects, CHECK_BOX, "前端显示")[0]["states"])
        self.assertNotIn("checked", find(objects, CHECK_BOX, "持续PING")[0]["states"])
        # The log is out of view in single mode, and announced once continuous mode shows it.
        self.assertEqual([o for o in find(objects, TEXT, "PING日志") if "showing" in o["states"]], [])
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        logs = wait_until(lambda: [o for o in find(self.desktop.accessible_objects(), TEXT, "PING日志")
                                   if "showing" in o["states"]], what="the log announced")
        self.assertEqual(len(logs), 1)

    def focus_order(self, app, stops, key="Tab"):
        self.desktop.click(app.main, *TARGET_BOX)
        order = []
        for _ in range(stops):
            focused = wait_until(lambda: [o for o in self.desktop.accessible_objects() if "focused" in o["states"]
                                          and o["role"] in (TEXT, BUTTON, CHECK_BOX)], what="focus")
            order.append(focused[0]["name"])
            self.desktop.key(key)
        return order

    def test_tab_moves_through_the_controls_from_top_left_to_bottom_right(self):
        app = self.start()
        # The log is out of view in single mode: Tab passes it by.
        self.assertEqual(self.focus_order(app, 6), ["IP:端口", "PING", "持续PING", "检测网站存活", "前端显示", "IP:端口"])
        # In view in continuous mode, it is the last stop: back-tab reaches it first.
        self.desktop.click(app.main, *CONTINUOUS_BOX)
        self.assertEqual(self.focus_order(app, 2, key="shift+Tab"), ["IP:端口", "PING日志"])

    def test_the_status_after_a_ping_and_a_verdict_are_read_out(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        self.desktop.replace_text(app.main, TARGET_BOX, f"127.0.0.1:{listener.port}")
        self.desktop.click(app.main, *PING_BUTTON)

        def status():
            labels = [o["name"] for o in find(self.desktop.accessible_objects(), LABEL)]
            return next((n for n in labels if "连接" in n), None)
        self.assertRegex(wait_until(status, what="the status text"), r"^ {18}连接成功！ 延迟:\d+Ms$")

        self.desktop.click(app.main, *FRONT_BOX)
        self.desktop.click(app.main, *SITE_BUTTON)
        site = self.desktop.find_window("^站点存活检测$")
        wait_until(lambda: self.desktop.x11.outer_geometry(site)[2:] == (392, 292), what="the site window placed")
        objects = self.desktop.accessible_objects()
        self.assertEqual(len(find(objects, TEXT, "检测站点：")), 1)
        self.desktop.focus(site)
        self.desktop.click(site, *CHECK_BUTTON)  # nothing typed: the site cannot be reached
        self.assertEqual(self.desktop.message_box_text(), "站点无法连接")


if __name__ == "__main__":
    main()
