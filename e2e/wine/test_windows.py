# SPDX-License-Identifier: MIT
"""kelvane.exe under Wine as a Windows user meets it: both windows, a PING
answered and refused, a continuous run, always on top, the site check
against nginx, the speed-test page handed to the shell, Esc, and the end
while a connect hangs. Runs in a network namespace of its own, with nginx on
port 80 of its loopback and a host that swallows every packet."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from wine_desktop import VK_ESCAPE, VK_RETURN, VK_TAB, WineDesktop, end_on_signals, wait_until  # noqa: I100 (sets sys.path)

from harness import add_black_hole, main, run_inside_network_namespace, watch
from kelvane_exe import BOX_CAPTION, SITE_CAPTION, WINDOW_DRIVER, KelvaneExe
from loopback_peers import AcceptAndCloseListener, ClosedPort
from test_continuous_run import connects_under_way
from test_site_window import NGINX_CONF

BLACK_HOLE = "10.79.0.2"

SUCCESS = re.compile(r"^ {18}连接成功！ 延迟:\d+Ms$")
FAILURE = " " * 18 + "连接失败！"

# Client positions and sizes, and texts, of the controls a user meets.
MAIN_CONTROLS = {
    "按钮12": ((104, 88, 112, 24), "检测网站存活"),
    "编辑框2": ((2, 116, 315, 152), None),
    "选择框2": ((250, 93, 68, 16), "前端显示"),
    "选择框1": ((4, 93, 72, 16), "持续PING"),
    "标签3": ((8, 69, 304, 24), '编辑框内容必须为"IP:端口"格式 如:"192.168.1.1:80"'),
    "按钮1": ((256, 45, 50, 25), "PING"),
    "编辑框1": ((72, 45, 176, 24), None),
    "标签2": ((8, 45, 56, 24), "IP:端口"),
}
SITE_CONTROLS = {
    "按钮13": ((120, 208, 144, 48), "查网站延迟时间"),
    "标签1": ((8, 32, 72, 40), "检测站点："),
    "标签2": ((8, 136, 370, 64), "注：\r\n\r\n 本程序原理为GET发送数据，判断返回的数据\r\n\r\n "),
    "按钮1": ((80, 88, 224, 40), "检测站点是否存活"),
    "编辑框1": ((80, 32, 264, 40), ""),
}


def setUpModule():
    """Each part is undone by a module clean-up, which runs also when a later
    part fails to start."""
    global desktop, driver, nginx_dir
    nginx_dir = tempfile.mkdtemp(prefix="kelvane-nginx-")
    unittest.addModuleCleanup(shutil.rmtree, nginx_dir, ignore_errors=True)
    with open(os.path.join(nginx_dir, "nginx.conf"), "w") as conf:
        conf.write(NGINX_CONF.format(dir=nginx_dir))
    subprocess.run(["nginx", "-p", nginx_dir, "-c", "nginx.conf"], check=True)
    unittest.addModuleCleanup(stop_nginx)
    unittest.addModuleCleanup(subprocess.run, ["ip", "netns", "del", os.environ["KELVANE_NETNS"] + "-hole"],
                              check=False)
    add_black_hole(os.environ["KELVANE_NETNS"] + "-hole", BLACK_HOLE, "wh")
    desktop = WineDesktop(WINDOW_DRIVER)
    unittest.addModuleCleanup(desktop.close)
    driver = desktop.driver


def stop_nginx():
    with open(os.path.join(nginx_dir, "nginx.pid")) as pid:
        os.kill(int(pid.read()), 15)


def requests_seen():
    """The requests nginx answered (not the empty ones it notes when a
    kept-alive connection closes)."""
    with open(os.path.join(nginx_dir, "access.log")) as log:
        return [line for line in log.read().splitlines() if '"GET ' in line]


class WineTestCase(unittest.TestCase):
    def start(self):
        app = KelvaneExe(desktop, driver)
        watch(self, app)
        return app

    def control(self, app, window, table, name):
        (x, y, _, _), _ = table[name]
        return app.control_at(window, x, y)

    def text_becomes(self, hwnd, wanted, timeout=10):
        """Waits for a control's text to match (a string or a pattern)."""
        last = {}

        def matches():
            last["text"] = driver.text(hwnd)
            return wanted.match(last["text"]) if hasattr(wanted, "match") else last["text"] == wanted

        try:
            wait_until(matches, timeout=timeout, interval=0.1, what="the text")
        except AssertionError:
            self.fail(f"the text is {last.get('text')!r}, not {getattr(wanted, 'pattern', wanted)!r}")
        return last["text"]

    def assert_placed(self, window, client_size, controls, table):
        """The layout's client size inside whatever frame the system draws
        (its height is the system's, and Wine's differ between releases),
        the whole window centred on the work area, and every control where
        the layout puts it, whole inside the client area."""
        left, top, right, bottom = window["rect"]
        work = window["work"]
        client = window["client"]
        self.assertEqual((client[2] - client[0], client[3] - client[1]), client_size)
        width, height = right - left, bottom - top
        self.assertEqual((left, top), (work[0] + (work[2] - work[0] - width) // 2,
                                       work[1] + (work[3] - work[1] - height) // 2), "centred on the work area")
        by_place = {tuple(c["rect"][:2]): c for c in controls}
        for name, ((x, y, w, h), text) in table.items():
            with self.subTest(control=name):
                control = by_place.get((x, y))
                self.assertIsNotNone(control, f"{name} at {x}, {y}: {controls}")
                self.assertEqual(control["rect"], [x, y, x + w, y + h])
                if text is not None:
                    self.assertEqual(control["text"], text)
                if control["visible"] and y < client[3]:
                    self.assertLessEqual(x + w, client[2], "whole inside the client area")
                    self.assertLessEqual(y + h, client[3], "whole inside the client area")


# _MOTIF_WM_HINTS bits, as Wine sets them from a window's styles.
MWM_FUNC_MINIMIZE = 0x08
MWM_FUNC_MAXIMIZE = 0x10
MWM_FUNC_CLOSE = 0x20
MWM_DECOR_MINIMIZE = 0x20
MWM_DECOR_MAXIMIZE = 0x40
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000
WS_THICKFRAME = 0x00040000


class TitleBarTest(WineTestCase):
    def test_the_title_bar_asks_for_the_layouts_boxes(self):
        """A close box in both windows, a minimise box in the site window
        alone, no maximise box: in the window's styles, in what Wine asks of
        the window manager, and in what openbox then allows. Openbox draws a
        minimise button all the same (it lets no hint take a button away)."""
        app = self.start()
        driver.click(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框2")["hwnd"])
        site = app.open_site_window()
        for caption, window, minimise in (("^Kelvane ", driver.window(app.hwnd), False),
                                          (f"^{SITE_CAPTION}$", site, True)):
            with self.subTest(window=caption):
                style = window["style"]
                self.assertEqual(bool(style & WS_MINIMIZEBOX), minimise, hex(style))
                self.assertFalse(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), hex(style))
                found = wait_until(lambda: desktop.x11.search(caption), what=f"the X window {caption}")
                self.assertEqual(len(found), 1, found)
                flags, functions, decorations = desktop.x11.motif_hints(found[0])[:3]
                print(f"\n{caption}: style {style:#x}, _MOTIF_WM_HINTS functions {functions:#x} decorations"
                      f" {decorations:#x}, allowed {sorted(desktop.x11.allowed_actions(found[0]))}", flush=True)
                self.assertEqual(flags & 3, 3, "functions and decorations given")
                self.assertEqual(bool(functions & MWM_FUNC_MINIMIZE), minimise)
                self.assertEqual(bool(decorations & MWM_DECOR_MINIMIZE), minimise)
                self.assertFalse(functions & MWM_FUNC_MAXIMIZE)
                self.assertFalse(decorations & MWM_DECOR_MAXIMIZE)
                self.assertTrue(functions & MWM_FUNC_CLOSE)
                allowed = desktop.x11.allowed_actions(found[0])
                self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
                self.assertFalse({"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                  "_NET_WM_ACTION_RESIZE"} & allowed, allowed)


class MainWindowTest(WineTestCase):
    def test_opens_centred_with_every_control_whole(self):
        app = self.start()
        window = driver.window(app.hwnd)
        controls = driver.controls(app.hwnd)
        self.assert_placed(window, (319, 115), [c for c in controls if c["visible"]],
                           {k: v for k, v in MAIN_CONTROLS.items() if k != "编辑框2"})
        self.assertTrue(window["topmost"], "always on top at start")
        self.assertTrue(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框2")["checked"])
        self.assertFalse(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框1")["checked"])
        self.assertRegex(self.control(app, app.hwnd, MAIN_CONTROLS, "编辑框1")["text"], r"^\S+:80$")

    def test_tab_goes_through_the_tab_stops_in_their_order(self):
        app = self.start()
        names = {self.control(app, app.hwnd, MAIN_CONTROLS, name)["hwnd"]: name for name in MAIN_CONTROLS}
        focused = lambda: names.get(driver.window(app.hwnd)["focus"])  # noqa: E731
        wait_until(lambda: focused() == "编辑框1", what="the focus on 编辑框1 at start")
        seen = ["编辑框1"]
        for _ in range(5):  # the log, out of view in single mode, is no stop
            before = focused()
            driver.key(app.hwnd, VK_TAB)
            wait_until(lambda: focused() != before, what=f"the focus to move on from {before}")
            seen.append(focused())
        self.assertEqual(seen, ["编辑框1", "按钮1", "选择框1", "按钮12", "选择框2", "编辑框1"])

    def test_always_on_top_follows_its_box(self):
        app = self.start()
        front = self.control(app, app.hwnd, MAIN_CONTROLS, "选择框2")["hwnd"]
        for expected in (False, True, False):
            driver.click(front)
            wait_until(lambda: driver.window(app.hwnd)["topmost"] == expected, what=f"topmost {expected}")
            self.assertEqual(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框2")["checked"], expected)

    def test_a_single_ping_answered_and_refused(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        closed = ClosedPort()
        self.addCleanup(closed.close)
        app = self.start()
        target = self.control(app, app.hwnd, MAIN_CONTROLS, "编辑框1")["hwnd"]
        button = self.control(app, app.hwnd, MAIN_CONTROLS, "按钮1")["hwnd"]
        status = self.control(app, app.hwnd, MAIN_CONTROLS, "标签3")["hwnd"]
        for port, wanted, accepted in ((listener.port, SUCCESS, 1), (closed.port, FAILURE, 0),
                                       (listener.port, SUCCESS, 1)):
            with self.subTest(port=port):
                before = listener.count
                driver.set_text(status, "")  # each answer seen as it comes
                driver.set_text(target, f"127.0.0.1:{port}")
                driver.click(button)
                self.text_becomes(status, wanted)
                wait_until(lambda: listener.count - before == accepted, what=f"{accepted} connect accepted")
                self.assertEqual(driver.text(button), "PING")

    def test_a_continuous_run_logs_each_probe_until_stopped(self):
        listener = AcceptAndCloseListener()
        self.addCleanup(listener.close)
        app = self.start()
        corner = driver.window(app.hwnd)["rect"][:2]
        driver.click(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框1")["hwnd"])
        wait_until(lambda: driver.window(app.hwnd)["client"][3] == 272, what="the client 272 high")
        window = driver.window(app.hwnd)
        self.assertEqual(window["rect"][:2], corner, "the top-left corner stays")
        self.assert_placed_log_box(app, window)
        button = self.control(app, app.hwnd, MAIN_CONTROLS, "按钮1")["hwnd"]
        log = self.control(app, app.hwnd, MAIN_CONTROLS, "编辑框2")["hwnd"]
        self.assertEqual(driver.text(button), "开始")
        driver.set_text(self.control(app, app.hwnd, MAIN_CONTROLS, "编辑框1")["hwnd"], f"127.0.0.1:{listener.port}")
        driver.click(button)
        self.text_becomes(button, "停止")
        line = f"连接 127.0.0.1:{listener.port} 成功 延迟: \\d+ ms\r\n"
        self.text_becomes(log, re.compile(f"^({line}){{3}}"), timeout=20)
        driver.click(button)
        self.text_becomes(button, "开始")
        # The probe under way when the caption changed is logged; then none.
        time.sleep(2.5)
        stopped = driver.text(log)
        time.sleep(2)
        self.assertEqual(driver.text(log), stopped, "no probe after the stop")
        self.assertRegex(stopped, f"^({line})+$")
        self.assertEqual(stopped.count("\r\n"), listener.count, "one log line per connect")

    def assert_placed_log_box(self, app, window):
        (x, y, w, h), _ = MAIN_CONTROLS["编辑框2"]
        box = app.control_at(app.hwnd, x, y)
        self.assertTrue(box["visible"])
        # Read row by row by the driver, joined as an edit box's lines.
        self.assertEqual(box["class"], "SysListView32", "the log is a virtual list")
        self.assertLessEqual(y + h, window["client"][3], "the log whole inside the grown window")

    def test_esc_closes_the_window_and_ends_the_program(self):
        app = self.start()
        driver.key(app.hwnd, VK_ESCAPE)
        self.assertTrue(driver.gone(app.hwnd), "the window closed")
        self.assertEqual(app.wait(), 0)

    def test_closing_while_a_connect_hangs_ends_the_program_at_once(self):
        for continuous in (False, True):
            with self.subTest("continuous run" if continuous else "single probe"):
                app = self.start()
                if continuous:
                    driver.click(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框1")["hwnd"])
                    self.text_becomes(self.control(app, app.hwnd, MAIN_CONTROLS, "按钮1")["hwnd"], "开始")
                driver.set_text(self.control(app, app.hwnd, MAIN_CONTROLS, "编辑框1")["hwnd"], f"{BLACK_HOLE}:80")
                driver.click(self.control(app, app.hwnd, MAIN_CONTROLS, "按钮1")["hwnd"])
                wait_until(lambda: connects_under_way(BLACK_HOLE) == 1, what="a connect under way to the black hole")
                closed_at = time.monotonic()
                driver.close_window(app.hwnd)
                status = app.wait(timeout=10)
                ended = time.monotonic() - closed_at
                print(f"\n{'continuous run' if continuous else 'single probe'}: the program ended {ended:.2f} s "
                      "after the close", flush=True)
                self.assertEqual(status, 0)
                # Windows gives such a connect up after 21 s, Wine after
                # minutes: an end within a few seconds owes nothing to either.
                self.assertLess(ended, 5)


class SiteWindowTest(WineTestCase):
    def test_opens_centred_with_every_control_whole(self):
        app = self.start()
        site = app.open_site_window()
        self.assert_placed(site, (386, 267), driver.controls(site["hwnd"]), SITE_CONTROLS)
        self.assertFalse(site["topmost"])

    def test_the_site_check_against_nginx(self):
        self.check_sites((("127.0.0.1/ok", "站点正常连接", "GET /ok "),
                          ("127.0.0.1/moved", "站点无法连接", "GET /moved ")))

    def test_a_site_that_refuses_is_told_at_once(self):
        # Nothing listens on port 80 of 127.0.0.2.
        self.check_sites((("127.0.0.2/ok", "站点无法连接", None),))

    def check_sites(self, rows):
        app = self.start()
        # Unticked, so that the site window can come in front of the main one.
        driver.click(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框2")["hwnd"])
        site = app.open_site_window()
        address = self.control(app, site["hwnd"], SITE_CONTROLS, "编辑框1")["hwnd"]
        check = self.control(app, site["hwnd"], SITE_CONTROLS, "按钮1")["hwnd"]
        for typed, verdict, request in rows:
            with self.subTest(address=typed):
                seen = len(requests_seen())
                driver.set_text(address, typed)
                driver.click(check)  # posted: it opens a modal box
                box = driver.message_box(app.pid)
                driver.key(box["hwnd"], VK_RETURN)
                self.assertTrue(driver.gone(box["hwnd"]), "the box closed")
                self.assertEqual((box["caption"], box["texts"], len(box["buttons"])), (BOX_CAPTION, [verdict], 1))
                if request:
                    wait_until(lambda: len(requests_seen()) > seen, what="the request in nginx's log")
                    new = requests_seen()[seen:]
                    self.assertEqual(len(new), 1, new)
                    self.assertIn(f'"{request}', new[0])
                else:
                    self.assertEqual(requests_seen()[seen:], [], "nothing reached nginx")

    def test_the_speed_test_page_goes_to_the_shell(self):
        app = self.start()
        driver.click(self.control(app, app.hwnd, MAIN_CONTROLS, "选择框2")["hwnd"])
        site = app.open_site_window()
        address = self.control(app, site["hwnd"], SITE_CONTROLS, "编辑框1")["hwnd"]
        button = self.control(app, site["hwnd"], SITE_CONTROLS, "按钮13")["hwnd"]
        for typed in ("example.org", "http://example.org/a", "", "测速.中国/路 径"):
            with self.subTest(address=typed):
                before = len(desktop.opened_urls())
                driver.set_text(address, typed)
                driver.click(button)
                wait_until(lambda: len(desktop.opened_urls()) == before + 1, what="the URL handed to the browser")
                got = desktop.opened_urls()[-1]
                print(f"\n{typed!r}: the browser got {got!r}", flush=True)
                # Chinese characters come through as themselves (GBK read
                # with code page 936); Wine's winebrowser escapes a blank.
                self.assertRegex(got.replace("%20", " "), "^http://[^/]+/speedtest/" + re.escape(typed) + "$")
        self.assertTrue(driver.no_message_box(app.pid), "no message box")

    def test_esc_closes_the_site_window_alone(self):
        app = self.start()
        site = app.open_site_window()
        driver.key(site["hwnd"], VK_ESCAPE)
        self.assertTrue(driver.gone(site["hwnd"]), "the site window closed")
        self.assertIsNone(app.proc.poll(), "the program goes on with its main window")
        self.assertTrue(driver.window(app.hwnd)["exists"])


if __name__ == "__main__":
    end_on_signals()
    run_inside_network_namespace()
    main()
