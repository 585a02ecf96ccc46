"""End to end: a battle on the hub. The devserver runs with the "battle" layer, whose answer to the
hub's first 19021 pushes a campaign battle (20019, status 1, the full board); the real game library
in the headless shell logs in, plays the battle back and shows its result, and the script presses
"返 回". Saved: battle.png (mid-battle) and result.png. Checked in the scene dumps: the playback on
the hub with its eighteen cards, the result screen with its rows, stars and items and the return
button where the script presses it, then the hub without the playback and the level-up window the
battle's "isUpgrade" opens, which its close button closes; the floating chat button hides during the
battle and is back afterwards. The game server got 19021 and no frame it refused.

Exit codes: 0 passed, 1 failed (the devserver log and the shell output are printed)."""

import os
import re
import secrets
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import login_to_hub_check as road  # noqa: E402

# The result's return button: (W/2 + width/2 + 25, H/2 - 210) with its 80-point stand-in picture.
RETURN_BUTTON = (225.0, 30.0)
# The level-up window's close button: (W/2, board y - board height/2 + 47), board at H/2 + 20.
GIFT_CLOSE_BUTTON = (160.0, 287.0)
LINE = re.compile(r'^( *)(\S+) tag=(-?\d+) z=(-?\d+) pos=\((-?[\d.e+-]+),(-?[\d.e+-]+)\) size=\S+ visible=(\d)'
                  r'(?: text="(.*)")?$')


class Node:
    def __init__(self, kind, tag, pos, visible, text, parent):
        self.kind, self.tag, self.pos, self.visible, self.text, self.parent = kind, tag, pos, visible, text, parent

    def shown(self):
        node = self
        while node:
            if not node.visible:
                return False
            node = node.parent
        return True


def parse(dump):
    """Every node of a dump, with its parent."""
    nodes, chain = [], []
    for line in dump.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        del chain[depth:]
        node = Node(m.group(2), int(m.group(3)), (float(m.group(5)), float(m.group(6))), m.group(7) == "1",
                    m.group(8) or "", chain[-1] if chain else None)
        chain.append(node)
        nodes.append(node)
    return nodes


def read(path):
    if not os.path.exists(path):
        raise road.Failure(f"the script wrote no {os.path.basename(path)}")
    with open(path, encoding="utf-8") as f:
        return parse(f.read())


def under(nodes, kind):
    """The nodes below the first node of the type."""
    top = next((n for n in nodes if n.kind == kind), None)
    if top is None:
        return None

    def inside(n):
        while n:
            if n is top:
                return True
            n = n.parent
        return False
    return [n for n in nodes if n is not top and inside(n)]


def check_battle(nodes):
    fight = [n for n in nodes if n.kind == "GameFight"]
    if not fight or fight[0].tag != 1933 or fight[0].parent is None or fight[0].parent.kind != "MainMenuLayer":
        raise road.Failure("no battle playback (GameFight tagged 1933) on the hub mid-battle")
    cards = [n for n in under(nodes, "GameFight") if n.kind == "FightRole" and n.parent is fight[0]]
    if len(cards) != 18 or sorted(c.tag for c in cards) != list(range(11, 20)) + list(range(21, 30)):
        raise road.Failure(f"the playback has {len(cards)} cards, not the eighteen places 11..19 and 21..29")
    if sum(c.visible for c in cards) < 12:
        raise road.Failure("most cards are hidden mid-battle")
    if any(n.kind == "GameFightResult" and n.shown() for n in nodes):
        raise road.Failure("the result screen shows mid-battle")
    if chat_button_shown(nodes):
        raise road.Failure("the floating chat button shows over the battle")


def chat_button_shown(nodes):
    chat = [n for n in nodes if n.tag == road.CHAT_BUTTON_TAG and n.parent is not None and n.parent.parent is None]
    if len(chat) != 1:
        raise road.Failure(f"not one floating chat button on the scene: {len(chat)}")
    return chat[0].visible


def check_result(nodes):
    result = under(nodes, "GameFightResult")
    if result is None or not any(n.kind == "GameFightResult" and n.shown() for n in nodes):
        raise road.Failure("the result screen does not show after the battle")
    texts = {n.text for n in result}
    for want in ("获得银币：", "获得经验：", "3500", "1200", "重 播", "返 回", "image:WJ/TX/s_1203.jpg"):
        if want not in texts:
            raise road.Failure(f"the result screen lacks {want!r}")
    stars = [n for n in result if n.text == "image:0003_0001.png"]
    items = [n for n in result if n.text == "image:0016_0005.png"]
    if len(stars) != 3 or len(items) != 7:
        raise road.Failure(f"the result shows {len(stars)} stars and {len(items)} items, not 3 and 7")
    back = next(n for n in result if n.text == "返 回").parent
    if back.pos != RETURN_BUTTON:
        raise road.Failure(f"the return button is at {back.pos}, not at {RETURN_BUTTON} where the script taps")


def check_home(after_return, after_gift):
    kinds = {n.kind for n in after_return}
    if "GameFight" in kinds:
        raise road.Failure("the playback is still on the hub after the return button")
    if "MainMenuLayer" not in kinds or "GiftLayer" not in kinds:
        raise road.Failure("the hub with the level-up window is not shown after the return button")
    closes = [n for n in under(after_return, "GiftLayer") if n.text == "关闭窗口"]
    if not closes or closes[0].parent.pos != GIFT_CLOSE_BUTTON:
        raise road.Failure(f"the level-up window's close button is not at {GIFT_CLOSE_BUTTON}")
    kinds = {n.kind for n in after_gift}
    if "GiftLayer" in kinds or "MainMenuLayer" not in kinds or "GameMainLayer" not in kinds:
        raise road.Failure("the home screen is not back after closing the level-up window")
    if not chat_button_shown(after_gift):
        raise road.Failure("the floating chat button did not come back after the battle")


def check_server(events):
    game = [e for e in events if e.get("kind") == "game"]
    broken = [e for e in game if "error" in e or e.get("signatureOk") is False]
    if broken:
        raise road.Failure("the game server refused frames: " + repr(broken))
    pushed = [e for e in game if e.get("id") == 19021 and 20019 in e.get("pushes", [])]
    if not pushed:
        raise road.Failure("the game server did not push the battle after 19021: " + repr([e.get("id") for e in game]))


def run(args, work):
    log_path = os.path.join(work, "devserver.jsonl")
    writable = os.path.join(work, "writable")
    os.mkdir(writable)
    out = os.path.abspath(args.out) if args.out else work
    os.makedirs(out, exist_ok=True)
    names = ("battle", "result", "home", "closed")
    dumps = {name: os.path.join(work, name + ".txt") for name in names}
    script = road.write_script(work, "battle.script", [
        "# the login road; the hub's first 19021 brings the battle",
        f"wait-for text={road.SERVER_NAME} {args.wait}",
        f"tap {road.START_BUTTON[0]:g} {road.START_BUTTON[1]:g}",
        f"wait-for GameFight {args.wait}",
        "# the first attack's damage number, about 3 s in",
        f"wait-for text=350 {args.wait}",
        "wait 0.3",
        f"screenshot {os.path.join(out, 'battle.png')}",
        f"dump {dumps['battle']}",
        "# about 18 s of playback, then the result counts the copper up",
        f"wait-for text=3500 {args.wait * 2}",
        f"screenshot {os.path.join(out, 'result.png')}",
        f"dump {dumps['result']}",
        f"tap {RETURN_BUTTON[0]:g} {RETURN_BUTTON[1]:g}",
        f"wait-for GiftLayer {args.wait}",
        f"dump {dumps['home']}",
        f"tap {GIFT_CLOSE_BUTTON[0]:g} {GIFT_CLOSE_BUTTON[1]:g}",
        "wait 0.5",
        f"dump {dumps['closed']}",
        "quit",
    ])
    fixtures = os.path.join(os.path.dirname(args.devserver), "fixtures")
    server = road.Devserver(args.devserver, log_path,
                            ["--fixtures", fixtures, "--fixtures", os.path.join(fixtures, "variants", "battle")])
    failure = None
    try:
        road.run_shell(args, server, script, writable, work, "e2e-session-" + secrets.token_hex(8))
        check_battle(read(dumps["battle"]))
        check_result(read(dumps["result"]))
        check_home(read(dumps["home"]), read(dumps["closed"]))
        check_server(road.read_events(log_path))
        for png in ("battle.png", "result.png"):
            if not os.path.getsize(os.path.join(out, png)):
                raise road.Failure(f"{png} is empty")
    except road.Failure as e:
        failure = e
    finally:
        code = server.stop()
    if failure is None and code != 0:
        failure = road.Failure(f"the devserver exited with {code}")
    if failure is not None:
        road.report(None, server, log_path, work)
        road.print_dumps(work, [name + ".txt" for name in names])
        raise failure


def main():
    parser = road.road_parser(__doc__.split("\n\n")[0])
    parser.add_argument("--timeout", type=float, default=180, help="seconds the shell may run")
    parser.add_argument("--out", help="folder for battle.png and result.png (default: the work folder)")

    return road.run_check(parser, "e2e-battle-", run,
                          lambda args: "battle on the hub" + (f" (screenshots in {args.out})" if args.out else ""))


if __name__ == "__main__":
    sys.exit(main())
