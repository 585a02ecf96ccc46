"""The shell's headless mode against the test library: a script of every step
kind, then the exit code, the log, the dump, the screenshot, the user defaults
and the payment post are checked. Also: a bad script is refused before
anything starts, a step that cannot be done fails the run, included steps run
in place, and scripts/run.sh refuses bad options before it builds anything."""

import argparse
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from png_rows import read_png

ARGS = None


class PayHandler(http.server.BaseHTTPRequestHandler):
    posts = []

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        PayHandler.posts.append((self.path, self.headers.get("Content-Type"), body.decode()))
        reply = b'{"status": 1}'
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


def run_shell(args, timeout=120):
    env = dict(os.environ)
    env["JAVA_OPTS"] = (env.get("JAVA_OPTS", "") + " -Xcheck:jni").strip()
    return subprocess.run([ARGS.shell, *args], capture_output=True, text=True, timeout=timeout, env=env)


class HeadlessShellTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="shell-headless-")
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)
        return self.path(name)

    def test_script_of_every_step(self):
        PayHandler.posts = []
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PayHandler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        picture = self.path("pick.jpg")
        with open(picture, "wb") as f:
            f.write(b"\xff\xd8\xff" + bytes(200))
        script = self.write("run.script", "\n".join([
            "# every kind of step; positions in design points",
            "wait 0.1",
            "tap 80 400",              # top-left: login
            "wait 0.05",
            "tap 240 400",             # top-right: buy
            "tap 80 100",              # bottom-left: picture
            "tap 240 100",             # bottom-right: logout
            "wait 0.02",
            "key back",
            "key menu",
            "type 你好 world",
            "drag 160 100 160 300 0.05",
            "",
            f"dump {self.path('scene.txt')}",
            f"screenshot {self.path('frame.png')}",
            "quit",
            "wait 30",
        ]) + "\n")
        started = time.monotonic()
        r = run_shell(["--headless", "--script", script, "--library-path", ARGS.library_path,
                       "--writable", self.path("writable"), "--user-id", "u-5", "--session", "s-12345",
                       "--user-name", "张飞", "--device-token", "dt-1", "--pick-image", picture,
                       "--pay-url", f"http://127.0.0.1:{server.server_address[1]}/platform/falMe/pay"])
        log = r.stderr
        self.assertEqual(r.returncode, 0, log)
        self.assertLess(time.monotonic() - started, 25, "quit did not end the run")

        probe = [line.split("probe: ", 1)[1] for line in log.splitlines() if "probe: " in line]
        taps = [e for e in probe if e.startswith("button") or e.startswith(("startGame", "picked", "backToLogin"))]
        self.assertEqual(taps, ["button login", "startGame uid=u-5 session=<7 bytes> name=张飞", "button buy",
                                "button picture", "button logout", "picked 203 bytes", "backToLogin"])
        self.assertEqual(probe[0], "launch")
        self.assertIn("began 0 (80,400)", probe)
        self.assertIn("back", probe)
        self.assertIn("menu", probe)
        self.assertIn("text 你好 world", probe)
        drag = [e for e in probe if e.startswith(("began 0 (160", "moved 0", "ended 0 (160"))]
        self.assertEqual(drag[0], "began 0 (160,100)")
        self.assertEqual(drag[-1], "ended 0 (160,300)")
        self.assertEqual(len([e for e in drag if e.startswith("moved")]), 3)  # 0.05 s: three frames
        self.assertNotIn("s-12345", log, "the session reached the log")

        with open(self.path("scene.txt"), encoding="utf-8") as f:
            dump = f.read()
        self.assertTrue(dump.startswith("Scene tag=-1"), dump)
        self.assertIn("\n  ProbeLayer tag=77 z=0 pos=(0,0) size=(320x480) visible=1\n", dump)

        width, height, rows = read_png(self.path("frame.png"))
        self.assertEqual((width, height), (640, 960))
        self.assertEqual(rows[0][0:4], b"\x00\xff\x00\xff")
        self.assertEqual(rows[0][-4:], b"\xff\x00\x00\xff")
        self.assertEqual(rows[-1][-4:], b"\x00\x00\xff\xff")

        with open(self.path("writable/UserDefault.xml"), encoding="utf-8") as f:
            self.assertIn("<key>DeviceToken</key><string>dt-1</string>", re.sub(r">\s+<", "><", f.read()))

        self.assertEqual(PayHandler.posts, [("/platform/falMe/pay", "application/x-www-form-urlencoded",
                                             "orderSerial=order-1&productId=7&productName=falme&price=1")])

    def test_wait_for_a_type_and_a_text(self):
        # The probe adds a ReadyNode showing "准备 好了" after 0.5 s of the game's clock: 30 frames.
        script = self.write("w.script", "\n".join([
            "wait-for ProbeLayer 0",
            "wait-for ReadyNode 3",
            "wait-for text=准备 好了 0",
            f"dump {self.path('scene.txt')}",
        ]) + "\n")
        r = run_shell(["--headless", "--script", script, "--library-path", ARGS.library_path,
                       "--writable", self.path("w")])
        self.assertEqual(r.returncode, 0, r.stderr)
        waits = re.findall(r"wait-for (.+): there after (\d+) frames", r.stderr)
        self.assertEqual([w[0] for w in waits], ["ProbeLayer", "ReadyNode", "text=准备 好了"])
        self.assertEqual(int(waits[0][1]), 0)
        self.assertIn(int(waits[1][1]), range(29, 32))
        self.assertEqual(int(waits[2][1]), 0)
        with open(self.path("scene.txt"), encoding="utf-8") as f:
            self.assertIn('ReadyNode tag=6 z=1 pos=(0,0) size=(0x0) visible=1 text="准备 好了"', f.read())

    def test_a_step_that_cannot_be_done_fails_with_the_scene_and_the_log(self):
        # The probe's hidden Curtain holds a shown Behind; its text field closes once ReadyNode came.
        for step, why in [
                ("wait-for NoSuchLayer 0.2", "wait-for NoSuchLayer: not in the scene after 0.2 s (12 frames)"),
                ("wait-for text=准备 0.9", "wait-for text=准备: not in the scene after 0.9 s (54 frames)"),
                ("wait-for Curtain 0.2", "wait-for Curtain: only hidden in the scene after 0.2 s (12 frames)"),
                ("wait-for Behind 0.2", "wait-for Behind: only hidden in the scene after 0.2 s (12 frames)"),
                ("wait-for ReadyNode 3\ntype 你好", "type: no edit box has the focus")]:
            with self.subTest(step=step):
                script = self.write("f.script", f"wait 0.05\n{step}\ndump {self.path('never.txt')}\n")
                r = run_shell(["--headless", "--fast", "--script", script, "--library-path", ARGS.library_path,
                               "--writable", self.path("w")])
                self.assertEqual(r.returncode, 1, r.stderr)
                line = 1 + step.count("\n") + 1
                failure = r.stderr[r.stderr.index(f"[shell] error: line {line}: {why}"):]
                scene = failure[failure.index("---- the scene ----"):failure.index("---- the game's last log")]
                self.assertIn("\n  ProbeLayer tag=77 ", scene)
                log = failure[failure.index("---- the game's last log lines ----"):failure.index("---- end ----")]
                self.assertIn("probe: launch", log)
                self.assertFalse(os.path.exists(self.path("never.txt")), "a step after the failure ran")
                self.assertNotIn("probe: text", r.stderr)

    def test_a_touch_outside_the_window_fails_the_run(self):
        # 320 x 480 design points on 640 x 960 pixels.
        for step, why in [
                ("tap 320 100", "tap: the point 320 100 lies outside the window (pixel 640, 760 of 640 x 960)"),
                ("tap 10 -0.5", "tap: the point 10 -0.5 lies outside the window (pixel 20, 961 of 640 x 960)"),
                ("drag 10 10 10 600", "drag: the point 10 600 lies outside the window (pixel 20, -240 of 640 x 960)")]:
            with self.subTest(step=step):
                script = self.write("o.script", f"{step}\ndump {self.path('never.txt')}\n")
                r = run_shell(["--headless", "--fast", "--script", script, "--library-path", ARGS.library_path,
                               "--writable", self.path("w")])
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(f"[shell] error: line 1: {why}", r.stderr)
                self.assertNotIn("probe: began", r.stderr)
                self.assertFalse(os.path.exists(self.path("never.txt")), "a step after the failure ran")

    def test_frames_keep_to_the_wall_clock_unless_fast(self):
        # 120 frames are 2 s of the game's clock either way; paced, they also take 2 s of real time.
        timings = {}
        for mode in ("paced", "fast"):
            script = self.write("t.script", "wait 2.1\n")
            args = ["--headless", "--script", script, "--library-path", ARGS.library_path, "--size", "64x96",
                    "--writable", self.path("w")]
            r = run_shell(args + (["--fast"] if mode == "fast" else []))
            self.assertEqual(r.returncode, 0, r.stderr)
            m = re.search(r"probe: 120 frames: clock ([\d.]+) s, wall (\d+) ms", r.stderr)
            self.assertIsNotNone(m, r.stderr)
            self.assertAlmostEqual(float(m.group(1)), 2.0, places=2)
            timings[mode] = int(m.group(2))
        self.assertGreaterEqual(timings["paced"], 1950)
        self.assertLess(timings["fast"], timings["paced"] / 2)

    def test_bad_script_is_refused_before_start(self):
        for text, where in [("wait 1\njump 3\n", ":2: unknown step jump"), ("tap 1\n", ":1: wants 2 numbers"),
                            ("wait -1\n", ":1: seconds outside"), ("key home\n", ":1: key wants back or menu"),
                            ("wait NaN\n", ":1: not a plain number"), ("wait-for 5\n", ":1: wait-for wants WHAT"),
                            ("wait-for ReadyNode\n", ":1: wait-for wants WHAT"),
                            ("wait-for text= 5\n", ":1: wait-for text= wants a text"),
                            ("wait-for Two Words 5\n", ":1: wait-for wants a node type or text=TEXT"),
                            ("wait-for ReadyNode soon\n", ":1: not a number"),
                            ("include\n", ":1: include wants a file name"),
                            ("wait 1\ninclude no-such.steps\n", ":2: cannot read the script"),
                            ("include bad.script\n", "bad.script includes itself"),
                            ("include parts/loop.steps\n", "loop.steps includes itself"),
                            ("include parts/broken.steps\n", "broken.steps:2: unknown step jump")]:
            with self.subTest(text=text):
                os.makedirs(self.path("parts"), exist_ok=True)
                self.write("parts/loop.steps", "include ../parts/loop.steps\n")
                self.write("parts/broken.steps", "wait 0\njump 3\n")
                r = run_shell(["--headless", "--script", self.write("bad.script", text),
                               "--library-path", ARGS.library_path])
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(where, r.stderr)
                self.assertNotIn("probe: launch", r.stderr)

    def test_included_steps_run_in_place(self):
        # Paths of include steps are relative to the including file; a failure names the file.
        os.makedirs(self.path("steps"))
        part = self.write("steps/part.steps", f"include more.steps\ndump {self.path('part.txt')}\nwait-for Nothing 0\n")
        self.write("steps/more.steps", "wait-for ReadyNode 3\n")
        script = self.write("main.script", f"include steps/part.steps\ndump {self.path('never.txt')}\n")
        r = run_shell(["--headless", "--fast", "--script", script, "--library-path", ARGS.library_path,
                       "--writable", self.path("w")])
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("wait-for ReadyNode: there after", r.stderr)
        self.assertTrue(os.path.exists(self.path("part.txt")))
        self.assertIn(f"[shell] error: line 3 of {part}: wait-for Nothing: not in the scene", r.stderr)
        self.assertFalse(os.path.exists(self.path("never.txt")))

    def test_frame_stats_time_every_frame_under_its_step(self):
        # 6 frames, a tap handled before the 7th, 3 more frames; then an unwritable file.
        script = self.write("s.script", "wait 0.1\ntap 80 400\nwait 0.05\n")
        stats = self.path("frames.tsv")
        r = run_shell(["--headless", "--fast", "--script", script, "--library-path", ARGS.library_path,
                       "--writable", self.path("w"), "--frame-stats", stats])
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(stats, encoding="utf-8") as f:
            lines = f.read().splitlines()
        header = lines[0].split("\t")
        self.assertEqual(header, ["frame", "step_ms", "draw_ms", "input_ms", "hooks_ms", "timers_ms",
                                  "actions_ms", "visit_ms", "drain_ms", "at"])
        rows = [dict(zip(header, line.split("\t"))) for line in lines[1:]]
        self.assertEqual([row["frame"] for row in rows], [str(n) for n in range(1, 10)])
        self.assertEqual([row["at"] for row in rows], ["line 1"] * 6 + ["line 3"] * 3)
        for row in rows:
            phases = [float(row[k]) for k in header[3:9]]
            self.assertTrue(all(p >= 0 for p in phases) and float(row["draw_ms"]) >= 0, row)
            self.assertAlmostEqual(float(row["step_ms"]), sum(phases), delta=0.004)
        self.assertEqual([float(row["input_ms"]) > 0 for row in rows], [False] * 6 + [True] + [False] * 2)
        self.assertIn(f"[shell] frame stats: 9 frames in {stats}; step mean", r.stderr)

        r = run_shell(["--headless", "--script", script, "--library-path", ARGS.library_path,
                       "--frame-stats", self.path("no/such/dir/frames.tsv")])
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("frame stats: cannot write", r.stderr)
        self.assertNotIn("probe: launch", r.stderr)

    def test_failed_step_exits_1(self):
        r = run_shell(["--headless", "--script", self.write("s.script", f"dump {self.path('no/such/dir/x')}\n"),
                       "--library-path", ARGS.library_path, "--writable", self.path("w")])
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("line 1: cannot write", r.stderr)

    def test_usage_errors(self):
        for args, text in [(["--headless"], "--headless needs --script"), (["--size", "0x5"], "--size 0x5"),
                           (["--fast"], "--fast runs only with --headless"),
                           (["--pay-url", "ftp://x/"], "http or https"), (["--bogus"], "unknown option")]:
            with self.subTest(args=args):
                r = run_shell(args)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(text, r.stderr)


class RunScriptOptionsTest(unittest.TestCase):
    """scripts/run.sh refuses what it cannot run before it installs, builds or starts anything."""

    RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run.sh")

    def test_bad_options(self):
        for args, code, text in [(["--script", "/no/such/steps"], 1, "run.sh: --script: no such file: /no/such/steps"),
                                 (["--script=/no/such/steps"], 1, "no such file: /no/such/steps"),
                                 (["--script"], 1, "run.sh: --script needs a file"),
                                 (["--bogus"], 2, "run.sh: unknown option --bogus")]:
            with self.subTest(args=args):
                r = subprocess.run([self.RUN, *args], capture_output=True, text=True, timeout=30)
                self.assertEqual(r.returncode, code, r.stdout + r.stderr)
                self.assertIn(text, r.stderr)
                self.assertNotIn("run.sh: checking", r.stdout)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--library-path", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
