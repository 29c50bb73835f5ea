"""The command line and start-up without a desktop: the real binary in an
environment with no display, or with one that does not answer."""

import os
import re
import subprocess
import tempfile
import unittest

from harness import KELVANE

VERSION = re.search(r"project\(Kelvane VERSION ([0-9.]+)",
                    open(os.path.join(os.path.dirname(__file__), "..", "CMakeLists.txt")).read()).group(1)
NEEDS_DESKTOP = re.compile(r"^kelvane: Kelvane needs a graphical desktop, .+\.$")


def run_kelvane(args, **variables):
    """Runs Kelvane in a bare environment (no display unless given) with core
    dumps allowed, in a directory of its own; returns the result and the files
    it left there."""
    with tempfile.TemporaryDirectory(prefix="kelvane-cli-") as directory:
        env = {"PATH": "/usr/bin:/bin", "HOME": directory, "LANG": "C.UTF-8", "XDG_RUNTIME_DIR": directory}
        env.update({name: value for name, value in variables.items() if value is not None})
        result = subprocess.run(["sh", "-c", 'ulimit -c unlimited 2>/dev/null; exec "$0" "$@"', KELVANE, *args],
                                cwd=directory, env=env, capture_output=True, text=True, timeout=60)
        left = [name for name in os.listdir(directory) if name.startswith("core")]
    return result, left


class CommandLineTest(unittest.TestCase):
    def check_answers(self, cases, status, speaks_on):
        """Each case ends with status, says what its pattern matches on the
        stream speaks_on ("stdout" or "stderr"), and nothing on the other."""
        silent_on = "stderr" if speaks_on == "stdout" else "stdout"
        for name, args, said in cases:
            with self.subTest(name):
                result, _ = run_kelvane(args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertRegex(getattr(result, speaks_on), said)
                self.assertEqual(getattr(result, silent_on), "")

    def test_answers_without_a_display(self):
        self.check_answers([
            ("version", ["--version"], f"^kelvane {re.escape(VERSION)}\n$"),
            ("short version", ["-v"], f"^kelvane {re.escape(VERSION)}\n$"),
            ("help", ["--help"], r"(?s)^Usage: .*kelvane.*--help.*--version"),
            ("short help", ["-h"], r"(?s)^Usage: .*kelvane.*--help.*--version"),
        ], status=0, speaks_on="stdout")

    def test_other_arguments_are_errors(self):
        self.check_answers([
            ("unknown long option", ["--bogus"], "^kelvane: Unknown option 'bogus'.\n"),
            ("unknown short option", ["-x"], "^kelvane: Unknown option 'x'.\n"),
            ("qt's help-all, in a program with no qt options", ["--help-all"], "^kelvane: Unknown option 'help-all'.\n"),
            ("an argument", ["www.example.com:80"], "^kelvane: Unexpected argument 'www.example.com:80'.\n$"),
        ], status=1, speaks_on="stderr")

    def test_no_desktop_is_one_line_and_status_1(self):
        unreachable = os.path.join(tempfile.gettempdir(), "kelvane-no-such-wayland-socket")
        cases = [
            ("no display variables", {}),
            ("x display not answering", {"DISPLAY": ":97"}),
            ("x display not answering in a wayland session", {"DISPLAY": ":97", "XDG_SESSION_TYPE": "wayland"}),
            ("wayland display not answering", {"WAYLAND_DISPLAY": unreachable, "XDG_SESSION_TYPE": "wayland"}),
            ("xcb asked for without a display", {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": unreachable}),
            ("wayland asked for without a wayland display", {"QT_QPA_PLATFORM": "wayland", "DISPLAY": ":97"}),
        ]
        for name, variables in cases:
            with self.subTest(name):
                result, cores = run_kelvane([], **variables)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertRegex(lines[0], NEEDS_DESKTOP)
                self.assertEqual(cores, [])


if __name__ == "__main__":
    unittest.main()
