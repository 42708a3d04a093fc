#!/usr/bin/env python3
"""Write a short meaning for both words of every level, for the panel that
shows when a level is solved.

    meanings.py [--data DIR]   write data/levels/{antonyms,homophones,synonyms}.meanings
    meanings.py --check        exit 1 if the committed files differ from what it writes

Each meaning is the sense the pair uses: for antonyms the WordNet sense that
carries the antonym link (else the closest pair of senses), for synonyms the
synset the two share, for homophones each word's own most common sense,
never one it shares with its partner.  The WordNet gloss is shortened (its
first definition, no examples or asides, cut at a clause boundary to fit
MAX_LEN) unless meanings-edits.txt gives the text:

    KIND WORD PARTNER<TAB>meaning    for this word in its pair with PARTNER
    KIND WORD<TAB>meaning            for this word with any partner

Both keys name words, not line numbers, so the edits survive a rebuilt list.
A word with neither an edit nor a WordNet sense gets an empty meaning, is
printed, and makes the run exit 1; validate.py rejects the empty meaning.

Output, one file per list (UTF-8, LF): '#' comment lines, then one line per
level in the level file's order:

    source-answer<TAB>meaning of source<TAB>meaning of answer

Exit codes: 0 written or up to date, 1 differs (--check) or a word has no
meaning, 2 a file is unreadable or an edit is malformed, 77 no lexical data.
"""

import argparse
import math
import os
import re
import sys
import unicodedata

import grades
import lexdata
from lexdata import KINDS, DataError, DataMissing

ROOT = os.path.normpath(os.path.join(lexdata.HERE, "..", ".."))
LEVELS = os.path.join(ROOT, "data", "levels")
EDITS = os.path.join(lexdata.HERE, "meanings-edits.txt")
SUFFIX = ".meanings"
MAX_LEN = 60
HEADER = ("# %s: what each word of a level means in its pair. Derived from WordNet 3.1 "
          "(Princeton University) and edited by hand; licence in WORDNET-LICENSE.")
COMMENT = "#"
PAIR = re.compile(r"([a-z]+)-([a-z]+)")
WORD = re.compile(r"[a-z]+")

# A meaning is one short line: printable ASCII, trimmed, opening lower-case.
# A capital is allowed for a name (Mars) but not for a word that only opens
# a sentence.
SENTENCE_WORDS = {"a", "an", "the", "to", "of", "in", "on", "at", "for", "with", "by",
                  "not", "having", "being", "someone", "something", "one", "any",
                  "used", "make", "made", "cause", "causing", "become", "relating"}


class InputError(Exception):
    """A level file or the edits file cannot be read or is malformed."""


def meaning_problem(text):
    """Why text is no well-formed meaning, or None."""
    if text == "":
        return "empty meaning"
    bad = sorted({c for c in text if not " " <= c <= "~"})
    if bad:
        return "characters other than printable ASCII: %s" % ", ".join(repr(c) for c in bad)
    if text != text.strip():
        return "space at the start or end"
    if len(text) > MAX_LEN:
        return "%d characters (at most %d)" % (len(text), MAX_LEN)
    first = re.match(r"[A-Za-z]+", text)
    if first and text[0].isupper():
        word = first.group(0)
        if word.lower() in SENTENCE_WORDS or (len(word) > 1 and word.isupper()):
            return "opens with a capital (lower case unless a name): %r" % word
    return None


def split_line(line):
    """(source, answer, source meaning, answer meaning) of a meanings line,
    or a string saying what is wrong with it."""
    fields = line.split("\t")
    if len(fields) != 3:
        return "expected source-answer<TAB>meaning<TAB>meaning, got %d field(s)" % len(fields)
    m = PAIR.fullmatch(fields[0])
    if not m:
        return "first field %r is not source-answer" % fields[0]
    return m.group(1), m.group(2), fields[1], fields[2]


# --- reading WordNet's glosses ---------------------------------------------

class Glosses(lexdata.WordNet):
    """lexdata's WordNet reading with each synset's gloss kept."""

    def __init__(self, data_dir):
        self.gloss = {}
        super().__init__(data_dir)

    def _parse_line(self, posname, line, pending):
        super()._parse_line(posname, line, pending)
        head, _, gloss = line.partition(" | ")
        self.gloss[posname + ":" + head.split(None, 1)[0]] = gloss.strip()


def lemma_senses(wn, word):
    """The senses of word, or of the lemma it is a form of (sees -> see,
    fined -> fine, rapped -> rap, bolder -> bold): [(synset key, tag count,
    sense number)], most common first."""
    for base in inflection_bases(word):
        if wn.senses.get(base):
            return wn.senses[base]
    return []


def inflection_bases(word):
    """word, then the lemmas it may be a form of, likeliest first: the plain
    -s before -es (sees is see+s, not se+es), the e-word before the bare
    stem (fined is fine+d), then a doubled consonant undone and y for i."""
    out = [word]

    def stem(suf, *ends):
        if word.endswith(suf) and len(word) > len(suf) + 1:
            base = word[: -len(suf)]
            out.extend(base + e for e in ends)
            return base
        return None

    if not word.endswith("ss"):
        stem("s", "")
    es = stem("es", "")
    if es is not None and not es.endswith(("s", "x", "z", "ch", "sh", "o")):
        out.pop()
    stem("ies", "y")
    stem("ed", "e", "")
    stem("ied", "y")
    stem("ing", "", "e")
    stem("er", "", "e")
    stem("est", "", "e")
    for suf in ("ed", "ing", "er", "est"):
        base = word[: -len(suf)] if word.endswith(suf) else ""
        if len(base) > 2 and base[-1] == base[-2] and base[-1] not in "aeiouls":
            out.append(base[:-1])
    return out


def antonym_sense(wn, word, partner):
    """The synset of word that the antonym link to partner starts from; with
    no link, word's sense in the part of speech both words share that is the
    most common for the two together."""
    mine = lemma_senses(wn, word)
    order = {key: i for i, (key, _, _) in enumerate(mine)}
    linked = {k for pair in wn.antonyms.get(frozenset((word, partner)), ()) for k in pair}
    hits = sorted((order[k], k) for k in linked if k in order)
    if hits:
        return hits[0][1]
    return closest_sense(mine, lemma_senses(wn, partner))


def closest_sense(mine, theirs):
    pos_rank = {}
    for i, (key, _, _) in enumerate(theirs):
        pos_rank.setdefault(key.split(":")[0], i)
    best = None
    for i, (key, _, _) in enumerate(mine):
        j = pos_rank.get(key.split(":")[0])
        if j is not None and (best is None or i + j < best[0]):
            best = (i + j, key)
    if best:
        return best[1]
    return mine[0][0] if mine else None


def synonym_sense(wn, word, partner):
    """The synset the two words share that is most common for both."""
    mine, theirs = lemma_senses(wn, word), lemma_senses(wn, partner)
    order = {key: i for i, (key, _, _) in enumerate(theirs)}
    shared = [(i + order[key], key) for i, (key, _, _) in enumerate(mine) if key in order]
    if shared:
        return min(shared)[1]
    return closest_sense(mine, theirs)


def homophone_sense(wn, word, partner):
    """word's most common sense that its partner does not share (a shared one
    would mean the partner's word, not this one) and that names no person,
    place or group (Ate the goddess, OR for Oregon)."""
    theirs = {key for key, _, _ in lemma_senses(wn, partner)}
    for key, _, _ in lemma_senses(wn, word):
        if key not in theirs and key not in wn.proper:
            return key
    return None


SENSE = {"antonyms": antonym_sense, "synonyms": synonym_sense, "homophones": homophone_sense}


# --- shortening a gloss ----------------------------------------------------

# Where a long definition may be cut: before a comma, a semicolon, "or", or a
# clause that only narrows the meaning.
CUTS = re.compile(r",\s| or | and | that | which | who | especially | usually | as in | by | in order ")
# Words a cut must not leave at the end.
DANGLING = {"a", "an", "the", "of", "to", "in", "on", "at", "for", "with", "by", "or", "and",
            "as", "from", "that", "which", "its", "their", "is", "be", "into", "than"}


def to_ascii(text):
    text = text.replace("`", "'")
    text = unicodedata.normalize("NFKD", text)
    return "".join(c for c in text if " " <= c <= "~")


def first_definition(gloss):
    """The gloss up to its first example or second definition, with
    parenthesised asides ((usually followed by `to')) removed."""
    text = to_ascii(gloss)
    text = re.split(r';\s*"|\s"', text, 1)[0]
    text = text.split(";", 1)[0]
    while True:
        shorter = re.sub(r"\([^()]*\)", "", text)
        if shorter == text:
            break
        text = shorter
    text = re.sub(r"\s+", " ", text).strip(" ,.:;-")
    text = re.sub(r"\s+([,;:])", r"\1", text)
    return text


def shorten(gloss):
    """(meaning, cut) from a gloss: its first definition, cut at the last
    clause boundary that fits MAX_LEN; cut is True when no boundary fitted
    and the text had to end mid-clause."""
    text = first_definition(gloss)
    if text and text[0].isupper():
        first = re.match(r"[A-Za-z]+", text)
        if first and first.group(0).lower() in SENTENCE_WORDS:
            text = text[0].lower() + text[1:]
    if len(text) <= MAX_LEN:
        return text, False
    ends = [m.start() for m in CUTS.finditer(text) if 12 <= m.start() <= MAX_LEN]
    if ends:
        return trim(text[:ends[-1]]), False
    return trim(text[:MAX_LEN + 1].rsplit(" ", 1)[0]), True


def trim(text):
    words = text.rstrip(" ,;:").split(" ")
    while len(words) > 1 and words[-1].lower() in DANGLING:
        words.pop()
    return " ".join(words).rstrip(" ,;:")


# --- hand edits ------------------------------------------------------------

def read_edits(path):
    """{(kind, word, partner or None): (meaning, line number)}."""
    try:
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
    except FileNotFoundError:
        return {}
    except (OSError, UnicodeDecodeError) as e:
        raise InputError("%s: cannot read (%s)" % (path, e))
    shown = os.path.relpath(path)
    edits = {}
    for n, line in enumerate(text.split("\n"), 1):
        if line.endswith("\r"):
            raise InputError("%s:%d: CR LF line end (LF only)" % (shown, n))
        if line.strip() == "" or line.startswith(COMMENT):
            continue
        key, tab, meaning = line.partition("\t")
        words = key.split(" ")
        if not tab or "\t" in meaning:
            raise InputError("%s:%d: expected KIND WORD [PARTNER]<TAB>meaning" % (shown, n))
        if words[0] not in KINDS:
            raise InputError("%s:%d: unknown kind %r (one of %s)"
                            % (shown, n, words[0], ", ".join(KINDS)))
        if len(words) not in (2, 3) or not all(WORD.fullmatch(w) for w in words[1:]):
            raise InputError("%s:%d: expected KIND WORD [PARTNER] in lower-case a-z, got %r"
                            % (shown, n, key))
        why = meaning_problem(meaning)
        if why:
            raise InputError("%s:%d: %s" % (shown, n, why))
        k = (words[0], words[1], words[2] if len(words) == 3 else None)
        if k in edits:
            raise InputError("%s:%d: %s already given on line %d" % (shown, n, key, edits[k][1]))
        edits[k] = (meaning, n)
    return edits


# --- building the files ----------------------------------------------------

def read_level_file(path):
    """[(source, answer)] of a level file; raises InputError on a bad line."""
    try:
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        raise InputError("%s: cannot read (%s)" % (path, e))
    out = []
    for n, line in enumerate(text.split("\n")[:-1] if text.endswith("\n") else text.split("\n"), 1):
        m = PAIR.fullmatch(line)
        if not m:
            raise InputError("%s:%d: not a source-answer line: %r (run validate.py)"
                            % (os.path.relpath(path), n, line))
        out.append((m.group(1), m.group(2)))
    return out


class Stats:
    def __init__(self):
        self.pair_edit = self.word_edit = self.gloss = self.cut = 0
        self.missing = []   # (kind, line, word, partner)
        self.used = set()


def meaning_of(kind, word, partner, wn, edits, stats):
    for key in ((kind, word, partner), (kind, word, None)):
        if key in edits:
            stats.used.add(key)
            if key[2] is None:
                stats.word_edit += 1
            else:
                stats.pair_edit += 1
            return edits[key][0], None
    sense = SENSE[kind](wn, word, partner)
    if sense is None:
        return "", "no WordNet sense"
    text, cut = shorten(wn.gloss[sense])
    if not text:
        return "", "WordNet gloss is empty"
    stats.gloss += 1
    if cut:
        stats.cut += 1
        return text, "gloss cut mid-clause"
    if re.search(r"\b%s\b" % re.escape(partner), text):
        return text, "gloss names the partner"
    return text, None


def render(kind, levels, wn, edits, stats, notes):
    out = [HEADER % kind]
    for n, (src, ans) in enumerate(levels, 1):
        cells = []
        for word, partner in ((src, ans), (ans, src)):
            text, note = meaning_of(kind, word, partner, wn, edits, stats)
            if not text:
                stats.missing.append((kind, n, word, partner))
            if note:
                notes.append("%s.txt:%d: %s (%s-%s): %s: %s" % (kind, n, word, src, ans, note, text))
            cells.append(text)
        out.append("%s-%s\t%s\t%s" % ((src, ans) + tuple(cells)))
    return "\n".join(out) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--data", default=lexdata.DEFAULT_DATA, help="npm data folder")
    ap.add_argument("--levels", default=LEVELS, help="folder of the level files; output goes beside them")
    ap.add_argument("--edits", default=EDITS, help="hand edits file")
    ap.add_argument("--reads", default=grades.READS,
                    help="folder of the readers' pools (an edit for a pooled word is never unused)")
    ap.add_argument("--check", action="store_true", help="compare, do not write")
    ap.add_argument("--notes", action="store_true",
                    help="also list meanings to review: cut mid-clause or naming the partner")
    args = ap.parse_args(argv)
    try:
        lexdata.check_installed(args.data)
        edits = read_edits(args.edits)
        lists = {k: read_level_file(os.path.join(args.levels, k + ".txt")) for k in KINDS}
        wn = Glosses(args.data)
        pools = {k: grades.pool(k, args.reads) for k in KINDS}
    except DataMissing as e:
        print("meanings: %s" % e, file=sys.stderr)
        return 77
    except (DataError, InputError, grades.ReadsError) as e:
        print("meanings: %s" % e, file=sys.stderr)
        return 2
    stats, notes = Stats(), []
    status = 0
    for kind in KINDS:
        text = render(kind, lists[kind], wn, edits, stats, notes)
        path = os.path.join(args.levels, kind + SUFFIX)
        if args.check:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    same = f.read() == text
            except (OSError, UnicodeDecodeError):
                same = False
            if not same:
                print("%s: differs from what meanings.py writes" % path, file=sys.stderr)
                status = 1
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    for kind, n, word, partner in stats.missing:
        print("%s.txt:%d: no meaning for %r (pair with %r): add a line to %s"
              % (kind, n, word, partner, os.path.basename(args.edits)), file=sys.stderr)
    if args.notes:
        for line in notes:
            print(line)
    if not args.check:
        # an edit for a word of a pooled line is kept for the lines a rebuild may ship
        pooled = {(kind, w) for kind in KINDS for pair in pools.get(kind, ()) for w in pair}
        unused = sorted((n, k) for k, (_, n) in edits.items()
                        if k not in stats.used and (k[0], k[1]) not in pooled)
        for n, k in unused:
            print("%s:%d: unused edit %s" % (os.path.basename(args.edits), n, " ".join(w for w in k if w)),
                  file=sys.stderr)
        print("meanings: %d from a pair edit, %d from a word edit, %d from a shortened gloss "
              "(%d cut mid-clause), %d with none"
              % (stats.pair_edit, stats.word_edit, stats.gloss, stats.cut, len(stats.missing)),
              file=sys.stderr)
    if stats.missing:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
