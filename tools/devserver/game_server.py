"""Stand-in game server: reads signed command frames, answers from fixtures."""

import json
import socket
import socketserver
import time

import wire
from fixtures import substitute

# Longer than any frame the client may build; past this without a NUL the peer is not speaking our format.
MAX_FRAME = 64 * 1024


class GameServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    block_on_close = False
    allow_reuse_address = True

    def __init__(self, address, fixtures, signing_key, log, compress_threshold, placeholders,
                 trickle_bytes=0, trickle_pause=0.0):
        self.fixtures = fixtures
        self.signing_key = signing_key
        self.log = log
        self.compress_threshold = compress_threshold
        self.placeholders = placeholders
        # 0: each answer goes out in one write; else in pieces of this many bytes, a pause apart.
        self.trickle_bytes = trickle_bytes
        self.trickle_pause = trickle_pause
        super().__init__(address, _Connection)


class _Connection(socketserver.BaseRequestHandler):
    def handle(self):
        server = self.server
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        peer = "%s:%d" % self.client_address[:2]
        server.log.info(f"game connection from {peer}")
        buffer = b""
        while True:
            try:
                chunk = self.request.recv(65536)
            except OSError:
                break
            if not chunk:
                break
            buffer += chunk
            while True:
                end = buffer.find(wire.FRAME_END)
                if end < 0:
                    break
                raw, buffer = buffer[:end], buffer[end + 1:]
                if not self._command(raw):
                    return
            if len(buffer) > MAX_FRAME:
                server.log.event(f"game {peer}: {len(buffer)} bytes without a frame end, closing",
                                 {"kind": "game", "error": "frame too long", "bytes": len(buffer)})
                return
        server.log.info(f"game connection from {peer} closed")

    def _command(self, raw):
        server = self.server
        try:
            frame = wire.parse_frame(raw)
        except wire.FrameError as e:
            server.log.event(f"game malformed frame refused: {e}: {raw[:80]!r}",
                             {"kind": "game", "error": str(e), "raw": raw[:200].decode("utf-8", "replace")})
            return True
        expected = wire.command_signature(frame.id_text, frame.user_id, frame.args, server.signing_key)
        signature_ok = expected == frame.signature
        fixture = server.fixtures.game.get(frame.msg_id) if signature_ok else None
        reply = fixture.reply_for(frame.text_args()) if fixture else None
        pushes = fixture.pushes_for(frame.text_args()) if fixture else []
        record = {"kind": "game", "id": frame.msg_id, "userId": frame.user_text(),
                  "args": frame.text_args(), "signatureOk": signature_ok,
                  "replied": reply is not None,
                  "pushes": [p[0] for p in pushes]}
        if not signature_ok:
            outcome = "refused (bad signature)"
        elif fixture is None:
            outcome = "no fixture, no reply"
        else:
            outcome = "reply" if reply is not None else "no reply"
            if pushes:
                outcome += " + pushes " + ",".join(str(p[0]) for p in pushes)
        server.log.event(f"game {frame.msg_id} user={frame.user_text()!r} args={frame.text_args()} "
                         f"signature={'ok' if signature_ok else 'BAD'} -> {outcome}", record)
        if fixture is None:
            return True
        uid = int(frame.user_id) if frame.user_id.isdigit() and int(frame.user_id) < 2**63 else 0
        # "$arg0", "$arg1", ...: the command's own arguments, for answers that echo one.
        names = dict(server.placeholders)
        names.update({f"$arg{i}": a for i, a in enumerate(frame.text_args())})
        out = []
        if reply is not None:
            out.append(self._message(frame.msg_id, uid, reply, fixture.is_code, names))
        for push_id, body, is_code in pushes:
            out.append(self._message(push_id, uid, body, is_code, names))
        try:
            self._send(b"".join(out))
        except OSError:
            return False
        return True

    def _send(self, data):
        server = self.server
        if server.trickle_bytes <= 0:
            self.request.sendall(data)
            return
        for at in range(0, len(data), server.trickle_bytes):
            if at:
                time.sleep(server.trickle_pause)
            self.request.sendall(data[at:at + server.trickle_bytes])

    def _message(self, msg_id, uid, body, is_code, names):
        server = self.server
        text = json.dumps(substitute(body, names), ensure_ascii=False).encode("utf-8")
        return wire.build_message(msg_id, uid, text, is_code, server.compress_threshold)


def listen(host, port, **kwargs):
    return GameServer((host, port), **kwargs)
