"""End-to-end test of a program's --window: without a display it says so in
one line; on a real X server (Xvfb) it opens a window whose screenshot holds
the game's picture as the renderer draws it; it ends at once when told to.

    window_test.py PATH/TO/PROGRAM PATH/TO/expected_frame [unittest arguments]

The real-window tests are skipped (status 77 for the whole run) when Xvfb or
ImageMagick's import is not installed.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
EXPECTED = None
SKIP = 77
SEED = "5"
SCREEN = (1600, 1200)
WINDOW = (1280, 960)


def base_env(**changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["TEXTMODE_MUTE"] = "1"
    env.update(changes)
    return env


def read_ppm(data):
    """(width, height, rgb bytes) of a binary PPM."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    return int(fields[1]), int(fields[2]), data[at + 1:]


class Xvfb:
    """A private X server on a display number it picks itself."""

    def __enter__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait(timeout=10)

    def screenshot(self):
        out = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                             capture_output=True, timeout=20, check=True).stdout
        return read_ppm(out)


def mismatch(shot, expected, left, top):
    """Pixels of `expected` that differ from `shot` at (left, top)."""
    sw, sh, srgb = shot
    ew, eh, ergb = expected
    if left < 0 or top < 0 or left + ew > sw or top + eh > sh:
        return ew * eh
    wrong = 0
    for y in range(eh):
        a = srgb[((top + y) * sw + left) * 3:((top + y) * sw + left + ew) * 3]
        b = ergb[y * ew * 3:(y + 1) * ew * 3]
        if a != b:
            wrong += sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    return wrong


class NoDisplay(unittest.TestCase):
    def test_says_so_in_one_line_and_exits_1(self):
        run = subprocess.run([PROGRAM, "--window"], env=base_env(), capture_output=True,
                             text=True, timeout=20, stdin=subprocess.DEVNULL)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertRegex(lines[0], r"^\w+: no window: .*display")

    def test_a_display_that_cannot_be_reached_says_so_in_one_line_and_exits_1(self):
        # A display number no server has: SDL would fall back to a driver
        # that shows nothing, and the game would run unseen until killed.
        number = next(n for n in range(93, 200)
                      if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                      and not os.path.exists("/tmp/.X%d-lock" % n))
        run = subprocess.run([PROGRAM, "--window"], env=base_env(DISPLAY=":%d" % number),
                             capture_output=True, text=True, timeout=20,
                             stdin=subprocess.DEVNULL)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertEqual(run.stdout, "")
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertRegex(lines[0], r"^\w+: no window: .*display.*:%d" % number)

    def test_window_and_a_key_script_exclude_each_other(self):
        run = subprocess.run([PROGRAM, "--window", "--type", "x"], env=base_env(),
                             capture_output=True, text=True, timeout=20)
        self.assertEqual(run.returncode, 2)
        self.assertIn("--window", run.stderr)


class RealWindow(unittest.TestCase):
    def test_the_screenshot_holds_the_games_picture_and_quitting_ends_it(self):
        game = os.path.basename(PROGRAM)
        with tempfile.TemporaryDirectory() as folder, Xvfb() as x:
            expected_path = os.path.join(folder, "expected.ppm")
            subprocess.run([EXPECTED, game, SEED, str(WINDOW[0]), str(WINDOW[1]), expected_path],
                           check=True, timeout=30)
            with open(expected_path, "rb") as f:
                expected = read_ppm(f.read())
            proc = subprocess.Popen([PROGRAM, "--window", "--seed", SEED],
                                    env=base_env(DISPLAY=x.display), cwd=folder,
                                    stdin=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                # A centred 1280 x 960 window on a 1600 x 1200 screen with no
                # window manager. The cursor or a blinking cell may differ.
                left = (SCREEN[0] - WINDOW[0]) // 2
                top = (SCREEN[1] - WINDOW[1]) // 2
                limit = WINDOW[0] * WINDOW[1] // 100
                wrong = None
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline:
                    self.assertIsNone(proc.poll(), "the program ended")
                    wrong = mismatch(x.screenshot(), expected, left, top)
                    if wrong <= limit:
                        break
                    time.sleep(0.2)
                self.assertLessEqual(wrong, limit, "the window does not show the game")
                # A quit request ends it at once.
                start = time.monotonic()
                proc.send_signal(signal.SIGTERM)
                proc.wait(timeout=5)
                self.assertLess(time.monotonic() - start, 2.0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
                proc.stderr.close()


def window_of(display, proc, timeout=20):
    """The X window of the program `proc` (a Popen), once it has one."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise RuntimeError("the program ended with status %d before its window came" %
                               proc.returncode)
        found = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)],
                               env=base_env(DISPLAY=display), capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.1)
    raise TimeoutError("no window for process %d" % proc.pid)


class ClosedByAnotherProgram(unittest.TestCase):
    def test_the_game_ends_as_a_close_does_with_status_0_and_nothing_printed(self):
        if not shutil.which("xdotool"):
            self.skipTest("xdotool is not installed")
        with tempfile.TemporaryDirectory() as folder, Xvfb() as x:
            proc = subprocess.Popen([PROGRAM, "--window", "--seed", SEED],
                                    env=base_env(DISPLAY=x.display), cwd=folder,
                                    stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            try:
                window = window_of(x.display, proc)
                time.sleep(0.5)  # the game is up and waiting
                subprocess.run(["xdotool", "windowclose", window],
                               env=base_env(DISPLAY=x.display), check=True, timeout=10)
                self.assertEqual(proc.wait(timeout=10), 0)
                self.assertEqual(proc.stderr.read(), "")
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
                proc.stderr.close()


GREY = (0xAA, 0xAA, 0xAA)  # a card's face


def cell_centre(row, col):
    """The screen pixel at the middle of text cell (row, col), 1-based, of the
    centred 1280 x 960 window: 16 x 38.4 pixels a cell."""
    left = (SCREEN[0] - WINDOW[0]) // 2
    top = (SCREEN[1] - WINDOW[1]) // 2
    return (left + int((col - 0.5) * WINDOW[0] / 80), top + int((row - 0.5) * WINDOW[1] / 25))


def pixel(shot, x, y):
    w, _, rgb = shot
    at = (y * w + x) * 3
    return tuple(rgb[at:at + 3])


class Pointer(unittest.TestCase):
    def test_a_click_on_a_pile_moves_its_top_card(self):
        if os.path.basename(PROGRAM) != "valdor":
            self.skipTest("the patience game's piles")
        if not shutil.which("xdotool"):
            self.skipTest("xdotool is not installed")
        with tempfile.TemporaryDirectory() as folder, Xvfb() as x:
            env = base_env(DISPLAY=x.display)
            proc = subprocess.Popen([PROGRAM, "--window", "--seed", "7"], env=env, cwd=folder,
                                    stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

            def click(row, col):
                subprocess.run(["xdotool", "mousemove", *map(str, cell_centre(row, col)),
                                "click", "1"], env=env, check=True, timeout=10)

            def wait_until(check, what):
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline:
                    self.assertIsNone(proc.poll(), "the program ended")
                    if check(x.screenshot()):
                        return
                    time.sleep(0.2)
                self.fail(what)

            try:
                window_of(x.display, proc)
                foundation = cell_centre(2, 30)
                pile = cell_centre(8, 63)  # pile 7's big card: the Ace of hearts
                # The title goes on at a click, as at any key: clicked until
                # the board is dealt, the first foundation empty.
                deadline = time.monotonic() + 20
                while True:
                    click(12, 40)
                    time.sleep(0.3)
                    shot = x.screenshot()
                    if pixel(shot, *pile) == GREY:
                        break
                    self.assertLess(time.monotonic(), deadline, "the board never came")
                self.assertNotEqual(pixel(shot, *foundation), GREY)
                # A click on pile 7's card puts the Ace on the first
                # foundation, whose face is grey.
                click(8, 63)
                wait_until(lambda shot: pixel(shot, *foundation) == GREY,
                           "the Ace did not move to the foundation")
            finally:
                proc.kill()
                proc.wait()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    EXPECTED = os.path.abspath(sys.argv.pop(1))
    if not (shutil.which("Xvfb") and shutil.which("import")):
        print("Xvfb or ImageMagick's import is not installed: skipped")
        sys.exit(SKIP)
    unittest.main()
