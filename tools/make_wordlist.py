#!/usr/bin/env python3
"""Build data/ZEPHOR.DAT, the word game's dictionary, from Debian's scowl lists.

The word file holds exactly 5608 six-letter words, upper-case A-Z only, in
strictly ascending byte order, 6 bytes each with no header and no separators
(33,648 bytes). Its first word is ABACUS and its last word is ZYGOTE: the
game checks those two ends when it loads the file.

Where the words come from
  The scowl package (/usr/share/dict/scowl/) sorts English words by how common
  they are into size levels 10, 20, 35, 40, 50, 55, 60, 70, 80 and 95; the
  lower the level, the more common the word. Only the files
  english-words.LEVEL are read (latin-1 text, one word a line): they hold the
  spellings shared by every variety of English. Proper names, abbreviations,
  contractions and capitalised words live in other scowl files and are not
  read. A line is a candidate when it is exactly six letters a-z (so
  possessives, accented words and words with capitals drop out), sorts from
  "abacus" to "zygote" inclusive, and is not in tools/wordlist_blocklist.txt
  (profanity, slurs, sexual and scatological words, insults).

Which words get in
  1. The forced words always get in: ABACUS and ZYGOTE (the two ends) and
     the example words of the help pages, SCREAM, CREAMS, SCRIMP, AIDING and
     AILING.
  2. Levels are then taken whole, most common first, for as long as the whole
     level still fits into the 5608 places.
  3. From the first level that does not fit whole, the candidates not yet in
     are ordered by the SHA-256 digest of the upper-case word (hex digits
     compared as text, ties impossible in practice but broken by the word),
     and the first ones in that order fill the remaining places. The digest
     spreads the pick evenly over the alphabet and does not depend on the
     order of the lines in scowl's files or on the Python version.
  With scowl 2020.12.07 levels 10 to 40 give 5489 candidates once the
  blocklist has taken its words, and 119 more come from level 50: ZYGOTE, a
  level-50 word that is forced, and 118 picked by the digest order.

The same scowl files and blocklist always give the same bytes. Run
  python3 tools/make_wordlist.py            (writes data/ZEPHOR.DAT)
  python3 tools/make_wordlist.py -o FILE    (writes FILE instead)
Only the standard library is used.
"""

import argparse
import hashlib
import os
import re
import sys

WORD_COUNT = 5608
FIRST_WORD = "ABACUS"
LAST_WORD = "ZYGOTE"
FORCED = ("ABACUS", "ZYGOTE", "SCREAM", "CREAMS", "SCRIMP", "AIDING", "AILING")
LEVELS = (10, 20, 35, 40, 50, 55, 60, 70, 80, 95)
SIX_LETTERS = re.compile(r"[a-z]{6}")

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SCOWL = "/usr/share/dict/scowl"
DEFAULT_BLOCKLIST = os.path.join(HERE, "wordlist_blocklist.txt")
DEFAULT_OUTPUT = os.path.join(os.path.dirname(HERE), "data", "ZEPHOR.DAT")


class WordListError(Exception):
    pass


def read_blocklist(path):
    words = set()
    with open(path, encoding="ascii") as lines:
        for line in lines:
            word = line.split("#", 1)[0].strip()
            if word:
                words.add(word.upper())
    return words


def read_level(scowl_dir, level, blocked):
    """The candidate words of one scowl level, upper case."""
    path = os.path.join(scowl_dir, "english-words.%d" % level)
    words = set()
    with open(path, encoding="latin-1") as lines:
        for line in lines:
            word = line.rstrip("\r\n")
            if not SIX_LETTERS.fullmatch(word):
                continue
            word = word.upper()
            if FIRST_WORD <= word <= LAST_WORD and word not in blocked:
                words.add(word)
    return words


def hash_order(word):
    return (hashlib.sha256(word.encode("ascii")).hexdigest(), word)


def build_words(scowl_dir, blocklist_path):
    blocked = read_blocklist(blocklist_path)
    chosen = set(FORCED)
    for level in LEVELS:
        fresh = read_level(scowl_dir, level, blocked) - chosen
        room = WORD_COUNT - len(chosen)
        if len(fresh) <= room:
            chosen |= fresh
        else:
            chosen.update(sorted(fresh, key=hash_order)[:room])
        if len(chosen) == WORD_COUNT:
            break
    if len(chosen) != WORD_COUNT:
        raise WordListError("only %d words found, %d needed" % (len(chosen), WORD_COUNT))
    words = sorted(chosen)
    if words[0] != FIRST_WORD or words[-1] != LAST_WORD:
        raise WordListError("the list runs from %s to %s" % (words[0], words[-1]))
    return words


def main(argv):
    parser = argparse.ArgumentParser(description="Build the word game's word file from scowl.")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT, help="file to write")
    parser.add_argument("--scowl-dir", default=DEFAULT_SCOWL, help="scowl's word lists")
    parser.add_argument("--blocklist", default=DEFAULT_BLOCKLIST, help="words to leave out")
    args = parser.parse_args(argv)
    try:
        words = build_words(args.scowl_dir, args.blocklist)
    except (OSError, WordListError) as error:
        print("make_wordlist: %s" % error, file=sys.stderr)
        return 1
    data = "".join(words).encode("ascii")
    with open(args.output, "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
