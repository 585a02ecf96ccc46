"""End to end in the window: the real game library in the shell's window on a virtual X display,
logged in through the devserver with real input, up to the hub.

A virtual display (Xvfb on a free display number) and the devserver start; the shell opens its
window there with a script that only waits and records (the server list, then the hub: dumps
and the shell's own frames) and leaves the window open. The test finds the window through the X
server (xwininfo), maps the start button's place in the login screen's dump (tag 10990) onto the
window and presses it with a real mouse event (java.awt.Robot, through the X test extension),
answers the channel login dialog with the Enter key, and waits for the hub. Checked: the window's
own picture on the display (a screen capture) shows what the game drew for the hub and not the
login screen, the hub's dump holds the hub, the head bar and the floating chat button, and the
platform and the game server saw the whole road. Then Escape reaches the game with the X focus on
the window's top level, and closing the window ends the run with 0.

Exit codes: 0 passed, 1 failed (the logs, the dumps and the captures' folder are printed)."""

import json
import os
import re
import secrets
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "shell"))

import login_to_hub_check as road  # noqa: E402
import xdisplay  # noqa: E402
from png_rows import read_png  # noqa: E402
from xdisplay import window  # noqa: E402

Failure = road.Failure

SCREEN = (1280, 1024)
SURFACE = (640, 960)
WINDOW_TITLE = "Desktop shell"
# The game's log line of the back key: it asks whether to quit.
QUIT_ASKED = "按下返回按钮"
LOGIN_DIALOG_TITLE = "Channel login"
GRID = (8, 12)


def wait_until(*args, **kwargs):
    try:
        return xdisplay.wait_until(*args, **kwargs)
    except xdisplay.DisplayError as e:
        raise Failure(str(e)) from None


def robot(args, display, *commands):
    """WindowRobot's commands in one JVM (real pointer and key events, screen captures)."""
    try:
        r = subprocess.run([args.java, os.path.join(HERE, "WindowRobot.java"), *map(str, commands)],
                           capture_output=True, text=True, timeout=90, env=dict(os.environ, DISPLAY=display))
    except subprocess.TimeoutExpired:
        raise Failure(f"the robot did not finish {commands} within 90 s") from None
    if r.returncode != 0:
        raise Failure(f"the robot failed on {commands}: {r.stdout}{r.stderr}")


def frame_place(win_w, win_h):
    """Where the shell's frame lies in its window: scaled to fit, centred (x, y, width, height)."""
    s = min(win_w / SURFACE[0], win_h / SURFACE[1])
    w, h = SURFACE[0] * s, SURFACE[1] * s
    return (win_w - w) / 2, (win_h - h) / 2, w, h


def grid(png, place=None):
    """Average RGB of each cell of a coarse grid over the picture (or over its place rectangle)."""
    width, height, rows = read_png(png)
    x0, y0, w, h = place or (0, 0, width, height)
    cells = []
    for gy in range(GRID[1]):
        for gx in range(GRID[0]):
            total, n = [0, 0, 0], 0
            for y in range(int(y0 + h * gy / GRID[1]) + 1, int(y0 + h * (gy + 1) / GRID[1]) - 1, 3):
                row = rows[min(y, height - 1)]
                for x in range(int(x0 + w * gx / GRID[0]) + 1, int(x0 + w * (gx + 1) / GRID[0]) - 1, 3):
                    p = row[min(x, width - 1) * 4:min(x, width - 1) * 4 + 3]
                    total = [t + v for t, v in zip(total, p)]
                    n += 1
            cells.append([t / max(n, 1) for t in total])
    return cells


def distance(a, b):
    """Mean absolute difference of two grids, per channel (0 .. 255)."""
    return sum(abs(x - y) for ca, cb in zip(a, b) for x, y in zip(ca, cb)) / (len(a) * 3)


class Shell:
    def __init__(self, command, work, env):
        self.log_path = os.path.join(work, "shell.log")
        self.log_file = open(self.log_path, "w", encoding="utf-8")
        self.proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self.log_file,
                                     stderr=subprocess.STDOUT, env=env, cwd=work)

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the shell exited with {self.proc.returncode}")

    def await_line(self, line, seconds):
        wait_until(f"the shell's line {line!r}", seconds, lambda: line in self.log(), self.alive)

    def stop(self):
        road.stop_process(self.proc, 15)
        self.log_file.close()


def start_button(dump):
    """The start button's centre in design points, and the design size (the scene's own size)."""
    scene = re.match(r"\S+ tag=-?\d+ z=-?\d+ pos=\([^)]*\) size=\(([\d.]+)x([\d.]+)\)", dump)
    if not scene:
        raise Failure("the login screen's dump has no scene line")
    starts = [n for n in road.dump_nodes(dump) if n[1] == road.START_BUTTON_TAG]
    if not starts:
        raise Failure(f"no start button (a node tagged {road.START_BUTTON_TAG}) on the login screen")
    return starts[0][2], (float(scene.group(1)), float(scene.group(2)))


def design_to_screen(point, design, win):
    """A design point (origin bottom-left) to a screen pixel: design to frame by the show-all fit
    of the surface, frame to window by the window's own fit."""
    s = min(SURFACE[0] / design[0], SURFACE[1] / design[1])
    fx = (SURFACE[0] - design[0] * s) / 2 + point[0] * s
    fy = (SURFACE[1] - design[1] * s) / 2 + (design[1] - point[1]) * s
    px, py, pw, _ = frame_place(win[2], win[3])
    k = pw / SURFACE[0]
    return round(win[0] + px + fx * k), round(win[1] + py + fy * k)


def run(args, work):
    paths = {name: os.path.join(work, name) for name in
             ("login.txt", "login.png", "hub.txt", "hub.png", "window-hub.png", "devserver.jsonl")}
    script = road.write_script(work, "window.script", [
        "# the server list, then (after the test's own press) the hub; the window stays open",
        f"wait-for text={road.SERVER_NAME} {args.wait}",
        f"dump {paths['login.txt']}",
        f"screenshot {paths['login.png']}",
        f"wait-for text={road.PLAYER_NAME} {args.wait * 2}",
        # the notice board opens over the hub and is steady once its banners are in
        f"wait-for text={road.NOTICE_LINE} {args.wait}",
        "wait 0.5",
        f"dump {paths['hub.txt']}",
        f"screenshot {paths['hub.png']}",
    ])
    writable = os.path.join(work, "writable")
    os.mkdir(writable)
    session = "window-session-" + secrets.token_hex(8)
    with open(args.player_id_fixture, encoding="utf-8") as f:
        player_id = json.load(f)["playerId"]

    xvfb = server = shell = None
    try:
        try:
            xvfb = xdisplay.Xvfb(work, SCREEN)
        except xdisplay.DisplayError as e:
            raise Failure(str(e)) from None
        server = road.Devserver(args.devserver, paths["devserver.jsonl"])
        override = os.path.join(work, "platform-override.json")
        with open(override, "w", encoding="utf-8") as f:
            json.dump({"productionPlatformBase": server.platform, "testPlatformBase": server.platform}, f)
        env = dict(os.environ, GAME_PLATFORM_SETTINGS=override, DISPLAY=xvfb.display)
        env["JAVA_OPTS"] = (env.get("JAVA_OPTS", "") + " -Xcheck:jni").strip()
        shell = Shell([
            args.shell, "--script", script, "--library-path", os.path.dirname(args.library), "--writable", writable,
            "--size", f"{SURFACE[0]}x{SURFACE[1]}", "--user-id", road.CHANNEL_USER, "--session", session,
            "--user-name", road.USER_NAME, "--phone-model", road.PHONE_MODEL, "--os-version", road.OS_VERSION,
            "--pay-url", server.platform + "falMe/pay"], work, env)

        shell.await_line(f"[shell] screenshot {paths['login.png']}", args.wait + 60)
        win = wait_until("the shell's window on the display", 30,
                         lambda: window(xvfb.display, WINDOW_TITLE), shell.alive)
        with open(paths["login.txt"], encoding="utf-8") as f:
            button, design = start_button(f.read())
        robot(args, xvfb.display, "click", *design_to_screen(button, design, win))

        # The channel login asks in a dialog: a click into it, then Enter takes its values. The
        # press is made again when the dialog is still there (its focus came late).
        dialog = wait_until("the channel login dialog", 30,
                            lambda: window(xvfb.display, LOGIN_DIALOG_TITLE), shell.alive)
        for attempt in range(3):
            robot(args, xvfb.display, "click", dialog[0] + dialog[2] // 2, dialog[1] + dialog[3] // 2, "enter")
            try:
                wait_until("the dialog to close", 10, lambda: not window(xvfb.display, LOGIN_DIALOG_TITLE),
                           shell.alive)
                break
            except Failure:
                if attempt == 2:
                    raise
        shell.await_line(f"[shell] screenshot {paths['hub.png']}", args.wait * 2 + 60)

        # The display shows what the game drew for the hub, once the window has painted it.
        place = frame_place(win[2], win[3])
        hub, login = grid(paths["hub.png"]), grid(paths["login.png"])
        gap = distance(hub, login)
        if gap < 20:
            raise Failure(f"the hub and the login screen look alike to the check ({gap:.1f})")
        shown = None

        def painted():
            nonlocal shown
            robot(args, xvfb.display, "capture", *win, paths["window-hub.png"])
            seen = grid(paths["window-hub.png"], place)
            shown = (distance(seen, hub), distance(seen, login))
            return shown[0] < 12 and shown[0] < gap / 3

        try:
            wait_until("the hub in the window", 30, painted, shell.alive, every=1)
        except Failure:
            raise Failure(f"the window does not show the hub: off by {shown[0]:.1f} from the hub's frame, "
                          f"{shown[1]:.1f} from the login screen's") from None

        print(f"the window's picture is {shown[0]:.1f} off the hub's frame and {shown[1]:.1f} off the login "
              f"screen's (mean per channel of an {GRID[0]} x {GRID[1]} grid)")
        with open(paths["login.txt"], encoding="utf-8") as before, open(paths["hub.txt"], encoding="utf-8") as after:
            road.check_scene(before.read(), after.read())
        events = road.read_events(paths["devserver.jsonl"])
        road.check_platform(events)
        road.check_game(events, player_id)
        log = shell.log()
        if road.jni_misuses(log):
            raise Failure("the JVM's JNI check reported a misuse")
        if session in log or session in json.dumps(events):
            raise Failure("the channel session reached a log")

        # Escape with the X focus on the window's own top level and the pointer off the window
        # (no window manager moves it): the game's quit question. Then a close, as a window
        # manager's close button asks for it, ends the run with 0.
        x = xdisplay.Client(xvfb.display)
        try:
            x.pointer(win[0] + win[2] + 20, win[1] + 10)
            x.focus(xdisplay.windows(xvfb.display, WINDOW_TITLE)[WINDOW_TITLE])
            time.sleep(0.5)  # the shell takes the focus over to the window that Java takes keys on
            asked = shell.log().count(QUIT_ASKED)
            x.key("Escape")
            wait_until("the quit question after Escape", 10, lambda: shell.log().count(QUIT_ASKED) > asked,
                       shell.alive)
            x.ask_to_close(xdisplay.windows(xvfb.display, WINDOW_TITLE)[WINDOW_TITLE])
            try:
                code = shell.proc.wait(15)
            except subprocess.TimeoutExpired:
                raise Failure("the shell did not end within 15 s of the window's close") from None
        finally:
            x.close()
        if code != 0:
            raise Failure(f"the shell exited with {code} after the window's close")
    except Failure:
        report(work, shell, server, xvfb)
        raise
    finally:
        for peer in (shell, server, xvfb):
            if peer is not None:
                peer.stop()


def report(work, shell, server, xvfb):
    out = sys.stderr
    for title, text in (("shell output", shell.log() if shell else ""),
                        ("devserver output", "".join(server.output) if server else ""),
                        ("Xvfb output", xvfb.log() if xvfb else "")):
        print(f"---- {title} ----", file=out)
        out.write(text)
    road.print_dumps(work, ("login.txt", "hub.txt"))


def main():
    parser = road.road_parser(__doc__.split("\n\n")[0])
    parser.add_argument("--java", default="java", help="the java that runs the robot")
    return road.run_check(parser, "e2e-window-", run, lambda args: "login road to the hub in the window")


if __name__ == "__main__":
    sys.exit(main())
