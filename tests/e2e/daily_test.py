"""End-to-end tests of the daily game: the real programs in tmux at 80x25,
their records in a fresh data folder.

    daily_test.py PATH/TO/zephor PATH/TO/valdor [unittest arguments]

The day's word and deal are computed here from the rule (daily_rule.py), not
asked of the programs. Exits with 77 (skipped) when tmux is not installed.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import daily_rule  # noqa: E402
import tmux_harness  # noqa: E402
from tmux_harness import Session  # noqa: E402

ZEPHOR = None
VALDOR = None
DATE = "2026-12-25"
DAY = 359


def rows(pane):
    return pane.text().split("\n")


def wait_at(pane, row, col, text, timeout=5.0):
    pane.wait_for(lambda t: len(t.split("\n")) >= row and
                  t.split("\n")[row - 1][col - 1:col - 1 + len(text)] == text, timeout)


def start(tmux, program, data, *args):
    """The program with its data folder (and HOME) in `data`."""
    return tmux.start([program, *args], env={"XDG_DATA_HOME": data, "HOME": data},
                      before="cd " + data)


class Zephor(unittest.TestCase):
    def test_the_days_word_to_the_end_then_the_day_is_played(self):
        words = daily_rule.read_words(os.path.join(os.path.dirname(ZEPHOR), "ZEPHOR.DAT"))
        word = daily_rule.word_of_day(daily_rule.day_number(DATE), words)
        miss = "QQQQQQ"
        miss_hits = sum(1 for a, b in zip(miss, word) if a == b)
        with Session() as tmux, tempfile.TemporaryDirectory() as data:
            pane = start(tmux, ZEPHOR, data, "--daily", "--date", DATE)
            wait_at(pane, 21, 71, "ZYGOTE")
            # No question of who sets the word: the board at once.
            pane.send_keys("x")
            wait_at(pane, 3, 4, "Guess  1")
            self.assertNotIn("Hit Y to choose", pane.text())
            pane.send_text(miss)
            pane.send_keys("Enter")
            wait_at(pane, 4, 4, "Guess  2")
            pane.send_text(word)
            pane.send_keys("Enter")
            wait_at(pane, 22, 34, "YOU GUESSED IT!")
            pane.send_keys("x")
            wait_at(pane, 4, 32, "TODAY'S TOP WORDS")
            wait_at(pane, 22, 28, "A NEW WORD COMES TOMORROW")
            self.assertEqual(rows(pane)[7][13:19], word)
            pane.send_keys("x")
            self.assertEqual(pane.wait_exit(), 0)
            line = "ZEPHOR day %d - 2 guesses - %d 6" % (DAY, miss_hits)
            text = pane.text()
            self.assertIn(line, text.split("\n"))
            self.assertNotIn(word, text, "the result line gives the word away")

            # A second start on the same date: the result, not a new word.
            again = start(tmux, ZEPHOR, data, "--daily", "--date", DATE)
            self.assertEqual(again.wait_exit(), 0)
            shown = again.text()
            self.assertIn(line, shown.split("\n"))
            self.assertIn("day %d (%s) is played" % (DAY, DATE), shown)
            self.assertNotIn("ZYGOTE", shown)

            # The records hold the day: --records shows the daily figures.
            shown = subprocess.run([ZEPHOR, "--records"], capture_output=True, text=True,
                                   timeout=20, env=dict(os.environ, XDG_DATA_HOME=data,
                                                        HOME=data)).stdout
            self.assertRegex(shown, r"Daily games +1 +Daily streak +1")
            self.assertRegex(shown, r"Daily words found +1")

            # Another day is a new game.
            other = start(tmux, ZEPHOR, data, "--daily", "--date", "2026-12-26")
            wait_at(other, 21, 71, "ZYGOTE")

    def test_a_date_before_the_first_day_is_refused(self):
        done = subprocess.run([ZEPHOR, "--daily", "--date", "2025-12-31"], capture_output=True,
                              text=True, stdin=subprocess.DEVNULL, timeout=20)
        self.assertEqual(done.returncode, 2)
        self.assertIn("there is no daily game on 2025-12-31: the first day is 2026-01-01",
                      done.stderr)


class Valdor(unittest.TestCase):
    def test_the_days_deal_once_resumed_then_the_day_is_played(self):
        seed = daily_rule.deal_seed(daily_rule.day_number(DATE))
        # The deal as `--seed` gives it, from the headless program.
        plain = subprocess.run([VALDOR, "--headless", "--seed", str(seed), "--type", "x"],
                               capture_output=True, text=True, timeout=20).stdout.split("\n")
        with Session() as tmux, tempfile.TemporaryDirectory() as data:
            pane = start(tmux, VALDOR, data, "--daily", "--date", DATE)
            pane.wait_for(lambda t: "Press any key to begin" in t or "VALDOR/B" in t)
            pane.send_keys("x")
            pane.wait_for("What is your move")
            board = rows(pane)
            for r in range(5, 20):
                self.assertEqual(board[r].rstrip(), plain[r].rstrip(), "row %d" % (r + 1))
            pane.send_keys("q", "Enter")
            pane.wait_for("Hit R to resume last game")
            self.assertNotIn("new game", pane.text())
            # R resumes as usual; the next end is the day's result.
            pane.send_keys("r")
            pane.wait_for("What is your move")
            pane.send_keys("q", "Enter")
            pane.wait_for("Hit R to resume last game")
            pane.send_keys("x")
            self.assertEqual(pane.wait_exit(), 0)
            text = pane.text()
            match = re.search(r"VALDOR day 359 - lost, score \d+, 0 reshuffles, \d+ cards left",
                              text)
            self.assertIsNotNone(match, text)

            again = start(tmux, VALDOR, data, "--daily", "--date", DATE)
            self.assertEqual(again.wait_exit(), 0)
            shown = again.text()
            self.assertIn(match.group(0), shown)
            self.assertNotIn("Valdorette", shown)

    def test_a_quit_signal_after_the_days_game_still_prints_its_line(self):
        # The day is counted once its game ends; Ctrl-C (or a kill) at the
        # end screen ends the program at once, but not without the line.
        line = "VALDOR day 359 - lost, score 0, 0 reshuffles, 52 cards left"
        for signal, status in ((2, 130), (15, 143)):
            with self.subTest(signal=signal), Session() as tmux, \
                    tempfile.TemporaryDirectory() as data:
                pane = start(tmux, VALDOR, data, "--daily", "--date", DATE)
                pane.wait_for(lambda t: "Press any key to begin" in t or "VALDOR/B" in t)
                pane.send_keys("x")
                pane.wait_for("What is your move")
                pane.send_keys("q", "Enter")
                pane.wait_for("Hit R to resume last game")
                os.kill(pane.program_pid(), signal)
                self.assertEqual(pane.wait_exit(), status)
                self.assertIn(line, pane.text().split("\n"))
                again = start(tmux, VALDOR, data, "--daily", "--date", DATE)
                self.assertEqual(again.wait_exit(), 0)
                self.assertIn(line, again.text().split("\n"))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    ZEPHOR = os.path.abspath(sys.argv.pop(1))
    VALDOR = os.path.abspath(sys.argv.pop(1))
    if not tmux_harness.have_tmux():
        print("tmux is not installed: skipped")
        sys.exit(tmux_harness.SKIP)
    unittest.main()
