"""Writes the stand-in animation packs of the battle playback into resources/fight/.

No artwork ships with the project, so each pack here is a small sheet of round glows with a
known number of frames and a known delay, enough to see every effect play and to time it.
Run it again after changing the table; the output is deterministic.

    python3 tools/fightpacks/make_packs.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "fight")

# pack file (under resources/fight/) -> [(animation, frames, delay, size in points, rgb)]
BUFFS = ["ST_TB", "ST_HL", "ST_JS", "ST_AYJS141011", "ST_DJ", "ST_CR", "ST_GDD", "ST_KB2",
         "ST_JG14103", "ST_JS2", "ST_KANGFEN", "ST_POFANG2", "ST_SHANBI", "ST_SH", "ST_SYJS14102", "ST_HL2"]

PACKS = {
    "ptgj/ptgj.xml": [("ptgj", 5, 0.06, 30, (255, 240, 160))],
    "ptgj/ptbj.xml": [("ptbj", 4, 0.05, 24, (255, 120, 40))],
    # A named skill: the centred form and the two directional forms.
    "ptgj/SK_LY.xml": [("SK_LY", 10, 0.1, 60, (120, 200, 255)),
                       ("SK_LY_ON", 8, 0.1, 50, (120, 200, 255)),
                       ("SK_LY_DOWN", 8, 0.1, 50, (120, 200, 255))],
    "zhanfa/zf_SK_zfgj.xml": [("zf_SK_zfqs", 3, 0.1, 20, (255, 90, 200)),
                              ("zf_SK_zfon", 4, 0.05, 20, (255, 90, 200)),
                              ("zf_SK_zfdown", 4, 0.05, 20, (255, 90, 200))],
    "jice/jc_SK_GW.xml": [("jc_SK_GW", 5, 0.08, 36, (160, 255, 120))],
    "jice/jc_SK_HG.xml": [("jc_SK_HG", 5, 0.08, 36, (255, 255, 120))],
    # Lasting loops sit on a card: at scale 2 about the card's size.
    "zhuangtai/sq_full.xml": [("sq_full", 4, 0.1, 26, (255, 60, 60))],
}
for i, word in enumerate(BUFFS):
    hue = (60 + 37 * i) % 256
    PACKS[f"zhuangtai/jc_{word}.xml"] = [(f"jc_{word}", 4, 0.1, 26, (hue, 255 - hue // 2, 200))]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def glow(px, k, frames, rgb):
    """One frame: a ring that grows and fades over the animation."""
    t = (k + 1) / frames
    radius = px / 2 * (0.35 + 0.6 * t)
    alpha = 1.0 - 0.6 * t
    rows = []
    c = px / 2
    for y in range(px):
        row = []
        for x in range(px):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            edge = max(0.0, 1.0 - abs(d - radius) / (px / 8))
            inner = 0.35 if d < radius else 0.0
            a = int(255 * alpha * min(1.0, edge + inner))
            row += [rgb[0], rgb[1], rgb[2], a]
        rows.append(row)
    return rows


def write_pack(rel, animations):
    folder = os.path.join(ROOT, os.path.dirname(rel))
    os.makedirs(folder, exist_ok=True)
    base = os.path.splitext(os.path.basename(rel))[0]
    frames = []  # (name, rows, px)
    for name, count, _delay, points, rgb in animations:
        px = points * 2
        for k in range(count):
            frames.append((f"{name}_{k:02d}.png", glow(px, k, count, rgb), px))
    width = sum(f[2] for f in frames)
    height = max(f[2] for f in frames)
    sheet = [[0, 0, 0, 0] * width for _ in range(height)]
    entries = []
    x = 0
    for name, rows, px in frames:
        for y in range(px):
            sheet[y][x * 4:(x + px) * 4] = rows[y]
        entries.append(f"<key>{name}</key><dict><key>frame</key><string>{{{{{x},0}},{{{px},{px}}}}}</string>"
                       f"<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
                       f"<key>sourceSize</key><string>{{{px},{px}}}</string></dict>")
        x += px
    with open(os.path.join(folder, base + ".png"), "wb") as f:
        f.write(png(width, height, sheet))
    with open(os.path.join(folder, base + ".plist"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n<key>frames</key><dict>\n'
                + "\n".join(entries)
                + f'\n</dict><key>metadata</key><dict><key>format</key><integer>2</integer>'
                  f'<key>textureFileName</key><string>{base}.png</string></dict></dict></plist>\n')
    xml = ['<?xml version="1.0" encoding="UTF-8"?>', "<animations>", f"  <plist>{base}.plist</plist>"]
    for name, count, delay, _points, _rgb in animations:
        xml += ["  <animation>", f"    <name>{name}</name>", f"    <delay>{delay}</delay>",
                "    <flipX>false</flipX>", "    <flipY>false</flipY>"]
        xml += [f"    <spriteFrame>{name}_{k:02d}.png</spriteFrame>" for k in range(count)]
        xml.append("  </animation>")
    xml.append("</animations>")
    with open(os.path.join(ROOT, rel), "w", encoding="utf-8") as f:
        f.write("\n".join(xml) + "\n")


def main():
    for rel, animations in sorted(PACKS.items()):
        write_pack(rel, animations)
    print(f"{len(PACKS)} packs in {os.path.normpath(ROOT)}")


if __name__ == "__main__":
    main()
