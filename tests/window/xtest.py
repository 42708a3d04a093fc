"""A tiny X11 client that moves and clicks the pointer through the XTEST extension, so the
window's real mouse path (events, scaling, the y flip) can be driven without extra packages."""

import os
import socket
import struct
import time

_BUTTON_PRESS, _BUTTON_RELEASE, _MOTION = 4, 5, 6


def _pad(n):
    return (4 - n % 4) % 4


def _cookie(display_no):
    path = os.environ.get("XAUTHORITY") or os.path.expanduser("~/.Xauthority")
    try:
        data = open(path, "rb").read()
    except OSError:
        return b"", b""
    pos, best = 0, (b"", b"")
    while pos + 2 <= len(data):
        fields = []
        (family,) = struct.unpack(">H", data[pos:pos + 2])
        pos += 2
        for _ in range(4):
            (n,) = struct.unpack(">H", data[pos:pos + 2])
            fields.append(data[pos + 2:pos + 2 + n])
            pos += 2 + n
        _, number, name, cookie = fields
        if name == b"MIT-MAGIC-COOKIE-1" and number in (str(display_no).encode(), b""):
            best = (name, cookie)
            if family in (256, 0):  # local or internet: either serves a local socket here
                return best
    return best


class Pointer:
    def __init__(self, display=None):
        display = display or os.environ["DISPLAY"]
        number = int(display.split(":")[1].split(".")[0])
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        name, cookie = _cookie(number)
        setup = struct.pack("<BxHHHHxx", ord("l"), 11, 0, len(name), len(cookie))
        setup += name + b"\0" * _pad(len(name)) + cookie + b"\0" * _pad(len(cookie))
        self.sock.sendall(setup)
        head = self._read(8)
        (extra,) = struct.unpack("<H", head[6:8])
        self._read(extra * 4)
        if head[0] != 1:
            raise RuntimeError("the X server refused the connection")
        self.seq = 0
        ext = b"XTEST"
        req = struct.pack("<BxHHxx", 98, 2 + (len(ext) + _pad(len(ext))) // 4, len(ext)) + ext + b"\0" * _pad(len(ext))
        self.sock.sendall(req)
        reply = self._reply()
        if not reply[8]:
            raise RuntimeError("the X server has no XTEST extension")
        self.opcode = reply[9]

    def _read(self, n):
        out = b""
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            out += chunk
        return out

    def _reply(self):
        while True:
            head = self._read(32)
            if head[0] == 0:
                raise RuntimeError(f"X error {head[1]}")
            if head[0] == 1:
                (extra,) = struct.unpack("<I", head[4:8])
                return head + self._read(extra * 4)
            # an event: not ours to handle

    def _fake(self, kind, detail=0, x=0, y=0):
        req = struct.pack("<BBHBBxxIIxxxxxxxxhhxxxxxxxx", self.opcode, 2, 9, kind, detail, 0, 0, x, y)
        self.sock.sendall(req)

    def sync(self):
        # GetInputFocus: its reply means every request before it was handled.
        self.sock.sendall(struct.pack("<BxH", 43, 1))
        self._reply()

    def resize(self, window, width, height):
        """Sets a window's size directly (ConfigureWindow), as xdotool windowsize does: no
        window manager stands in between to apply its size hints."""
        req = struct.pack("<BxHIHxx", 12, 5, window, 0x4 | 0x8) + struct.pack("<II", width & 0xFFFF, height & 0xFFFF)
        self.sock.sendall(req)
        self.sync()

    def move(self, x, y):
        self._fake(_MOTION, 0, int(round(x)), int(round(y)))
        self.sync()

    def down(self):
        self._fake(_BUTTON_PRESS, 1)
        self.sync()

    def up(self):
        self._fake(_BUTTON_RELEASE, 1)
        self.sync()

    def click(self, x, y, pause=0.05):
        self.move(x, y)
        time.sleep(pause)
        self.down()
        time.sleep(pause)
        self.up()

    def drag(self, points, pause=0.05):
        """Press at the first point, pass through the others, release at the last."""
        self.move(*points[0])
        time.sleep(pause)
        self.down()
        for p in points[1:]:
            time.sleep(pause)
            self.move(*p)
        time.sleep(pause)
        self.up()
