#!/usr/bin/env python3
"""Rebuild the word file into a temporary folder and compare it byte for byte
with the committed data/ZEPHOR.DAT. Exits 0 when they match, 1 when they do
not (or the build fails), and 77 (a skip for ctest) when the scowl lists are
not installed.

Usage: check_wordlist.py [COMMITTED_FILE]
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCOWL = "/usr/share/dict/scowl/english-words.10"
SKIP = 77


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def main(argv):
    committed = argv[0] if argv else os.path.join(os.path.dirname(HERE), "data", "ZEPHOR.DAT")
    if not os.path.exists(SCOWL):
        print("scowl is not installed; word file not rebuilt")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        rebuilt = os.path.join(folder, "ZEPHOR.DAT")
        run = subprocess.run([sys.executable, os.path.join(HERE, "make_wordlist.py"),
                              "--output", rebuilt])
        if run.returncode != 0:
            print("make_wordlist.py failed with status %d" % run.returncode)
            return 1
        with open(rebuilt, "rb") as f:
            new = f.read()
    with open(committed, "rb") as f:
        old = f.read()
    if new != old:
        at = first_difference(new, old)
        print("rebuilt word file differs from %s at byte %d (word %d): %r vs %r; sizes %d and %d"
              % (committed, at, at // 6 + 1, new[at - at % 6:at - at % 6 + 6],
                 old[at - at % 6:at - at % 6 + 6], len(new), len(old)))
        return 1
    print("rebuilt word file matches %s (%d bytes)" % (committed, len(old)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
