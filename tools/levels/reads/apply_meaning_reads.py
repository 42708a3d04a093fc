#!/usr/bin/env python3
"""Turns the editors' reads of the meanings into hand edits (meanings-edits.txt).

    apply_meaning_reads.py            rewrite meanings-edits.txt, then run meanings.py

Readers A and B graded every shipped meaning (meanings-grades-A/B-KIND.tsv); where either
did not grade it good, reader C chose the better of the two meanings offered (the one in
the file and a reader's rewrite, or the two readers' rewrites) or wrote its own
(meanings-choose-KIND.tsv, meanings-grades-C-KIND.tsv). C's choice becomes an edit for the
word in its pair, unless it is what the file already says.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "data", "levels"))
EDITS = os.path.normpath(os.path.join(HERE, "..", "meanings-edits.txt"))
KINDS = ("antonyms", "homophones", "synonyms")
SECTION = "# from the editors' reads (tools/levels/reads/apply_meaning_reads.py)"


def rows(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def main():
    chosen = {}
    for kind in KINDS:
        shipped = {r[0]: r[1:] for r in rows(os.path.join(LEVELS, kind + ".meanings"))}
        for pair, word, choice, meaning in rows(os.path.join(HERE, "meanings-grades-C-%s.tsv" % kind)):
            source, answer = pair.split("-")
            partner = answer if word == source else source
            now = shipped[pair][0 if word == source else 1]
            meaning = meaning.strip()
            if meaning and meaning != now:
                chosen[(kind, word, partner)] = meaning
    with open(EDITS, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if SECTION in lines:
        lines = lines[:lines.index(SECTION)]
    while lines and lines[-1] == "":
        lines.pop()
    kept = []
    for line in lines:
        key = tuple(line.split("\t", 1)[0].split(" ")) if "\t" in line and not line.startswith("#") else None
        if key and len(key) == 3 and key in chosen:
            continue  # the reads' choice takes its place
        kept.append(line)
    kept += ["", SECTION]
    kept += ["%s %s %s\t%s" % (k + (m,)) for k, m in sorted(chosen.items())]
    with open(EDITS, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(kept) + "\n")
    print("%d meanings chosen by the reads" % len(chosen))
    return 0


if __name__ == "__main__":
    sys.exit(main())
