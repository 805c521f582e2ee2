"""End-to-end tests of the lifetime records: the real programs in tmux at
80x25, their records in a fresh data folder; games played, the programs
quit and started again, and --records shows them.

    records_test.py PATH/TO/zephor PATH/TO/valdor [unittest arguments]

Exits with 77 (skipped) when tmux is not installed.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness  # noqa: E402
from tmux_harness import Session  # noqa: E402

ZEPHOR = None
VALDOR = None


def start(tmux, program, data, *args, env=None, height=25):
    """The program with its data folder (and HOME) in `data`."""
    variables = {"XDG_DATA_HOME": data, "HOME": data}
    variables.update(env or {})
    return tmux.start([program, *args], env=variables, before="cd " + data, height=height)


def said(pane, program):
    """The lines the program printed after the game, lines the 80-column
    pane wrapped joined again."""
    lines = pane.text().split("\n")
    joined = []
    for line in lines:
        if joined and len(joined[-1]) % 80 == 0 and joined[-1].startswith(program + ":"):
            joined[-1] += line
        else:
            joined.append(line)
    return [line for line in joined if line.startswith(program + ":")]


def records(program, data, *args):
    done = subprocess.run([program, "--records", *args], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=20,
                          env=dict(os.environ, XDG_DATA_HOME=data, HOME=data))
    return done


def play_two_valdor_games(pane):
    """Two games given up at once: one left for a new game, one for the exit."""
    pane.wait_for("Valdorette")
    pane.send_keys("x")
    pane.wait_for("What is your move")
    pane.send_keys("q", "Enter")
    pane.wait_for("Hit R to resume last game")
    pane.send_keys("n")
    pane.wait_for("What is your move")
    pane.send_keys("q", "Enter")
    pane.wait_for("You've won 0 games and lost 2 games")
    pane.send_keys("q")


class Valdor(unittest.TestCase):
    def test_two_games_are_there_after_a_restart(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as data:
            pane = start(tmux, VALDOR, data, "--seed", "7")
            play_two_valdor_games(pane)
            self.assertEqual(pane.wait_exit(), 0)
            # Nothing to tell: the records were kept.
            self.assertEqual(said(pane, "valdor"), [])

            shown = start(tmux, VALDOR, data, "--records", height=60)
            self.assertEqual(shown.wait_exit(), 0)
            lines = shown.text().split("\n")
            self.assertIn("VALDOR records", lines)
            self.assertIn("  Games played                 2      Current streak               0",
                          lines)
            self.assertIn("  Games won                    0      Best streak                  0",
                          lines)
            figures = json.loads(records(VALDOR, data, "--json").stdout)
            self.assertEqual((figures["games"], figures["won"]), (2, 0))
            self.assertEqual(figures["averageCardsLeft"], 52.0)
            # The file is where the README says.
            path = os.path.join(data, "textmode-games", "valdor.json")
            with open(path) as f:
                self.assertEqual(json.loads(f.read())["games"][1]["seed"], 7)

            # A third game in another run adds to them.
            pane = start(tmux, VALDOR, data)
            pane.wait_for("Valdorette")
            pane.send_keys("x")
            pane.wait_for("What is your move")
            pane.send_keys("q", "Enter")
            pane.wait_for("Hit R to resume last game")
            pane.send_keys("q")
            self.assertEqual(pane.wait_exit(), 0)
            self.assertEqual(json.loads(records(VALDOR, data, "--json").stdout)["games"], 3)

    def test_a_game_left_at_its_end_screen_by_a_closed_terminal_is_kept(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as data:
            pane = start(tmux, VALDOR, data)
            pane.wait_for("Valdorette")
            pane.send_keys("x")
            pane.wait_for("What is your move")
            pane.send_keys("q", "Enter")
            pane.wait_for("Hit R to resume last game")
            # The terminal closed: the hang-up the program gets.
            os.kill(pane.program_pid(), signal.SIGHUP)
            self.assertEqual(pane.wait_exit(), 128 + signal.SIGHUP)
            figures = json.loads(records(VALDOR, data, "--json").stdout)
            self.assertEqual((figures["games"], figures["won"]), (1, 0))

            # Resumed, then ended by a hang-up in play: it no longer counts.
            pane = start(tmux, VALDOR, data)
            pane.wait_for("Valdorette")
            pane.send_keys("x")
            pane.wait_for("What is your move")
            pane.send_keys("q", "Enter")
            pane.wait_for("Hit R to resume last game")
            pane.send_keys("r")
            pane.wait_for(lambda t: "Hit R to resume" not in t and "What is your move" in t)
            os.kill(pane.program_pid(), signal.SIGHUP)
            self.assertEqual(pane.wait_exit(), 128 + signal.SIGHUP)
            self.assertEqual(json.loads(records(VALDOR, data, "--json").stdout)["games"], 1)

    def test_the_tests_own_games_keep_their_records_away_from_the_players(self):
        # The other end-to-end tests play whole games without naming a data
        # folder: the suite gives them one of their own, never the player's.
        data = os.environ.get("XDG_DATA_HOME", "")
        self.assertTrue(os.path.isabs(data), "the tests run with no data folder of their own")
        player = os.path.join(os.path.expanduser("~"), ".local", "share")
        self.assertFalse(os.path.realpath(data).startswith(os.path.realpath(player)), data)
        kept = os.path.join(data, "textmode-games", "valdor.json")
        before = json.loads(records(VALDOR, data, "--json").stdout)["games"]
        with Session() as tmux:
            pane = tmux.start([VALDOR, "--seed", "7"])
            play_two_valdor_games(pane)
            self.assertEqual(pane.wait_exit(), 0)
        self.assertTrue(os.path.exists(kept), kept)
        self.assertGreaterEqual(json.loads(records(VALDOR, data, "--json").stdout)["games"],
                                before + 2)

    def test_without_a_home_the_game_plays_and_says_once_records_are_off(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as data:
            pane = start(tmux, VALDOR, data, env={"HOME": None, "XDG_DATA_HOME": None})
            play_two_valdor_games(pane)
            self.assertEqual(pane.wait_exit(), 0)
            self.assertEqual(said(pane, "valdor"),
                             ["valdor: records are off: no HOME to keep them in"])
            self.assertEqual(os.listdir(data), [])

    def test_a_folder_in_the_files_place_is_left_alone_and_said_after_the_game(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as data:
            path = os.path.join(data, "textmode-games", "valdor.json")
            os.makedirs(path)
            pane = start(tmux, VALDOR, data)
            play_two_valdor_games(pane)
            self.assertEqual(pane.wait_exit(), 0)
            self.assertEqual(said(pane, "valdor"),
                             ["valdor: %s is a folder, not a records file; records are off"
                              % path])
            self.assertTrue(os.path.isdir(path))


class Zephor(unittest.TestCase):
    def test_a_word_found_and_a_word_given_up_are_there_after_a_restart(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as data:
            os.symlink(os.path.join(os.path.dirname(ZEPHOR), "ZEPHOR.DAT"),
                       os.path.join(data, "ZEPHOR.DAT"))
            pane = start(tmux, ZEPHOR, data)
            pane.wait_for("ZYGOTE")
            pane.send_keys("x")
            pane.wait_for("Hit Y to choose")
            # A secret of the player's, found at the first guess.
            pane.send_keys("y")
            pane.wait_for("Enter the secret")
            pane.send_text("PLANET")
            pane.send_keys("Enter")
            pane.wait_for("Guess  1")
            pane.send_text("PLANET")
            pane.send_keys("Enter")
            pane.wait_for("YOU GUESSED IT!")
            pane.send_keys("x")
            pane.wait_for("CARE TO PLAY AGAIN?")
            pane.send_keys("x")
            # The computer's word, given up.
            pane.wait_for("Hit Y to choose")
            pane.send_keys("n")
            pane.wait_for("Guess  1")
            pane.send_keys("F10")
            pane.wait_for("Hit Y to see the secret word.")
            pane.send_keys("n")
            pane.wait_for("Hit Q to quit.")
            pane.send_keys("q")
            self.assertEqual(pane.wait_exit(), 0)
            self.assertEqual(said(pane, "zephor"), [])

            shown = start(tmux, ZEPHOR, data, "--records", height=60)
            self.assertEqual(shown.wait_exit(), 0)
            lines = shown.text().split("\n")
            self.assertIn("ZEPHOR records", lines)
            self.assertIn("  Words                        2      Current streak               0",
                          lines)
            self.assertIn("  Found                        1      Best streak                  1",
                          lines)
            self.assertIn("  Given up                     1      Best score                 100",
                          lines)
            self.assertIn("     1 |################################################## 1", lines)
            best = [line for line in lines if line.startswith("    1.  PLANET")]
            self.assertEqual(len(best), 1, lines)
            self.assertIn(" 1 guess ", best[0])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    ZEPHOR = os.path.abspath(sys.argv.pop(1))
    VALDOR = os.path.abspath(sys.argv.pop(1))
    if not tmux_harness.have_tmux():
        print("tmux is not installed: skipped")
        sys.exit(tmux_harness.SKIP)
    unittest.main()
