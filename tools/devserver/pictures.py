"""The notice board's banner pictures, made as PNG files when asked for.

A banner is a gradient with a few bars in its own colour, so that each one can be told apart
in a screenshot. Sizes are pixels (points x 2)."""

import struct
import zlib

# name -> (width, height, (r, g, b))
BANNERS = {
    "wide-friends.png": (446, 130, (214, 76, 58)),
    "wide-news.png": (446, 130, (58, 120, 214)),
    "half-dungeon.png": (210, 150, (70, 170, 90)),
    "half-store.png": (210, 150, (200, 160, 40)),
}
PREFIX = "/ads/"


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, rgb):
    rows = []
    for y in range(height):
        shade = 0.6 + 0.4 * y / max(1, height - 1)
        bar = (y // 12) % 4 == 0
        colour = bytes(255 if bar else int(c * shade) for c in rgb)
        rows.append(b"\x00" + colour * width)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + _chunk(b"IEND", b""))


_cache = {}


def picture(path):
    """The PNG bytes of a banner path ("/ads/<name>"), or None for an unknown one."""
    if not path.startswith(PREFIX):
        return None
    name = path[len(PREFIX):]
    if name not in BANNERS:
        return None
    if name not in _cache:
        _cache[name] = png(*BANNERS[name])
    return _cache[name]
