"""End-to-end tests of the patience game: the real valdor binary in tmux.

    valdor_test.py PATH/TO/valdor [unittest arguments, e.g. a class name]

Every run deals from --seed 7, whose first layout is known (the Ace of
hearts lies on top of pile 7, the seven of diamonds at the bottom of
pile 1). Exits with 77 (skipped) when tmux is not installed.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness  # noqa: E402
from tmux_harness import Session  # noqa: E402

VALDOR = None
SEED = "7"

# Text-mode colours as tmux-256color shows them (the exact-CGA palette).
BLACK, BLUE, GREEN, RED, GREY, YELLOW, WHITE = 16, 19, 34, 124, 248, 227, 231
RANKS = "A23456789TJQK"
SUITS = "♥♦♣♠"
RED_SUITS = "♥♦"
HINT = "To suppress color, exit and restart like this: VALDOR/B"
PRESS = "Press any key to begin"
PROMPT = "What is your move"
CANT_MOVE = "That card can't be moved."

# The first deal: eight piles of three on the lines at rows 6 and 11, piles
# 17 (three cards) and 18 (one card) on the line at row 16 (1-based).
FIRST_DEAL = [(row, 10 + 8 * i, 3) for row in (6, 11) for i in range(8)] + [(16, 10, 3),
                                                                            (16, 18, 1)]


def start(tmux, *args, env=None, before="", after=""):
    return tmux.start([VALDOR, "--seed", SEED, *args], width=80, height=25, env=env,
                      before=before, after=after)


def to_board(pane):
    """Dismisses the title with a key and waits for the first prompt."""
    pane.wait_for(lambda t: HINT in t or PRESS in t)
    pane.send_keys("x")
    pane.wait_for(PROMPT)
    return pane.capture()


def cell(screen, row, col):
    """A cell by its 1-based row and column."""
    return screen.cell(row - 1, col - 1)


def pile_cards(screen, row, col, n):
    """The cards of a fanned pile, bottom first, as (rank, suit, cell)."""
    return [(cell(screen, row, col + j).glyph, cell(screen, row + 1, col + j).glyph,
             cell(screen, row, col + j)) for j in range(n)]


def top_card(screen, row, col, n):
    """The top card as its full face shows it: the bottom-right corner."""
    return cell(screen, row + 3, col + n + 3).glyph, cell(screen, row + 2, col + n + 3).glyph


class Title(unittest.TestCase):
    def test_big_suits_and_the_colour_hint(self):
        with Session() as tmux:
            pane = start(tmux)
            pane.wait_for(HINT)
            screen = pane.capture()
            # (symbol, its 8 by 8 block's top-left, colour): each block is drawn
            # with its own glyph as the fill and nothing else.
            blocks = [("♠", 8, 5, BLACK), ("♥", 9, 19, RED), ("♦", 9, 54, RED),
                      ("♣", 8, 68, BLACK)]
            for symbol, top, left, fg in blocks:
                with self.subTest(symbol=symbol):
                    glyphs = [cell(screen, top + r, left + c) for r in range(8) for c in range(8)]
                    filled = [g for g in glyphs if g.glyph != " "]
                    self.assertGreater(len(filled), 12)
                    self.assertEqual({g.glyph for g in filled}, {symbol})
                    self.assertEqual({(g.fg, g.bg) for g in filled}, {(fg, GREEN)})
            # With colour the hint covers the prompt, white on black.
            row24 = screen.row_text(23)
            self.assertEqual(row24.strip(), HINT)
            self.assertEqual(row24.index(HINT), 11)
            self.assertEqual((cell(screen, 24, 12).fg, cell(screen, 24, 12).bg), (WHITE, BLACK))
            self.assertIn("Valdorette", screen.row_text(11))
            self.assertIn("Rel. 3.0  9/89", screen.row_text(21))
            self.assertEqual(cell(screen, 1, 1).bg, GREEN)


class Board(unittest.TestCase):
    def test_first_deal_shows_the_whole_deck_in_fans_on_the_green_table(self):
        with Session() as tmux:
            screen = to_board(start(tmux))
            self.assertEqual(screen.row_text(1)[6:16], "Valdorette")
            self.assertEqual(screen.row_text(1)[58:71], "Deal    Cards")
            self.assertEqual(screen.row_text(2)[59:71].split(), ["2", "52"])
            cards = set()
            for row, col, n in FIRST_DEAL:
                fan = pile_cards(screen, row, col, n)
                for rank, suit, face in fan:
                    with self.subTest(row=row, col=col, card=rank + suit):
                        self.assertIn(rank, RANKS)
                        self.assertIn(suit, SUITS)
                        self.assertEqual(face.bg, GREY)
                        self.assertEqual(face.fg, RED if suit in RED_SUITS else BLACK)
                    cards.add(rank + suit)
                # The top card's face repeats it at its bottom-right corner.
                self.assertEqual(top_card(screen, row, col, n), fan[-1][:2])
                # One column of table colour between this pile and the next.
                self.assertEqual(cell(screen, row, col + n + 4).bg, GREEN)
            self.assertEqual(len(cards), 52)
            self.assertEqual(screen.row_text(23).strip(), "(Q)uit (H)elp (S)huffle")
            self.assertEqual(screen.row_text(23).index("(Q)uit"), 27)
            for row, col in ((1, 1), (5, 10), (21, 40)):
                self.assertEqual(cell(screen, row, col).bg, GREEN)

    def test_a_move_typed_in_lower_case_goes_to_the_foundation(self):
        with Session() as tmux:
            pane = start(tmux)
            screen = to_board(pane)
            self.assertEqual(top_card(screen, 6, 58, 3), ("A", "♥"))  # pile 7
            pane.send_keys("a", "h")
            pane.wait_for(PROMPT + " AH")
            self.assertEqual(pane.capture().row_text(21).index("AH"), 27)
            pane.send_keys("Enter")
            pane.wait_for(lambda t: t.split("\n")[2][66:71].split() == ["51"])
            screen = pane.capture()
            # Foundation 1 (columns 28 to 32) shows the Ace's face, red on grey.
            self.assertEqual(screen.row_text(0)[27:32], "A    ")
            self.assertEqual(screen.row_text(1)[27:32], "♥    ")
            self.assertEqual(screen.row_text(2)[27:32], "    ♥")
            self.assertEqual(screen.row_text(3)[27:32], "    A")
            self.assertEqual((cell(screen, 1, 28).fg, cell(screen, 1, 28).bg), (RED, GREY))
            # Pile 7 has two cards left; the one under the Ace is its new top.
            self.assertEqual(pile_cards(screen, 6, 58, 2)[-1][:2], ("A", "♣"))
            self.assertEqual(top_card(screen, 6, 58, 2), ("A", "♣"))
            self.assertIn(PROMPT, screen.row_text(21))


class Pointer(unittest.TestCase):
    def test_a_click_on_a_pile_moves_its_top_card(self):
        with Session() as tmux:
            pane = start(tmux)
            pane.wait_for(lambda t: HINT in t or PRESS in t)
            pane.click(12, 40)  # the title waits for any key: a click is one
            pane.wait_for(PROMPT)
            screen = pane.capture()
            self.assertEqual(top_card(screen, 6, 58, 3), ("A", "♥"))  # pile 7
            # A click on the green beside the piles, or on the header, means
            # nothing; one on pile 7's big card moves its top card, the Ace.
            pane.click(20 - 1, 5 - 1)
            pane.click(1 - 1, 10 - 1)
            pane.click(8 - 1, 63 - 1)
            pane.wait_for(lambda t: t.split("\n")[2][66:71].split() == ["51"])
            screen = pane.capture()
            self.assertEqual(screen.row_text(1)[27:32], "♥    ")
            self.assertEqual(pile_cards(screen, 6, 58, 2)[-1][:2], ("A", "♣"))
            self.assertIn(PROMPT, screen.row_text(21))
            # The clicks that meant nothing typed nothing at the prompt.
            self.assertEqual(screen.row_text(21).strip(), PROMPT)


class PointerGame(unittest.TestCase):
    """A whole game from the title to the end screen with clicks alone: the
    solver's winning line for the deal, each entry played by a click on what
    the screen shows."""

    SUIT_LETTERS = {"♥": "H", "♦": "D", "♣": "C", "♠": "S"}
    PILE_ROWS = (6, 11, 16)

    def piles(self, screen):
        """The piles as drawn: (row, first column, card names bottom first).
        A pile is a run of card-grey cells on its letters' row."""
        found = []
        for row in self.PILE_ROWS:
            col = 1
            while col <= 80:
                if cell(screen, row, col).bg != GREY:
                    col += 1
                    continue
                start = col
                while col <= 80 and cell(screen, row, col).bg == GREY:
                    col += 1
                n = col - start - 4  # the face's four cells follow the letters
                self.assertGreater(n, 0, "a pile at row %d column %d" % (row, start))
                names = [rank + self.SUIT_LETTERS[suit]
                         for rank, suit, _ in pile_cards(screen, row, start, n)]
                found.append((row, start, names))
        return found

    def menu_word(self, screen, word):
        text = screen.row_text(23)
        self.assertIn(word, text)
        return 24, text.index(word) + 1

    def click(self, pane, row, col):
        """A click on 1-based cell (row, col)."""
        pane.click(row - 1, col - 1)

    def test_a_whole_game_won_by_clicks_alone(self):
        # A limit in positions, not seconds: the same line on a slow build.
        solved = subprocess.run([VALDOR, "--solve", "--seed", SEED, "--solve-limit", "1000000"],
                                capture_output=True, text=True, check=True, timeout=120).stdout
        line = re.search(r"^line:\s+x(\S+)$", solved, re.M).group(1)
        entries = line.split("{Enter}")
        self.assertEqual(entries[-1], "")
        entries = entries[:-1]
        self.assertEqual(entries.count("S"), 2, "the line reshuffles twice")
        drawn = entries[entries.index("S", entries.index("S") + 1) + 1]
        with Session() as tmux:
            pane = start(tmux)
            pane.wait_for(HINT)  # the title's last line
            self.click(pane, 3, 3)  # the title waits for any key
            pane.wait_for(PROMPT)
            # The rules page and back, by clicks.
            board = pane.capture().text()
            self.click(pane, *self.menu_word(pane.capture(), "(H)elp"))
            pane.wait_for("<Hit any key to continue>")
            self.click(pane, 12, 40)
            # The board is copied back cell by cell: all of it, as it was.
            pane.wait_for(lambda t: t == board)
            covered_drawn = False
            for entry in entries:
                screen = pane.capture()
                before = screen.text()
                if entry == "S":
                    self.click(pane, *self.menu_word(screen, "(S)huffle"))
                else:
                    at = [(row, col, names) for row, col, names in self.piles(screen)
                          if entry in names]
                    self.assertEqual(len(at), 1, "%s on the board:\n%s" % (entry, before))
                    row, col, names = at[0]
                    n = len(names)
                    j = names.index(entry)
                    if j == n - 1:
                        # A top card: a click on its big face, below the letters.
                        self.click(pane, row + 2, col + n + 1)
                    else:
                        # A covered card, at the draw: its own letter column.
                        self.assertEqual(entry, drawn)
                        covered_drawn = True
                        self.click(pane, row + 1, col + j)
                if entry == entries[-1]:
                    break
                # The entry is played once the board has changed and the
                # prompt stands again with nothing typed after it.
                pane.wait_for(lambda t: t != before and re.search(
                    r"(What is your move|Enter a card to draw or move) *$",
                    t.split("\n")[21]) is not None, timeout=10)
                self.assertNotIn("can't be moved", pane.text())
                self.assertNotIn("understand", pane.text())
            self.assertTrue(covered_drawn, "the draw took a covered card")
            pane.wait_for("Hit Q to return to DOS", timeout=10)
            screen = pane.capture()
            self.assertIn("You've won 1 game and lost 0 games", screen.row_text(9))
            self.assertNotIn("Hit R to resume last game", screen.text())
            # A click beside the choices does nothing; one on the quit line ends.
            self.click(pane, 5, 5)
            self.click(pane, 20, 29 + 5)
            self.assertEqual(pane.wait_exit(), 0)


class Help(unittest.TestCase):
    def test_h_shows_the_help_page_and_any_key_brings_the_board_back(self):
        with Session() as tmux:
            pane = start(tmux)
            board = to_board(pane).text()
            pane.send_keys("h", "Enter")
            # The page is copied in cell by cell; its last row comes last.
            pane.wait_for("<Hit any key to continue>")
            screen = pane.capture()
            self.assertIn("How to play Valdorette", screen.row_text(0))
            self.assertEqual(screen.row_text(0)[0], "╔")
            title = screen.row_text(0).index("How to play")
            self.assertEqual((screen.cell(0, title).fg, screen.cell(0, title).bg), (YELLOW, BLUE))
            self.assertEqual(screen.row_text(2)[7:12], "   Th")
            self.assertEqual((cell(screen, 3, 8).fg, cell(screen, 3, 8).bg), (WHITE, BLUE))
            pane.send_keys("z")
            # The board is copied back cell by cell, top row first: waited
            # for until all of it is as it was.
            pane.wait_for(lambda t: t == board)


class Errors(unittest.TestCase):
    def test_a_card_under_another_gives_the_message_and_a_blinking_arrow(self):
        with Session() as tmux:
            pane = start(tmux)
            screen = to_board(pane)
            self.assertEqual(pile_cards(screen, 6, 10, 3)[0][:2], ("7", "♦"))
            pane.send_keys("7", "d", "Enter")
            pane.wait_for(lambda t: CANT_MOVE in t and "↓" in t)
            screen = pane.capture()
            self.assertEqual(screen.row_text(21).index(CANT_MOVE), 6)
            arrow = cell(screen, 5, 10)
            self.assertEqual(arrow.glyph, "↓")
            self.assertTrue(arrow.blink)
            self.assertEqual((arrow.fg, arrow.bg), (WHITE, GREEN))
            # The message goes after its pause, the arrow with it.
            pane.wait_for(lambda t: CANT_MOVE not in t and PROMPT in t)
            self.assertEqual(cell(pane.capture(), 5, 10).glyph, " ")


class Hints(unittest.TestCase):
    def test_question_mark_names_the_first_move_of_the_solvers_line(self):
        solved = subprocess.run([VALDOR, "--solve", "--seed", SEED], capture_output=True,
                                text=True, check=True).stdout
        line = next(l for l in solved.splitlines() if l.startswith("line:")).split()[1]
        first = line[1:line.index("{Enter}")]  # after the title key
        with Session() as tmux:
            pane = start(tmux, "--hints")
            to_board(pane)
            pane.send_keys("?", "Enter")
            pane.wait_for(lambda t: "Try " in t)
            screen = pane.capture()
            self.assertEqual(screen.row_text(21).strip(), "Try " + first)
            self.assertEqual(screen.row_text(21).index("Try"), 6)
            # The hint goes after its pause, and nothing was played.
            pane.wait_for(lambda t: "Try " not in t and PROMPT in t)
            self.assertIn("52", pane.capture().row_text(2))


class EndAndExit(unittest.TestCase):
    def test_q_ends_the_game_and_q_again_quits_restoring_the_terminal(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as tmp:
            before, after = os.path.join(tmp, "before"), os.path.join(tmp, "after")
            pane = start(tmux, before="stty -a > " + before, after="stty -a > " + after)
            to_board(pane)
            self.assertEqual(pane.flags()["alternate_on"], 1)
            pane.send_keys("q", "Enter")
            pane.wait_for("Hit any other key for a new game")
            screen = pane.capture()
            lines = {
                8: (27, "Score for this game is 0"),
                10: (23, "You've won 0 games and lost 1 game"),
                12: (23, "Average score this session is   0.0"),
                14: (23, "Average number of cards left is 52.0"),
                18: (27, "Hit R to resume last game"),
                20: (29, "Hit Q to return to DOS"),
                22: (24, "Hit any other key for a new game"),
            }
            for row, (col, text) in lines.items():
                with self.subTest(row=row):
                    self.assertEqual(screen.row_text(row - 1).rstrip(), " " * (col - 1) + text)
                    self.assertEqual((cell(screen, row, col).fg, cell(screen, row, col).bg),
                                     (WHITE, GREEN))
            # The header stays; the tableau is gone.
            self.assertIn("Valdorette", screen.row_text(1))
            self.assertEqual(screen.row_text(5).strip(), "")
            pane.send_keys("q")
            self.assertEqual(pane.wait_exit(), 0)
            pane.wait_for(lambda t: os.path.exists(after) and os.path.getsize(after) > 0)
            with open(before) as f1, open(after) as f2:
                self.assertEqual(f2.read(), f1.read())
            flags = pane.flags()
            self.assertEqual(flags["alternate_on"], 0)
            self.assertEqual(flags["cursor_flag"], 1)
            self.assertNotIn("Valdorette", pane.text())


class NoColour(unittest.TestCase):
    def test_b_option_and_no_color_give_the_plain_display(self):
        # (arguments, environment, how a card cell looks, how the table looks)
        cases = [
            (["/b"], None, (BLACK, GREY, False, False, False), (WHITE, BLACK)),
            (["B"], None, (BLACK, GREY, False, False, False), (WHITE, BLACK)),
            ([], {"NO_COLOR": "1"}, (None, None, False, False, True), (None, None)),
        ]
        for args, env, card_style, table in cases:
            with self.subTest(args=args, env=env), Session() as tmux:
                pane = start(tmux, *args, env=env)
                pane.wait_for(PRESS)
                screen = pane.capture()
                self.assertNotIn(HINT, pane.text())
                self.assertEqual(screen.row_text(23).index(PRESS), 28)
                title = cell(screen, 12, 33)
                self.assertEqual((title.glyph, title.fg, title.bg), ("V",) + table)
                spade = [cell(screen, 8 + r, 5 + c) for r in range(8) for c in range(8)]
                self.assertEqual({(g.fg, g.bg) for g in spade if g.glyph == "♠"}, {table})
                screen = to_board(pane)
                for row, col, n in FIRST_DEAL:
                    for rank, suit, face in pile_cards(screen, row, col, n):
                        self.assertEqual(face.style(), card_style, rank + suit)
                self.assertEqual((cell(screen, 5, 9).fg, cell(screen, 5, 9).bg), table)
                self.assertEqual((cell(screen, 2, 7).fg, cell(screen, 2, 7).bg), table)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    VALDOR = os.path.abspath(sys.argv.pop(1))
    if not tmux_harness.have_tmux():
        print("tmux is not installed: skipped")
        sys.exit(tmux_harness.SKIP)
    unittest.main()
