"""Both games in headless Chromium: the built site served on 127.0.0.1, keys
typed through the DevTools protocol, the screen read back as text from the
page's screenText() (the text the headless mode prints), the tones from
tones() and the pixels from a screenshot of the canvas.

    web_test.py SITE_FOLDER [unittest arguments, e.g. a class name]

With NATIVE_BIN naming the folder of the desktop programs, the screens are
also compared with what their headless mode prints.

Exits with 77 (skipped) when Chromium is not installed.
"""

import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from browser import Browser, SiteServer  # noqa: E402

SKIP = 77
SITE = None
server = None
chrome = None

GAME_OVER = "Game over - press any key to play again"
MARK = "\u2219"


def setUpModule():
    global server, chrome
    server = SiteServer(SITE).__enter__()
    # Room for a 1280 x 960 canvas (two dots across and 4.8 down per dot of
    # the frame) and the help line under it.
    chrome = Browser(width=1296, height=1040).__enter__()


def tearDownModule():
    chrome.__exit__(None, None, None)
    server.__exit__(None, None, None)


def rows():
    return chrome.evaluate("screenText()").split("\n")


def field(row, col, length):
    """`length` characters from 1-based (row, col) of the screen text."""
    return rows()[row - 1][col - 1:col - 1 + length]


class PageTest(unittest.TestCase):
    def open(self, page):
        chrome.open_game(server.url(page), page)

    def wait_text(self, text, timeout=10.0):
        chrome.wait_text(text, timeout)

    def wait_at(self, row, col, text, timeout=10.0):
        expression = ("screenText().split('\\n')[%d].substr(%d, %d) === %s" %
                      (row - 1, col - 1, len(text), repr_js(text)))
        chrome.wait_for(expression, timeout, what="%r at row %d col %d" % (text, row, col))

    def tones_since(self, count):
        return chrome.evaluate("tones()")[count:]

    def tearDown(self):
        self.assertEqual(chrome.console_errors(), [], "errors on the page's console")


def repr_js(text):
    """A JavaScript string literal of `text`."""
    return json.dumps(text)


class Zephor(PageTest):
    def to_board(self, secret):
        self.wait_at(21, 71, "ZYGOTE")
        chrome.press("x")
        self.wait_at(22, 22, "Hit Y to choose the next word yourself.")
        chrome.press("Y")
        self.wait_at(22, 24, "Enter the secret ZEPHORA word")
        chrome.type_text(secret)
        self.wait_at(23, 37, secret)
        chrome.press("Enter")
        self.wait_at(3, 4, "Guess  1")

    def test_title_guesses_help_error_tone_give_up_and_game_over(self):
        self.open("zephor.html")
        self.assertEqual(chrome.evaluate("document.title"), "ZEPHOR")
        self.wait_at(21, 71, "ZYGOTE")
        self.assertEqual(field(3, 28, 21), "THE ZEPHORA WORD GAME")
        self.assertEqual(field(24, 29, 22), "PRESS ANY KEY TO BEGIN")
        self.assertIn("F1", chrome.evaluate("document.getElementById('help').textContent"))
        self.to_board("SCREAM")
        self.assertEqual(field(23, 23, 34), "Hit F1 for Help.  Hit F10 to Stop.")

        # Guesses: a word (the mark) and a non-word, typed in lower case.
        for n, (word, line) in enumerate([("creams", "Guess  1  CREAMS  0 " + MARK),
                                          ("qqqqqq", "Guess  2  QQQQQQ  0  ")], start=1):
            chrome.type_text(word)
            chrome.press("Enter")
            self.wait_at(3 + n, 4, "Guess %2d" % (n + 1))
            self.assertEqual(field(2 + n, 4, 21), line)

        # Backspace with nothing typed is an error: the beep, 5000 Hz for
        # half a clock tick (27.5 ms).
        before = len(chrome.evaluate("tones()"))
        chrome.press("Backspace")
        chrome.wait_for("tones().length > %d" % before, what="the error tone")
        tone = self.tones_since(before)[0]
        self.assertEqual(tone["frequency"], 5000)
        self.assertAlmostEqual(tone["duration"], 27.47, delta=0.1)

        # F1 and Alt+1 each turn the three help pages and come back.
        chrome.type_text("ABA")
        self.wait_at(5, 14, "ABA")
        for key in ("F1", "Alt+1"):
            with self.subTest(key=key):
                chrome.press(key)
                for heading in ("[How to Play", "[Strategy for", "[Scoring for"):
                    self.wait_at(1, 2, heading)
                    chrome.press("z")
                self.wait_at(5, 4, "Guess  3  ABA")

        # F5 is the game's, not a reload: the page is the same one.
        chrome.evaluate("window.stillHere = true")
        chrome.press("F5")
        time.sleep(0.3)
        self.assertTrue(chrome.evaluate("window.stillHere === true"))

        # F10 (as Alt+0) gives up, Y shows the word, Q ends the program:
        # the page says so and starts it again at the next key.
        chrome.press("Alt+0")
        self.wait_text("Hit Y to see the secret word.")
        chrome.press("y")
        self.wait_text("The word is SCREAM")
        chrome.press("q")
        self.wait_text(GAME_OVER)
        self.assertEqual(field(13, 21, len(GAME_OVER)), GAME_OVER)
        chrome.press("x")
        self.wait_at(24, 29, "PRESS ANY KEY TO BEGIN")
        self.assertNotIn(GAME_OVER, chrome.evaluate("screenText()"))

    def test_a_fixed_seed_picks_the_same_secret_each_time(self):
        words = []
        for _ in range(2):
            self.open("zephor.html?seed=11&mute")
            self.wait_at(21, 71, "ZYGOTE")
            chrome.press("x")
            self.wait_text("Hit Y to choose")
            chrome.press("n")
            self.wait_at(3, 4, "Guess  1")
            chrome.press("F10")
            self.wait_text("Hit Y to see the secret word.")
            chrome.press("y")
            self.wait_text("The word is ")
            line = next(r for r in rows() if "The word is " in r)
            words.append(line.split("The word is ")[1][:6])
        self.assertRegex(words[0], "^[A-Z]{6}$")
        self.assertEqual(words[0], words[1])
        self.assertEqual(chrome.evaluate("document.getElementById('sound').textContent"),
                         "Sound: off")


class Site(PageTest):
    def test_the_index_leads_to_both_games(self):
        chrome.open(server.url("index.html"))
        chrome.wait_for("document.readyState === 'complete'")
        links = chrome.evaluate("Array.from(document.querySelectorAll('a'))"
                                ".map(a => a.getAttribute('href'))")
        self.assertIn("zephor.html", links)
        self.assertIn("valdor.html", links)
        chrome.evaluate("document.querySelector('a[href=\"valdor.html\"]').click()")
        chrome.wait_for("document.title === 'VALDOR' && window.screenText && "
                        "screenText().length > 0", what="the VALDOR page")


class WordFile(PageTest):
    def test_without_a_good_word_file_zephor_says_why_and_offers_no_new_start(self):
        # (what the site has as ZEPHOR.DAT: None for nothing, the console
        # errors the page may show)
        cases = [(None, 1), (b"ABCDEF" * 3 + b"12", 0), (b"", 0)]
        for content, errors_expected in cases:
            with self.subTest(content=content), tempfile.TemporaryDirectory() as folder:
                for name in os.listdir(SITE):
                    if name != "ZEPHOR.DAT":
                        os.symlink(os.path.join(SITE, name), os.path.join(folder, name))
                if content is not None:
                    with open(os.path.join(folder, "ZEPHOR.DAT"), "wb") as f:
                        f.write(content)
                with SiteServer(folder) as bare:
                    chrome.open(bare.url("zephor.html"))
                    self.wait_text("Hit any key to quit.")
                    self.assertEqual(field(7, 9, 16), "\u250c[FATAL ERROR!!]")
                    self.assertEqual(field(10, 20, 39),
                                     "The data file (ZEPHOR.DAT) required for")
                    self.assertNotIn("PRESS ANY KEY TO BEGIN", chrome.evaluate("screenText()"))
                    chrome.press("x")
                    # The program failed: its reason and what to do, on the
                    # screen and under it, and no new start for any key.
                    self.wait_text("The word file could not be loaded.")
                    self.assertIn("Reload the page", chrome.evaluate("screenText()"))
                    self.assertIn("The word file could not be loaded.", chrome.evaluate(
                        "document.getElementById('help').textContent"))
                    for key in ("x", "Enter", "y"):
                        chrome.press(key)
                        time.sleep(0.2)
                        text = chrome.evaluate("screenText()")
                        self.assertNotIn(GAME_OVER, text)
                        self.assertNotIn("FATAL ERROR", text)
                        self.assertIn("The word file could not be loaded.", text)
                    # The one error on the console is the missing file's request.
                    errors = chrome.console_errors()
                    self.assertEqual(len(errors), errors_expected, errors)
                    if errors:
                        self.assertIn("404", errors[0])
                    chrome.events = []


class Valdor(PageTest):
    HINT = "To suppress color, exit and restart like this: VALDOR/B"
    PRESS = "Press any key to begin"
    PROMPT = "What is your move"

    def wait_title(self):
        # In colour the hint stands where a plain display says "Press any key".
        chrome.wait_for("screenText().includes(%s) || screenText().includes(%s)" %
                        (repr_js(Valdor.HINT), repr_js(Valdor.PRESS)), what="the title")

    def to_board(self, page="valdor.html?seed=7"):
        self.open(page)
        self.wait_title()
        chrome.press("x")
        self.wait_text(self.PROMPT)

    def test_title_then_a_move_to_the_foundation(self):
        self.open("valdor.html?seed=7")
        self.assertEqual(chrome.evaluate("document.title"), "VALDOR")
        self.wait_text(self.HINT)
        chrome.press("x")
        self.wait_text(self.PROMPT)
        chrome.press("a", "h")
        self.wait_text(self.PROMPT + " AH")
        chrome.press("Enter")
        chrome.wait_for("screenText().split('\\n')[2].substr(66, 5).trim() === '51'",
                        what="51 cards left")
        self.assertEqual(field(1, 28, 5), "A    ")
        self.assertEqual(field(2, 28, 5), "\u2665    ")

    def test_help_page_and_back(self):
        self.to_board()
        board = chrome.evaluate("screenText()")
        chrome.press("h", "Enter")
        self.wait_text("<Hit any key to continue>")
        self.assertIn("How to play Valdorette", rows()[0])
        chrome.press("z")
        chrome.wait_for("!screenText().includes('How to play') && "
                        "screenText().includes('%s')" % self.PROMPT, what="the board again")
        self.assertEqual(chrome.evaluate("screenText()"), board)

    def test_a_card_that_cannot_move_gives_the_message_and_the_beep(self):
        self.to_board()
        before = len(chrome.evaluate("tones()"))
        chrome.press("7", "d", "Enter")
        self.wait_text("That card can't be moved.")
        tones = self.tones_since(before)
        self.assertGreaterEqual(len(tones), 1)
        self.assertEqual(tones[0]["frequency"], 5000)
        self.assertAlmostEqual(tones[0]["duration"], 27.47, delta=0.1)
        # Keys were typed, so the beep went to Web Audio too.
        self.assertIn(5000, [t["frequency"] for t in chrome.evaluate("audioSchedule()")])
        # The message goes after its pause.
        chrome.wait_for("!screenText().includes(\"That card can't be moved.\") && "
                        "screenText().includes('%s')" % self.PROMPT, what="the prompt again")

    def test_keys_typed_past_a_full_keyboard_buffer_during_a_pause_do_not_spin(self):
        self.to_board()
        chrome.call("Performance.enable")

        def script_seconds():
            metrics = chrome.call("Performance.getMetrics")["metrics"]
            return next(m["value"] for m in metrics if m["name"] == "ScriptDuration")

        chrome.press("7", "d", "Enter")
        self.wait_text("That card can't be moved.")
        before = script_seconds()
        # The message's pause takes no keys: 15 fill the PC's buffer and
        # the rest wait on the page until the game makes room.
        chrome.press(*(["z"] * 20))
        chrome.wait_for("!screenText().includes(\"That card can't be moved.\")",
                        what="the end of the pause")
        self.assertLess(script_seconds() - before, 0.3)
        chrome.call("Performance.disable")

    def test_q_ends_the_game_and_q_again_ends_the_program_and_the_page_restarts_it(self):
        self.to_board()
        chrome.press("q", "Enter")
        self.wait_text("Hit any other key for a new game")
        self.assertEqual(field(8, 27, 24), "Score for this game is 0")
        chrome.press("q")
        self.wait_text(GAME_OVER)
        chrome.press("Enter")
        self.wait_title()
        chrome.press("x")
        self.wait_text(self.PROMPT)

    def test_the_command_tail_and_mono_turn_colour_off(self):
        # (address, whether the title offers the way to turn colour off)
        for page, hint in [("valdor.html?seed=7", True), ("valdor.html?tail=/b", False),
                           ("valdor.html?tail=b", False), ("valdor.html?mono", False)]:
            with self.subTest(page=page):
                self.open(page)
                self.wait_title()
                time.sleep(0.2)
                text = chrome.evaluate("screenText()")
                self.assertEqual(self.HINT in text, hint)
                self.assertEqual(self.PRESS in text, not hint)

    def test_a_bad_seed_is_reported_and_the_game_does_not_start(self):
        for value in ("abc", "-1", "18446744073709551616"):
            with self.subTest(seed=value):
                self.open("valdor.html?seed=" + value)
                self.wait_text("seed must be 0 to 18446744073709551615")
                self.assertIn("'%s'" % value, chrome.evaluate("screenText()"))
                chrome.press("x")
                time.sleep(0.2)
                text = chrome.evaluate("screenText()")
                self.assertNotIn(self.PRESS, text)
                self.assertNotIn(self.HINT, text)


# Tones asked for as the machine asks for a row of them: each one when the
# one before has ended by the page's clock.
TONE_ROW = """new Promise(function (done) {
  let left = %d;
  function next() {
    WebPage.tone(%d, %d);
    if (--left > 0) setTimeout(next, %d); else setTimeout(done, 10);
  }
  next();
})"""


class Sound(PageTest):
    def test_tones_sound_after_the_first_key_and_a_row_has_no_gaps(self):
        self.open("valdor.html?seed=7")
        Valdor.wait_title(self)
        # Before any key there is no audio: tones are recorded, not played.
        asked = len(chrome.evaluate("tones()"))
        chrome.evaluate(TONE_ROW % (2, 440, 30, 30))
        self.assertEqual(len(chrome.evaluate("tones()")), asked + 2)
        self.assertEqual(chrome.evaluate("audioSchedule()"), [])
        chrome.press("x")
        self.wait_text(Valdor.PROMPT)
        chrome.wait_for("WebPage && document.getElementById('sound').textContent === 'Sound: on'")
        chrome.evaluate(TONE_ROW % (6, 500, 40, 40))
        row = chrome.evaluate("audioSchedule()")
        self.assertEqual([t["frequency"] for t in row], [500] * 6)
        for before, after in zip(row, row[1:]):
            self.assertAlmostEqual(after["start"], before["end"], places=9)
        for tone in row:
            self.assertAlmostEqual(tone["end"] - tone["start"], 0.040, places=6)
        # After a pause the audio is suspended (its clock stops), and the
        # next tone resumes it, starting just ahead of the audio clock.
        chrome.wait_for("audioState() === 'suspended'", timeout=2, what="the audio suspended")
        chrome.evaluate(TONE_ROW % (1, 700, 40, 40))
        self.assertEqual(chrome.evaluate("audioState()"), "running")
        alone = chrome.evaluate("audioSchedule()")[-1]
        self.assertGreaterEqual(alone["start"], row[-1]["end"])
        self.assertGreaterEqual(alone["start"] - alone["at"], 0)
        self.assertLess(alone["start"] - alone["at"], 0.1)
        chrome.wait_for("audioState() === 'suspended'", timeout=2, what="the audio suspended")

    def test_the_sound_button_and_mute_silence_the_tones(self):
        # (address, clicks on the button, the button's text, whether tones play)
        cases = [("valdor.html?seed=7", 0, "Sound: on", True),
                 ("valdor.html?seed=7", 1, "Sound: off", False),
                 ("valdor.html?seed=7", 2, "Sound: on", True),
                 ("valdor.html?mute", 0, "Sound: off", False),
                 ("valdor.html?mute", 1, "Sound: on", True)]
        for page, clicks, label, plays in cases:
            with self.subTest(page=page, clicks=clicks):
                self.open(page)
                Valdor.wait_title(self)
                chrome.press("x")
                self.wait_text(Valdor.PROMPT)
                for _ in range(clicks):
                    chrome.evaluate("document.getElementById('sound').click()")
                self.assertEqual(chrome.evaluate(
                    "document.getElementById('sound').textContent"), label)
                before = len(chrome.evaluate("audioSchedule()"))
                chrome.evaluate(TONE_ROW % (2, 440, 30, 30))
                self.assertEqual(len(chrome.evaluate("audioSchedule()")) - before,
                                 2 if plays else 0)


class Keys(PageTest):
    def test_key_events_become_pc_keys(self):
        self.open("valdor.html?mute")
        # (KeyboardEvent fields, the PC key as [character, scan code] or None)
        cases = [
            ({"code": "KeyA", "key": "a"}, [97, 30]),
            ({"code": "KeyA", "key": "A", "shiftKey": True}, [65, 30]),
            ({"code": "KeyA", "key": "a", "ctrlKey": True}, [1, 30]),
            ({"code": "KeyH", "key": "h", "altKey": True}, [0, 35]),
            ({"code": "Digit7", "key": "7"}, [55, 8]),
            ({"code": "Enter", "key": "Enter"}, [13, 28]),
            ({"code": "NumpadEnter", "key": "Enter"}, [13, 28]),
            ({"code": "Backspace", "key": "Backspace"}, [8, 14]),
            ({"code": "Escape", "key": "Escape"}, [27, 1]),
            ({"code": "Tab", "key": "Tab"}, None),  # the browser's, to move the focus
            ({"code": "Tab", "key": "Tab", "shiftKey": True}, None),
            ({"code": "F1", "key": "F1"}, [0, 59]),
            ({"code": "F10", "key": "F10"}, [0, 68]),
            ({"code": "F1", "key": "F1", "shiftKey": True}, [0, 84]),
            ({"code": "F2", "key": "F2", "ctrlKey": True}, [0, 95]),
            ({"code": "F3", "key": "F3", "altKey": True}, [0, 106]),
            ({"code": "Digit1", "key": "1", "altKey": True}, [0, 59]),
            ({"code": "Digit0", "key": "0", "altKey": True}, [0, 68]),
            ({"code": "ArrowUp", "key": "ArrowUp"}, [0, 72]),
            ({"code": "Numpad8", "key": "ArrowUp"}, [0, 72]),
            ({"code": "Numpad8", "key": "8"}, [56, 72]),
            ({"code": "ArrowLeft", "key": "ArrowLeft", "ctrlKey": True}, [0, 115]),
            ({"code": "Delete", "key": "Delete"}, [0, 83]),
            ({"code": "Space", "key": " "}, [32, 57]),
            ({"code": "KeyE", "key": "\u00e9"}, [0xE9, 0]),  # a layout's own letter
            ({"code": "KeyQ", "key": "@", "ctrlKey": True, "altKey": True}, [64, 16]),  # AltGr
            ({"code": "F11", "key": "F11"}, None),  # the browser's full screen
            ({"code": "F12", "key": "F12"}, None),
            ({"code": "ShiftLeft", "key": "Shift", "shiftKey": True}, None),
            ({"code": "KeyC", "key": "c", "metaKey": True}, None),
        ]
        for event, expected in cases:
            with self.subTest(event=event):
                got = chrome.evaluate("WebPage.mapKey(%s)" % to_js(event))
                self.assertEqual(got, expected)


class SameAsHeadless(PageTest):
    """The page's screen text is the text the desktop program prints in its
    headless mode for the same seed and keys. NATIVE_BIN names the folder of
    the desktop programs (the pass builds them)."""

    def headless(self, program, seed, keys):
        folder = os.environ.get("NATIVE_BIN")
        path = os.path.join(folder, program) if folder else None
        if not path or not os.path.exists(path):
            self.skipTest("NATIVE_BIN does not name a folder with %s" % program)
        result = subprocess.run([path, "--headless", "--seed", seed, "--type", keys],
                                capture_output=True, text=True, timeout=60, cwd=folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_both_games_show_what_the_headless_mode_prints(self):
        # (program, seed, keys typed, the text on the screen once they are taken)
        cases = [("valdor", "7", "x", Valdor.PROMPT),
                 ("valdor", "7", "xah{Enter}", Valdor.PROMPT),
                 ("zephor", "3", "xn", "Guess  1"),
                 ("zephor", "3", "xnCREAMS{Enter}", "Guess  2")]
        for program, seed, keys, settled in cases:
            with self.subTest(program=program, keys=keys):
                expected = self.headless(program, seed, keys)
                self.open("%s.html?seed=%s&mute" % (program, seed))
                if program == "valdor":
                    Valdor.wait_title(self)
                else:
                    self.wait_at(21, 71, "ZYGOTE")
                for key in split_keys(keys):
                    # As the headless mode types: once the program waits.
                    wait_settled()
                    chrome.press(key)
                chrome.wait_for("screenText() === %s" % repr_js(expected), timeout=10,
                                what="the headless screen of %s %s" % (program, keys))
                self.assertIn(settled, expected)


def wait_settled(quiet=0.3, timeout=10.0):
    """Waits until the screen text has not changed for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        text = chrome.evaluate("screenText()")
        if text != last:
            last, since = text, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
        time.sleep(0.03)
    raise AssertionError("the screen kept changing")


def split_keys(script):
    """A key script's keys as names for Browser.press: "x", "Enter"."""
    keys, i = [], 0
    while i < len(script):
        if script[i] == "{":
            end = script.index("}", i)
            keys.append(script[i + 1:end])
            i = end + 1
        else:
            keys.append(script[i])
            i += 1
    return keys


def frame():
    """The page's last frame as (width, height, RGBA bytes)."""
    f = chrome.evaluate("frame()")
    return f["width"], f["height"], base64.b64decode(f["rgba"])


def dot(frame_bytes, width, x, y):
    at = (y * width + x) * 4
    return tuple(frame_bytes[at:at + 3])


GREEN, GREY, BLACK, WHITE = (0, 0xAA, 0), (0xAA, 0xAA, 0xAA), (0, 0, 0), (0xFF, 0xFF, 0xFF)


class Display(PageTest):
    def test_the_canvas_shows_the_frame_at_4_3_scaled_crisp(self):
        # A help page: colours and box drawing, and no cursor to blink
        # between the frame and the screenshot.
        self.open("zephor.html?mute")
        self.wait_at(21, 71, "ZYGOTE")
        chrome.press("x")
        self.wait_text("Hit Y to choose")
        chrome.press("n")
        self.wait_at(3, 4, "Guess  1")
        chrome.press("F1")
        self.wait_at(1, 2, "[How to Play")
        time.sleep(0.2)
        rect = chrome.evaluate("(function () { const r = document.getElementById('screen')"
                               ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
        x0, y0, w, h = rect
        self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
        self.assertGreaterEqual(w, 640)
        # The cursor blinks: take a screenshot between two equal frames.
        for _ in range(10):
            first = frame()
            shot = chrome.screenshot((x0, y0, w, h))
            if frame() == first:
                break
        else:
            self.fail("the frame changed under every screenshot")
        fw, fh, rgba = first
        self.assertEqual((fw, fh), (640, 200))
        sw, sh, rows_ = shot
        checked = wrong = 0
        for sy in range(sh):
            fy = (sy + 0.5) * fh / sh
            if abs(fy - round(fy)) < 0.05:
                continue  # on the line between two rows of dots
            row = rows_[sy]
            for sx in range(0, sw, 3):
                fx = (sx + 0.5) * fw / sw
                if abs(fx - round(fx)) < 0.05:
                    continue
                checked += 1
                if tuple(row[sx * 3:sx * 3 + 3]) != dot(rgba, fw, int(fx), int(fy)):
                    wrong += 1
        self.assertGreater(checked, sw * sh // 8)
        self.assertEqual(wrong, 0, "of %d dots checked" % checked)

    def test_the_frame_has_the_games_colours(self):
        self.open("valdor.html?seed=7&mute")
        Valdor.wait_title(self)
        chrome.press("x")
        self.wait_text(Valdor.PROMPT)
        fw, _, rgba = frame()
        # The green table (row 5, column 1) and a grey card face (row 8,
        # column 11), each cell's dots in its colours only.
        self.assertEqual({dot(rgba, fw, x, 4 * 8 + y) for x in range(8) for y in range(8)},
                         {GREEN})
        self.assertIn(GREY, {dot(rgba, fw, 10 * 8 + x, 7 * 8 + y) for x in range(8)
                             for y in range(8)})

    def test_the_cursor_blinks_while_the_game_waits_for_a_key(self):
        self.open("zephor.html?mute")
        self.wait_at(21, 71, "ZYGOTE")
        chrome.press("x")
        self.wait_text("Hit Y to choose")
        chrome.press("n")
        self.wait_at(3, 4, "Guess  1")
        time.sleep(0.3)
        # The cursor waits at row 3, column 14: scan lines 6 and 7 of that
        # cell in the text colour when on, background when off. The page
        # blinks it by itself: the program sleeps through the blinks.
        wakes = chrome.evaluate("wakes()")
        seen = set()
        end = time.monotonic() + 2  # 15 phase changes
        while time.monotonic() < end:
            fw, _, rgba = frame()
            line6 = {dot(rgba, fw, 13 * 8 + x, 2 * 8 + 6) for x in range(8)}
            line0 = {dot(rgba, fw, 13 * 8 + x, 2 * 8) for x in range(8)}
            self.assertEqual(len(line6), 1, "a cursor line is one colour")
            seen.add(line6 != line0)
            time.sleep(0.03)
        self.assertEqual(seen, {True, False}, "the cursor was seen on and off")
        self.assertEqual(chrome.evaluate("wakes()"), wakes, "the program woke to blink")

    def test_mono_and_no_colour_draw_without_colour(self):
        # (address, the colours the frame may use)
        for page, allowed in [("valdor.html?seed=7&mono", {BLACK, GREY, WHITE}),
                              ("valdor.html?seed=7&tail=/b", None)]:
            with self.subTest(page=page):
                self.open(page)
                Valdor.wait_title(self)
                chrome.press("x")
                self.wait_text(Valdor.PROMPT)
                fw, fh, rgba = frame()
                colours = {tuple(rgba[i:i + 3]) for i in range(0, len(rgba), 4)}
                self.assertNotIn(GREEN, colours)
                if allowed:
                    self.assertLessEqual(colours, allowed)


def box(selector):
    """The bounding box of the page's element as (x, y, width, height)."""
    return chrome.evaluate("(function () { const r = document.querySelector(%s)"
                           ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()"
                           % repr_js(selector))


def cell_centre(row, col):
    """The middle of a 1-based text cell of the canvas, in CSS pixels."""
    x, y, w, h = box("#screen")
    return x + (col - 0.5) * w / 80, y + (row - 0.5) * h / 25


class Pointer(PageTest):
    def test_a_press_reaches_the_program_at_its_text_cell_and_off_the_picture_nothing(self):
        self.open("valdor.html?seed=7&mute")
        Valdor.wait_title(self)
        x, y, w, h = box("#screen")
        cw, ch = w / 80, h / 25
        # (where, in cells of the canvas from its top left corner, the cell
        # the program takes, or None for a press it never sees)
        cases = [((0.2, 0.2), [1, 1]), ((79.8, 24.8), [25, 80]), ((39.5, 12.5), [13, 40]),
                 ((10.99, 4.01), [5, 11]), ((-0.5, 3), None), ((80.5, 3), None),
                 ((3, -0.5), None), ((3, 25.3), None)]
        for (cx, cy), cell in cases:
            with self.subTest(at=(cx, cy)):
                before = len(chrome.evaluate("presses()"))
                chrome.click(x + cx * cw, y + cy * ch)
                if cell is None:
                    time.sleep(0.2)
                    self.assertEqual(len(chrome.evaluate("presses()")), before)
                else:
                    chrome.wait_for("presses().length > %d" % before, what="the press")
                    self.assertEqual(chrome.evaluate("presses()")[before:], [cell])
        self.assertEqual(chrome.evaluate("getComputedStyle(document.getElementById('screen'))"
                                         ".touchAction"), "manipulation")

    def test_a_press_with_nothing_to_do_leaves_the_game_as_it_was(self):
        # The title waits for a key: a press off the picture is no key.
        self.open("zephor.html?mute")
        self.wait_at(21, 71, "ZYGOTE")
        x, y, w, h = box("#screen")
        chrome.click(x + w / 2, y + h + 3)
        time.sleep(0.3)
        self.assertIn("PRESS ANY KEY TO BEGIN", chrome.evaluate("screenText()"))


class Focus(PageTest):
    def active(self):
        return chrome.evaluate("document.activeElement.id || document.activeElement.tagName")

    def test_the_canvas_has_the_focus_and_tab_moves_it_to_the_controls_and_back(self):
        self.open("valdor.html?seed=7&mute")
        Valdor.wait_title(self)
        self.assertEqual(self.active(), "screen")
        self.assertEqual(chrome.evaluate("document.getElementById('screen').tabIndex"), 0)
        seen = []
        for _ in range(3):
            chrome.press("Tab")
            seen.append(self.active())
        self.assertEqual(seen, ["sound", "keys", "A"])
        chrome.press("Shift+Tab")
        chrome.press("Shift+Tab")
        self.assertEqual(self.active(), "sound")
        # Enter presses the focused button, and is not the game's key.
        chrome.press("Enter")
        chrome.wait_for("document.getElementById('sound').textContent === 'Sound: on'",
                        what="the Sound button pressed by Enter")
        self.assertIn(Valdor.HINT, chrome.evaluate("screenText()"))
        chrome.press("Shift+Tab")
        self.assertEqual(self.active(), "screen")
        chrome.press("x")
        self.wait_text(Valdor.PROMPT)


PHONES = [("portrait", 390, 844), ("landscape", 844, 390), ("narrow", 320, 640)]


class Phone(PageTest):
    def setUp(self):
        self.size = None

    def on_phone(self, page, width, height):
        chrome.emulate(width, height, phone=True)
        self.size = (width, height)
        self.open(page)

    def tearDown(self):
        chrome.emulate(chrome.width, chrome.height, phone=False)
        super().tearDown()

    def test_the_canvas_and_keyboard_fit_a_phone_screen(self):
        for page in ("zephor.html?mute", "valdor.html?mute"):
            for name, width, height in PHONES:
                with self.subTest(page=page, screen=name):
                    self.on_phone(page, width, height)
                    chrome.wait_for("screenText().length > 0 && "
                                    "!document.getElementById('keyboard').hidden",
                                    what="the keyboard shown for a touch screen")
                    time.sleep(0.2)
                    x, y, w, h = box("#screen")
                    self.assertGreaterEqual(x, 0)
                    self.assertGreaterEqual(y, 0)
                    self.assertLessEqual(x + w, width)
                    self.assertLessEqual(y + h, height)
                    self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
                    # Fills the width, or the height the keyboard leaves.
                    kx, ky, kw, kh = box("#keyboard")
                    room = height if kx >= x + w else height - kh
                    self.assertTrue(w >= width - 40 or h >= room - 60, (w, h, room))
                    self.assertLessEqual(chrome.evaluate(
                        "document.documentElement.scrollWidth"), width)
                    self.assertLessEqual(chrome.evaluate("innerWidth"), width)
                    kx, ky, kw, kh = box("#keyboard")
                    self.assertGreater(kw * kh, 0)
                    self.assertLessEqual(kx + kw, width)
                    self.assertLessEqual(ky + kh, height, "the keyboard is on the screen")
                    heights = chrome.evaluate(
                        "Array.from(document.querySelectorAll('#keyboard button'))"
                        ".map(function (b) { return b.getBoundingClientRect().height; })")
                    self.assertGreaterEqual(min(heights), 40)
                    labels = chrome.evaluate(
                        "Array.from(document.querySelectorAll('#keyboard button'))"
                        ".map(function (b) { return b.textContent; })")
                    for label in [chr(c) for c in range(65, 91)] + [
                            "Enter", "Backspace", "Esc", "F1 Help", "F10 Stop"]:
                        self.assertIn(label, labels)
                    self.assertNotIn("?", labels)  # no hints asked for

    def key(self, label):
        """Taps the on-screen key with that label, once the program waits."""
        wait_settled()
        buttons = chrome.evaluate(
            "Array.from(document.querySelectorAll('#keyboard button')).map(function (b) {"
            " const r = b.getBoundingClientRect(); return [b.textContent, r.x + r.width / 2,"
            " r.y + r.height / 2]; })")
        for text, x, y in buttons:
            if text == label:
                chrome.tap(x, y)
                return
        self.fail("no key %r on the keyboard" % label)

    def test_taps_on_the_keyboard_find_a_zephor_word(self):
        # Seed 3's first secret word is SPELLS (the headless mode gives it up
        # with F10 for the same seed).
        self.on_phone("zephor.html?seed=3&mute", 390, 844)
        self.wait_at(21, 71, "ZYGOTE")
        self.key("Enter")
        self.wait_text("Hit Y to choose")
        self.key("N")
        self.wait_at(3, 4, "Guess  1")
        for letter in "SPELLX":
            self.key(letter)
        self.wait_at(3, 14, "SPELLX")
        self.key("Backspace")
        self.wait_at(3, 14, "SPELL ")
        self.key("S")
        self.key("Enter")
        self.wait_text("YOU GUESSED IT!")
        self.assertEqual(field(3, 4, 18), "Guess  1  SPELLS  ")
        # The keys with no letter send what a keyboard's would: F1 the help.
        self.key("Enter")
        self.wait_text("CARE TO PLAY AGAIN?")
        self.key("Enter")
        self.wait_text("Hit Y to choose")
        self.key("N")
        self.wait_at(3, 4, "Guess  1")
        self.key("F1 Help")
        self.wait_at(1, 2, "[How to Play")

    def test_the_hint_key_is_there_when_hints_are_on(self):
        self.on_phone("valdor.html?hints&mute", 390, 844)
        chrome.wait_for("document.querySelectorAll('#keyboard button').length > 0")
        labels = chrome.evaluate("Array.from(document.querySelectorAll('#keyboard button'))"
                                 ".map(function (b) { return b.textContent; })")
        self.assertIn("?", labels)

    def test_a_tap_on_a_valdor_pile_moves_its_top_card(self):
        # Seed 7: the seventh pile of the first row (its letters at row 6,
        # column 58) has the ace of hearts on top; a tap on its fanned
        # letters moves it to the foundation.
        self.on_phone("valdor.html?seed=7&mute", 390, 844)
        Valdor.wait_title(self)
        chrome.tap(*cell_centre(12, 40))  # any key leaves the title
        self.wait_text(Valdor.PROMPT)
        wait_settled()
        chrome.tap(*cell_centre(7, 59))
        chrome.wait_for("screenText().split('\\n')[2].substr(66, 5).trim() === '51'",
                        what="51 cards left")
        self.assertEqual(field(1, 28, 5), "A    ")
        self.assertEqual(field(2, 28, 5), "\u2665    ")

    def test_at_the_draw_a_tap_among_narrow_cards_opens_a_picker_of_the_cells_there(self):
        # Seed 7 after two reshuffles: the first pile's letters "2T6" at row
        # 6, columns 10 to 12, each a card of its own at the draw.
        folder = os.environ.get("NATIVE_BIN")
        if not folder or not os.path.exists(os.path.join(folder, "valdor")):
            self.skipTest("NATIVE_BIN does not name a folder with valdor")
        expected = subprocess.run(
            [os.path.join(folder, "valdor"), "--headless", "--seed", "7", "--type",
             "xs{Enter}s{Enter}{click 6 11}"], capture_output=True, text=True, timeout=60,
            cwd=folder).stdout
        self.on_phone("valdor.html?seed=7&mute", 390, 844)
        Valdor.wait_title(self)
        for key in ("x", "s", "Enter", "s", "Enter"):
            wait_settled()
            chrome.press(key)
        self.wait_text("Enter a card to draw or move")
        wait_settled()
        chrome.tap(*cell_centre(6, 11))
        chrome.wait_for("!document.getElementById('picker').hidden", what="the picker")
        cells = chrome.evaluate(
            "Array.from(document.querySelectorAll('#picker button')).map(function (b) {"
            " const r = b.getBoundingClientRect(); return [Number(b.dataset.row),"
            " Number(b.dataset.col), r.x + r.width / 2, r.y + r.height / 2, r.width, r.height,"
            " b.disabled]; })")
        self.assertIn((6, 11), [(r, c) for r, c, *_ in cells])
        for r, c, x, y, w, h, disabled in cells:
            self.assertGreaterEqual(min(w, h), 24, "a finger's target")
            self.assertTrue(0 <= x <= 390 and 0 <= y <= 844)
        # The pressed cell is a card's: it can be chosen.
        self.assertFalse([d for r, c, *_, d in cells if (r, c) == (6, 11)][0])
        before = len(chrome.evaluate("presses()"))
        for r, c, x, y, *_ in cells:
            if (r, c) == (6, 11):
                chrome.tap(x, y)
        chrome.wait_for("screenText() === %s" % repr_js(expected), timeout=10,
                        what="the draw of the card under the tap")
        self.assertTrue(chrome.evaluate("document.getElementById('picker').hidden"))
        self.assertEqual(chrome.evaluate("presses()")[before:], [[6, 11]])

    def test_a_tap_where_the_cells_around_mean_one_thing_needs_no_picker(self):
        self.on_phone("zephor.html?mute", 390, 844)
        self.wait_at(21, 71, "ZYGOTE")
        # The title: every cell means "a key".
        chrome.tap(*cell_centre(12, 40))
        self.wait_text("Hit Y to choose")
        self.assertTrue(chrome.evaluate("document.getElementById('picker').hidden"))

    def tap_cell(self, row, col):
        """A finger's tap on a text cell; where the picker opens, a tap on
        that cell in it."""
        wait_settled()
        before = len(chrome.evaluate("presses()"))
        chrome.tap(*cell_centre(row, col))
        chrome.wait_for("presses().length > %d" % before, what="the tap taken")
        if chrome.evaluate("document.getElementById('picker').hidden"):
            return
        for r, c, x, y in chrome.evaluate(
                "Array.from(document.querySelectorAll('#picker button')).map(function (b) {"
                " const q = b.getBoundingClientRect(); return [Number(b.dataset.row),"
                " Number(b.dataset.col), q.x + q.width / 2, q.y + q.height / 2]; })"):
            if (r, c) == (row, col):
                chrome.tap(x, y)
                return
        self.fail("the picker lacks the cell %r" % ((row, col),))

    def test_valdor_from_the_title_to_its_end_and_a_new_start_by_taps_alone(self):
        self.on_phone("valdor.html?seed=7&mute", 390, 844)
        Valdor.wait_title(self)
        self.tap_cell(12, 40)  # the title: any key
        self.wait_text(Valdor.PROMPT)
        self.tap_cell(7, 59)  # the ace of hearts to its foundation
        chrome.wait_for("screenText().split('\\n')[2].substr(66, 5).trim() === '51'",
                        what="51 cards left")
        self.tap_cell(24, 29)  # (Q)uit
        self.wait_text("Score for this game is 1")
        self.assertIn("Hit Q to return to DOS", chrome.evaluate("screenText()"))
        self.tap_cell(20, 33)  # Hit Q
        self.wait_text(GAME_OVER)
        self.tap_cell(13, 40)
        Valdor.wait_title(self)

    def test_a_tap_on_the_canvas_reaches_the_program_at_its_cell(self):
        self.on_phone("valdor.html?seed=7&mute", 390, 844)
        Valdor.wait_title(self)
        for row, col in [(8, 11), (1, 80), (25, 1)]:
            with self.subTest(cell=(row, col)):
                before = len(chrome.evaluate("presses()"))
                chrome.tap(*cell_centre(row, col))
                chrome.wait_for("presses().length > %d" % before, what="the tap")
                self.assertEqual(chrome.evaluate("presses()")[before:], [[row, col]])


class KeyboardButton(PageTest):
    def test_the_keyboard_button_shows_and_hides_the_keyboard_on_a_desktop(self):
        self.open("zephor.html?mute")
        self.wait_at(21, 71, "ZYGOTE")
        hidden = "document.getElementById('keyboard').hidden"
        self.assertTrue(chrome.evaluate(hidden), "no keyboard for a mouse")
        for expected in (False, True, False):
            chrome.evaluate("document.getElementById('keys').click()")
            self.assertEqual(chrome.evaluate(hidden), expected)
            self.assertEqual(chrome.evaluate("document.getElementById('keys')"
                                             ".getAttribute('aria-expanded')"),
                             "false" if expected else "true")
        # Its keys type: any key leaves the title.
        x, y, w, h = box("#keyboard button")
        chrome.click(x + w / 2, y + h / 2)
        self.wait_text("Hit Y to choose")
        self.assertEqual(chrome.evaluate("document.activeElement.id"), "screen")


class Offline(PageTest):
    def test_after_a_first_visit_the_games_load_with_the_server_stopped(self):
        with SiteServer(SITE) as own:
            chrome.open(own.url("zephor.html?mute"))
            # Every file of the site kept by the service worker.
            chrome.wait_for("!!(navigator.serviceWorker && navigator.serviceWorker.controller)",
                            timeout=20, what="the page controlled by the service worker")
            kept = ("caches.open('site-v1').then(function (c) { return c.keys(); })"
                    ".then(function (k) { return k.map(function (r) {"
                    " return new URL(r.url).pathname; }); })")
            needed = {"/index.html", "/web.js", "/ZEPHOR.DAT", "/zephor.html", "/zephor.js",
                      "/zephor.wasm", "/valdor.html", "/valdor.js", "/valdor.wasm",
                      "/zephor.webmanifest", "/icons/192x192/apps/zephor.png"}
            chrome.wait_for("%s.then(function (p) { return %s.every(function (f) {"
                            " return p.indexOf(f) >= 0; }); })" % (kept, to_js_list(needed)),
                            timeout=20, what="the site's files kept")
            index, zephor, valdor = own.url("index.html"), own.url("zephor.html"), \
                own.url("valdor.html?seed=7")
        # The server is stopped: nothing answers at its port.
        for url, ready in [(zephor, "screenText().includes('ZYGOTE')"),
                           (valdor, "screenText().length > 0"),
                           (index, "document.title === 'ZEPHOR and VALDOR'")]:
            with self.subTest(url=url):
                chrome.open(url)
                chrome.wait_for("document.readyState === 'complete' && " + ready, timeout=20,
                                what="the page with no server: " + url)
        chrome.open(zephor)
        chrome.wait_for("window.screenText && screenText().includes('ZYGOTE')", timeout=20)
        chrome.press("x")
        self.wait_text("Hit Y to choose")
        chrome.press("n")
        self.wait_at(3, 4, "Guess  1")
        chrome.open("about:blank")
        chrome.events = []


MANIFEST_CHECK = """(async function () {
  const link = document.querySelector('link[rel=manifest]');
  const manifest = await (await fetch(link.href)).json();
  const icons = [];
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, link.href));
    const bitmap = await createImageBitmap(await response.blob());
    icons.push([icon.sizes, response.headers.get('content-type'),
                bitmap.width + 'x' + bitmap.height]);
  }
  return { name: manifest.name, start: manifest.start_url, display: manifest.display,
           icons: icons };
})()"""


class Manifest(PageTest):
    def test_each_page_has_a_manifest_whose_icons_load_at_their_sizes(self):
        for game, title in (("zephor", "ZEPHOR"), ("valdor", "VALDOR")):
            with self.subTest(game=game):
                self.open(game + ".html?mute")
                got = chrome.evaluate(MANIFEST_CHECK)
                self.assertEqual(got["name"], title)
                self.assertEqual(got["start"], game + ".html")
                self.assertEqual(got["display"], "standalone")
                self.assertTrue(got["icons"])
                for sizes, kind, loaded in got["icons"]:
                    self.assertEqual(kind, "image/png")
                    self.assertEqual(loaded, sizes)
                    self.assertGreaterEqual(int(sizes.split("x")[0]), 144)


class AddressOptions(PageTest):
    def test_bad_values_and_unknown_names_are_shown_as_the_address_had_them(self):
        # (query, what the screen says)
        cases = [("seed=+7", "not '+7'"), ("seed=%E2%98%83", "not '%E2%98%83'"),
                 ("Seed=abc", "no option 'Seed'"), ("sed=7", "no option 'sed'"),
                 ("foo=bar", "no option 'foo'"), ("seed=7&mute&fo%6F", "no option 'foo'"),
                 ("mono=%", "not '%25'")]
        for query, said in cases:
            with self.subTest(query=query):
                self.open("valdor.html?" + query)
                self.wait_text(said)
                chrome.press("x")
                time.sleep(0.2)
                text = chrome.evaluate("screenText()")
                self.assertIn(said, text)
                self.assertNotIn(Valdor.PROMPT, text)
                self.assertTrue(all(" " <= c <= "~" or c == "\n" for c in text.strip()), text)

    def test_zephor_takes_neither_undo_nor_a_command_tail(self):
        # As its command line takes neither; VALDOR's page takes both.
        for query in ("undo", "tail=/b"):
            with self.subTest(query=query):
                self.open("zephor.html?" + query)
                self.wait_text("no option '%s'" % query.split("=")[0])
                text = chrome.evaluate("screenText()")
                self.assertIn("The address takes: seed, mono, mute, hints, daily, date", text)
                self.assertNotIn("ZYGOTE", text)
        self.open("valdor.html?undo&tail=/b")
        self.wait_text(Valdor.PRESS)
        chrome.press("x")
        self.wait_text(Valdor.PROMPT)


def to_js_list(items):
    return "[" + ", ".join(repr_js(i) for i in sorted(items)) + "]"


def to_js(event):
    parts = []
    for name, value in event.items():
        parts.append("%s: %s" % (name, "true" if value is True else repr_js(value)))
    return "{" + ", ".join(parts) + "}"


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = os.path.abspath(sys.argv.pop(1))
    if not browser.find_chromium():
        print("chromium is not installed: skipped")
        sys.exit(SKIP)
    unittest.main()
