"""A virtual X display for the window tests, and what other X clients do to a window there:
move the X focus, press keys and buttons (the X test extension), ask it to close (the request a
window manager sends) or destroy it. Talks to libX11 and libXtst through ctypes, so it needs no
package beyond the JRE's own X libraries; xwininfo (x11-utils) finds the windows."""

import ctypes
import os
import re
import shutil
import subprocess
import time


class DisplayError(Exception):
    pass


def wait_until(what, seconds, probe, alive=None, every=0.2):
    """probe()'s first true value within the time; DisplayError otherwise (alive() may raise)."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if alive is not None:
            alive()
        if time.monotonic() >= deadline:
            raise DisplayError(f"{what}: not within {seconds:g} s")
        time.sleep(every)


def stop(proc, seconds=10):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(seconds)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Xvfb:
    """A virtual display on the first free display number (the server picks and tells it)."""

    def __init__(self, work, size=(1280, 1024)):
        if shutil.which("Xvfb") is None or shutil.which("xwininfo") is None:
            raise DisplayError("Xvfb and xwininfo are needed (Debian packages xvfb and x11-utils; "
                               "scripts/install-deps.sh installs them)")
        self.size = size
        self.log_path = os.path.join(work, "xvfb.log")
        read_end, write_end = os.pipe()
        with open(self.log_path, "w") as log:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size[0]}x{size[1]}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        os.close(write_end)
        os.set_blocking(read_end, False)
        told = b""

        def number():
            nonlocal told
            try:
                told += os.read(read_end, 64)
            except BlockingIOError:
                pass
            return told.endswith(b"\n") and told.strip().decode()

        def alive():
            if self.proc.poll() is not None:
                raise DisplayError(f"Xvfb exited with {self.proc.returncode}: {self.log()}")

        try:
            self.display = ":" + wait_until("the virtual display", 20, number, alive, every=0.05)
        except DisplayError:
            self.stop()
            raise
        finally:
            os.close(read_end)

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self):
        stop(self.proc)


GEOMETRY = {key: re.compile(rf"^\s*{label}:\s*(-?\d+)", re.M) for key, label in
            (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"), ("w", "Width"), ("h", "Height"))}


def xwininfo(display, *args):
    try:
        r = subprocess.run(["xwininfo", *args], capture_output=True, text=True, timeout=10,
                           env=dict(os.environ, DISPLAY=display))
    except subprocess.TimeoutExpired:
        return None
    return r.stdout if r.returncode == 0 else None


def window(display, title):
    """(x, y, width, height) on the screen of the viewable top-level window of that title, or None."""
    out = xwininfo(display, "-name", title)
    if out is None or "IsViewable" not in out:
        return None
    found = {k: p.search(out) for k, p in GEOMETRY.items()}
    if not all(found.values()):
        return None
    return tuple(int(found[k].group(1)) for k in ("x", "y", "w", "h"))


def windows(display, title):
    """The top-level window of that title and its child windows: {name: id}, the top level under
    its title; empty when there is no such window."""
    out = xwininfo(display, "-tree", "-name", title)
    if out is None:
        return {}
    top = re.search(r"Window id: (0x[0-9a-f]+)", out)
    found = {title: int(top.group(1), 16)} if top else {}
    for wid, name in re.findall(r"^\s+(0x[0-9a-f]+) \"([^\"]*)\":", out, re.M):
        found.setdefault(name, int(wid, 16))
    return found


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class Client:
    """One connection to the display, as another program on it."""

    CLIENT_MESSAGE = 33
    KEYSYMS = {"Escape": 0xff1b, "m": 0x6d}

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        x, t = self.x, self.xtst
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name, args in (("XSync", [ctypes.c_int]), ("XCloseDisplay", []),
                           ("XSetInputFocus", [ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]),
                           ("XDestroyWindow", [ctypes.c_ulong]), ("XKeysymToKeycode", [ctypes.c_ulong]),
                           ("XInternAtom", [ctypes.c_char_p, ctypes.c_int]),
                           ("XSendEvent", [ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)])):
            getattr(x, name).argtypes = [ctypes.c_void_p, *args]
        x.XInternAtom.restype = ctypes.c_ulong
        t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise DisplayError(f"cannot open the display {display}")

    def close(self):
        self.x.XCloseDisplay(self.d)

    def _sync(self):
        self.x.XSync(self.d, 0)

    def focus(self, wid):
        """The X focus to that window (reverting to its parent when it goes)."""
        self.x.XSetInputFocus(self.d, wid, 2, 0)
        self._sync()

    def pointer(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self._sync()

    def key(self, name):
        code = self.x.XKeysymToKeycode(self.d, self.KEYSYMS[name])
        for down in (1, 0):
            self.xtst.XTestFakeKeyEvent(self.d, code, down, 0)
            self._sync()

    def click(self, x, y):
        self.pointer(x, y)
        for down in (1, 0):
            self.xtst.XTestFakeButtonEvent(self.d, 1, down, 0)
            self._sync()

    def ask_to_close(self, wid):
        """WM_DELETE_WINDOW, as a window manager's close button sends it."""
        event = _Event()
        m = event.xclient
        m.type, m.window, m.format = self.CLIENT_MESSAGE, wid, 32
        m.message_type = self.x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        m.l[0] = self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.d, wid, 0, 0, ctypes.byref(event))
        self._sync()

    def destroy(self, wid):
        self.x.XDestroyWindow(self.d, wid)
        self._sync()
