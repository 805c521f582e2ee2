"""End-to-end tests of the word game: the real zephor in tmux at 80x25.

    zephor_test.py PATH/TO/zephor [unittest arguments, e.g. a class name]

The program runs in a fresh temporary folder. Without a ZEPHOR.DAT there it
reads the word file copied beside it in the build tree; with an empty one
there it must refuse to start. Exits with 77 (skipped) when tmux is not
installed.
"""

import os
import shlex
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness  # noqa: E402
from tmux_harness import Session  # noqa: E402

ZEPHOR = None

MARK = "\u2219"  # code 249, the dictionary mark
BRIGHT_WHITE, BLUE = 231, 19  # text colours 15 and 1 on a 256-colour terminal


def start_in(tmux, folder, stty_file=None):
    """Starts zephor with `folder` as its working folder; with stty_file,
    the terminal settings are written there before it starts."""
    before = "cd " + shlex.quote(folder)
    if stty_file:
        before += "; stty -a > " + shlex.quote(stty_file)
    after = "stty -a > " + shlex.quote(stty_file + ".after") if stty_file else ""
    return tmux.start([ZEPHOR], before=before, after=after)


def rows(pane):
    return pane.text().split("\n")


def field(pane, row, col, length):
    """`length` characters from 1-based (row, col), as the game places texts."""
    return rows(pane)[row - 1][col - 1:col - 1 + length]


class Play(unittest.TestCase):
    def wait_at(self, pane, row, col, text, timeout=5.0):
        pane.wait_for(lambda t: len(t.split("\n")) >= row and
                      t.split("\n")[row - 1][col - 1:col - 1 + len(text)] == text, timeout)

    def type_guess(self, pane, word, number):
        pane.send_text(word)
        pane.send_keys("Enter")
        # The next guess line is asked once this one is scored.
        self.wait_at(pane, 3 + number, 4, "Guess %2d" % (number + 1))

    def test_title_secret_guesses_help_stop_and_quit(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as tmp:
            self.assertFalse(os.path.exists(os.path.join(tmp, "ZEPHOR.DAT")))
            stty = os.path.join(tmp, "stty")
            pane = start_in(tmux, tmp, stty)

            # The title: the first and last 19 words of the dictionary beside
            # the title window. Keys before the words are thrown away, so
            # wait for them.
            self.wait_at(pane, 21, 71, "ZYGOTE")
            self.assertEqual(pane.size(), (80, 25))
            self.assertEqual(field(pane, 3, 4, 6), "ABACUS")
            self.assertEqual(field(pane, 3, 28, 21), "THE ZEPHORA WORD GAME")
            self.assertEqual(field(pane, 24, 29, 22), "PRESS ANY KEY TO BEGIN")
            self.assertEqual(field(pane, 2, 13, 1), "┌")
            for r in range(3, 22):
                self.assertRegex(field(pane, r, 4, 6), "^[A-Z]{6}$", "left word, row %d" % r)
                self.assertRegex(field(pane, r, 71, 6), "^[A-Z]{6}$", "right word, row %d" % r)
            title = pane.capture().cell(2, 27)
            self.assertEqual((title.glyph, title.fg, title.bg), ("T", BRIGHT_WHITE, BLUE))

            # The first help page comes up with the question over it.
            pane.send_keys("x")
            self.wait_at(pane, 22, 22, "Hit Y to choose the next word yourself.")
            self.assertEqual(field(pane, 1, 1, 31), "╔[How to Play the ZEPHORA Game]")

            # The player sets the secret.
            pane.send_keys("Y")
            self.wait_at(pane, 22, 24, "Enter the secret ZEPHORA word")
            self.assertEqual(field(pane, 21, 17, 2), "╔═")
            pane.send_text("SCREAM")
            self.wait_at(pane, 23, 37, "SCREAM")
            pane.send_keys("Enter")

            # The board, then guesses with their hits and the mark.
            self.wait_at(pane, 3, 4, "Guess  1")
            self.assertEqual(field(pane, 1, 1, 2), "┌─")
            self.assertEqual(field(pane, 23, 23, 34), "Hit F1 for Help.  Hit F10 to Stop.")
            self.assertEqual(pane.wait_display("#{cursor_y},#{cursor_x}", "2,13"), "2,13")
            self.assertEqual(pane.wait_display("#{cursor_flag}", "1"), "1")
            guesses = [
                ("CREAMS", "Guess  1  CREAMS  0 " + MARK),  # all letters, none in place
                ("QQQQQQ", "Guess  2  QQQQQQ  0  "),  # not a word: no mark
                ("SCRIMP", "Guess  3  SCRIMP  3 " + MARK),
            ]
            for n, (word, line) in enumerate(guesses, start=1):
                self.type_guess(pane, word, n)
                self.assertEqual(field(pane, 2 + n, 4, 21), line)
            screen = pane.capture()
            for col in (4, 14, 24):  # the label, a letter, the mark
                cell = screen.cell(2, col - 1)
                self.assertEqual((cell.fg, cell.bg, cell.blink), (BRIGHT_WHITE, BLUE, False),
                                 "column %d" % col)

            # F1 turns three help pages, then the board is back with the
            # letters typed so far; Alt+1 does the same as F1.
            pane.send_text("ABA")
            self.wait_at(pane, 6, 14, "ABA")
            for key in ("F1", "M-1"):
                with self.subTest(key=key):
                    pane.send_keys(key)
                    pages = [("╔[How to Play the ZEPHORA Game]", "HIT ANY KEY TO CONTINUE"),
                             ("╔[Strategy for the ZEPHORA Game]", "HIT ANY KEY TO CONTINUE"),
                             ("╔[Scoring for the ZEPHORA Game]", "HIT ANY KEY TO RETURN")]
                    for heading, prompt in pages:
                        self.wait_at(pane, 1, 1, heading)
                        self.wait_at(pane, 23, 29, prompt)
                        self.assertEqual(pane.wait_display("#{cursor_flag}", "0"), "0")
                        pane.send_keys("z")
                    self.wait_at(pane, 6, 4, "Guess  4  ABA")
                    self.assertEqual(field(pane, 3, 4, 21), guesses[0][1])
                    self.assertEqual(pane.wait_display("#{cursor_y},#{cursor_x}", "5,16"), "5,16")
                    self.assertEqual(pane.wait_display("#{cursor_flag}", "1"), "1")

            # F10 gives the word up; Y shows it.
            pane.send_keys("F10")
            self.wait_at(pane, 22, 25, "Hit Y to see the secret word.")
            self.assertEqual(field(pane, 23, 25, 30), "Hit any other key to continue.")
            pane.send_keys("y")
            self.wait_at(pane, 22, 31, "The word is SCREAM")
            self.assertEqual(field(pane, 23, 19, 45),
                             "Hit Q to quit.  Any other key for a new word.")

            # Q ends the program with status 0 and the terminal as it was.
            pane.send_keys("q")
            self.assertEqual(pane.wait_exit(), 0)
            after = stty + ".after"
            pane.wait_for(lambda t: os.path.exists(after) and os.path.getsize(after) > 0)
            with open(stty) as f1, open(after) as f2:
                self.assertEqual(f2.read(), f1.read())
            flags = pane.flags()
            self.assertEqual(flags["alternate_on"], 0)
            self.assertEqual(flags["keypad_cursor_flag"], 0)
            self.assertEqual(flags["cursor_flag"], 1)
            self.assertNotIn("Guess", pane.text())


class WordFile(unittest.TestCase):
    def test_empty_word_file_in_the_working_folder_is_fatal(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as tmp:
            open(os.path.join(tmp, "ZEPHOR.DAT"), "wb").close()
            pane = start_in(tmux, tmp)
            pane.wait_for("Hit any key to quit.")
            self.assertEqual(field(pane, 7, 9, 16), "┌[FATAL ERROR!!]")
            self.assertEqual(field(pane, 10, 20, 39), "The data file (ZEPHOR.DAT) required for")
            self.assertEqual(field(pane, 12, 20, 42), "this program is either missing or damaged.")
            self.assertEqual(field(pane, 14, 30, 20), "Hit any key to quit.")
            self.assertNotIn("PRESS ANY KEY TO BEGIN", pane.text())
            # It waits for the key before it ends.
            self.assertNotIn("EXIT=", pane.text())
            pane.send_keys("x")
            self.assertEqual(pane.wait_exit(), 1)
            self.assertEqual(pane.flags()["alternate_on"], 0)
            self.assertNotIn("FATAL ERROR!!", pane.text())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ZEPHOR = os.path.abspath(sys.argv.pop(1))
    if not tmux_harness.have_tmux():
        print("tmux is not installed: skipped")
        sys.exit(tmux_harness.SKIP)
    unittest.main()
