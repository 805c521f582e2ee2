"""The daily game of the web pages in headless Chromium: ?daily&date= plays
the day's word and deal, the same as the desktop programs' (their headless
mode, from NATIVE_BIN, and the rule written out in tests/e2e/daily_rule.py);
the result line shows under the canvas, its Copy button puts it on the
clipboard, and a day played shows its result instead of a new game.

    daily_web_test.py SITE_FOLDER [unittest arguments]

Exits with 77 (skipped) when Chromium is not installed.
"""

import json
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import browser  # noqa: E402
import daily_rule  # noqa: E402
from browser import Browser, SiteServer  # noqa: E402

SKIP = 77
SITE = None
server = None
chrome = None
DATE = "2026-12-25"
DAY = 359
PLAYED = "Day %d is played." % DAY



def setUpModule():
    global server, chrome
    server = SiteServer(SITE).__enter__()
    chrome = Browser(width=1296, height=1100).__enter__()


def tearDownModule():
    chrome.__exit__(None, None, None)
    server.__exit__(None, None, None)


def js(text):
    return json.dumps(text)


def screen():
    return chrome.evaluate("screenText()")


def wait_settled(quiet=0.3, timeout=10.0):
    """Waits until the screen text has not changed for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        text = screen()
        if text != last:
            last, since = text, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return text
        time.sleep(0.03)
    raise AssertionError("the screen kept changing")


def native(program, keys, date=DATE):
    """What the desktop program prints headless for the day's game."""
    folder = os.environ.get("NATIVE_BIN")
    path = os.path.join(folder, program) if folder else None
    if not path or not os.path.exists(path):
        raise unittest.SkipTest("NATIVE_BIN does not name a folder with %s" % program)
    done = subprocess.run([path, "--headless", "--daily", "--date", date, "--type", keys],
                          capture_output=True, text=True, timeout=60, cwd=folder)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return done.stdout


def native_screen(program, keys, date=DATE):
    """The screen of that run: its first 25 lines (the result line of a day
    settled follows them)."""
    return "\n".join(native(program, keys, date).split("\n")[:25]) + "\n"


class DailyPage(unittest.TestCase):
    def open(self, page, fresh=True):
        chrome.open_game(server.url(page), page)
        if fresh:
            # No day kept from an earlier test: the storage cleared, the page
            # loaded again.
            chrome.evaluate("localStorage.clear()")
            self.open(page, fresh=False)

    def wait_text(self, text, timeout=10.0):
        chrome.wait_text(text, timeout)

    def press(self, *keys):
        for key in keys:
            wait_settled()
            chrome.press(key)

    def tearDown(self):
        self.assertEqual(chrome.console_errors(), [], "errors on the page's console")

    def test_zephor_plays_the_days_word_and_then_shows_the_day_played(self):
        words = daily_rule.read_words(os.path.join(SITE, "ZEPHOR.DAT"))
        word = daily_rule.word_of_day(DAY, words)
        self.open("zephor.html?daily&date=%s&mute" % DATE)
        self.wait_text("ZYGOTE")
        # The board at once, then the word given up and shown: the screen
        # the desktop program shows for the same keys.
        self.press("x", "F10", "Y")
        self.wait_text("The word is " + word)
        self.assertEqual(wait_settled(), native_screen("zephor", "x{F10}Y"))
        self.assertFalse(chrome.evaluate("document.getElementById('daily').hidden"))
        line = "ZEPHOR day %d - given up after 0 guesses" % DAY
        self.assertEqual(chrome.evaluate("dailyLine()"), line)
        self.assertEqual(chrome.evaluate("document.getElementById('daily-line').textContent"),
                         line)
        self.press("x")
        self.wait_text(PLAYED)
        self.assertIn(line, screen())
        self.assertEqual(native("zephor", "x{F10}Yx").rstrip("\n").split("\n")[-1], line)
        # The records hold the day's word with its day, date and hits, and
        # the Records button shows the daily figures.
        stored = json.loads(chrome.evaluate("localStorage.getItem('textmode-games/zephor.json')"))
        daily = [w["daily"] for w in stored["games"] if "daily" in w]
        self.assertEqual(daily, [{"day": DAY, "date": DATE}])
        chrome.evaluate("document.getElementById('records').click()")
        chrome.wait_for("document.getElementById('records-tables').textContent"
                        ".includes('Daily streak')", what="the daily figures")
        tables = chrome.evaluate("document.getElementById('records-tables').textContent")
        self.assertRegex(tables, r"Daily games +1 +Daily streak +0")
        chrome.evaluate("document.getElementById('records').click()")
        # Loaded again, the page shows the day's result instead of a game.
        self.open("zephor.html?daily&date=%s&mute" % DATE, fresh=False)
        self.wait_text(PLAYED)
        self.assertNotIn("ZYGOTE", screen())
        self.assertEqual(chrome.evaluate("dailyLine()"), line)
        # Another day is a new game.
        self.open("zephor.html?daily&date=2026-12-26&mute", fresh=False)
        self.wait_text("ZYGOTE")

    def test_valdor_deals_the_days_deal_and_counts_one_game(self):
        self.open("valdor.html?daily&date=%s&mute" % DATE)
        chrome.wait_for("screenText().includes('VALDOR/B') || "
                        "screenText().includes('Press any key')", what="the title")
        self.press("x")
        self.wait_text("What is your move")
        self.assertEqual(wait_settled(), native_screen("valdor", "x"))
        self.press("Q", "Enter")
        self.wait_text("Hit R to resume last game")
        self.assertNotIn("new game", screen())
        self.press("x")
        self.wait_text(PLAYED)
        line = native("valdor", "xQ{Enter}x").rstrip("\n").split("\n")[-1]
        self.assertTrue(line.startswith("VALDOR day 359 - lost, score "), line)
        self.assertEqual(chrome.evaluate("dailyLine()"), line)
        self.assertIn(line, screen())

    def test_a_resumed_deal_takes_its_line_back_until_it_ends_again(self):
        self.open("valdor.html?daily&date=%s&mute" % DATE)
        browser.quit_valdor_deal(chrome, self.press)
        line = native("valdor", "xQ{Enter}x").rstrip("\n").split("\n")[-1]
        self.assertEqual(chrome.evaluate("dailyLine()"), line)
        self.assertFalse(chrome.evaluate("document.getElementById('daily').hidden"))
        # Resumed, the game no longer counts: no line to copy under the canvas.
        self.press("R")
        self.wait_text("What is your move")
        self.assertEqual(chrome.evaluate("dailyLine()"), "")
        self.assertTrue(chrome.evaluate("document.getElementById('daily').hidden"))
        # Ended again, it counts again.
        self.press("Q", "Enter")
        self.wait_text("Hit R to resume last game")
        self.assertEqual(chrome.evaluate("dailyLine()"), line)
        self.assertFalse(chrome.evaluate("document.getElementById('daily').hidden"))

    def test_the_days_of_a_table_of_dates_are_the_same_as_the_desktop_programs(self):
        # The first day, the end of a year, a leap day, the last day before
        # the words come round again and the first day after.
        words = daily_rule.read_words(os.path.join(SITE, "ZEPHOR.DAT"))
        for date in ("2026-01-01", "2026-12-31", "2027-01-01", "2028-02-29", "2041-05-09",
                     "2041-05-10"):
            with self.subTest(date=date):
                day = daily_rule.day_number(date)
                self.open("zephor.html?daily&date=%s&mute" % date)
                self.wait_text("ZYGOTE")
                self.press("x", "F10", "Y")
                self.wait_text("The word is " + daily_rule.word_of_day(day, words))
                self.assertEqual(wait_settled(), native_screen("zephor", "x{F10}Y", date))
                self.open("valdor.html?daily&date=%s&mute" % date)
                chrome.wait_for("screenText().includes('VALDOR/B') || "
                                "screenText().includes('Press any key')", what="the title")
                self.press("x")
                self.wait_text("What is your move")
                self.assertEqual(wait_settled(), native_screen("valdor", "x", date))

    def test_the_seed_of_the_deal_is_the_rules(self):
        # valdor --seed S deals day 359's cards, S from the rule.
        seed = daily_rule.deal_seed(DAY)
        self.open("valdor.html?seed=%d&mute" % seed)
        chrome.wait_for("screenText().includes('VALDOR/B') || "
                        "screenText().includes('Press any key')", what="the title")
        self.press("x")
        self.wait_text("What is your move")
        self.assertEqual(wait_settled(), native_screen("valdor", "x"))

    def test_a_date_before_the_first_day_is_reported_on_the_screen(self):
        self.open("zephor.html?daily&date=2025-12-31")
        self.wait_text("there is no daily game on 2025-12-31: the first day is 2026-01-01")
        self.assertNotIn("ZYGOTE", screen())

    def copy_line(self):
        """Clicks the Copy button as a person would, with the pointer."""
        box = chrome.evaluate("(function () { const r = document.getElementById('daily-copy')"
                              ".getBoundingClientRect(); return [r.x + r.width / 2, "
                              "r.y + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            chrome.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1],
                        button="left", clickCount=1)

    def test_the_copy_button_puts_the_line_on_the_clipboard(self):
        origin = server.url("").rstrip("/")
        chrome.call("Browser.grantPermissions", origin=origin,
                    permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        for fallback in (False, True):
            with self.subTest(fallback=fallback):
                self.open("zephor.html?daily&date=2026-12-27&mute")
                self.wait_text("ZYGOTE")
                self.press("x", "F10", "n")
                line = "ZEPHOR day 361 - given up after 0 guesses"
                chrome.wait_for("dailyLine() === %s" % js(line), what="the result line")
                chrome.evaluate("navigator.clipboard.writeText('something else')")
                if fallback:
                    # A browser without the clipboard API: the page copies
                    # from a selected text field instead.
                    chrome.evaluate("window.keptClipboard = navigator.clipboard; "
                                    "Object.defineProperty(navigator, 'clipboard', "
                                    "{value: undefined, configurable: true}); 0")
                self.copy_line()
                chrome.wait_for("document.getElementById('daily-copied').textContent === "
                                "'Copied.'", what="the copy to be done")
                clipboard = "window.keptClipboard" if fallback else "navigator.clipboard"
                self.assertEqual(chrome.evaluate(clipboard + ".readText()"), line)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = os.path.abspath(sys.argv.pop(1))
    if not browser.find_chromium():
        print("chromium is not installed: skipped")
        sys.exit(SKIP)
    unittest.main()
