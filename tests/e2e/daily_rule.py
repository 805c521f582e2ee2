"""The daily game's rule, written out again for the tests: the day number
of a date, the day's word and the day's deal seed, from the games'
generator (a splitmix64 counter: each value is the top 24 bits of the mixed
state, times 2^-24).

    day_number("2026-12-25") -> 359
    word_of_day(359, words)  -> the word the game must choose
    deal_seed(359)           -> what `valdor --seed` takes for that deal
"""

import datetime

MASK = (1 << 64) - 1
GOLDEN = 0x9E3779B97F4A7C15
WORD_ORDER_SEED = 20260101
DEAL_SEED_BASE = 0x56414C444F520000
FIRST_DAY = datetime.date(2026, 1, 1)


def _mix(z):
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return z ^ (z >> 31)


class Generator:
    def __init__(self, seed):
        self.state = _mix(seed & MASK)

    def bits24(self):
        self.state = (self.state + GOLDEN) & MASK
        return _mix(self.state) >> 40

    def value(self):
        return self.bits24() / float(1 << 24)


def day_number(text):
    """1 on 2026-01-01; None before it."""
    day = (datetime.date.fromisoformat(text) - FIRST_DAY).days + 1
    return day if day >= 1 else None


def word_order(count):
    order = list(range(1, count + 1))
    g = Generator(WORD_ORDER_SEED)
    for i in range(count - 1, 0, -1):
        j = int(g.value() * (i + 1))
        order[i], order[j] = order[j], order[i]
    return order


def word_of_day(day, words):
    """The word of day `day`, `words` the dictionary in its file order."""
    return words[word_order(len(words))[(day - 1) % len(words)] - 1]


def deal_seed(day):
    g = Generator(DEAL_SEED_BASE + day)
    high = g.bits24()
    return (high << 24) | g.bits24()


def read_words(path):
    with open(path, "rb") as f:
        data = f.read(5608 * 6)
    return [data[i:i + 6].decode("ascii") for i in range(0, len(data), 6)]
