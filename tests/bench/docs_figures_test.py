#!/usr/bin/env python3
"""The writer of measured figures into docs/BENCHMARKS.md (bench/docs_figures.py), on a small
file: a block rewritten whole, one row of a table rewritten, and the refusals; and the real file
has every block the benchmark scripts write.

    docs_figures_test.py BENCH_DIR DOCS_FILE README_FILE
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

BENCH = ""
DOCS = ""
README = ""

SAMPLE = """# Figures

Some text.

<!-- figures: terminal (written by a script) -->

| program | cpu | rss |
|---|---|---|
| `valdor` at the prompt | 0.001 s | 4.0 MB |
| `zephor` at a guess | 0.002 s | 5.0 MB |

<!-- end of figures: terminal -->

<!-- figures: solver -->
old
<!-- end of figures: solver -->

The end.
"""


class DocsFigures(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "BENCHMARKS.md")
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(SAMPLE)

    def tearDown(self):
        self.folder.cleanup()

    def run_tool(self, *args, stdin="", docs=None):
        return subprocess.run([sys.executable, os.path.join(BENCH, "docs_figures.py"), *args],
                              input=stdin, capture_output=True, text=True, timeout=30,
                              env=dict(os.environ, DOCS=docs or self.path))

    def text(self):
        with open(self.path, encoding="utf-8") as f:
            return f.read()

    def test_a_block_is_rewritten_and_nothing_else(self):
        done = self.run_tool("block", "solver", "-", stdin="| a | b |\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.text(), SAMPLE.replace(
            "<!-- figures: solver -->\nold\n",
            "<!-- figures: solver -->\n\n| a | b |\n\n"))

    def test_a_row_keeps_its_first_cell_and_gets_the_figures(self):
        done = self.run_tool("row", "terminal", "`zephor`", "0.000 s", "5.3 MB")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.text(), SAMPLE.replace(
            "| `zephor` at a guess | 0.002 s | 5.0 MB |",
            "| `zephor` at a guess | 0.000 s | 5.3 MB |"))

    def test_refusals_leave_the_file_as_it_was(self):
        cases = [
            (("block", "window", "-"), "no block of figures named 'window'"),
            (("row", "terminal", "`probe`", "1 s", "2 MB"), "0 rows for '`probe`'"),
            # Both rows start with a back quote: which one is meant is not known.
            (("row", "terminal", "`", "1 s", "2 MB"), "2 rows for '`'"),
            # The solver block has no such row, though the terminal block has.
            (("row", "solver", "`valdor`", "1 s", "2 MB"), "0 rows for '`valdor`'"),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                done = self.run_tool(*args)
                self.assertEqual(done.returncode, 1)
                self.assertIn(words, done.stderr)
                self.assertEqual(self.text(), SAMPLE)

    def test_a_block_is_rewritten_in_every_file_that_shows_it(self):
        readme = os.path.join(self.folder.name, "README.md")
        with open(readme, "w", encoding="utf-8") as f:
            f.write("# Read me\n\n<!-- figures: solver -->\nold\n<!-- end of figures: solver -->\n")
        files = os.pathsep.join([self.path, readme])
        done = self.run_tool("block", "solver", "-", stdin="new\n", docs=files)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(readme, encoding="utf-8") as f:
            self.assertEqual(f.read(), "# Read me\n\n<!-- figures: solver -->\n\nnew\n\n"
                             "<!-- end of figures: solver -->\n")
        self.assertIn("<!-- figures: solver -->\n\nnew\n\n<!--", self.text())
        # A block only one of them has is written there; a row the other
        # lacks is no refusal.
        done = self.run_tool("row", "terminal", "`zephor`", "0.000 s", "5.3 MB", docs=files)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("| `zephor` at a guess | 0.000 s | 5.3 MB |", self.text())
        # A block neither has is refused, and neither file changes.
        before = (self.text(), open(readme, encoding="utf-8").read())
        done = self.run_tool("block", "window", "-", stdin="x\n", docs=files)
        self.assertEqual(done.returncode, 1)
        self.assertEqual((self.text(), open(readme, encoding="utf-8").read()), before)

    def test_the_readme_shows_the_terminal_figures_of_the_docs(self):
        with open(DOCS, encoding="utf-8") as f:
            docs = f.read()
        with open(README, encoding="utf-8") as f:
            readme = f.read()
        block = r"(?ms)^<!-- figures: terminal .*?^<!-- end of figures: terminal -->$"
        self.assertRegex(readme, block)
        self.assertEqual(re.search(block, readme).group(0), re.search(block, docs).group(0))

    def test_the_docs_have_every_block_the_scripts_write(self):
        with open(DOCS, encoding="utf-8") as f:
            docs = f.read()
        for name in ("terminal", "window", "web", "valdor solver", "zephor solver",
                     "zephor hints", "zephor solve word"):
            with self.subTest(block=name):
                self.assertRegex(docs, r"(?m)^<!-- figures: %s\b.*-->$" % name)
                self.assertRegex(docs, r"(?m)^<!-- end of figures: %s -->$" % name)


if __name__ == "__main__":
    BENCH, DOCS, README = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:])
