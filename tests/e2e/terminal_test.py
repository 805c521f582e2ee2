"""End-to-end tests of the terminal host, through terminal_probe in tmux.

    terminal_test.py PATH/TO/terminal_probe [unittest arguments, e.g. a class name]

Exits with 77 (skipped) when tmux is not installed.
"""

import fcntl
import os
import re
import select
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness  # noqa: E402
from tmux_harness import Session  # noqa: E402

PROBE = None

TITLE = "Terminal probe"
CODES_ROW, COLOURS_ROW, BLINK_ROW, STATUS_ROW = 2, 11, 20, 23
CURSOR = (23, 26)  # row, column the probe puts the cursor on

# The graphic forms of codes 1-31 and 127, as the display shows them.
LOW_GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

CGA256 = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
ANSI = [0, 4, 2, 6, 1, 5, 3, 7]  # text-mode colour 0-7 as the terminal's colour number


def expected_glyph(code):
    if code in (0, 255):
        return " "
    if code < 32:
        return LOW_GLYPHS[code - 1]
    if code == 127:
        return "⌂"
    if code < 127:
        return chr(code)
    return bytes([code]).decode("cp437")  # Python's codec as the oracle


def colour_cell(attr):
    """Where the probe shows attribute attr in its colour table (bg 0-7)."""
    return COLOURS_ROW + (attr >> 4), 5 + (attr & 15) * 3


def start_probe(tmux, *args, width=80, height=25, env=None, before="", after=""):
    pane = tmux.start([PROBE, *args], width=width, height=height, env=env,
                      before=before, after=after)
    pane.wait_for(TITLE)
    return pane


class ScreenAt80x25(unittest.TestCase):
    def test_every_code_shows_its_glyph_and_the_cursor_is_placed(self):
        with Session() as tmux:
            pane = start_probe(tmux)
            self.assertEqual(pane.size(), (80, 25))
            screen = pane.capture()
            self.assertTrue(screen.row_text(0).startswith(TITLE))
            wrong = []
            for code in range(256):
                row, col = CODES_ROW + code // 32, 4 + (code % 32) * 2
                glyph = screen.cell(row, col).glyph
                if glyph != expected_glyph(code):
                    wrong.append("%02X: %r" % (code, glyph))
            self.assertEqual(wrong, [])
            self.assertEqual(pane.display("#{cursor_y},#{cursor_x}"), "%d,%d" % CURSOR)
            self.assertEqual(pane.flags()["cursor_flag"], 1)
            self.assertEqual(pane.flags()["alternate_on"], 1)


# (attribute, (fg, bg, bold, blink, reverse)) per terminal configuration.
def colour_expectations(kind):
    attrs = [0x01, 0x06, 0x08, 0x0E, 0x1E, 0x3C, 0x4F, 0x70, 0x71, 0x7F]
    table = []
    for a in attrs:
        fg, bg = a & 15, a >> 4
        if kind == "256":
            style = (CGA256[fg], CGA256[bg], False, False, False)
        elif kind == "16":
            style = (ANSI[fg & 7] + (fg & 8), ANSI[bg], False, False, False)
        else:  # 8 colours: bright foreground as bold
            style = (ANSI[fg & 7], ANSI[bg], fg >= 8, False, False)
        table.append((a, style))
    return table


MONO_EXPECTATIONS = [
    # attribute: (bold, blink, reverse) as a monochrome adapter shows it
    (0x01, (False, False, False)),
    (0x0F, (True, False, False)),
    (0x1F, (True, False, False)),
    (0x70, (False, False, True)),
    (0x71, (False, False, True)),
    (0x7F, (True, False, False)),
    (0x31, (False, False, True)),
]


class Colours(unittest.TestCase):
    def check_colours(self, pane, kind):
        screen = pane.capture()
        for attr, style in colour_expectations(kind):
            cell = screen.cell(*colour_cell(attr))
            with self.subTest(kind=kind, attr="%02X" % attr):
                self.assertEqual(cell.glyph, "%X" % (attr & 15))
                self.assertEqual(cell.style(), style)
        blink = screen.cell(BLINK_ROW, 8)  # attribute 8E
        self.assertTrue(blink.blink, kind)
        self.assertEqual(blink.glyph, "y")

    def check_mono(self, pane, what):
        screen = pane.capture()
        for attr, (bold, blink, reverse) in MONO_EXPECTATIONS:
            cell = screen.cell(*colour_cell(attr))
            with self.subTest(what=what, attr="%02X" % attr):
                self.assertEqual((cell.fg, cell.bg), (None, None))
                self.assertEqual((cell.bold, cell.blink, cell.reverse), (bold, blink, reverse))
                self.assertEqual(cell.glyph, "%X" % (attr & 15))
        # Text in its background's colour is not shown at all.
        for attr in (0x00, 0x77):
            self.assertEqual(screen.cell(*colour_cell(attr)).glyph, " ", what)
        self.assertTrue(screen.cell(BLINK_ROW, 8).blink, what)

    def test_colour_terminals(self):
        cases = [("tmux-256color", "256"), ("xterm-16color", "16"), ("screen", "8")]
        with Session() as tmux:
            for term, kind in cases:
                pane = start_probe(tmux, env={"TERM": term})
                self.check_colours(pane, kind)
                # Where colour and monochrome differ: black on black is drawn.
                self.assertEqual(pane.capture().cell(*colour_cell(0x00)).glyph, "0")

    def test_monochrome_terminals(self):
        with Session() as tmux:
            self.check_mono(start_probe(tmux, env={"NO_COLOR": "1"}), "NO_COLOR")
            self.check_mono(start_probe(tmux, env={"TERM": "vt100"}), "vt100")
            self.check_mono(start_probe(tmux, "--mono"), "--mono")

    def test_colour_overrides_no_color_and_empty_no_color_is_ignored(self):
        with Session() as tmux:
            self.check_colours(start_probe(tmux, "--color", env={"NO_COLOR": "1"}), "256")
            self.check_colours(start_probe(tmux, env={"NO_COLOR": ""}), "256")


class Layout(unittest.TestCase):
    def test_centred_then_notice_then_back(self):
        with Session() as tmux:
            pane = start_probe(tmux, width=100, height=30)
            top, left = (30 - 25) // 2, (100 - 80) // 2
            rows = pane.text().split("\n")
            self.assertEqual(len(rows), 30)
            self.assertTrue(rows[top][left:].startswith(TITLE))
            for r in list(range(top)) + list(range(top + 25, 30)):
                self.assertEqual(rows[r].strip(), "", "row %d" % r)
            for r in range(top, top + 25):
                self.assertEqual(rows[r][:left].strip() + rows[r][left + 80:].strip(), "")
            # The margins are black, whatever the terminal's own colours.
            screen = pane.capture()
            for r, c in ((0, 0), (top, left - 1), (top + 24, left + 80), (29, 99)):
                self.assertEqual(screen.cell(r, c).bg, CGA256[0], "margin at %d,%d" % (r, c))
            code_row = rows[top + CODES_ROW + 4]  # codes 80-9F
            self.assertEqual(code_row[left + 4], "Ç")
            self.assertEqual(pane.display("#{cursor_y},#{cursor_x}"),
                             "%d,%d" % (top + CURSOR[0], left + CURSOR[1]))

            pane.resize(70, 20)
            text = pane.wait_for("Need 80x25, have 70x20")
            self.assertNotIn(TITLE, text)
            self.assertNotIn("Ç", text)
            self.assertEqual(pane.flags()["cursor_flag"], 0)
            # Keys typed while the screen cannot be seen do not reach the
            # program: the player could not see what they did.
            pane.send_keys("x")
            time.sleep(0.3)

            pane.resize(80, 25)
            text = pane.wait_for(lambda t: t.startswith(TITLE))
            self.assertNotIn("Need", text)
            self.assertEqual(text.split("\n")[CODES_ROW + 4][4], "Ç")
            self.assertEqual(pane.flags()["cursor_flag"], 1)
            pane.send_keys("F1")
            text = pane.wait_for("(0,59)")
            self.assertIn("#1    (0,59)", text, "the key typed at the notice was not kept")


KEYS = [
    # (how it is sent, expected (character,scan))
    (("F1",), "(0,59)"),
    (("F10",), "(0,68)"),
    (("S-F1",), "(0,84)"),
    (("BSpace",), "(8,14)"),
    (("hex", 0x7F), "(8,14)"),
    (("hex", 0x08), "(8,14)"),
    (("C-h",), "(8,14)"),
    (("Enter",), "(13,28)"),
    (("hex", 0x0D), "(13,28)"),
    (("KPEnter",), "(13,28)"),
    (("M-1",), "(0,59)"),
    (("M-0",), "(0,68)"),
    (("Up",), "(0,72)"),
    (("Left",), "(0,75)"),
    (("Home",), "(0,71)"),
    (("PPage",), "(0,73)"),
    (("DC",), "(0,83)"),
    (("Tab",), "(9,15)"),
    (("a",), "(97,30)"),
    (("Z",), "(90,44)"),
    (("7",), "(55,8)"),
    (("text", "é"), "(130,0)"),
]


class Keys(unittest.TestCase):
    def test_keys_arrive_as_bios_pairs(self):
        with Session() as tmux:
            pane = start_probe(tmux)
            for n, (send, expected) in enumerate(KEYS, start=1):
                with self.subTest(key=send):
                    if send[0] == "hex":
                        pane.send_hex(*send[1:])
                    elif send[0] == "text":
                        pane.send_text(send[1])
                    else:
                        pane.send_keys(*send)
                    status = "#%-4d %s" % (n, expected)
                    try:
                        pane.wait_for("#%-4d " % n, timeout=3)
                    except TimeoutError:
                        self.fail("no key arrived for %r" % (send,))
                    row = pane.text().split("\n")[STATUS_ROW]
                    self.assertIn(status, row)
            # Ctrl-L repaints and is not a key: the next key gets the next number.
            pane.send_keys("C-l", "b")
            pane.wait_for("#%-4d (98,48)" % (len(KEYS) + 1))
            self.assertTrue(pane.text().startswith(TITLE))
            # A lone Escape is taken at once, not after a second.
            started = time.monotonic()
            pane.send_keys("Escape")
            self.assertEqual(pane.wait_exit(timeout=3), 0)
            self.assertLess(time.monotonic() - started, 0.6)


class Pointer(unittest.TestCase):
    def test_a_press_reaches_the_program_at_its_screen_cell(self):
        with Session() as tmux:
            # Wider than the old report form can tell: the screen starts at
            # terminal row 7, column 110.
            pane = start_probe(tmux, width=300, height=40)
            flags = pane.flags()
            self.assertEqual((flags["mouse_standard_flag"], flags["mouse_sgr_flag"]), (1, 1))
            pane.click(7 + 4, 110 + 9)
            pane.wait_for("#1    Press: 5,10")
            pane.click(7 + 24, 110 + 79)
            pane.wait_for("#2    Press: 25,80")
            # Beside the screen, or where the program gives a press no meaning
            # (its top row): nothing reaches it, and it goes on waiting.
            for row, col in ((3, 150), (20, 100), (20, 190), (32, 150), (7, 130)):
                pane.click(row, col)
            pane.send_keys("a")
            pane.wait_for("#3    (97,30)")
            self.assertNotIn("Press: ", pane.text().split("\n")[7 + STATUS_ROW])
            pane.send_keys("q")
            self.assertEqual(pane.wait_exit(), 0)
            flags = pane.flags()
            self.assertEqual((flags["mouse_standard_flag"], flags["mouse_sgr_flag"]), (0, 0))

    def test_a_suspend_turns_reports_off_and_fg_brings_back_the_extended_form(self):
        with Session() as tmux:
            # A shell with job control, in a terminal wider than the old
            # report form can tell: the screen starts at row 7, column 200.
            pane = tmux.start(["bash", "--norc", "--noprofile", "-i"], width=480, height=40,
                              env={"PS1": "$ "})
            pane.wait_for("$")
            pane.send_text(PROBE)
            pane.send_keys("Enter")
            pane.wait_for(TITLE)
            pane.send_keys("C-z")
            pane.wait_for("Stopped")
            flags = pane.flags()
            self.assertEqual((flags["mouse_standard_flag"], flags["mouse_sgr_flag"]), (0, 0))
            # Another program run and left meanwhile turns the reports off
            # on its way out, as the stopped one must not rely on.
            pane.send_text(PROBE)
            pane.send_keys("Enter")
            pane.wait_for(TITLE)
            pane.send_keys("q")
            pane.wait_for(lambda t: TITLE not in t)
            pane.send_text("fg")
            pane.send_keys("Enter")
            pane.wait_for(TITLE)
            self.assertEqual(pane.wait_display("#{mouse_standard_flag} #{mouse_sgr_flag}", "1 1"),
                             "1 1")
            pane.click(7 + 4, 200 + 60)
            pane.wait_for("#1    Press: 5,61")
            pane.send_keys("q")
            pane.wait_for(lambda t: TITLE not in t)
            flags = pane.flags()
            self.assertEqual((flags["mouse_standard_flag"], flags["mouse_sgr_flag"]), (0, 0))

    def test_a_press_between_keys_keeps_its_place(self):
        with Session() as tmux:
            pane = start_probe(tmux)
            pane.send_hex(*b"x\x1b[<0;3;4My")
            pane.wait_for("#3    (121,21)")
            self.assertEqual(pane.flags()["mouse_sgr_flag"], 1)

    def test_a_report_that_comes_in_two_reads_is_one_press(self):
        # A slow link can hand the program a report in pieces: the first
        # piece is no key of the player's, and the whole is the press, even
        # when the rest comes later than the program waits for it (0.8 s).
        with Session() as tmux:
            pane = start_probe(tmux)
            for pause in (0.02, 0.2, 0.8):
                with self.subTest(pause=pause):
                    pane.send_hex(*b"\x1b[<0;3;")
                    time.sleep(pause)
                    pane.send_hex(*b"4M")
                    pane.wait_for("Press: 4,3")
                    # The press was the first input, and nothing came after
                    # it: a key typed now is the second.
                    pane.send_keys("a")
                    pane.wait_for("(97,30)")
                    self.assertIn("Key: #2    (97,30)", pane.text())
                    pane.send_keys("q")
                    self.assertEqual(pane.wait_exit(), 0)
                    pane = start_probe(tmux)

    def test_where_the_description_names_the_extended_form_only_the_first_button_presses(self):
        # xterm-256color's description says its reports come in the extended
        # form; a mouse's back and forward buttons (codes 128 and 129) and
        # motion with the first button held are no presses of it there
        # either, while a press with Ctrl is.
        with Session() as tmux:
            pane = start_probe(tmux, env={"TERM": "xterm-256color"})
            for code in (128, 129, 32, 64, 1):
                pane.send_hex(*("\x1b[<%d;3;4M\x1b[<%d;3;4m" % (code, code)).encode())
            pane.send_keys("a")
            pane.wait_for("#1    (97,30)")
            pane.send_hex(*b"\x1b[<16;5;6M\x1b[<16;5;6m")
            pane.wait_for("#2    Press: 6,5")

    def test_a_piece_of_a_report_whose_rest_never_comes_types_nothing(self):
        # What follows the piece is the player's: a key, or another press.
        with Session() as tmux:
            pane = start_probe(tmux)
            pane.send_hex(*b"\x1b[<0;3;")
            time.sleep(0.8)
            pane.send_keys("a")
            pane.wait_for("#1    (97,30)")
            pane.send_hex(*b"\x1b[<0;3;")
            time.sleep(0.8)
            pane.send_hex(*b"\x1b[<0;5;6M")
            pane.wait_for("#2    Press: 6,5")
            pane.send_keys("b")
            pane.wait_for("#3    (98,48)")

    def test_no_mouse_leaves_the_pointer_to_the_terminal(self):
        with Session() as tmux:
            pane = start_probe(tmux, "--no-mouse")
            flags = pane.flags()
            self.assertEqual((flags["mouse_standard_flag"], flags["mouse_sgr_flag"]), (0, 0))
            # A report that comes all the same is no press of the player's.
            pane.click(7, 20)
            pane.send_keys("a")
            pane.wait_for("#1    (97,30)")
            self.assertNotIn("Press: ", pane.text())


class Pacing(unittest.TestCase):
    def test_retrace_pacing_sleeps_its_time_and_keeps_keys_typed_meanwhile(self):
        with Session() as tmux:
            pane = start_probe(tmux)
            pane.send_keys("s", "a")  # the "a" arrives while the copy is paced
            text = pane.wait_for("paced copy:")
            elapsed = int(re.search(r"paced copy: (\d+) ms", text).group(1))
            # 2000 cells at one per active scan line take about 167 ms.
            self.assertGreaterEqual(elapsed, 160)
            self.assertLess(elapsed, 600)
            pane.wait_for("#2    (97,30)")


class Restore(unittest.TestCase):
    def check_way_out(self, name, action, status, *args):
        with Session() as tmux, tempfile.TemporaryDirectory() as tmp:
            before = os.path.join(tmp, "before")
            after = os.path.join(tmp, "after")
            # The shell keeps running after a Ctrl-C, and no core file is left.
            pane = tmux.start([PROBE, *args], before="trap true INT; ulimit -c 0; stty -a > " + before,
                              after="stty -a > " + after)
            pane.wait_for(TITLE)
            self.assertEqual(pane.flags()["alternate_on"], 1)
            action(pane, pane.program_pid())
            self.assertEqual(pane.wait_exit(), status, name)
            pane.wait_for(lambda t: os.path.exists(after) and os.path.getsize(after) > 0)
            with open(before) as f1, open(after) as f2:
                self.assertEqual(f2.read(), f1.read(), name)
            flags = pane.flags()
            self.assertEqual(flags["alternate_on"], 0, name)
            self.assertEqual(flags["mouse_standard_flag"], 0, name)
            self.assertEqual(flags["mouse_sgr_flag"], 0, name)
            self.assertEqual(flags["keypad_cursor_flag"], 0, name)
            self.assertEqual(flags["cursor_flag"], 1, name)
            self.assertNotIn(TITLE, pane.text(), name)

    def test_every_way_out_restores_the_terminal(self):
        cases = [
            ("q", lambda pane, pid: pane.send_keys("q"), 0, []),
            ("Ctrl-C", lambda pane, pid: pane.send_keys("C-c"), 130, []),
            ("SIGTERM", lambda pane, pid: os.kill(pid, 15), 143, []),
            ("SIGHUP", lambda pane, pid: os.kill(pid, 1), 129, []),
            ("SIGQUIT", lambda pane, pid: os.kill(pid, 3), 131, []),
            ("crash", lambda pane, pid: pane.send_keys("x"), 139, ["--crash"]),
        ]
        for name, action, status, args in cases:
            with self.subTest(way=name):
                self.check_way_out(name, action, status, *args)


class StartUp(unittest.TestCase):
    def test_refuses_what_it_cannot_use_and_leaves_the_terminal_alone(self):
        cases = [
            # (environment, what the message says)
            ({"TERM": "dumb"}, "TERM is dumb"),
            ({"TERM": "no-such-terminal"}, "does not know the terminal type TERM=no-such-terminal"),
            ({"TERM": None}, "TERM is not set"),
        ]
        for env, message in cases:
            with self.subTest(env=env), Session() as tmux, tempfile.TemporaryDirectory() as tmp:
                before, after = os.path.join(tmp, "before"), os.path.join(tmp, "after")
                pane = tmux.start([PROBE], env=env, before="stty -a > " + before,
                                  after="stty -a > " + after)
                self.assertEqual(pane.wait_exit(), 1)
                self.assertIn(message, pane.wait_for(message))
                pane.wait_for(lambda t: os.path.exists(after) and os.path.getsize(after) > 0)
                with open(before) as f1, open(after) as f2:
                    self.assertEqual(f2.read(), f1.read())
                self.assertEqual(pane.flags()["alternate_on"], 0)

    def test_refuses_without_a_terminal(self):
        env = dict(os.environ, LANG="C.UTF-8", TERM="xterm-256color")
        result = subprocess.run([PROBE], stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, env=env, timeout=10)
        self.assertEqual(result.returncode, 1)
        self.assertIn("needs a terminal", result.stderr)
        self.assertEqual(result.stdout, "")

    def test_non_utf8_locale_falls_back_to_utf8(self):
        with Session() as tmux:
            pane = start_probe(tmux, env={"LANG": "C", "LC_ALL": "C"})
            screen = pane.capture()
            self.assertEqual(screen.cell(CODES_ROW, 4 + 2 * 3).glyph, "♥")
            self.assertEqual(screen.cell(CODES_ROW + 6, 4 + 2 * 9).glyph, "╔")


class Idle(unittest.TestCase):
    def test_waiting_for_a_key_uses_no_cpu(self):
        with Session() as tmux:
            pane = start_probe(tmux)
            pid = pane.program_pid()
            time.sleep(0.3)  # let start-up finish
            first = tmux_harness.cpu_ticks(pid)
            time.sleep(5)
            self.assertLessEqual(tmux_harness.cpu_ticks(pid) - first, 2)


class Bell(unittest.TestCase):
    def test_tone_rings_the_bell_unless_no_bell(self):
        for args, rings in (([], 1), (["--no-bell"], 0)):
            with self.subTest(args=args), Session() as tmux:
                pane = start_probe(tmux, *args, env={"TEXTMODE_MUTE": "1"})
                pane.send_keys("b")
                pane.wait_for("#1    (98,48)")
                # The next key echoes only after the tone has been played.
                pane.send_keys("k")
                pane.wait_for("#2    (107,37)")
                self.assertEqual(pane.flags()["window_bell_flag"], rings)


def ending_signals():
    """Every signal whose default action ends the process, but those the
    other tests send (INT, TERM, HUP, QUIT, a crash) and KILL."""
    names = ["SIGUSR1", "SIGUSR2", "SIGALRM", "SIGPIPE", "SIGVTALRM", "SIGPROF", "SIGXCPU",
             "SIGXFSZ", "SIGSYS", "SIGTRAP", "SIGIO", "SIGPWR", "SIGSTKFLT"]
    found = [(n, getattr(signal, n)) for n in names if hasattr(signal, n)]
    found += [("SIGRTMIN+%d" % i, signal.SIGRTMIN + i)
              for i in range(signal.SIGRTMAX - signal.SIGRTMIN + 1)]
    return found


class Signals(unittest.TestCase):
    check_way_out = Restore.check_way_out

    def test_every_signal_that_ends_the_program_restores_the_terminal_first(self):
        for name, number in ending_signals():
            with self.subTest(signal=name):
                self.check_way_out(name, lambda pane, pid, n=number: os.kill(pid, n), 128 + number)


class QuitAtOnce(unittest.TestCase):
    def test_a_quit_signal_ends_a_busy_program_within_a_fraction_of_a_second(self):
        for number in (signal.SIGTERM, signal.SIGINT):
            timing = {}

            def action(pane, pid, n=number):
                pane.send_keys("c")
                pane.wait_for("computing")
                time.sleep(0.2)
                timing["sent"] = time.monotonic()
                os.kill(pid, n)
                pane.wait_for("EXIT=", timeout=5)
                timing["ended"] = time.monotonic()

            with self.subTest(signal=number):
                Restore.check_way_out(self, "busy", action, 128 + number)
                self.assertLess(timing["ended"] - timing["sent"], 0.8)

    def test_a_quit_signal_ends_a_program_blocked_writing_to_a_terminal_that_does_not_read(self):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 60, 250, 0, 0))
        env = dict(os.environ, LANG="C.UTF-8", TERM="xterm-256color", TEXTMODE_MUTE="1")
        proc = subprocess.Popen([PROBE], stdin=slave, stdout=slave, stderr=slave, env=env,
                                start_new_session=True)
        os.close(slave)
        try:
            time.sleep(0.5)
            # Nothing reads the terminal: redraws for resizes fill its buffer
            # until the program blocks in a write.
            for i in range(60):
                fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 60 + i % 2, 250, 0, 0))
                proc.send_signal(signal.SIGWINCH)
                time.sleep(0.02)
            time.sleep(0.3)
            self.assertIsNone(proc.poll())
            sent = time.monotonic()
            proc.send_signal(signal.SIGTERM)
            self.assertEqual(proc.wait(timeout=5), -signal.SIGTERM)
            self.assertLess(time.monotonic() - sent, 0.8)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            os.close(master)

    def test_flow_control_is_off_so_ctrl_s_freezes_nothing(self):
        with Session() as tmux:
            pane = start_probe(tmux)
            tty = pane.display("#{pane_tty}")
            modes = subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True,
                                   timeout=10).stdout
            self.assertRegex(modes, r"(^|\s)-ixon(\s|$)")
            pane.send_keys("C-s")
            pane.wait_for("#1    (19,31)", timeout=3)
            pane.send_keys("a")
            pane.wait_for("#2    (97,30)", timeout=3)
            pane.send_keys("q")
            self.assertEqual(pane.wait_exit(), 0)

    def test_a_huge_escdelay_does_not_freeze_the_program(self):
        with Session() as tmux:
            pane = start_probe(tmux, env={"ESCDELAY": "100000000"})
            started = time.monotonic()
            pane.send_keys("Escape")
            self.assertEqual(pane.wait_exit(timeout=5), 0)
            self.assertLess(time.monotonic() - started, 1.5)


class StalledServer:
    """A sound server's socket that takes connections and never answers."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "stalled.sock")
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(8)
        self.clients = []
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            self.clients.append(client)

    def close(self):
        self.listener.close()
        for client in self.clients:
            client.close()


class StalledSound(unittest.TestCase):
    def test_quit_is_prompt_and_the_bell_rings_for_the_tone_never_played(self):
        with Session() as tmux, tempfile.TemporaryDirectory() as tmp:
            server = StalledServer(tmp)
            try:
                env = {"TEXTMODE_MUTE": None, "SDL_AUDIODRIVER": "pulseaudio",
                       "PULSE_SERVER": "unix:" + server.path}
                pane = start_probe(tmux, env=env)
                pane.send_keys("b")
                pane.wait_for("#1    (98,48)")
                deadline = time.monotonic() + 10
                while not server.clients and time.monotonic() < deadline:
                    time.sleep(0.02)
                self.assertTrue(server.clients, "the sound library never connected")
                time.sleep(0.2)
                started = time.monotonic()
                pane.send_keys("q")
                self.assertEqual(pane.wait_exit(timeout=10), 0)
                self.assertLess(time.monotonic() - started, 1.5)
                self.assertEqual(pane.flags()["window_bell_flag"], 1)
            finally:
                server.close()


def run_in_pty(rows, cols, keys_when, keys):
    """Runs the probe on a pseudo-terminal that reports rows x cols; once its
    output holds `keys_when`, reads its peak memory and types `keys`.
    Returns (exit status, peak memory in kB, output)."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    env = dict(os.environ, LANG="C.UTF-8", TERM="xterm-256color", TEXTMODE_MUTE="1")
    env.pop("LC_ALL", None)
    env.pop("LINES", None)
    env.pop("COLUMNS", None)
    proc = subprocess.Popen([PROBE], stdin=slave, stdout=slave, stderr=slave, env=env,
                            start_new_session=True)
    os.close(slave)
    output = bytearray()
    peak = None
    deadline = time.monotonic() + 20
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(master, 1 << 20)
                except OSError:
                    break
                if not chunk:
                    break
                output += chunk
            if peak is None and keys_when.encode() in output:
                with open("/proc/%d/status" % proc.pid) as f:
                    peak = int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1))
                os.write(master, keys)
            if proc.poll() is not None:
                break
        status = proc.wait(timeout=10)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(master)
    return status, peak, bytes(output)


class TerminalSize(unittest.TestCase):
    def test_memory_stays_bounded_whatever_size_the_terminal_reports(self):
        status, normal, _ = run_in_pty(25, 80, TITLE, b"q")
        self.assertEqual(status, 0)
        self.assertIsNotNone(normal)
        for rows, cols in ((3000, 3000), (32767, 32767), (65535, 65535), (40, 65535)):
            with self.subTest(size="%dx%d" % (cols, rows)):
                status, peak, output = run_in_pty(rows, cols, TITLE, b"q")
                self.assertIsNotNone(peak, "no screen drawn: %r" % output[-300:])
                self.assertEqual(status, 0, output[-300:])
                self.assertLess(peak - normal, 48 * 1024, "peak %d kB, at 80x25 %d kB"
                                % (peak, normal))

    def test_lines_and_columns_claiming_less_leave_no_scroll_region(self):
        with Session() as tmux:
            pane = start_probe(tmux, env={"LINES": "10", "COLUMNS": "20"})
            self.assertTrue(pane.text().startswith(TITLE))
            pane.send_keys("q")
            self.assertEqual(pane.wait_exit(), 0)
            self.assertEqual(pane.display("#{scroll_region_upper},#{scroll_region_lower}"),
                             "0,24")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROBE = os.path.abspath(sys.argv.pop(1))
    if not tmux_harness.have_tmux():
        print("tmux is not installed: skipped")
        sys.exit(tmux_harness.SKIP)
    unittest.main()
