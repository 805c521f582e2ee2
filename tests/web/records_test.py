"""The web page's lifetime records in headless Chromium: games played on
the page are kept in the browser's storage across a reload, the Records
button shows the tables and the chart, and Clear empties them only after
asking.

    records_test.py SITE_FOLDER [unittest arguments]

Exits with 77 (skipped) when Chromium is not installed.
"""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from browser import Browser, SiteServer  # noqa: E402

SKIP = 77
SITE = None
server = None
chrome = None


def setUpModule():
    global server, chrome
    server = SiteServer(SITE).__enter__()
    chrome = Browser(width=1296, height=1400).__enter__()


def tearDownModule():
    chrome.__exit__(None, None, None)
    server.__exit__(None, None, None)


def js(text):
    return json.dumps(text)


class RecordsPage(unittest.TestCase):
    def open(self, page):
        chrome.open_game(server.url(page), page)

    def wait_text(self, text, timeout=10.0):
        chrome.wait_text(text, timeout)

    def click(self, element_id):
        chrome.evaluate("document.getElementById(%s).click()" % js(element_id))

    def shown(self, element_id):
        return chrome.evaluate("!document.getElementById(%s).hidden" % js(element_id))

    def tables(self):
        """The tables the Records button shows, once the game has attached."""
        if not self.shown("records-panel"):
            self.click("records")
        chrome.wait_for("document.getElementById('records-tables').textContent"
                        ".includes('records')", what="the records tables")
        return chrome.evaluate("document.getElementById('records-tables').textContent")

    def stored(self, game):
        text = chrome.evaluate("localStorage.getItem(%s)" % js("textmode-games/%s.json" % game))
        return None if text is None else json.loads(text)

    def tearDown(self):
        self.assertEqual(chrome.console_errors(), [], "errors on the page's console")


class Valdor(RecordsPage):
    def give_up_a_game(self):
        browser.quit_valdor_deal(chrome)
        chrome.press("N")
        self.wait_text("What is your move")

    def test_games_last_across_a_reload_and_clear_asks_first(self):
        self.open("valdor.html?seed=7")
        chrome.evaluate("localStorage.clear()")
        self.give_up_a_game()
        chrome.press("Q", "Enter")
        self.wait_text("Hit R to resume last game")
        chrome.press("N")
        self.wait_text("What is your move")
        self.assertIn("  Games played                 2      Current streak               0",
                      self.tables().split("\n"))
        stored = self.stored("valdor")
        self.assertEqual(stored["format"], "textmode-games records")
        self.assertEqual([g["cardsLeft"] for g in stored["games"]], [52, 52])
        self.assertEqual([g["seed"] for g in stored["games"]], [7, 7])
        # The figures of the page are the game's own: no chart for VALDOR.
        self.assertFalse(self.shown("records-chart"))

        self.open("valdor.html")
        self.assertIn("  Games played                 2      Current streak               0",
                      self.tables().split("\n"))
        self.give_up_a_game()
        self.click("records")
        self.click("records")
        self.assertIn("  Games played                 3      Current streak               0",
                      self.tables().split("\n"))

        # Clear asks; No keeps them.
        self.click("records-clear")
        self.assertTrue(self.shown("records-confirm"))
        self.assertIn("VALDOR", chrome.evaluate(
            "document.getElementById('records-confirm').textContent"))
        self.click("records-clear-no")
        self.assertFalse(self.shown("records-confirm"))
        self.assertEqual(len(self.stored("valdor")["games"]), 3)
        self.click("records-clear")
        self.click("records-clear-yes")
        self.assertIsNone(self.stored("valdor"))
        self.assertIn("  Games played                 0      Current streak               0",
                      self.tables().split("\n"))
        self.open("valdor.html")
        self.assertIn("  Games played                 0      Current streak               0",
                      self.tables().split("\n"))

    def test_a_game_at_its_end_screen_counts_and_is_kept_when_the_page_is_left(self):
        self.open("valdor.html?seed=7")
        chrome.evaluate("localStorage.clear()")
        chrome.wait_for("screenText().includes('VALDOR/B') || "
                        "screenText().includes('Press any key to begin')", what="the title")
        chrome.press("x")
        self.wait_text("What is your move")
        chrome.press("Q", "Enter")
        self.wait_text("Hit R to resume last game")
        # Counted on the screen and in the tables, not yet stored: R may
        # still take it back.
        self.assertIn("  Games played                 1      Current streak               0",
                      self.tables().split("\n"))
        self.assertIsNone(self.stored("valdor"))
        chrome.press("R")
        self.wait_text("What is your move")
        self.click("records")
        self.click("records")
        self.assertIn("  Games played                 0      Current streak               0",
                      self.tables().split("\n"))
        chrome.press("Q", "Enter")
        self.wait_text("Hit R to resume last game")
        # Left at the end screen: a reload keeps it.
        self.open("valdor.html")
        self.assertEqual(len(self.stored("valdor")["games"]), 1)
        self.assertIn("  Games played                 1      Current streak               0",
                      self.tables().split("\n"))

    def test_damaged_records_are_kept_aside_and_the_player_told(self):
        self.open("valdor.html?seed=7")
        chrome.evaluate("localStorage.clear(); "
                        "localStorage.setItem('textmode-games/valdor.json', '{\"format\":')")
        self.give_up_a_game()
        note = chrome.wait_for("document.getElementById('records-note').textContent",
                               what="the note under the canvas")
        self.assertIn("could not be understood (it is not whole, valid JSON): kept as "
                      "textmode-games/valdor.json.damaged-", note)
        aside = chrome.evaluate("Object.keys(localStorage).filter(k => k.includes('damaged'))")
        self.assertEqual(len(aside), 1)
        self.assertEqual(chrome.evaluate("localStorage.getItem(%s)" % js(aside[0])),
                         '{"format":')
        self.assertEqual(len(self.stored("valdor")["games"]), 1)

    def test_a_second_damaged_text_on_the_same_day_is_kept_beside_the_first(self):
        self.open("valdor.html?seed=7")
        chrome.evaluate("localStorage.clear()")
        for text in ('{"format":', '[1, 2'):
            self.open("valdor.html?seed=7")
            chrome.evaluate("localStorage.setItem('textmode-games/valdor.json', %s)" % js(text))
            self.give_up_a_game()
        aside = chrome.evaluate("Object.keys(localStorage).filter(k => k.includes('damaged'))"
                                ".sort()")
        self.assertEqual(len(aside), 2, aside)
        self.assertTrue(aside[1].startswith(aside[0] + "."), aside)
        self.assertEqual([chrome.evaluate("localStorage.getItem(%s)" % js(k)) for k in aside],
                         ['{"format":', '[1, 2'])
        note = chrome.evaluate("document.getElementById('records-note').textContent")
        self.assertIn("kept as " + aside[1] + ";", note)


class Zephor(RecordsPage):
    def test_a_word_found_shows_in_the_tables_and_the_chart_after_a_reload(self):
        self.open("zephor.html")
        chrome.evaluate("localStorage.clear()")
        self.wait_text("ZYGOTE")
        chrome.press("x")
        self.wait_text("Hit Y to choose the next word yourself.")
        chrome.press("Y")
        self.wait_text("Enter the secret ZEPHORA word")
        chrome.type_text("PLANET")
        chrome.press("Enter")
        self.wait_text("Guess  1")
        chrome.type_text("SEATED")
        chrome.press("Enter")
        self.wait_text("Guess  2")
        chrome.type_text("PLANET")
        chrome.press("Enter")
        self.wait_text("YOU GUESSED IT!")

        self.open("zephor.html")
        lines = self.tables().split("\n")
        self.assertIn("  Words                        1      Current streak               1", lines)
        self.assertTrue(any(line.startswith("    1.  PLANET") and " 2 guesses " in line
                            for line in lines), lines)
        # The distribution is the chart's, not text bars.
        self.assertNotIn("Guesses for the words found", lines)
        self.assertTrue(self.shown("records-chart"))
        bars = chrome.evaluate(
            "Array.from(document.querySelectorAll('#records-chart rect'))"
            ".map(r => [r.dataset.guesses, Number(r.dataset.count), Number(r.getAttribute('height'))])")
        self.assertEqual(len(bars), 16)
        self.assertEqual(bars[1][:2], ["2", 1])
        self.assertGreater(bars[1][2], 0)
        self.assertEqual(bars[15][0], "16+")
        self.assertTrue(all(count == 0 and height == 0 for label, count, height in bars
                            if label != "2"))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = os.path.abspath(sys.argv.pop(1))
    if browser.find_chromium() is None:
        print("chromium is not installed: skipped")
        sys.exit(SKIP)
    unittest.main()
