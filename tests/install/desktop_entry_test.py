#!/usr/bin/env python3
"""Checks a desktop entry against the program and icons it names.

    desktop_entry_test.py ENTRY PROGRAM THEME_DIR

- desktop-file-validate finds nothing to say about it;
- its Exec line runs PROGRAM with options that PROGRAM accepts;
- its Icon is drawn at every size in THEME_DIR (the build's icons/hicolor);
- the Exec line opens the game in a window (on SDL's offscreen video
  driver), where it keeps running until it is told to stop.

Ends with status 77 (skipped) when desktop-file-validate is not installed.
"""
import configparser
import os
import shlex
import shutil
import signal
import subprocess
import sys
import unittest

ENTRY = ""
PROGRAM = ""
THEME = ""
SIZES = (16, 32, 48, 64, 128)


def read_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser["Desktop Entry"]


class DesktopEntry(unittest.TestCase):
    def setUp(self):
        self.entry = read_entry(ENTRY)

    def test_validates_without_a_remark(self):
        done = subprocess.run(["desktop-file-validate", ENTRY], capture_output=True, text=True,
                              timeout=30)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(done.stdout + done.stderr, "")

    def test_exec_runs_the_program_with_options_it_accepts(self):
        command = shlex.split(self.entry["Exec"])
        self.assertEqual(command[0], os.path.basename(PROGRAM), "Exec names another program")
        self.assertEqual(self.entry.get("Terminal"), "false")
        # --help after the entry's options: the program parses them and stops.
        args = [PROGRAM] + command[1:] + ["--help"]
        done = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=20, env=dict(os.environ, TERM="dumb", TEXTMODE_MUTE="1"))
        self.assertEqual(done.returncode, 0, f"{shlex.join(command)}: {done.stderr}")

    def test_icon_is_drawn_at_every_size(self):
        icon = self.entry["Icon"]
        self.assertNotIn("/", icon, "the icon is named, not given by path")
        for size in SIZES:
            with self.subTest(size=size):
                path = os.path.join(THEME, f"{size}x{size}", "apps", icon + ".png")
                self.assertTrue(os.path.isfile(path), path)

    def test_exec_opens_the_game_in_a_window(self):
        command = [PROGRAM] + shlex.split(self.entry["Exec"])[1:]
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", TEXTMODE_MUTE="1")
        env.pop("TERM", None)  # a window needs no terminal
        game = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, env=env)
        try:
            # The title waits for a key: a game that is still there has started.
            game.wait(timeout=3)
            out, err = game.communicate()
            self.fail(f"{shlex.join(command)} ended at once, status {game.returncode}: {err}")
        except subprocess.TimeoutExpired:
            pass
        game.send_signal(signal.SIGTERM)
        try:
            game.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.communicate()
            self.fail("the game did not stop on SIGTERM")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: desktop_entry_test.py ENTRY PROGRAM THEME_DIR [unittest arguments]")
    ENTRY, PROGRAM, THEME = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    if shutil.which("desktop-file-validate") is None:
        print("desktop-file-validate is not installed: skipped")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
