# SPDX-License-Identifier: MIT
"""What the X server of a desktop says of its windows: properties, places
and sizes, the window tree and the window manager's lists, read over a
connection of our own (python3-xlib). Windows are named as xdotool names
them, by their id in decimal, so that the two can be used side by side."""

import contextlib
import functools
import os
import re
import sys

import Xlib.ext
from Xlib import X, Xatom, display, error
from Xlib.support import unix_connect

# No extension is used here, and python3-xlib 0.33 keeps the extensions'
# event numbers in one table for every display of the process: opening a
# second display whose server numbers them otherwise fails.
Xlib.ext.__extensions__ = []

_connect_unix_socket = unix_connect._get_unix_socket


def _abstract_socket_first(address):
    """Connects as libxcb and Xlib do: to the display's abstract socket
    first, then to its file. Abstract sockets belong to a network namespace,
    and the tests run desktops in namespaces of their own, where an X server
    may take a display number that a server outside holds, and replace its
    file in /tmp/.X11-unix; python3-xlib would try the file first."""
    if not address.startswith("\0"):
        try:
            return _connect_unix_socket("\0" + address)
        except OSError:
            pass
    return _connect_unix_socket(address)


unix_connect._get_unix_socket = _abstract_socket_first


@contextlib.contextmanager
def _xauthority(path):
    """python3-xlib reads the cookie's file from this process's environment."""
    saved = os.environ.get("XAUTHORITY")
    if path:
        os.environ["XAUTHORITY"] = path
    try:
        yield
    finally:
        if saved is None:
            os.environ.pop("XAUTHORITY", None)
        else:
            os.environ["XAUTHORITY"] = saved


def _reconnecting(query):
    """A query asked once more on a new connection where the display closed
    ours; a display that then still fails it fails the test, saying so."""
    @functools.wraps(query)
    def asked(self, *args, **kwargs):
        try:
            return query(self, *args, **kwargs)
        except error.ConnectionClosedError as dropped:
            print(f"x11: {self.display_name} closed our connection ({dropped}); connecting again", file=sys.stderr,
                  flush=True)
        self.close()
        try:
            self._connect()
            return query(self, *args, **kwargs)
        except (error.ConnectionClosedError, error.DisplayError, OSError) as failure:
            raise AssertionError(f"the display {self.display_name} does not answer: {failure}") from None
    return asked


class X11:
    """A connection to one display. Queries about a window that is gone by
    the time they reach the server answer as for a window with nothing set."""

    def __init__(self, env):
        self.display_name = env["DISPLAY"]
        self._xauthority = env.get("XAUTHORITY")
        self._connect()

    def _connect(self):
        with _xauthority(self._xauthority):
            self.display = display.Display(self.display_name)
        # Errors of requests that have no reply (a property set on a window
        # just gone) come back later, as events; they are not ours to report.
        self.display.set_error_handler(lambda *_: None)
        self.root = self.display.screen().root

    def close(self):
        with contextlib.suppress(Exception):
            self.display.close()

    def _window(self, window):
        return self.root if window == "root" else self.display.create_resource_object("window", int(window))

    def _atom(self, name):
        return self.display.intern_atom(name)

    def _property(self, window, name, kind=X.AnyPropertyType):
        try:
            reply = self._window(window).get_full_property(self._atom(name), kind)
        except error.XError:
            return None
        return reply.value if reply is not None else None

    def _text(self, window, name):
        value = self._property(window, name)
        if value is None:
            return None
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def _atom_names(self, window, name):
        return {self.display.get_atom_name(atom) for atom in self._property(window, name, Xatom.ATOM) or ()}

    @_reconnecting
    def set_property(self, window, name, value=b"1"):
        """Sets an 8-bit string property: a change every client watching the
        window (the root: every window manager) is told of."""
        with contextlib.suppress(error.XError):
            self._window(window).change_property(self._atom(name), Xatom.STRING, 8, value)
        self.display.sync()

    # --- the window manager -------------------------------------------------

    @_reconnecting
    def window_manager_check(self):
        """The window that a running window manager names itself on, or None."""
        value = self._property("root", "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        return str(value[0]) if value is not None and len(value) else None

    @_reconnecting
    def window_manager_name(self):
        """_NET_WM_NAME of the window manager running on the display."""
        check = self.window_manager_check()
        return (self._text(check, "_NET_WM_NAME") or "") if check else ""

    @_reconnecting
    def supported(self):
        """The hints the window manager says it honours (_NET_SUPPORTED)."""
        return self._atom_names("root", "_NET_SUPPORTED")

    @_reconnecting
    def stacking(self):
        """The managed windows bottom to top."""
        value = self._property("root", "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW)
        return [str(window) for window in value] if value is not None else []

    # --- windows ------------------------------------------------------------

    @_reconnecting
    def screen_size(self):
        geometry = self.root.get_geometry()
        return (geometry.width, geometry.height)

    @_reconnecting
    def all_windows(self):
        """Every window on the display, parents before their children."""
        found, pending = [], [self.root]
        while pending:
            window = pending.pop()
            try:
                children = window.query_tree().children
            except error.XError:
                continue
            found.extend(children)
            pending.extend(children)
        return found

    @_reconnecting
    def name(self, window):
        """The window's title: _NET_WM_NAME, or WM_NAME where it has none."""
        return self._text(window, "_NET_WM_NAME") or self._text(window, "WM_NAME") or ""

    @_reconnecting
    def pid(self, window):
        value = self._property(window, "_NET_WM_PID", Xatom.CARDINAL)
        return int(value[0]) if value is not None and len(value) else None

    @_reconnecting
    def client_name(self, window):
        """The instance name in the window's WM_CLASS."""
        value = self._property(window, "WM_CLASS", Xatom.STRING)
        return value.split(b"\0")[0].decode("utf-8", "replace") if value else ""

    @_reconnecting
    def viewable(self, window):
        try:
            return self._window(window).get_attributes().map_state == X.IsViewable
        except error.XError:
            return False

    @_reconnecting
    def search(self, title_regex, pid=None, client_name=None, viewable=True):
        """Windows whose title matches, of process pid and with that WM_CLASS
        instance where given, shown on the screen unless viewable is False."""
        pattern = re.compile(title_regex)
        matches = []
        for window in self.all_windows():
            wid = str(window.id)
            if not pattern.search(self.name(wid)):
                continue
            if pid is not None and self.pid(wid) != pid:
                continue
            if client_name is not None and self.client_name(wid) != client_name:
                continue
            if viewable and not self.viewable(wid):
                continue
            matches.append(wid)
        return matches

    @_reconnecting
    def net_wm_state(self, window):
        """The window's _NET_WM_STATE atoms by name."""
        return self._atom_names(window, "_NET_WM_STATE")

    @_reconnecting
    def allowed_actions(self, window):
        """The window manager's _NET_WM_ALLOWED_ACTIONS atoms by name."""
        return self._atom_names(window, "_NET_WM_ALLOWED_ACTIONS")

    @_reconnecting
    def motif_hints(self, window):
        """_MOTIF_WM_HINTS: flags, functions, decorations, input mode, status; None where unset."""
        value = self._property(window, "_MOTIF_WM_HINTS")
        return list(value) if value is not None else None

    def _outer_rect(self, window):
        """x, y, w, h on the root window, the window's own border included."""
        target = self._window(window)
        geometry = target.get_geometry()
        corner = self.root.translate_coords(target, 0, 0)
        border = geometry.border_width
        return (corner.x - border, corner.y - border, geometry.width + 2 * border, geometry.height + 2 * border)

    @_reconnecting
    def client_geometry(self, window):
        """x, y, w, h of the window's inside on the screen."""
        target = self._window(window)
        geometry = target.get_geometry()
        corner = self.root.translate_coords(target, 0, 0)
        return (corner.x, corner.y, geometry.width, geometry.height)

    @_reconnecting
    def frame_extents(self, window):
        """left, right, top, bottom: as the window manager says, or where it
        says nothing (i3), as the frame it put the window in stands."""
        value = self._property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(int(side) for side in value) if value is not None and len(value) == 4 \
            else self.frame_in_tree(window)

    @_reconnecting
    def frame_in_tree(self, window):
        """The frame around the window from the window tree: its top-level
        ancestor against the window itself (0s where it has none)."""
        top = self._window(window)
        while True:
            parent = top.query_tree().parent
            if parent is None or parent.id in (X.NONE, self.root.id):
                break
            top = parent
        if top.id == int(window):
            return (0, 0, 0, 0)
        x, y, w, h = self.client_geometry(window)
        fx, fy, fw, fh = self._outer_rect(str(top.id))
        return (x - fx, fx + fw - x - w, y - fy, fy + fh - y - h)

    @_reconnecting
    def outer_geometry(self, window):
        """The whole window, title bar and borders included: x, y, w, h."""
        x, y, w, h = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def window_list(self):
        """Every named window on the display with its place, size and map
        state, and the window manager's list of the windows it manages: for
        the report of a failed test."""
        lines = []
        try:
            for window in self.all_windows():
                wid = str(window.id)
                title = self.name(wid)
                if not title:
                    continue
                try:
                    x, y, w, h = self.client_geometry(wid)
                    shown = "viewable" if self.viewable(wid) else "not viewable"
                    lines.append(f"{window.id:#x} {title!r} ({self.client_name(wid)}) {w}x{h}+{x}+{y} {shown}")
                except error.XError:
                    lines.append(f"{window.id:#x} {title!r} (gone)")
            managed = " ".join(f"{int(window):#x}" for window in self.stacking())
            lines.append(f"_NET_CLIENT_LIST_STACKING: {managed or '(none)'}")
        except (error.XError, error.ConnectionClosedError) as failure:
            lines.append(f"(the display stopped answering: {failure})")
        return "\n".join(lines)
