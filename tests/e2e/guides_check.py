"""End to end: the tutorial guides on the hub. Twice the real game library in the headless shell
logs in through the devserver. With the "newbie-guide" layer a new player meets the newbie guide at
step 1, and the script walks it as the player does, one tap inside each step's frame once the
step's text is out and nothing is on its way: the campaign entry, the first stage's fight button, a
short battle and its return button, the store's recruit button, the home screen's empty second
formation card, a place of the formation detail, the general picker's row and confirm button, a
second battle, and the first formation card, which opens the general detail of step 18. Each
step's scene dump shows the guide's frame where the step table puts it, and the game server gets
one signed and answered 12005 for every step tapped (none for the run-on steps 2 and 13) and no
soft-guide request. The walk stops at step 18: there the general detail's training button lies
where the stand-in picture of its card frame puts it, outside the frame (the C++ walk gives the
pictures their sizes and goes on to the end). With the "soft-guide" layer the home entry's
soft-guide request 12006 ["0"] is answered with guide 1003, whose bubble shows over the whole
window (tag 9477). Saved: guide.png (step 1), guide-step18.png and soft-guide.png.

Exit codes: 0 passed, 1 failed (the devserver log and the shell output are printed)."""

import os
import re
import secrets
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import login_to_hub_check as road  # noqa: E402

HOME_ENTRY = (34.0, 25.0)
NOTICE_CLOSE = (260.0, 435.0)
W, H = 320.0, 480.0
T1 = "主公在上，眼下还不是勾对的时候，先由小奴来引导主公如何提升实力吧。"
T2 = "任务是收刮资源，提升实力的好地方，现在开始我们的第一个任务。"
T3 = "恭喜主公，获得胜利，眼下先回城，奴家还有要事说明。"
T4 = "为确保每次搞起都大获全胜，我们得壮大队伍才行，聚贤阁正是获得极品武将的好地方。"
T5 = "恭喜主公获得红将，武将品质从高到低：紫>红>黄>蓝>绿>白，品质越高，属性越好"
T6 = "武将上阵后才可发挥威力，如今红将在手，我军实力大增。"
T7 = "恭喜主公，获得胜利，收刮到装备和武将卡。"
T8 = "刚才收刮到经验卡一张，正好用于提升武将等级。"
# The battle result's copper once its counter is done (the layer's 20019).
RESULT_COPPER = "110"
# The return button with its stand-in picture: (W/2 + width/2 + 25, H/2 - 210), inside the frame.
RETURN_BUTTON = (205.0, 30.0)


class Step:
    """One step of the walk: its text, its frame (centre from the window's middle, and size), what
    to wait for before the tap, and where to tap (the frame's middle unless the stand-in pictures
    put the control elsewhere inside the frame)."""

    def __init__(self, number, text, dx, dy, width, height, cues=(), tap=None):
        self.number, self.text, self.cues = number, text, list(cues)
        self.frame = ((W / 2 + dx, H / 2 + dy), (width, height))
        self.tap = tap if tap else self.frame[0]

    @property
    def dump(self):
        return f"step{self.number}.txt"


def after_battle(text):
    return [f"text={text}", f"text={RESULT_COPPER}"]


# Run-on steps 2 and 13 are never on screen: the taps of steps 1 and 12 lead past them.
WALK = [
    Step(1, T1, -76, -213, 55, 57),
    Step(3, T2, 0, -150, 100, 45, ["MissionLayer"]),
    Step(4, T3, 72, -211, 102.5, 35, after_battle(T3), tap=RETURN_BUTTON),
    Step(5, T4, 126, -213, 55, 57),
    Step(6, None, 100, 0, 70, 70, ["GeneralStoreLayer", "text=首次免费"]),
    Step(7, T5, -128, -213, 55, 57),
    Step(8, None, -60, 0.5, 65, 203),
    Step(9, None, -80, -20, 85, 85, ["FormationDetailLayer", "text=选择武将"]),
    Step(10, None, 22, 113.5, 245, 75, ["GeneralUpgradeLayer", "text=关羽"]),
    Step(11, None, -115, 172.5, 100, 35),
    Step(12, T6, -76, -213, 55, 57),
    Step(14, None, 0, -150, 100, 45, ["MissionLayer"]),
    Step(15, T7, 72, -211, 102.5, 35, after_battle(T7), tap=RETURN_BUTTON),
    Step(16, T8, -126, -212, 55, 57),
    Step(17, None, -119.5, -0.5, 65, 203),
]
# Where the walk stops: the general detail that step 17 opened, under step 18's frame.
LAST = Step(18, None, 0, -69, 170, 32, ["GeneralEquipmentLayer"])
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


def check_step(step, nodes):
    guide = one(nodes, "GuideLayer")
    hub = one(nodes, "MainMenuLayer")
    if guide.parent is not hub.parent:
        raise road.Failure(f"step {step.number}: the newbie guide is not on the main layer beside the hub")
    frame = frame_of(guide)
    if (frame.pos, frame.size) != step.frame or not frame.visible:
        raise road.Failure(f"step {step.number}: the frame is at {frame.pos} {frame.size}, not {step.frame} and shown")
    label = [c.text for c in guide.children if c.kind == "LabelTTF"]
    if label != [step.text or ""]:
        raise road.Failure(f"step {step.number}: the guide shows {label}, not its text {step.text!r}")
    if any(n.kind == "NoticeNewLayer" for n in nodes):
        raise road.Failure(f"step {step.number}: the notice board opened during the newbie guide")


def check_newbie(dumps, events):
    for step in WALK + [LAST]:
        check_step(step, dumps[step.dump])
    if not any(n.kind == "GeneralEquipmentLayer" for n in dumps[LAST.dump]):
        raise road.Failure("step 17's tap did not open the general detail")
    game = [e for e in events if e.get("kind") == "game"]
    reports = [e for e in game if e.get("id") == 12005]
    wanted = [[str(step.number)] for step in WALK]
    if [e.get("args") for e in reports] != wanted or not all(e.get("signatureOk") and e.get("replied") for e in reports):
        raise road.Failure(f"the game server did not get one signed 12005 for each step tapped, answered: {reports}")
    if any(e.get("id") == 12006 for e in game):
        raise road.Failure("the home entry asked for a soft guide while the newbie guide runs")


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
    def ready(step):
        # The tap before takes the busy lock at once; its end is the last answer's arrival.
        cues = [f"wait-for {cue} {wait}" for cue in step.cues]
        if step.text:
            cues.append(f"wait-for text={step.text} {wait}")
        return ["wait 0.2"] + cues + [f"wait-for text=lock:off {wait}", f"dump {os.path.join(work, step.dump)}"]

    walk = [f"wait-for GuideLayer {wait}"]
    for step in WALK:
        walk += ready(step)
        if step.number == 1:
            walk.append(f"screenshot {os.path.join(out, 'guide.png')}")
        walk.append(f"tap {step.tap[0]:g} {step.tap[1]:g}")
    walk += ready(LAST) + [f"screenshot {os.path.join(out, 'guide-step18.png')}", "quit"]
    names = [step.dump for step in WALK + [LAST]]
    events, server, log_path = run_one(args, work, "newbie", "newbie-guide", login + walk, names)
    try:
        check_newbie({name: parse(os.path.join(work, name)) for name in names}, events)
    except road.Failure:
        road.report(None, server, log_path, work)
        road.print_dumps(work, names)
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
    for png in ("guide.png", "guide-step18.png", "soft-guide.png"):
        path = os.path.join(out, png)
        if not os.path.exists(path) or not os.path.getsize(path):
            raise road.Failure(f"{png} is missing or empty")


def main():
    parser = road.road_parser(__doc__.split("\n\n")[0])
    parser.add_argument("--timeout", type=float, default=180, help="seconds each shell run may take")
    parser.add_argument("--out", help="folder for the screenshots (default: the work folder)")
    return road.run_check(parser, "e2e-guides-", run,
                          lambda args: "guides on the hub" + (f" (screenshots in {args.out})" if args.out else ""))


if __name__ == "__main__":
    sys.exit(main())
