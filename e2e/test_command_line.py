# SPDX-License-Identifier: MIT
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


def bare_environment(directory, variables):
    """A bare session's variables, with no display unless given."""
    env = {"PATH": "/usr/bin:/bin", "HOME": directory, "LANG": "C.UTF-8", "XDG_RUNTIME_DIR": directory}
    env.update({name: value for name, value in variables.items() if value is not None})
    return env


def start_command(args):
    """Kelvane with core dumps allowed, so that an abort leaves one."""
    return ["sh", "-c", 'ulimit -c unlimited 2>/dev/null; exec "$0" "$@"', KELVANE, *args]


def run_kelvane(args, **variables):
    """Runs Kelvane in a bare environment, in a directory of its own; returns
    the result and the core files it left."""
    with tempfile.TemporaryDirectory(prefix="kelvane-cli-") as directory:
        result = subprocess.run(start_command(args), cwd=directory, env=bare_environment(directory, variables),
                                capture_output=True, text=True, timeout=60)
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
        version = f"^kelvane {re.escape(VERSION)}\n$"
        usage = r"(?s)^Usage: .*kelvane.*--help.*--version"
        self.check_answers([
            ("version", ["--version"], version),
            ("short version", ["-v"], version),
            ("help", ["--help"], usage),
            ("short help", ["-h"], usage),
            ("help after qt's options", ["-platform", "xcb", "-style", "fusion", "--help"], usage),
            ("version before the end of options", ["--version", "--"], version),
        ], status=0, speaks_on="stdout")

    def test_other_arguments_are_errors(self):
        self.check_answers([
            ("unknown long option, as typed", ["--bogus"], "^kelvane: Unknown option '--bogus'.\n$"),
            ("unknown short option, as typed", ["-x"], "^kelvane: Unknown option '-x'.\n$"),
            ("unknown letters are one option", ["-zq"], "^kelvane: Unknown option '-zq'.\n$"),
            ("qt's help-all, which needs a display to list qt's options", ["--help-all"],
             "^kelvane: Unknown option '--help-all'.\n$"),
            ("unknown option after qt's", ["-platform", "offscreen", "-zq"], "^kelvane: Unknown option '-zq'.\n$"),
            ("qt's option without its value", ["-platform"], "^kelvane: Missing value after '-platform'.\n$"),
            ("an argument", ["www.example.com:80"], "^kelvane: Unexpected argument 'www.example.com:80'.\n$"),
            ("an argument after the end of options", ["--", "-v"], "^kelvane: Unexpected argument '-v'.\n$"),
        ], status=1, speaks_on="stderr")

    def test_no_desktop_is_one_line_and_status_1(self):
        unreachable = os.path.join(tempfile.gettempdir(), "kelvane-no-such-wayland-socket")
        cases = [
            ("no display variables", [], {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"),
            ("only the end of options", ["--"], {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"),
            ("qt's options without a display", ["-style", "fusion", "-reverse"], {},
             "neither DISPLAY nor WAYLAND_DISPLAY is set"),
            ("x display not answering", [], {"DISPLAY": ":97"}, "DISPLAY=:97 does not answer"),
            ("x display not answering in a wayland session", [], {"DISPLAY": ":97", "XDG_SESSION_TYPE": "wayland"},
             "DISPLAY=:97 does not answer"),
            ("wayland display not answering", [], {"WAYLAND_DISPLAY": unreachable, "XDG_SESSION_TYPE": "wayland"},
             f"WAYLAND_DISPLAY={unreachable} does not answer"),
            ("xcb asked for without a display", [], {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": unreachable},
             "QT_QPA_PLATFORM=xcb has no display set"),
            ("wayland asked for without a wayland display", [], {"QT_QPA_PLATFORM": "wayland", "DISPLAY": ":97"},
             "QT_QPA_PLATFORM=wayland has no display set"),
            ("-display names the display", ["-display", ":97"], {}, "-display :97 does not answer"),
            ("-display wins over DISPLAY", ["--display", ":97"], {"DISPLAY": ":0"}, "-display :97 does not answer"),
            ("-platform wins over QT_QPA_PLATFORM", ["-platform", "xcb"], {"QT_QPA_PLATFORM": "offscreen"},
             "-platform xcb has no display set"),
            ("-platform xcb with a -display not answering", ["-platform", "xcb", "-display", ":97"], {},
             "-display :97 does not answer"),
        ]
        for name, args, variables, reason in cases:
            with self.subTest(name):
                result, cores = run_kelvane(args, **variables)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertRegex(lines[0], NEEDS_DESKTOP)
                self.assertIn(f", and {reason}.", lines[0])
                self.assertEqual(result.stdout, "")
                self.assertEqual(cores, [])

    def test_a_platform_that_needs_no_display_starts_the_windows(self):
        """-platform offscreen is a place to show the windows, in any
        environment: the program starts and runs until it is ended."""
        cases = [
            ("no display variables", {}),
            ("a dead x display beside it", {"DISPLAY": ":97"}),
        ]
        args = ["-platform", "offscreen", "-style", "fusion", "-reverse", "-qwindowtitle", "Kelvane",
                "-qwindowgeometry", "325x140+0+0", "-stylesheet", "/dev/null"]
        for name, variables in cases:
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="kelvane-cli-") as directory:
                program = subprocess.Popen(start_command(args), cwd=directory,
                                           env=bare_environment(directory, variables),
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                try:
                    # A program that refuses its command line ends at once.
                    status = program.wait(timeout=2)
                except subprocess.TimeoutExpired:
                    status = None
                program.terminate()
                out, err = program.communicate(timeout=30)
                self.assertIsNone(status, f"ended with status {status}; wrote: {out!r} {err!r}")
                self.assertNotIn("kelvane:", err)


if __name__ == "__main__":
    unittest.main()
