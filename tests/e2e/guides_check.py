"""End to end: the tutorial guides on the hub. Twice the real game library in the headless shell
logs in through the devserver. With the "newbie-guide" layer the player data carries guide step 7:
the newbie guide's overlay lies over the hub with step 7's text typed out and its frame over the
home entry; the script taps the entry, the game server gets 12005 ["7"], and its answer brings
step 8 (the frame over the second formation card). With the "soft-guide" layer the home entry's
soft-guide request 12006 ["0"] is answered with guide 1003, whose bubble shows over the whole
window (tag 9477). Saved: guide.png and soft-guide.png.

Exit codes: 0 passed, 1 failed (the devserver log and the shell output are printed)."""

import os
import re
import secrets
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import login_to_hub_check as road  # noqa: E402

HOME_ENTRY = (34.0, 25.0)
NOTICE_CLOSE = (260.0, 435.0)
STEP7_TEXT = "恭喜主公获得红将，武将品质从高到低：紫>红>黄>蓝>绿>白，品质越高，属性越好"
# Step 8's frame on a 320 x 480 window: centre (W/2 - 60, H/2 + 0.5), 65 x 203.
STEP8_FRAME = ((100.0, 240.5), (65.0, 203.0))
# Step 7's frame: centre (W/2 - 128, H/2 - 213), 55 x 57, over the home entry.
STEP7_FRAME = ((32.0, 27.0), (55.0, 57.0))
WIDE_GUIDE_TAG = 9477
LINE = re.compile(r'^( *)(\S+) tag=(-?\d+) z=(-?\d+) pos=\((-?[\d.e+-]+),(-?[\d.e+-]+)\) '
                  r'size=\((-?[\d.e+-]+)x(-?[\d.e+-]+)\) visible=(\d)(?: text="(.*)")?$')


class Node:
    def __init__(self, kind, tag, pos, size, visible, text, parent):
        self.kind, self.tag, self.pos, self.size = kind, tag, pos, size
        self.visible, self.text, self.parent = visible, text, parent
        self.children = []


def parse(path):
    if not os.path.exists(path):
        raise road.Failure(f"the script wrote no {os.path.basename(path)}")
    nodes, chain = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if not m:
                continue
            depth = len(m.group(1)) // 2
            del chain[depth:]
            parent = chain[-1] if chain else None
            node = Node(m.group(2), int(m.group(3)), (float(m.group(5)), float(m.group(6))),
                        (float(m.group(7)), float(m.group(8))), m.group(9) == "1", m.group(10) or "", parent)
            if parent:
                parent.children.append(node)
            chain.append(node)
            nodes.append(node)
    return nodes


def one(nodes, kind):
    found = [n for n in nodes if n.kind == kind]
    if len(found) != 1:
        raise road.Failure(f"not one {kind} in the scene: {len(found)}")
    return found[0]


def frame_of(guide):
    frames = [c for c in guide.children if c.kind == "Scale9Sprite"]
    if len(frames) != 1:
        raise road.Failure(f"the newbie guide has {len(frames)} frames, not one")
    return frames[0]


def check_newbie(step7, step8, events):
    guide = one(step7, "GuideLayer")
    hub = one(step7, "MainMenuLayer")
    if guide.parent is not hub.parent:
        raise road.Failure("the newbie guide is not on the main layer beside the hub")
    if not any(n.text == STEP7_TEXT for n in guide.children):
        raise road.Failure("step 7's text is not typed out on the guide")
    frame = frame_of(guide)
    if (frame.pos, frame.size) != STEP7_FRAME or not frame.visible:
        raise road.Failure(f"step 7's frame is at {frame.pos} {frame.size}, not {STEP7_FRAME} and shown")
    game = [e for e in events if e.get("kind") == "game"]
    reports = [e for e in game if e.get("id") == 12005]
    if [e.get("args") for e in reports] != [["7"]] or not reports[0].get("signatureOk") or not reports[0].get("replied"):
        raise road.Failure(f"the game server did not get one signed 12005 [\"7\"] it answered: {reports}")
    if any(e.get("id") == 12006 for e in game):
        raise road.Failure("the home entry asked for a soft guide while the newbie guide runs")
    guide = one(step8, "GuideLayer")
    frame = frame_of(guide)
    if (frame.pos, frame.size) != STEP8_FRAME or not frame.visible:
        raise road.Failure(f"step 8's frame is at {frame.pos} {frame.size}, not {STEP8_FRAME} and shown")
    if any(n.kind == "NoticeNewLayer" for n in step8):
        raise road.Failure("the notice board opened during the newbie guide")


def check_soft(nodes, events):
    guide = one(nodes, "WeiwangGuideLayer")
    hub = one(nodes, "MainMenuLayer")
    if guide.tag != WIDE_GUIDE_TAG or guide.parent is not hub.parent:
        raise road.Failure(f"guide 1003 is not on the main layer tagged {WIDE_GUIDE_TAG} (tag {guide.tag})")

    def texts(node):
        yield node.text
        for c in node.children:
            yield from texts(c)
    if "威望功能开启" not in set(texts(guide)):
        raise road.Failure("guide 1003's first bubble does not say 威望功能开启")
    requests = [e for e in events if e.get("kind") == "game" and e.get("id") == 12006]
    if not requests or requests[-1].get("args") != ["0"] or not requests[-1].get("replied"):
        raise road.Failure(f"the game server did not answer the home entry's 12006 [\"0\"]: {requests}")


def run_one(args, work, name, variant, steps, dumps):
    log_path = os.path.join(work, f"{name}.jsonl")
    writable = os.path.join(work, f"{name}-writable")
    os.mkdir(writable)
    script = road.write_script(work, f"{name}.script", steps)
    fixtures = os.path.join(os.path.dirname(args.devserver), "fixtures")
    server = road.Devserver(args.devserver, log_path,
                            ["--fixtures", fixtures, "--fixtures", os.path.join(fixtures, "variants", variant)])
    try:
        road.run_shell(args, server, script, writable, work, "e2e-session-" + secrets.token_hex(8))
    except road.Failure:
        server.stop()
        road.report(None, server, log_path, work)
        road.print_dumps(work, dumps)
        raise
    code = server.stop()
    if code != 0:
        raise road.Failure(f"the devserver exited with {code}")
    return road.read_events(log_path), server, log_path


def run(args, work):
    out = os.path.abspath(args.out) if args.out else work
    os.makedirs(out, exist_ok=True)
    wait = args.wait
    login = [f"wait-for text={road.SERVER_NAME} {wait}",
             f"tap {road.START_BUTTON[0]:g} {road.START_BUTTON[1]:g}",
             f"wait-for MainMenuLayer {wait}"]
    step7, step8 = os.path.join(work, "step7.txt"), os.path.join(work, "step8.txt")
    events, server, log_path = run_one(args, work, "newbie", "newbie-guide", login + [
        f"wait-for GuideLayer {wait}",
        f"wait-for text={STEP7_TEXT} {wait}",
        f"wait-for text=lock:off {wait}",
        "wait 0.2",
        f"screenshot {os.path.join(out, 'guide.png')}",
        f"dump {step7}",
        f"tap {HOME_ENTRY[0]:g} {HOME_ENTRY[1]:g}",
        "# the tap takes the busy lock at once; its end is the answer's arrival",
        "wait 0.2",
        f"wait-for text=lock:off {wait}",
        f"dump {step8}",
        "quit",
    ], ["step7.txt", "step8.txt"])
    try:
        check_newbie(parse(step7), parse(step8), events)
    except road.Failure:
        road.report(None, server, log_path, work)
        road.print_dumps(work, ["step7.txt", "step8.txt"])
        raise

    soft = os.path.join(work, "soft.txt")
    events, server, log_path = run_one(args, work, "soft", "soft-guide", login + [
        f"wait-for text={road.NOTICE_LINE} {wait}",
        "wait 0.3",
        f"tap {NOTICE_CLOSE[0]:g} {NOTICE_CLOSE[1]:g}",
        f"wait-for text=lock:off {wait}",
        f"tap {HOME_ENTRY[0]:g} {HOME_ENTRY[1]:g}",
        f"wait-for WeiwangGuideLayer {wait}",
        f"wait-for text=威望功能开启 {wait}",
        "wait 0.3",
        f"screenshot {os.path.join(out, 'soft-guide.png')}",
        f"dump {soft}",
        "quit",
    ], ["soft.txt"])
    try:
        check_soft(parse(soft), events)
    except road.Failure:
        road.report(None, server, log_path, work)
        road.print_dumps(work, ["soft.txt"])
        raise
    for png in ("guide.png", "soft-guide.png"):
        path = os.path.join(out, png)
        if not os.path.exists(path) or not os.path.getsize(path):
            raise road.Failure(f"{png} is missing or empty")


def main():
    parser = road.road_parser(__doc__.split("\n\n")[0])
    parser.add_argument("--timeout", type=float, default=180, help="seconds each shell run may take")
    parser.add_argument("--out", help="folder for guide.png and soft-guide.png (default: the work folder)")
    return road.run_check(parser, "e2e-guides-", run,
                          lambda args: "guides on the hub" + (f" (screenshots in {args.out})" if args.out else ""))


if __name__ == "__main__":
    sys.exit(main())
