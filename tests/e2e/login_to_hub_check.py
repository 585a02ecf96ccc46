"""End to end: the real game library in the headless shell logs in through the devserver and
reaches the hub.

The devserver runs on free ports with a JSON-lines log; the library's platform base address is
pointed at it through the settings override file; the shell waits for the server list, taps its
start button, the channel login stand-in answers, and the game goes through the platform's checks
to the game server. The tap goes to the button's place in the layout; the scene dumped before the
tap must show the button (tag 10990) there. Checked: the scene reached (hub, head bar with the
player's name from 11102, and the floating chat button tagged 10088 on the scene itself), the
platform's server list, channel check and game login, and that the game server got 10100 with
the phone model and OS version the shell reported, then 11090, then the head bar's 11102, each
with a valid signature and from the player id the platform handed out.

With --trickle N the game server writes every answer in N-byte pieces with a pause between them,
as a loaded server behind a slow link does; the road must still reach the hub.

Exit codes: 0 passed, 1 failed (the devserver log and the shell output are printed)."""

import argparse
import json
import os
import queue
import re
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

READY = re.compile(r"devserver ready game=([\d.]+):(\d+) http=([\d.]+):(\d+) platform=(\S+)")

# What the shell reports to the game; non-ASCII and a space on purpose: the model travels
# through JNI, the frame and its signature as UTF-8.
PHONE_MODEL = "测试机 E2E-7"
OS_VERSION = "13.0-e2e"
CHANNEL_USER = "e2e-user-42"
USER_NAME = "关羽"

# Design size of a 640 x 960 surface is 320 x 480; the start button sits at (W/2, H/2 - 200).
SURFACE = "640x960"
START_BUTTON = (160.0, 40.0)
START_BUTTON_TAG = 10990
CHAT_BUTTON_TAG = 10088
# The server list's first server, once the platform's list is in; the player's name in the head
# bar, once the game server's 11102 is in.
SERVER_NAME = "本地一服"
PLAYER_NAME = "本地主公"
# The notice board's version line, shown once its banners are in (the devserver's 10997).
NOTICE_LINE = "V1.0.0 版更新内容"

# Exports and settings the login road brings into the library.
LOGIN_ROAD_MARKERS = {
    b"Java_com_trom_rux_TarvoProject_startGame\0": "the export Java_com_trom_rux_TarvoProject_startGame",
    b"GAME_PLATFORM_SETTINGS\0": "the platform settings override (GAME_PLATFORM_SETTINGS)",
}


class Failure(Exception):
    pass


def jni_misuses(log):
    """The JNI check's warnings raised in the shell's own natives (the frame under each warning is
    the native method that misused JNI); the JDK's own toolkit code is not ours to check."""
    lines = log.splitlines()
    return [line for i, line in enumerate(lines) if line.startswith("WARNING in native method")
            and i + 1 < len(lines) and "com.trom.rux." in lines[i + 1]]


def missing_login_road(library):
    with open(library, "rb") as f:
        data = f.read()
    return [what for marker, what in LOGIN_ROAD_MARKERS.items() if marker not in data]


def stop_process(proc, seconds=10):
    """SIGTERM, then SIGKILL when it has not ended within the time; its exit code."""
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return proc.returncode


class Devserver:
    def __init__(self, script, log_path, extra=()):
        self.proc = subprocess.Popen(
            [sys.executable, script, "--game-port", "0", "--http-port", "0", "--log-file", log_path, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        self.output = []
        lines = queue.Queue()

        def pump():
            for line in self.proc.stdout:
                self.output.append(line)
                lines.put(line)
            lines.put(None)

        self.pump = threading.Thread(target=pump, daemon=True)
        self.pump.start()
        deadline = time.monotonic() + 20
        while True:
            try:
                line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                self.stop()
                raise Failure("the devserver did not get ready within 20 s:\n" + "".join(self.output)) from None
            if line is None:
                raise Failure(f"the devserver exited with {self.proc.wait()} before it was ready:\n"
                              + "".join(self.output))
            m = READY.search(line)
            if m:
                self.platform = m.group(5)
                return

    def stop(self):
        stop_process(self.proc)
        self.pump.join(timeout=5)
        return self.proc.returncode


def read_events(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


NODE = re.compile(r"^( *)(\S+) tag=(-?\d+) .*?pos=\((-?[\d.e+-]+),(-?[\d.e+-]+)\)")


def dump_nodes(dump, with_depth=False):
    """(type, tag, position on screen) of every node, and its depth with with_depth. The screen
    position adds up the positions along the chain, which is exact for the chains here: layers and
    plain nodes at the origin."""
    nodes, chain = [], []
    for line in dump.splitlines():
        m = NODE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        del chain[depth:]
        if depth == 0 or not chain:
            x, y = 0.0, 0.0  # the scene's own position is the screen's origin
        else:
            x, y = chain[-1][0] + float(m.group(4)), chain[-1][1] + float(m.group(5))
        chain.append((x, y))
        nodes.append((m.group(2), int(m.group(3)), (x, y)) + ((depth,) if with_depth else ()))
    return nodes


def check_scene(before, after):
    starts = [n for n in dump_nodes(before) if n[1] == START_BUTTON_TAG]
    if not starts:
        raise Failure(f"no start button (a node tagged {START_BUTTON_TAG}) on the login screen before the tap")
    if starts[0][2] != START_BUTTON:
        raise Failure(f"the start button is at {starts[0][2]}, not at {START_BUTTON} where the script taps")
    nodes = dump_nodes(after, with_depth=True)
    types = {n[0] for n in nodes}
    missing = [name for name in ("MainMenuLayer", "GameHeadLayer") if name not in types]
    if missing:
        raise Failure(f"the hub was not reached: no {' and no '.join(missing)} in the scene after the tap")
    chat = [n for n in nodes if n[1] == CHAT_BUTTON_TAG]
    if [(n[0], n[3]) for n in chat] != [("ChatBtnLayer", 1)]:
        raise Failure(f"the hub has not one floating chat button (ChatBtnLayer tagged {CHAT_BUTTON_TAG}) "
                      f"on the scene itself: {chat}")


def check_platform(events):
    http = [e for e in events if e.get("kind") == "http"]
    road = {}
    for i, e in enumerate(http):
        road.setdefault(e["route"], (i, e))
    for route in ("login/login", "falMe/checkLogin", "login/getPlayerId"):
        if route not in road:
            raise Failure(f"the platform got no {route} request")
        _, e = road[route]
        if e["status"] != 200 or e["signatureOk"] is False or not e["orderOk"] or not e["contentTypeOk"]:
            raise Failure(f"the platform refused or faulted {route}: {json.dumps(e, ensure_ascii=False)}")
    if not road["login/login"][0] < road["falMe/checkLogin"][0] < road["login/getPlayerId"][0]:
        raise Failure("the platform requests came out of order (server list, channel check, game login)")
    check = road["falMe/checkLogin"][1]["fields"]
    if check.get("userId") != CHANNEL_USER:
        raise Failure(f"the channel check carried userId {check.get('userId')!r}, not {CHANNEL_USER!r}")
    login = road["login/getPlayerId"][1]
    if login["signatureOk"] is not True or login["fields"].get("name") != CHANNEL_USER:
        raise Failure(f"the game login was not signed for the channel user: {json.dumps(login, ensure_ascii=False)}")


def check_game(events, player_id):
    game = [e for e in events if e.get("kind") == "game"]
    broken = [e for e in game if "error" in e or e.get("signatureOk") is False]
    if broken:
        raise Failure("the game server refused frames: " + json.dumps(broken, ensure_ascii=False))
    ids = [e["id"] for e in game]
    want = [10100, 11090, 11102]
    pos = -1
    for msg_id in want:
        later = [i for i in range(pos + 1, len(game)) if ids[i] == msg_id]
        if not later:
            raise Failure(f"the game server got no {msg_id} after {want[:want.index(msg_id)]}; it got {ids}")
        pos = later[0]
        e = game[pos]
        if e["signatureOk"] is not True:
            raise Failure(f"{msg_id} had no valid signature: {json.dumps(e, ensure_ascii=False)}")
        if e["userId"] != str(player_id):
            raise Failure(f"{msg_id} came from user {e['userId']!r}, not the platform's player id {player_id}")
        if msg_id == 10100 and e["args"] != [PHONE_MODEL, OS_VERSION]:
            raise Failure(f"10100 carried {e['args']}, not the shell's phone model and OS version "
                          f"{[PHONE_MODEL, OS_VERSION]}")


def write_script(work, name, steps):
    """The shell's script of these steps in the work folder; its path."""
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(steps) + "\n")
    return path


def run_shell(args, server, script, writable, work, session):
    """The headless shell on the script, against the devserver; the finished process. A time-out, a
    failed run or a JNI misuse is a Failure that carries what the shell wrote."""
    override = os.path.join(work, "platform-override.json")
    with open(override, "w", encoding="utf-8") as f:
        json.dump({"productionPlatformBase": server.platform, "testPlatformBase": server.platform}, f)
    env = dict(os.environ, GAME_PLATFORM_SETTINGS=override)
    env["JAVA_OPTS"] = (env.get("JAVA_OPTS", "") + " -Xcheck:jni").strip()
    try:
        shell = subprocess.run(
            [args.shell, "--headless", "--script", script, "--library-path", os.path.dirname(args.library),
             "--writable", writable, "--size", SURFACE,
             "--user-id", CHANNEL_USER, "--session", session, "--user-name", USER_NAME,
             "--phone-model", PHONE_MODEL, "--os-version", OS_VERSION,
             "--pay-url", server.platform + "falMe/pay"],
            capture_output=True, text=True, timeout=args.timeout, env=env, cwd=work)
    except subprocess.TimeoutExpired as e:
        written = b"".join(part for part in (e.stdout, e.stderr) if part).decode("utf-8", "replace")
        raise Failure(f"the shell did not end within {args.timeout} s\n{written}") from None
    output = shell.stdout + shell.stderr
    with open(os.path.join(work, "shell.log"), "w", encoding="utf-8") as f:
        f.write(output)
    if shell.returncode != 0:
        raise Failure(f"the shell exited with {shell.returncode}\n{output}")
    if jni_misuses(output):
        raise Failure("the JVM's JNI check reported a misuse")
    return shell


def run(args, work):
    log_path = os.path.join(work, "devserver.jsonl")
    writable = os.path.join(work, "writable")
    os.mkdir(writable)
    before, after = os.path.join(work, "before.txt"), os.path.join(work, "after.txt")
    script = write_script(work, "login.script", [
        "# the server list, then the start button, then the login road to the hub",
        f"wait-for text={SERVER_NAME} {args.wait}",
        f"dump {before}",
        f"tap {START_BUTTON[0]:g} {START_BUTTON[1]:g}",
        f"wait-for MainMenuLayer {args.wait}",
        f"wait-for text={PLAYER_NAME} {args.wait}",
        f"wait-for text={NOTICE_LINE} {args.wait}",
        f"dump {after}",
        "quit",
    ])
    with open(args.player_id_fixture, encoding="utf-8") as f:
        player_id = json.load(f)["playerId"]
    session = "e2e-session-" + secrets.token_hex(8)

    extra = ["--game-trickle", str(args.trickle), "--game-trickle-pause", str(args.trickle_pause)] \
        if args.trickle else []
    server = Devserver(args.devserver, log_path, extra)
    shell = None
    failure = None
    try:
        shell = run_shell(args, server, script, writable, work, session)
        with open(before, encoding="utf-8") as f:
            before_text = f.read()
        with open(after, encoding="utf-8") as f:
            after_text = f.read()
        events = read_events(log_path)
        check_scene(before_text, after_text)
        check_platform(events)
        check_game(events, player_id)
        output = shell.stdout + shell.stderr + "".join(server.output)
        if session in output or session in json.dumps(events):
            raise Failure("the channel session reached a log")
    except Failure as e:
        failure = e
    finally:
        code = server.stop()
    if failure is None and code != 0:
        failure = Failure(f"the devserver exited with {code}")
    if failure is not None:
        report(shell, server, log_path, work)
        raise failure


def report(shell, server, log_path, work):
    def text(value):
        if isinstance(value, bytes):
            return value.decode("utf-8", "replace")
        return value or ""

    out = sys.stderr
    print("---- devserver JSON-lines log ----", file=out)
    if os.path.exists(log_path):
        with open(log_path, encoding="utf-8") as f:
            out.write(f.read())
    print("---- devserver output ----", file=out)
    out.write("".join(server.output))
    print("---- shell output ----", file=out)
    if shell is not None:
        out.write(text(shell.stdout))
        out.write(text(shell.stderr))
    print_dumps(work, ("before.txt", "after.txt"))


def print_dumps(work, names):
    """The scene dumps of the work folder that were written, on standard error."""
    for name in names:
        path = os.path.join(work, name)
        if os.path.exists(path):
            print(f"---- scene dump {name} ----", file=sys.stderr)
            with open(path, encoding="utf-8") as f:
                sys.stderr.write(f.read())
    sys.stderr.flush()


def road_parser(description):
    """The options of every login-road check: what to run, against what, how long to wait."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--shell", required=True, help="build/<preset>/shell/run-shell.sh")
    parser.add_argument("--library", required=True, help="the libgame.so the shell is to load")
    parser.add_argument("--devserver", required=True, help="tools/devserver/devserver.py")
    parser.add_argument("--player-id-fixture", required=True,
                        help="the devserver's login/getPlayerId fixture (the player id the road hands out)")
    parser.add_argument("--wait", type=float, default=40,
                        help="seconds each wait-for step of the script gives the game")
    parser.add_argument("--keep", action="store_true",
                        help="keep the work folder (kept anyway when the check fails) and print where it is")
    return parser


def run_check(parser, prefix, run, passed):
    """Parses the options, runs run(args, work) in a fresh work folder and prints passed(args) with
    the time it took; the exit code. A failed check keeps its folder for a look at what it left."""
    args = parser.parse_args()
    for name in ("shell", "library", "devserver", "player_id_fixture"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    missing = missing_login_road(args.library)
    if missing:
        print(f"FAILED: {args.library} lacks {' and '.join(missing)}", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix=prefix)
    keep = args.keep
    try:
        started = time.monotonic()
        run(args, work)
        print(f"{passed(args)} passed in {time.monotonic() - started:.1f} s")
        return 0
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
        keep = True
        return 1
    finally:
        if keep:
            print(f"work folder: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


def main():
    parser = road_parser(__doc__.split("\n\n")[0])
    parser.add_argument("--timeout", type=float, default=150, help="seconds the shell may run")
    parser.add_argument("--trickle", type=int, default=0, metavar="BYTES",
                        help="the game server writes every answer in pieces of this many bytes")
    parser.add_argument("--trickle-pause", type=float, default=0.02, metavar="SECONDS",
                        help="the pause between two pieces with --trickle")
    return run_check(parser, "e2e-login-", run, lambda args: "login road to the hub" + (
        f" with answers in {args.trickle}-byte pieces" if args.trickle else ""))


if __name__ == "__main__":
    sys.exit(main())
