#!/usr/bin/env python3
"""Writes measured figures into docs/BENCHMARKS.md, so that no figure there is typed by hand.

Each block of figures in that file stands between two marker lines:

    <!-- figures: NAME ... -->
    ...
    <!-- end of figures: NAME -->

and a benchmark run with --update-docs rewrites its own block: the whole of it (`block`), or
one row of the table in it, found by the start of its first cell (`row`). As a program:

    docs_figures.py block NAME FILE          the block becomes the text of FILE (- for stdin)
    docs_figures.py row NAME KEY CELL...     the row whose first cell starts with KEY gets CELLs
                                             after its first cell

DOCS in the environment names another file than docs/BENCHMARKS.md.
"""

import datetime
import os
import re
import sys

DOCS = os.environ.get(
    "DOCS", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "BENCHMARKS.md"))


class DocsError(Exception):
    pass


def _block_span(text, name):
    """The offsets of the lines between the markers of block `name`."""
    begin = re.search(r"^<!-- figures: %s\b[^\n]*-->\n" % re.escape(name), text, re.M)
    end = re.search(r"^<!-- end of figures: %s -->$" % re.escape(name), text, re.M)
    if not begin or not end or end.start() < begin.end():
        raise DocsError("%s has no block of figures named %r" % (DOCS, name))
    return begin.end(), end.start()


def _write(text):
    temporary = DOCS + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, DOCS)


def replace_block(name, body):
    """The block `name` becomes `body` (blank lines around it are added)."""
    with open(DOCS, encoding="utf-8") as f:
        text = f.read()
    start, end = _block_span(text, name)
    _write(text[:start] + "\n" + body.strip("\n") + "\n\n" + text[end:])


def replace_row(name, key, cells):
    """In the table of block `name`, the row whose first cell starts with `key` keeps its first
    cell and gets `cells` after it."""
    with open(DOCS, encoding="utf-8") as f:
        text = f.read()
    start, end = _block_span(text, name)
    lines = text[start:end].split("\n")
    found = [i for i, line in enumerate(lines)
             if line.startswith("|") and line[1:].split("|")[0].strip().startswith(key)]
    if len(found) != 1:
        raise DocsError("the figures %r have %d rows for %r, not one" % (name, len(found), key))
    first = lines[found[0]][1:].split("|")[0].strip()
    lines[found[0]] = "| " + " | ".join([first] + list(cells)) + " |"
    _write(text[:start] + "\n".join(lines) + text[end:])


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
