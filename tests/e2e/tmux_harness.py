"""Drive a full-screen program in a private tmux server and read its pane.

    with Session() as tmux:
        pane = tmux.start(["./zephor"], width=80, height=25)
        pane.wait_for("Guess")
        pane.send_keys("F1")
        screen = pane.capture()          # per-cell glyph and colours
        screen.cell(0, 0).fg, screen.row_text(24)

Each Session runs its own tmux server (-L, a unique name) without any user
configuration (-f /dev/null). The program runs under `sh -c` with a fixed
locale and TERM; when it ends, "EXIT=<status>" is printed and the pane stays
alive, so the state of the terminal after the program can be read too.
Every wait polls with a deadline; nothing sleeps for a fixed long time.
"""

import os
import re
import shlex
import shutil
import subprocess
import time
from dataclasses import dataclass, field

SKIP = 77  # the exit status that tells ctest a test was skipped


def have_tmux():
    return shutil.which("tmux") is not None


@dataclass
class Cell:
    glyph: str = " "
    fg: object = None  # None: the terminal's default; else a colour number
    bg: object = None
    bold: bool = False
    blink: bool = False
    reverse: bool = False

    def style(self):
        return (self.fg, self.bg, self.bold, self.blink, self.reverse)


@dataclass
class _Sgr:
    fg: object = None
    bg: object = None
    bold: bool = False
    blink: bool = False
    reverse: bool = False

    def apply(self, params):
        values = [int(p) if p.isdigit() else 0 for p in params.replace(":", ";").split(";")]
        if not values:
            values = [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                self.__init__()
            elif v == 1:
                self.bold = True
            elif v == 5:
                self.blink = True
            elif v == 7:
                self.reverse = True
            elif v == 22:
                self.bold = False
            elif v == 25:
                self.blink = False
            elif v == 27:
                self.reverse = False
            elif 30 <= v <= 37:
                self.fg = v - 30
            elif 40 <= v <= 47:
                self.bg = v - 40
            elif 90 <= v <= 97:
                self.fg = v - 90 + 8
            elif 100 <= v <= 107:
                self.bg = v - 100 + 8
            elif v == 39:
                self.fg = None
            elif v == 49:
                self.bg = None
            elif v in (38, 48) and i + 1 < len(values):
                if values[i + 1] == 5 and i + 2 < len(values):
                    colour = values[i + 2]
                    i += 2
                elif values[i + 1] == 2 and i + 4 < len(values):
                    colour = tuple(values[i + 2:i + 5])
                    i += 4
                else:
                    colour = None
                if v == 38:
                    self.fg = colour
                else:
                    self.bg = colour
            i += 1


_ESCAPE = re.compile(r"\x1b\[([0-9;:]*)([A-Za-z])|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b.")


@dataclass
class Screen:
    rows: list = field(default_factory=list)  # rows of Cell

    @staticmethod
    def parse(captured, width):
        """Parses `capture-pane -e -p -N` output. SGR state is carried
        across lines (tmux emits it only when it changes)."""
        sgr = _Sgr()
        rows = []
        for line in captured.split("\n"):
            cells = []
            pos = 0
            while pos < len(line):
                m = _ESCAPE.match(line, pos)
                if m:
                    if m.group(2) == "m":
                        sgr.apply(m.group(1))
                    pos = m.end()
                    continue
                cells.append(Cell(line[pos], sgr.fg, sgr.bg, sgr.bold, sgr.blink, sgr.reverse))
                pos += 1
            while len(cells) < width:
                cells.append(Cell(" ", sgr.fg, sgr.bg, sgr.bold, sgr.blink, sgr.reverse))
            rows.append(cells)
        return Screen(rows)

    def cell(self, row, col):
        return self.rows[row][col]

    def row_text(self, row):
        return "".join(c.glyph for c in self.rows[row])

    def text(self):
        return "\n".join(self.row_text(r) for r in range(len(self.rows)))


class Pane:
    def __init__(self, session, target, width):
        self.session = session
        self.target = target
        self.width = width

    # --- input -------------------------------------------------------------
    def send_keys(self, *keys):
        """tmux key names: F1, Enter, KPEnter, BSpace, C-h, M-1, Escape, a ..."""
        self.session.tmux("send-keys", "-t", self.target, *keys)

    def send_text(self, text):
        self.session.tmux("send-keys", "-t", self.target, "-l", text)

    def send_hex(self, *byte_values):
        self.session.tmux("send-keys", "-t", self.target, "-H",
                          *("%02x" % b for b in byte_values))

    def click(self, row, col):
        """A press and release of the first pointer button on terminal cell
        (row, col), 0-based, as a terminal reports them in the extended form."""
        for final in "Mm":
            self.send_hex(*("\x1b[<0;%d;%d%s" % (col + 1, row + 1, final)).encode())

    # --- output ------------------------------------------------------------
    def capture(self):
        out = self.session.tmux("capture-pane", "-e", "-p", "-N", "-t", self.target)
        return Screen.parse(out.rstrip("\n"), self.width)

    def text(self):
        return self.session.tmux("capture-pane", "-p", "-N", "-t", self.target).rstrip("\n")

    def display(self, fmt):
        return self.session.tmux("display-message", "-p", "-t", self.target, fmt).strip()

    def wait_for(self, what, timeout=5.0):
        """Waits until `what` (text, or a predicate on the pane's text)
        appears; returns the pane text, or raises TimeoutError showing it."""
        check = what if callable(what) else (lambda text: what in text)
        deadline = time.monotonic() + timeout
        delay = 0.01
        while True:
            text = self.text()
            if check(text):
                return text
            if time.monotonic() >= deadline:
                raise TimeoutError("waited %.1f s for %r; the pane shows:\n%s" % (timeout, what, text))
            time.sleep(delay)
            delay = min(delay * 2, 0.1)

    def wait_display(self, fmt, expected, timeout=5.0):
        """Waits until tmux's `fmt` (e.g. "#{cursor_y},#{cursor_x}") reads
        `expected`; returns it, or what it last read. A program may show
        the text of a screen before its last frame has moved the cursor."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.display(fmt)
            if value == expected or time.monotonic() >= deadline:
                return value
            time.sleep(0.02)

    def wait_exit(self, timeout=5.0):
        """Waits for the program to end; returns its exit status."""
        text = self.wait_for(lambda t: re.search(r"EXIT=\d+", t) is not None, timeout)
        return int(re.search(r"EXIT=(\d+)", text).group(1))

    # --- the terminal ------------------------------------------------------
    def resize(self, width, height):
        self.width = width
        self.session.tmux("resize-window", "-t", self.target, "-x", str(width), "-y", str(height))

    def size(self):
        w, h = self.display("#{pane_width}x#{pane_height}").split("x")
        return int(w), int(h)

    def program_pid(self, timeout=5.0):
        """The pid of the program (the child of the pane's shell)."""
        shell = int(self.display("#{pane_pid}"))
        deadline = time.monotonic() + timeout
        while True:
            children = _children(shell)
            if children:
                return children[0]
            if time.monotonic() >= deadline:
                raise TimeoutError("the program did not start")
            time.sleep(0.01)

    def flags(self):
        """Terminal state as tmux sees it: alternate screen, cursor shown,
        keypad (application cursor keys) mode, the bell flag, and whether
        the program asked for pointer reports (and in the extended form)."""
        names = ("alternate_on", "cursor_flag", "keypad_cursor_flag", "window_bell_flag",
                 "mouse_standard_flag", "mouse_sgr_flag")
        values = self.display(" ".join("#{%s}" % n for n in names)).split()
        return dict(zip(names, (int(v) for v in values)))


def _children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[1]) == pid:
            found.append(int(entry))
    return sorted(found)


def cpu_ticks(pid):
    """utime + stime of a process, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    fields = stat[stat.rindex(")") + 2:].split()
    return int(fields[11]) + int(fields[12])


class Session:
    """A private tmux server; stopped when the `with` block ends."""

    _count = 0

    def __init__(self):
        Session._count += 1
        self.name = "e2e-%d-%d" % (os.getpid(), Session._count)
        self.panes = 0

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self.name, "-f", "/dev/null", *args],
                                capture_output=True, text=True, encoding="utf-8",
                                errors="replace", timeout=20)
        if result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def start(self, argv, width=80, height=25, env=None, before="", after=""):
        """Starts argv in a new window of exactly width x height. `env` adds
        variables (LANG=C.UTF-8 and TERM=tmux-256color unless given; None
        removes one, as LC_ALL and NO_COLOR are by default);
        `before`/`after` are shell commands run around the program."""
        variables = {"LANG": "C.UTF-8", "LC_ALL": None, "TERM": "tmux-256color", "NO_COLOR": None}
        variables.update(env or {})
        unset = " ".join("-u %s" % k for k, v in variables.items() if v is None)
        assignments = " ".join("%s=%s" % (k, shlex.quote(v))
                               for k, v in variables.items() if v is not None)
        program = " ".join(shlex.quote(a) for a in argv)
        script = "%s env %s %s %s; echo EXIT=$?; %s exec sleep 600" % (
            before + ";" if before else "", unset, assignments, program,
            after + ";" if after else "")
        self.panes += 1
        target = "w%d" % self.panes
        if self.panes == 1:
            self.tmux("new-session", "-d", "-s", "main", "-n", target, "-x", str(width),
                      "-y", str(height), "sh", "-c", script)
            self.tmux("set-option", "-g", "status", "off")
        else:
            # A new window starts at the session's size; the program sees the
            # resize to the size asked for.
            self.tmux("new-window", "-d", "-t", "main", "-n", target, "sh", "-c", script)
            self.tmux("resize-window", "-t", "main:" + target, "-x", str(width), "-y", str(height))
        return Pane(self, "main:" + target, width)

    def close(self):
        subprocess.run(["tmux", "-L", self.name, "-f", "/dev/null", "kill-server"],
                       capture_output=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
