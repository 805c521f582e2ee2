#!/usr/bin/env python3
"""Checks a manual page against its program.

    man_page_test.py PAGE PROGRAM

- groff renders the page with every warning on and reports nothing;
- every option the program's --help prints is described under OPTIONS;
- every option the page describes is one the program accepts.

Ends with status 77 (skipped) when groff is not installed.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

PAGE = ""
PROGRAM = ""

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def plain(troff):
    """The text of troff source without its escapes for fonts and dashes."""
    text = re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", troff)
    text = text.replace("\\-", "-").replace("\\(en", "-").replace("\\&", "")
    return text


def options_section(source):
    match = re.search(r"^\.SH OPTIONS\n(.*?)(?=^\.SH )", source, re.M | re.S)
    if not match:
        raise AssertionError("the page has no OPTIONS section")
    return match.group(1)


def described_options(section):
    """The options named in the item heads of an OPTIONS section, each with
    a sample value when the head shows one (an upper-case placeholder)."""
    samples = {"N": "1", "FILE": os.devnull, "KEYS": "x", "YYYY-MM-DD": "2026-01-01"}
    found = {}
    lines = section.split("\n")
    for i, line in enumerate(lines[:-1]):
        if line.strip() != ".TP":
            continue
        head = lines[i + 1]
        words = shlex.split(plain(head.split(None, 1)[1] if " " in head else ""))
        last = None
        for word in (w.strip(" ,") for w in words):
            if OPTION.fullmatch(word):
                found[word] = None
                last = word
            elif last and re.fullmatch(r"[A-Z]+(-[A-Z]+)*", word):
                found[last] = samples.get(word, "1")
    return found


def run(args):
    env = dict(os.environ, TERM="dumb", TEXTMODE_MUTE="1")
    return subprocess.run([PROGRAM] + args, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, env=env, timeout=20)


class ManPage(unittest.TestCase):
    def setUp(self):
        with open(PAGE, encoding="utf-8") as f:
            self.source = f.read()

    def test_renders_without_warnings(self):
        done = subprocess.run(["groff", "-man", "-ww", "-z", PAGE], capture_output=True,
                              text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "", "groff warns")

    def test_every_option_of_help_is_described(self):
        help_run = run(["--help"])
        self.assertEqual(help_run.returncode, 0, help_run.stderr)
        printed = set(OPTION.findall(help_run.stdout))
        self.assertIn("--help", printed, "--help printed no options:\n" + help_run.stdout)
        described = described_options(options_section(self.source))
        missing = sorted(printed - set(described))
        self.assertEqual(missing, [], "options of --help missing from the page")

    def test_every_described_option_is_accepted(self):
        # The option is followed by --help, so the program parses it and
        # stops without starting a game. An option the program does not know
        # fails the parse, as this made-up one shows.
        refused = run(["--no-such-option", "--help"])
        self.assertNotEqual(refused.returncode, 0, "an unknown option is accepted")
        described = described_options(options_section(self.source))
        self.assertIn("--seed", described)
        self.assertEqual(described["--seed"], "1", "--seed's value is not read from the page")
        for option, value in described.items():
            if option == "--":  # ends the options: the --help after it would be a tail
                continue
            args = [option] + ([value] if value is not None else []) + ["--help"]
            with self.subTest(option=option):
                done = run(args)
                self.assertEqual(done.returncode, 0, f"{shlex.join(args)}: {done.stderr}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: man_page_test.py PAGE PROGRAM [unittest arguments]")
    PAGE, PROGRAM = sys.argv[1], os.path.abspath(sys.argv[2])
    if shutil.which("groff") is None:
        print("groff is not installed: skipped")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
