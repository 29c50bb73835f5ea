# SPDX-License-Identifier: MIT
"""Loopback peers and ports for the end-to-end tests, the same devices as
tests/support holds for the C++ tests."""

import socket
import struct
import threading
import time


def tcp_counters():
    """The TCP counters of the network namespace this process runs in
    (/proc/net/snmp): ActiveOpens counts the connects begun in it,
    PassiveOpens the connections its listeners completed."""
    with open("/proc/net/snmp") as snmp:
        rows = [line.split() for line in snmp if line.startswith("Tcp:")]
    return dict(zip(rows[0][1:], (int(value) for value in rows[1][1:])))


# Where struct tcp_info (linux/tcp.h) holds tcpi_last_data_recv, in ms: after
# eight one-byte fields and eleven 32-bit ones.
TCPI_LAST_DATA_RECV = 52


class AcceptAndCloseListener:
    """A loopback TCP listener that accepts every connection, closes it at
    once and counts it, with the time the kernel completed it and the
    peer's port.

    The time is read from the connection, not from the clock at the accept,
    so the gaps between connects leave out when the accept thread ran."""

    def __init__(self, host="127.0.0.1", port=0):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((host, port))
        self.sock.listen(128)
        self.port = self.sock.getsockname()[1]
        self.times = []
        self.peer_ports = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._accept, daemon=True)
        self._thread.start()

    def _accept(self):
        while True:
            try:
                conn, peer = self.sock.accept()
            except OSError:
                return
            completed = time.monotonic() - self._idle_seconds(conn)
            with self._lock:
                self.times.append(completed)
                self.peer_ports.append(peer[1])
            conn.close()

    @staticmethod
    def _idle_seconds(conn):
        """How long ago the connection was completed: the peer sends no
        data, so its tcpi_last_data_recv still counts from the handshake."""
        info = conn.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, TCPI_LAST_DATA_RECV + 4)
        return struct.unpack_from("I", info, TCPI_LAST_DATA_RECV)[0] / 1000

    @property
    def count(self):
        with self._lock:
            return len(self.times)

    def waiting(self):
        """How many connections the kernel has completed that wait in the
        accept queue (a listening socket's tcpi_unacked)."""
        info = self.sock.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 32)
        return struct.unpack_from("I", info, 24)[0]

    def describe(self):
        with self._lock:
            start = self.times[0] if self.times else 0
            accepted = ", ".join(f"{t - start:.3f} s from :{p}" for t, p in zip(self.times, self.peer_ports))
        return f"listener :{self.port} accepted {self.count} ({accepted}), {self.waiting()} waiting"

    def close(self):
        # A thread left in accept() on a closed descriptor is not ended by
        # the close: the call is later made again on the same descriptor
        # number, and once a later listener holds that number the thread
        # takes one of its connections, uncounted. So the socket is shut
        # down, which ends the accept() at once, and closed only after the
        # thread has ended.
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._thread.join(30)
        if self._thread.is_alive():
            raise AssertionError(f"the accept thread of listener :{self.port} did not end; its socket stays open")
        self.sock.close()


class ClosedPort:
    """A loopback port that is bound but not listening while this lives:
    connects to it are refused and nothing else can take it meanwhile."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(("127.0.0.1", 0))
        self.port = self.sock.getsockname()[1]

    def close(self):
        self.sock.close()


class FullBacklogListener:
    """A loopback port whose connects never complete: its accept queue is
    full and never drained, so the kernel drops every further SYN."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(0)
        self.port = self.sock.getsockname()[1]
        self.fillers = []
        for _ in range(2):
            filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            filler.setblocking(False)
            filler.connect_ex(("127.0.0.1", self.port))
            self.fillers.append(filler)
        time.sleep(0.2)

    def close(self):
        for filler in self.fillers:
            filler.close()
        self.sock.close()
