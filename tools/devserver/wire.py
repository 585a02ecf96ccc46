"""Game-server wire format: client command frames and server message headers."""

import hashlib
import struct
import zlib

FRAME_END = b"\x00"
_ID_SEP = b"\x01"
_USER_SEP = b"\x09s\x02"
_SIG_SEP = b"\x03"
_TAIL = b"\x04"
_ARG_SEP = b"\x09"
_FORBIDDEN_IN_ARGS = set(b"\x00\x01\x02\x03\x04")

# Big-endian: id, uid, isCode, unused, compressed, body length, uncompressed length, trailing.
HEADER = struct.Struct(">iqiiiiii")
assert HEADER.size == 36


class FrameError(ValueError):
    pass


class Frame:
    __slots__ = ("msg_id", "id_text", "user_id", "args", "signature")

    def __init__(self, id_text, user_id, args, signature):
        self.id_text = id_text
        self.msg_id = int(id_text)
        self.user_id = user_id
        self.args = args
        self.signature = signature

    def text_args(self):
        return [a.decode("utf-8", "replace") for a in self.args]

    def user_text(self):
        return self.user_id.decode("utf-8", "replace")


def parse_frame(raw):
    """Parses one frame without its terminating NUL. Raises FrameError."""
    if not raw.endswith(_TAIL):
        raise FrameError("no end-of-frame byte")
    body = raw[:-1]
    if body.count(_ID_SEP) != 1 or body.count(_SIG_SEP) != 1 or _TAIL in body:
        raise FrameError("separators out of place")
    id_text, rest = body.split(_ID_SEP)
    if not id_text.isdigit() or len(id_text) > 10 or int(id_text) > 0xFFFFFFFF:
        raise FrameError("message id is not an unsigned decimal")
    if rest.count(_USER_SEP) != 1:
        raise FrameError("user separator missing")
    user_id, rest = rest.split(_USER_SEP)
    if b"\x02" in user_id or b"\x02" in rest:
        raise FrameError("stray STX byte")
    arg_text, signature = rest.split(_SIG_SEP)
    if len(signature) != 32 or any(c not in b"0123456789abcdef" for c in signature):
        raise FrameError("signature is not 32 lowercase hex digits")
    args = arg_text.split(_ARG_SEP) if arg_text else []
    for a in args:
        if _FORBIDDEN_IN_ARGS.intersection(a):
            raise FrameError("control byte inside an argument")
    return Frame(id_text.decode("ascii"), user_id, args, signature.decode("ascii"))


def command_signature(id_text, user_id, args, key):
    """MD5 over id, user id, every argument and the signing value, run together."""
    md5 = hashlib.md5()
    md5.update(id_text.encode("ascii") if isinstance(id_text, str) else id_text)
    md5.update(user_id)
    for a in args:
        md5.update(a)
    md5.update(key.encode("ascii"))
    return md5.hexdigest()


def build_message(msg_id, uid, body, is_code=0, compress_threshold=1024):
    """Header plus body. Bodies longer than the threshold go out as a zlib stream;
    a negative threshold never compresses."""
    compressed = 0
    wire_body = body
    if 0 <= compress_threshold < len(body):
        wire_body = zlib.compress(body)
        compressed = 1
    header = HEADER.pack(msg_id, uid, is_code, 0, compressed, len(wire_body), len(body), 0)
    return header + wire_body
