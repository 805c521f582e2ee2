"""End-to-end test of what the terminal host writes for one typed letter
that a game echoes: the letter in its colours and no more than the terminal
needs, at most 35 bytes. The game runs in tmux; tmux's pipe-pane records
every byte the program writes.

    echo_bytes_test.py PATH/TO/zephor|PATH/TO/valdor [unittest arguments]

Exits with 77 (skipped) when tmux is not installed.
"""

import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_harness  # noqa: E402
from tmux_harness import Session  # noqa: E402

PROGRAM = None
MOST_BYTES = 35

# How each game gets to a prompt that echoes letters: its arguments, the
# keys to press one after another, and the text of the prompt.
GAMES = {
    "zephor": ([], ["x", "n"], "Guess  1"),
    "valdor": (["--seed", "1"], ["x"], "What is your move"),
}


def wait_still(pane, quiet=0.3, timeout=5.0):
    """Waits until the pane's text has not changed for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    text, since = pane.text(), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.02)
        now = pane.text()
        if now != text:
            text, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return text
    return text


def wait_file_still(path, quiet=0.3, timeout=5.0):
    """Waits until the file has not grown for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    size, since = -1, time.monotonic()
    while time.monotonic() < deadline:
        now = os.path.getsize(path) if os.path.exists(path) else -1
        if now != size:
            size, since = now, time.monotonic()
        elif now >= 0 and time.monotonic() - since >= quiet:
            break
        time.sleep(0.02)
    with open(path, "rb") as f:
        return f.read()


class EchoedLetter(unittest.TestCase):
    def test_an_echoed_letter_costs_at_most_35_bytes(self):
        args, keys, prompt = GAMES[os.path.basename(PROGRAM)]
        with Session() as tmux, tempfile.TemporaryDirectory() as folder:
            pane = tmux.start([PROGRAM, *args])
            for key in keys:
                wait_still(pane)
                pane.send_keys(key)
            pane.wait_for(prompt)
            before = wait_still(pane)
            log = os.path.join(folder, "out")
            tmux.tmux("pipe-pane", "-t", pane.target, "-o", "cat > '%s'" % log)
            wait_file_still(log)  # the recorder is running
            pane.send_keys("a")
            written = wait_file_still(log)
            tmux.tmux("pipe-pane", "-t", pane.target)
            self.assertNotEqual(pane.text(), before, "the letter was not echoed")
            self.assertIn(b"A", written)
            self.assertLessEqual(len(written), MOST_BYTES, "the echo wrote %r" % written)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    if not tmux_harness.have_tmux():
        print("tmux is not installed: skipped")
        sys.exit(tmux_harness.SKIP)
    unittest.main()
