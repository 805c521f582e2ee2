#!/usr/bin/env python3
"""Writes measured figures into docs/BENCHMARKS.md, and into the README where it shows the same
block, so that no figure there is typed by hand.

Each block of figures in that file stands between two marker lines:

    <!-- figures: NAME ... -->
    ...
    <!-- end of figures: NAME -->

and a benchmark run with --update-docs rewrites its own block: the whole of it (`block`), or
one row of the table in it, found by the start of its first cell (`row`). As a program:

    docs_figures.py block NAME FILE          the block becomes the text of FILE (- for stdin)
    docs_figures.py row NAME KEY CELL...     the row whose first cell starts with KEY gets CELLs
                                             after its first cell

A block is rewritten in every one of the files that has it, and one of them must. DOCS in the
environment names other files than docs/BENCHMARKS.md and README.md (apart by the path list
separator, ":").
"""

import datetime
import os
import re
import sys

_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DOCS_FILES = (os.environ["DOCS"].split(os.pathsep) if os.environ.get("DOCS")
              else [os.path.join(_ROOT, "docs", "BENCHMARKS.md"), os.path.join(_ROOT, "README.md")])
DOCS = DOCS_FILES[0]


class DocsError(Exception):
    pass


def _block_span(text, name):
    """The offsets of the lines between the markers of block `name`, or None."""
    begin = re.search(r"^<!-- figures: %s\b[^\n]*-->\n" % re.escape(name), text, re.M)
    end = re.search(r"^<!-- end of figures: %s -->$" % re.escape(name), text, re.M)
    if not begin or not end or end.start() < begin.end():
        return None
    return begin.end(), end.start()


def _write(path, text):
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, path)


def _rewrite(name, change):
    """Each file that has block `name` gets change(text, start, end) as its text; all are worked
    out before any is written, so a refusal leaves every file as it was."""
    done = []
    for path in DOCS_FILES:
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        span = _block_span(text, name)
        if span:
            done.append((path, change(text, *span)))
    if not done:
        raise DocsError("%s has no block of figures named %r" % (" nor ".join(DOCS_FILES), name))
    for path, text in done:
        _write(path, text)


def replace_block(name, body):
    """The block `name` becomes `body` (blank lines around it are added)."""
    _rewrite(name, lambda text, start, end:
             text[:start] + "\n" + body.strip("\n") + "\n\n" + text[end:])


def replace_row(name, key, cells):
    """In the table of block `name`, the row whose first cell starts with `key` keeps its first
    cell and gets `cells` after it."""
    def change(text, start, end):
        lines = text[start:end].split("\n")
        found = [i for i, line in enumerate(lines)
                 if line.startswith("|") and line[1:].split("|")[0].strip().startswith(key)]
        if len(found) != 1:
            raise DocsError("the figures %r have %d rows for %r, not one" % (name, len(found), key))
        first = lines[found[0]][1:].split("|")[0].strip()
        lines[found[0]] = "| " + " | ".join([first] + list(cells)) + " |"
        return text[:start] + "\n".join(lines) + text[end:]
    _rewrite(name, change)


def span(values, form, unit):
    """The range of `values` as text ("41 to 78 ms"), or the one value when they agree."""
    low, high = form % min(values), form % max(values)
    return "%s %s" % (low, unit) if low == high else "%s to %s %s" % (low, high, unit)


def measured_on():
    """When and under what load the figures were measured: "2026-12-25, 15 processors, load
    average 3.1"."""
    load = os.getloadavg()[0]
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    return "%s, %d processors, load average %.1f" % (when, os.cpu_count() or 1, load)


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "block":
            body = sys.stdin.read() if argv[3] == "-" else open(argv[3], encoding="utf-8").read()
            replace_block(argv[2], body)
        elif len(argv) >= 5 and argv[1] == "row":
            replace_row(argv[2], argv[3], argv[4:])
        else:
            sys.stderr.write(__doc__)
            return 2
    except (DocsError, OSError) as error:
        sys.stderr.write("docs_figures.py: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
