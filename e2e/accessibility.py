# SPDX-License-Identifier: MIT
"""The program as a screen reader sees it, over AT-SPI: its accessible
objects, one {"role", "role_name", "name", "text", "depth", "states"} each,
in tree order. The role is pyatspi's number (pyatspi.ROLE_PUSH_BUTTON, ...):
its name changes between at-spi2-core releases ("push button", then
"button").

The tree is read in a process of its own, started with the desktop's
environment: pyatspi finds its bus once, when it is first imported.
    e2e/accessibility.py [APP_NAME]     prints the tree as JSON"""

import json
import os
import subprocess
import sys
import time

from session import wait_until


def accessible_objects(env, app_name="kelvane"):
    """The objects of the running program app_name on the desktop of env."""
    out = subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), app_name], env=env, capture_output=True,
                         text=True, timeout=60).stdout
    return json.loads(out or "[]")


def message_box_text(env, timeout=20.0):
    """The text of the program's open "信息：" box."""
    import pyatspi  # Debian's python3 has it; only the accessibility tests need it

    def read():
        objects = accessible_objects(env)
        for index, box in enumerate(objects):
            if box["role"] == pyatspi.ROLE_ALERT and box["name"] == "信息：":
                for inner in objects[index + 1:]:
                    if inner["depth"] <= box["depth"]:
                        break
                    if inner["role"] == pyatspi.ROLE_LABEL and inner["name"]:
                        return inner["name"]
        return None
    return wait_until(read, timeout, interval=0.2, what="a message box")


def _text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def _walk(node, depth, out):
    import pyatspi
    if node is None or depth > 12:
        return
    out.append({"role": int(node.getRole()), "role_name": node.getRoleName(), "name": node.name,
                "text": _text_of(node), "depth": depth,
                "states": [pyatspi.stateToString(s) for s in node.getState().getStates()]})
    for child in node:
        _walk(child, depth + 1, out)


def main():
    import pyatspi
    app_name = sys.argv[1] if len(sys.argv) > 1 else "kelvane"
    out = []
    # The registry learns of a new application a few seconds after it starts.
    deadline = time.monotonic() + 30
    while not out and time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == app_name:
                _walk(app, 0, out)
        if not out:
            time.sleep(0.5)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
