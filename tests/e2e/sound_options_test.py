"""End-to-end test of the sound options of the programs: the real zephor in
tmux, where no audio device can be opened, so a tone rings the terminal bell
unless the options or the environment say otherwise.

    sound_options_test.py PATH/TO/zephor [unittest arguments]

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

ZEPHOR = None


class Bell(unittest.TestCase):
    def test_the_error_beep_rings_the_bell_only_when_not_silenced(self):
        # SDL is pointed at an audio driver that does not exist, so the tone
        # player cannot open a device, as on a server.
        no_audio = {"SDL_AUDIODRIVER": "no-such-driver", "TEXTMODE_MUTE": None}
        cases = (
            ([], no_audio, 1),
            (["--no-bell"], no_audio, 0),
            (["--mute"], no_audio, 0),
            ([], dict(no_audio, TEXTMODE_MUTE="1"), 0),
        )
        # The player finds out on a thread of its own that no device opens,
        # and only then rings the bell for the tone it lost: the ringing case
        # (first) waits for the bell and times it; the silent ones then wait
        # three times as long (at least half a second) for a bell that must
        # not come.
        ring_took = 0.0
        for args, env, rings in cases:
            with self.subTest(args=args, env=env), Session() as tmux, \
                    tempfile.TemporaryDirectory() as folder:
                pane = tmux.start([ZEPHOR, *args], env=env, before="cd " + folder)
                pane.wait_for("PRESS ANY KEY TO BEGIN")
                pane.send_keys("x")
                pane.wait_for("Hit Y to choose the next word yourself.")
                pane.send_keys("n")
                pane.wait_for("Guess  1")
                self.assertEqual(pane.flags()["window_bell_flag"], 0, "no tone yet")
                pane.send_keys("Enter")  # an empty guess: the error beep
                # A letter typed after it echoes only once the beep is over,
                # so the bell's flag is read after the tone, however slow.
                pane.send_keys("S")
                pane.wait_for("Guess  1  S")
                started = time.monotonic()
                patience = 10.0 if rings else max(0.5, 3 * ring_took)
                while (pane.flags()["window_bell_flag"] == 0
                       and time.monotonic() - started < patience):
                    time.sleep(0.02)
                if rings:
                    ring_took = time.monotonic() - started
                self.assertEqual(pane.flags()["window_bell_flag"], rings)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ZEPHOR = os.path.abspath(sys.argv.pop(1))
    if not tmux_harness.have_tmux():
        print("tmux is not installed: skipped")
        sys.exit(tmux_harness.SKIP)
    unittest.main()
