#!/usr/bin/env python3
"""The README's options against the programs' option tables (what --help prints):

- every option either program takes is named in the README;
- every option a README table row names (a row beginning with `--...`) is one that a program
  takes, with the value the program's help gives it (`--keys FILE`, `--seed N`).

    readme_options_test.py README PROGRAM...
"""
import os
import re
import subprocess
import sys
import unittest

README = ""
PROGRAMS = []

HELP_LINE = re.compile(r"^  (--[a-z][a-z0-9-]*)(?: ([A-Z][A-Z0-9-]*))?(?:\s|$)")
OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def help_options(program):
    """{option: value placeholder or ""} from the program's --help."""
    done = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=20,
                          stdin=subprocess.DEVNULL, env=dict(os.environ, TEXTMODE_MUTE="1"))
    if done.returncode != 0:
        raise AssertionError("%s --help: status %d\n%s" % (program, done.returncode, done.stderr))
    found = {}
    for line in done.stdout.splitlines():
        match = HELP_LINE.match(line)
        if match:
            found[match.group(1)] = match.group(2) or ""
    return found


class ReadmeOptions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(README, encoding="utf-8") as f:
            cls.readme = f.read()
        cls.options = {}
        for program in PROGRAMS:
            cls.options.update(help_options(program))

    def test_the_programs_have_options(self):
        # Guards the checks below against a help text they cannot read.
        for name in ("--seed", "--help", "--headless"):
            self.assertIn(name, self.options)

    def test_every_option_is_named(self):
        named = set(OPTION.findall(self.readme))
        missing = sorted(set(self.options) - named)
        self.assertEqual(missing, [], "options the README does not name")

    def test_table_rows_name_real_options_with_their_values(self):
        rows = [line for line in self.readme.splitlines() if line.startswith("| `--")]
        self.assertTrue(rows, "the README has no option table")
        for row in rows:
            first = row.split("|")[1]
            for name, value in re.findall(r"`(--[a-z][a-z0-9-]*)(?: ([A-Z][A-Z0-9-]*))?`", first):
                with self.subTest(row=first.strip(), option=name):
                    self.assertIn(name, self.options, "no program takes this option")
                    self.assertEqual(value, self.options[name], "its value is named otherwise")


if __name__ == "__main__":
    README, PROGRAMS = sys.argv[1], sys.argv[2:]
    while PROGRAMS and PROGRAMS[-1].startswith("-v"):
        PROGRAMS.pop()
    unittest.main(argv=sys.argv[:1] + ["-v"])
