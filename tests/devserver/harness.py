"""Starts the devserver as a child process and speaks both of its protocols with
code of its own (deliberately not the devserver's modules)."""

import hashlib
import http.client
import json
import os
import queue
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib
from urllib.parse import urlencode

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEVSERVER = os.path.join(REPO, "tools", "devserver", "devserver.py")
BUNDLED_FIXTURES = os.path.join(REPO, "tools", "devserver", "fixtures")

COMMAND_KEY = "00112233445566778899aabbccddeeff"
LOGIN_KEY = "a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5"
READY = re.compile(r"devserver ready game=([\d.]+):(\d+) http=([\d.]+):(\d+)")


class Devserver:
    """One running devserver on ephemeral ports. Use as a context manager."""

    def __init__(self, *extra, fixtures=None, settings=None):
        self.tmp = tempfile.TemporaryDirectory(prefix="devserver-test-")
        self.log_path = os.path.join(self.tmp.name, "events.jsonl")
        if settings is None:
            settings = {"commandSigningKey": COMMAND_KEY, "platformLoginKey": LOGIN_KEY}
        self.settings_path = os.path.join(self.tmp.name, "settings.json")
        with open(self.settings_path, "w", encoding="utf-8") as f:
            json.dump(settings, f)
        cmd = [sys.executable, DEVSERVER, "--game-port", "0", "--http-port", "0",
               "--settings", self.settings_path, "--log-file", self.log_path]
        for folder in fixtures or []:
            cmd += ["--fixtures", folder]
        cmd += list(extra)
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self._pump_thread = threading.Thread(target=self._pump, daemon=True)
        self._pump_thread.start()
        self.game_port = self.http_port = None
        deadline = time.monotonic() + 15
        while self.game_port is None:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                self.stop()
                self.tmp.cleanup()
                raise RuntimeError("devserver did not get ready")
            if line is None:
                error = self.proc.stderr.read()
                self.stop()
                self.tmp.cleanup()
                raise RuntimeError("devserver exited: " + error)
            m = READY.search(line)
            if m:
                self.host = m.group(1)
                self.game_port, self.http_port = int(m.group(2)), int(m.group(4))

    def _pump(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def stop(self):
        """SIGTERM, then the exit code."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._pump_thread.join(timeout=5)
        self.proc.stdout.close()
        self.proc.stderr.close()
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        self.tmp.cleanup()

    def events(self, kind=None):
        with open(self.log_path, encoding="utf-8") as f:
            records = [json.loads(line) for line in f]
        return [r for r in records if kind is None or r.get("kind") == kind]

    # -- game server ------------------------------------------------------------------

    def game(self):
        return GameClient(self.host, self.game_port)

    # -- platform -----------------------------------------------------------------------

    def post(self, path, fields, content_type="application/x-www-form-urlencoded"):
        """POST a form; returns (status, body bytes). Raises on a closed connection."""
        conn = http.client.HTTPConnection(self.host, self.http_port, timeout=5)
        try:
            conn.request("POST", path, body=urlencode(fields).encode("utf-8"),
                         headers={"Content-Type": content_type})
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()

    def get(self, path):
        conn = http.client.HTTPConnection(self.host, self.http_port, timeout=5)
        try:
            conn.request("GET", path)
            resp = conn.getresponse()
            return resp.status, resp.read()
        finally:
            conn.close()


class DevserverTestCase(unittest.TestCase):
    """One devserver for all tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.server = Devserver()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__()

    def ask_game(self, game, msg_id, args=()):
        """Sends one command and returns its reply's "m"."""
        game.send(command_frame(msg_id, "1024", list(args)))
        message = game.read()
        self.assertEqual(message.msg_id, msg_id)
        return message.json["m"]


def md5_hex(*parts):
    h = hashlib.md5()
    for p in parts:
        h.update(p.encode("utf-8") if isinstance(p, str) else p)
    return h.hexdigest()


def command_frame(msg_id, user, args=(), key=COMMAND_KEY, signature=None):
    """The client's text frame, built from the wire description."""
    args = [a.encode("utf-8") for a in args]
    user = user.encode("utf-8")
    ident = str(msg_id).encode("ascii")
    if signature is None:
        signature = md5_hex(ident, user, *args, key)
    return (ident + b"\x01" + user + b"\x09\x73\x02" + b"\x09".join(args) + b"\x03"
            + signature.encode("ascii") + b"\x04\x00")


class Message:
    def __init__(self, header, wire_body):
        be = lambda a, b: int.from_bytes(header[a:b], "big", signed=True)  # noqa: E731
        self.msg_id = be(0, 4)
        self.uid = be(4, 12)
        self.is_code = be(12, 16)
        self.unused = be(16, 20)
        self.compressed = be(20, 24)
        self.body_length = be(24, 28)
        self.uncompressed_length = be(28, 32)
        self.trailing = be(32, 36)
        self.wire_body = wire_body
        self.text = zlib.decompress(wire_body) if self.compressed else wire_body
        self.json = json.loads(self.text.decode("utf-8"))


class GameClient:
    def __init__(self, host, port):
        self.sock = socket.create_connection((host, port), timeout=5)

    def close(self):
        self.sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def send(self, data):
        self.sock.sendall(data)

    def _exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("server closed the connection")
            data += chunk
        return data

    def read(self):
        header = self._exact(36)
        length = int.from_bytes(header[24:28], "big", signed=True)
        return Message(header, self._exact(length))

    def read_nothing(self, seconds=0.3):
        """True when no byte arrives within the given time."""
        self.sock.settimeout(seconds)
        try:
            self.sock.recv(1)
            return False
        except socket.timeout:
            return True
        finally:
            self.sock.settimeout(5)


def write_fixture(folder, rel, obj):
    path = os.path.join(folder, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False)
