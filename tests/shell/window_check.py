"""The shell's window against the test library on a virtual X display without a window
manager: the device keys and the mouse reach the game whichever of the shell's X windows holds
the X focus, and the run ends with 0 when the window is asked to close or is destroyed."""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import unittest

import xdisplay

ARGS = None
TITLE = "Desktop shell"


class ShellWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="shell-window-")
        cls.xvfb = xdisplay.Xvfb(cls.tmp.name)
        cls.x = xdisplay.Client(cls.xvfb.display)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        cls.xvfb.stop()
        cls.tmp.cleanup()

    def setUp(self):
        self.log_path = os.path.join(self.tmp.name, f"{self.id().rsplit('.', 1)[-1]}.log")
        script = os.path.join(self.tmp.name, "open.script")
        with open(script, "w", encoding="utf-8") as f:
            f.write("wait 0.1\n")
        self.log = open(self.log_path, "w", encoding="utf-8")
        self.shell = subprocess.Popen(
            [ARGS.shell, "--script", script, "--library-path", ARGS.library_path,
             "--writable", os.path.join(self.tmp.name, "w")],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            env=dict(os.environ, DISPLAY=self.xvfb.display))
        self.addCleanup(self.log.close)
        self.addCleanup(xdisplay.stop, self.shell)
        self.windows = xdisplay.wait_until("the shell's window", 60, lambda: self.shown(), self.alive)
        self.place = xdisplay.wait_until("its place", 10, lambda: xdisplay.window(self.xvfb.display, TITLE))

    def shown(self):
        found = xdisplay.windows(self.xvfb.display, TITLE)
        return found if "probe: launch" in self.output() and len(found) >= 3 else None

    def alive(self):
        if self.shell.poll() is not None:
            raise xdisplay.DisplayError(f"the shell exited with {self.shell.returncode}:\n{self.output()}")

    def output(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def count(self, line):
        return self.output().count(line)

    def await_one_more(self, line, before):
        xdisplay.wait_until(f"one more {line!r}", 10, lambda: self.count(line) > before, self.alive)

    def test_keys_and_the_mouse_from_every_window_of_the_shell(self):
        # The top level, its content window and Java's focus proxy; the pointer off the window
        # for the keys, so that they go to the focus window itself.
        names = [TITLE, "Content window", "FocusProxy"]
        self.assertTrue(set(names) <= set(self.windows), self.windows)
        x, y, w, h = self.place
        for name in names:
            with self.subTest(focus=name):
                self.x.pointer(x + w + 20, y + 10)
                self.x.focus(self.windows[name])
                time.sleep(0.5)
                before = self.count("probe: back")
                self.x.key("Escape")
                self.await_one_more("probe: back", before)
                before = self.count("probe: menu")
                self.x.key("m")
                self.await_one_more("probe: menu", before)
                self.x.focus(self.windows[name])
                before = self.count("probe: began")
                # The bottom-right quarter: the probe's logout button, which only logs.
                self.x.click(x + w * 3 // 4, y + h * 3 // 4)
                self.await_one_more("probe: began", before)

    def test_the_run_ends_when_the_window_is_asked_to_close(self):
        started = time.monotonic()
        self.x.ask_to_close(self.windows[TITLE])
        self.assertEqual(self.shell.wait(15), 0, self.output())
        self.assertLess(time.monotonic() - started, 15)

    def test_the_run_ends_when_another_client_destroys_the_window(self):
        self.x.destroy(self.windows[TITLE])
        self.assertEqual(self.shell.wait(15), 0, self.output())
        self.assertIn("[shell] the window was destroyed", self.output())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--library-path", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
