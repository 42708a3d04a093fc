"""The editors' reads of the pooled lines (tools/levels/reads/, read by the
brief in reads/BRIEF.md), and what they decide.

    reads/pool-KIND.txt       the lines read, one source-answer a line
    reads/grades-A-KIND.tsv   reader A's grade of every pool line, in pool order
    reads/grades-B-KIND.tsv   reader B's, read independently
    reads/third-KIND.txt      the lines where A and B split on "good"
    reads/grades-C-KIND.tsv   reader C's blind grade of each of those, in order

A grades line is `pair<TAB>grade<TAB>difficulty<TAB>also<TAB>note`: grade
good, weak, ambiguous or wrong; difficulty 1 to 5; also the other right
answers, comma-separated, or `-`.

A line is good when A and B both grade it good, or they split on good and
C grades it good.  A line no reader graded wrong or ambiguous is weak: it
may fill a list the good lines cannot fill.  Any other line is out.  A
line's difficulty is the mean of its readers' difficulties, and its other
right answers are the words any reader listed (never the source or the
answer).

A malformed or missing file, or grades that do not follow the pool line
for line, raise ReadsError naming the file and line.
"""

import os
import re
from statistics import mean

from lexdata import HERE, KINDS

READS = os.path.join(HERE, "reads")
GRADES = ("good", "weak", "ambiguous", "wrong")
PAIR = re.compile(r"([a-z]+)-([a-z]+)")
WORD = re.compile(r"[a-z]{2,}")
GOOD, WEAK, OUT = "good", "weak", "out"


class ReadsError(Exception):
    pass


class Grade:
    __slots__ = ("reader", "grade", "difficulty", "also", "note")

    def __init__(self, reader, grade, difficulty, also, note):
        self.reader, self.grade, self.difficulty, self.also, self.note = \
            reader, grade, difficulty, also, note


class Line:
    """One pool line with its grades (A, B and, where they split, C)."""

    def __init__(self, pair, index):
        self.pair = pair
        self.index = index   # place in the pool, 0-based
        self.grades = []

    def by(self, reader):
        return next((g for g in self.grades if g.reader == reader), None)

    @property
    def split(self):
        """A and B disagree on whether the line is good."""
        return (self.by("A").grade == GOOD) != (self.by("B").grade == GOOD)

    @property
    def verdict(self):
        a, b, c = self.by("A"), self.by("B"), self.by("C")
        if (c.grade == GOOD) if self.split else a.grade == GOOD:
            return GOOD
        if any(g.grade in ("wrong", "ambiguous") for g in self.grades):
            return OUT
        return WEAK

    @property
    def difficulty(self):
        return mean(g.difficulty for g in self.grades)

    @property
    def goods(self):
        """How many readers graded the line good."""
        return sum(g.grade == GOOD for g in self.grades)

    def others(self):
        """Every other right answer a reader listed, sorted."""
        words = {w for g in self.grades for w in g.also}
        return sorted(words - set(self.pair))

    def notes(self):
        return ["%s: %s" % (g.reader, g.note) for g in self.grades if g.note != "-"]


class Reads:
    def __init__(self, kind):
        self.kind = kind
        self.lines = {}    # (source, answer) -> Line
        self.order = []    # pairs in pool order

    def get(self, pair):
        return self.lines.get(tuple(pair))

    def with_words(self):
        """{frozenset of the two words: Line}, to tell a reversed line."""
        return {frozenset(p): line for p, line in self.lines.items()}


def _read(path):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
    except FileNotFoundError:
        raise ReadsError("%s: not found" % _shown(path))
    except (OSError, UnicodeDecodeError) as e:
        raise ReadsError("%s: cannot read (%s)" % (_shown(path), e))
    if text and not text.endswith("\n"):
        raise ReadsError("%s:%d: last line does not end with LF" % (_shown(path), text.count("\n") + 1))
    lines = text.split("\n")[:-1]
    for n, line in enumerate(lines, 1):
        if line.endswith("\r"):
            raise ReadsError("%s:%d: CR LF line end (LF only)" % (_shown(path), n))
    return lines


def _shown(path):
    return os.path.relpath(path)


def _pairs(path):
    out = []
    for n, line in enumerate(_read(path), 1):
        m = PAIR.fullmatch(line)
        if not m or m.group(1) == m.group(2):
            raise ReadsError("%s:%d: expected source-answer, got %r" % (_shown(path), n, line))
        out.append((m.group(1), m.group(2)))
    return out


def _grades(path, reader, pairs):
    rows = _read(path)
    if len(rows) != len(pairs):
        raise ReadsError("%s: %d lines for %d lines read" % (_shown(path), len(rows), len(pairs)))
    out = []
    for n, (row, want) in enumerate(zip(rows, pairs), 1):
        where = "%s:%d" % (_shown(path), n)
        f = row.split("\t")
        if len(f) != 5:
            raise ReadsError("%s: expected pair, grade, difficulty, also, note (5 tab-separated "
                             "fields), got %d" % (where, len(f)))
        pair, grade, difficulty, also, note = f
        if pair != "%s-%s" % want:
            raise ReadsError("%s: %r, but the line read is %s-%s" % ((where, pair) + want))
        if grade not in GRADES:
            raise ReadsError("%s: grade %r (one of %s)" % (where, grade, ", ".join(GRADES)))
        if difficulty not in ("1", "2", "3", "4", "5"):
            raise ReadsError("%s: difficulty %r (1 to 5)" % (where, difficulty))
        words = [] if also == "-" else also.split(",")
        bad = [w for w in words if not WORD.fullmatch(w)]
        if bad:
            raise ReadsError("%s: other answer %r is not a lower-case word of two letters or more"
                             % (where, bad[0]))
        if not note:
            raise ReadsError("%s: empty note (- for none)" % where)
        out.append(Grade(reader, grade, int(difficulty), tuple(words), note))
    return out


def pool(kind, folder=READS):
    """The pool lines of one list, in order; raises ReadsError."""
    return _pairs(os.path.join(folder, "pool-%s.txt" % kind))


def load(kind, folder=READS):
    """The Reads of one list; raises ReadsError."""
    if kind not in KINDS:
        raise ReadsError("unknown kind %r" % kind)
    path = lambda name: os.path.join(folder, name % kind)
    pool = _pairs(path("pool-%s.txt"))
    reads = Reads(kind)
    seen = {}
    for i, pair in enumerate(pool):
        key = frozenset(pair)
        if key in seen:
            raise ReadsError("%s:%d: %s-%s is read already on line %d"
                             % ((_shown(path("pool-%s.txt")), i + 1) + pair + (seen[key] + 1,)))
        seen[key] = i
        reads.lines[pair] = Line(pair, i)
        reads.order.append(pair)
    for reader in ("A", "B"):
        for pair, g in zip(pool, _grades(path("grades-%s-%%s.tsv" % reader), reader, pool)):
            reads.lines[pair].grades.append(g)
    third = _pairs(path("third-%s.txt"))
    split = [p for p in pool if reads.lines[p].split]
    if third != split:
        missing = [p for p in split if p not in third]
        extra = [p for p in third if p not in split]
        what = ("%s-%s: A and B split on good, but it is not listed" % missing[0] if missing else
                "%s-%s: A and B agree on it, so it needs no third read" % extra[0] if extra else
                "not in pool order")
        raise ReadsError("%s: %s" % (_shown(path("third-%s.txt")), what))
    for pair, g in zip(third, _grades(path("grades-C-%s.tsv"), "C", third)):
        reads.lines[pair].grades.append(g)
    return reads


def load_all(folder=READS):
    return {k: load(k, folder) for k in KINDS}


def agreement(reads):
    """(share of lines A and B grade alike, share they agree on good or not)."""
    lines = [reads.lines[p] for p in reads.order]
    same = sum(l.by("A").grade == l.by("B").grade for l in lines)
    return same / len(lines), sum(not l.split for l in lines) / len(lines)
