#!/usr/bin/env python3
"""Write the word_file fuzz target's seeds: whole word files, each with one
small change, so the fuzzer starts past the reader's length check and from
the edges of its rule (tests/fuzz/corpus/word_file/).

  python3 tools/make_word_file_corpus.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(ROOT, "tests", "fuzz", "corpus", "word_file")


def word(i):
    """The byte offset of word i (1-based)."""
    return (i - 1) * 6


def main():
    with open(os.path.join(ROOT, "data", "ZEPHOR.DAT"), "rb") as f:
        good = f.read()
    assert len(good) == 5608 * 6

    def replaced(at, data):
        return good[:at] + data + good[at + len(data):]

    def swapped(i, j):
        b = bytearray(good)
        b[word(i):word(i) + 6], b[word(j):word(j) + 6] = good[word(j):word(j) + 6], good[word(i):word(i) + 6]
        return bytes(b)

    seeds = {
        "whole_file": good,
        "bytes_after_the_words": good + b"\x1b[2J and a line\r\n",
        "words_100_and_101_swapped": swapped(100, 101),
        "a_word_repeated": replaced(word(11), good[word(12):word(12) + 6]),
        "last_word_changed": replaced(word(5608), b"ZYGOTA"),
        "first_word_lower_case": replaced(0, b"abacus"),
        "an_escape_in_a_word": replaced(word(3000), b"\x1b"),
        "a_byte_short": good[:-1],
        "a_word_short": good[6:],
        "blocks_end_to_end": replaced(word(1500), b"\x00" * 6),
    }
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
