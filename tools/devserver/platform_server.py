"""Stand-in game platform: the HTTP form posts of the login road, the payment order and the
desktop shell's payment report."""

import hashlib
import http.server
import json
import threading
import time
from urllib.parse import parse_qsl, urlsplit

import pictures
import service_site
from fixtures import substitute

PREFIX = "/platform/"
MAX_BODY = 64 * 1024
MODES = ("ok", "server-error", "close", "not-json", "refuse", "hang", "trickle")
# trickle: the reply goes out this many bytes at a time, with this pause before each piece.
TRICKLE_BYTES = 16
TRICKLE_PAUSE = 0.1

# route -> (form keys in the order the client sends them, keys signed before the login key)
ROUTES = {
    "version/checkVersion": (("version", "source"), None),
    "login/login": (("appId", "source", "login_type", "mac", "timestamp", "name", "sign"),
                    ("name", "login_type", "timestamp")),
    "falMe/checkLogin": (("sessionid", "userId"), None),
    "login/getPlayerId": (("uid", "serverid", "name", "login_type", "source", "mac", "timestamp", "sign"),
                          ("name", "login_type", "timestamp")),
    "falMe/init": (("ip", "port", "playerid", "amount"), None),
    # The newbie guide's activation report; the client does not read the reply.
    "advertizer/activity": (("mac",), None),
    # Posted by the desktop shell's payment stand-in, not by the game.
    "falMe/pay": (("orderSerial", "productId", "productName", "price"), None),
}
# Values that never go to the log.
SECRET_FIELDS = {"sessionid"}


class FailControl:
    def __init__(self, initial=None):
        self._lock = threading.Condition()
        self._modes = dict(initial or {})
        self._stopping = False

    def set(self, route, mode):
        if not route:
            raise ValueError("no route given")
        if mode not in MODES:
            raise ValueError(f"unknown mode {mode!r} (one of {', '.join(MODES)})")
        with self._lock:
            if mode == "ok":
                self._modes.pop(route, None)
            else:
                self._modes[route] = mode
            self._lock.notify_all()

    def reset(self):
        with self._lock:
            self._modes.clear()
            self._lock.notify_all()

    def wait_while_hung(self, route):
        """Blocks while the route hangs; returns its new mode, or None when the server stops."""
        with self._lock:
            while not self._stopping and self._modes.get(route) == "hang":
                self._lock.wait(0.5)
            return None if self._stopping else self._modes.get(route, "ok")

    def stop(self):
        with self._lock:
            self._stopping = True
            self._lock.notify_all()

    def stopping(self):
        with self._lock:
            return self._stopping

    def mode(self, route):
        with self._lock:
            return self._modes.get(route, "ok")

    def state(self):
        with self._lock:
            return dict(self._modes)


class PlatformServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False
    allow_reuse_address = True

    def __init__(self, address, fixtures, login_key, log, control, placeholders, service=None):
        self.fixtures = fixtures
        self.service = service
        self.login_key = login_key
        self.log = log
        self.control = control
        self.placeholders = placeholders
        super().__init__(address, _Handler)


def login_signature(fields, signed_keys, key):
    md5 = hashlib.md5()
    for k in signed_keys:
        md5.update(fields.get(k, "").encode("utf-8"))
    md5.update(key.encode("ascii"))
    return md5.hexdigest()


class _Handler(http.server.BaseHTTPRequestHandler):
    server_version = "devserver-platform"
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # every request is logged by _platform

    def do_GET(self):
        path = urlsplit(self.path).path
        if path == "/_control/state":
            self._json(200, {"modes": self.server.control.state(), "allModes": list(MODES)})
        elif path.startswith(pictures.PREFIX):
            self._picture(path)
        elif path.startswith(PREFIX):
            self._json(405, {"status": 0, "message": "form posts only"})
        elif self.server.service and path.startswith(service_site.PICTURES):
            self.server.service.get(self, path)
        else:
            self._json(404, {"status": 0, "message": "no such path"})

    def do_POST(self):
        path = urlsplit(self.path).path
        service = self.server.service if self.server.service and self.server.service.handles(path) else None
        body = self._read_body(service_site.MAX_BODY if service else MAX_BODY)
        if body is None:
            return
        if path.startswith("/_control/"):
            self._control(path, body)
        elif path.startswith(PREFIX):
            self._platform(path[len(PREFIX):].rstrip("/"), body)
        elif service:
            service.post(self, path, body)
        else:
            self._json(404, {"status": 0, "message": "no such path"})

    def _read_body(self, limit):
        # Without a length and without a chunked body a request has no body
        # (curl -X POST sends none).
        if "Content-Length" not in self.headers and "Transfer-Encoding" not in self.headers:
            return b""
        try:
            length = int(self.headers.get("Content-Length", ""))
        except ValueError:
            self.close_connection = True  # the unread body would be taken for the next request
            self._json(411, {"status": 0, "message": "length required"})
            return None
        if length < 0 or length > limit:
            self.close_connection = True
            self._json(413, {"status": 0, "message": "body too large"})
            return None
        return self.rfile.read(length)

    def _control(self, path, body):
        form = dict(parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True))
        control = self.server.control
        if path == "/_control/fail":
            try:
                control.set(form.get("route", "").strip("/"), form.get("mode", ""))
            except ValueError as e:
                self._json(400, {"status": 0, "message": str(e)})
                return
            self.server.log.info(f"http control: {form.get('route')} -> {form.get('mode')}")
        elif path == "/_control/reset":
            control.reset()
            self.server.log.info("http control: every route back to ok")
        else:
            self._json(404, {"status": 0, "message": "no such control"})
            return
        self._json(200, {"status": 1, "modes": control.state()})

    def _platform(self, route, body):
        server = self.server
        content_type = self.headers.get("Content-Type", "")
        pairs = parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
        fields = dict(pairs)
        order = [k for k, _ in pairs]
        expected, signed = ROUTES.get(route, (None, None))
        missing = [k for k in expected if k not in fields] if expected else []
        order_ok = expected is None or order == list(expected)
        signature_ok = None
        if signed and not missing:
            signature_ok = login_signature(fields, signed, server.login_key) == fields["sign"]
        form_ok = content_type.split(";")[0].strip().lower() == "application/x-www-form-urlencoded"
        mode = server.control.mode(route)
        fixture = server.fixtures.platform.get(route, {})
        if mode == "hang":
            # Taken and held: answered as the route's next mode, or never.
            server.log.event(f"http {route} (mode hang) -> held", {"kind": "http", "route": route, "mode": "hang",
                                                                   "status": "held"})
            mode = server.control.wait_while_hung(route)
            if mode is None:
                self.close_connection = True
                return

        if mode == "close":
            status = None
        elif mode == "server-error":
            status = 500
        elif mode == "not-json":
            status = 200
        elif not form_ok:
            status = 415
        elif missing:
            status = 400
        elif signature_ok is False:
            status = 403
        elif ("refused" if mode == "refuse" else "ok") not in fixture:
            status = 404
        else:
            status = 200

        logged = {k: (f"<{len(v)} chars>" if k in SECRET_FIELDS else v) for k, v in fields.items()}
        record = {"kind": "http", "route": route, "fields": logged, "fieldOrder": order,
                  "orderOk": order_ok, "missing": missing, "signatureOk": signature_ok,
                  "contentTypeOk": form_ok, "mode": mode, "status": status}
        notes = []
        if missing:
            notes.append(f"missing {missing}")
        if not order_ok and not missing:
            notes.append("fields out of order")
        if signature_ok is not None:
            notes.append("signature " + ("ok" if signature_ok else "BAD"))
        if not form_ok:
            notes.append(f"content type {content_type!r}")
        if mode != "ok":
            notes.append(f"mode {mode}")
        notes = f" ({'; '.join(notes)})" if notes else ""
        server.log.event(f"http {route} {logged}{notes} -> {status or 'closed'}", record)

        if status is None:
            self.close_connection = True
            return
        if mode == "server-error":
            self._text(500, "internal error (requested by devserver control)")
        elif mode == "not-json":
            self._text(200, "<html><body>not json</body></html>", "text/html")
        elif status == 415:
            self._json(415, {"status": 0, "message": "expected a form post"})
        elif status == 400:
            self._json(400, {"status": 0, "message": "missing " + ",".join(missing)})
        elif status == 403:
            self._json(403, {"status": 0, "message": "bad sign"})
        elif status == 404:
            self._json(404, {"status": 0, "message": f"no fixture for {route}"})
        else:
            kind = "refused" if mode == "refuse" else "ok"
            self._json(200, substitute(fixture[kind], server.placeholders), trickle=mode == "trickle")

    def _picture(self, path):
        data = pictures.picture(path)
        status = 200 if data is not None else 404
        self.server.log.event(f"picture {path} -> {status}", {"kind": "picture", "path": path, "status": status})
        if data is None:
            self._text(404, "no such picture")
            return
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def _json(self, status, obj, trickle=False):
        self._text(status, json.dumps(obj, ensure_ascii=False), "application/json; charset=utf-8", trickle)

    def _text(self, status, text, content_type="text/plain; charset=utf-8", trickle=False):
        self._bytes(status, text.encode("utf-8"), content_type, trickle)

    def _bytes(self, status, data, content_type, trickle=False):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if not trickle:
            self.wfile.write(data)
            return
        self.wfile.flush()
        for start in range(0, len(data), TRICKLE_BYTES):
            time.sleep(TRICKLE_PAUSE)
            if self.server.control.stopping():
                self.close_connection = True
                return
            self.wfile.write(data[start:start + TRICKLE_BYTES])
            self.wfile.flush()


def listen(host, port, **kwargs):
    return PlatformServer((host, port), **kwargs)
