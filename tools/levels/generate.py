#!/usr/bin/env python3
"""Build data/levels/{antonyms,homophones,synonyms}.txt from the lexical data
and the hand lists beside this file.

    generate.py [--data DIR] [--out DIR]   write the three level files
    generate.py --check                    exit 1 if the committed files differ
    generate.py --list KIND                every proposal, best first, for curating

How a list is built:
1. Candidates come from the data: WordNet `!` pointers (antonyms), shared
   synsets within each word's two most common senses (synonyms), equal CMU
   pronunciations that pass the accent rules in lexdata.py (homophones).
   Words must be within the SUBTLEX rank limit, a-z only, not names, not in
   exclude-words.txt; pairs in exclude-pairs.txt and spelling variants go.
2. Each word proposes its first partner: the one whose shared sense is most
   common for both words (WordNet tag counts), then the more frequent
   partner.  choose.txt overrides a proposal.  Homophones have no first
   partner: each spelling, most frequent first, takes its most frequent
   partner not yet paired with it.
3. The easiest pairs (log of the rarer word's rank plus a little for length)
   fill the list, negative-prefix antonyms capped at 10%.
4. Levels are ordered easiest first, but a pair that shares a word with one
   of the last few levels, or repeats the previous prefix or ending, waits a
   few places.

Everything is sorted on full keys, so the output depends only on the data
and the hand lists.
"""

import argparse
import math
import os
import sys

import lexdata
from handlists import HandListError, HandLists
from lexdata import (ANSWER_MAX, ANSWER_MIN, FIRST_LEVEL, KINDS, LEVEL_COUNT,
                     PREFIX_SHARE, RANK_LIMIT, SOURCE_MAX, DataError,
                     DataMissing, Lexicon, negative_prefix)

ROOT = os.path.normpath(os.path.join(lexdata.HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "levels")

SYNONYM_SENSES = 2   # a synonym pair must share one of each word's top senses
RECENT_WORDS = 4     # no word reused within this many levels
LOOKAHEAD = 12       # how far a level may be pulled forward to break a run


class GenerateError(Exception):
    pass


def usable(word, kind, lex, hand):
    return (word.isalpha() and word.isascii() and word == word.lower()
            and (len(word) >= 2 or word == "i" and kind == "homophones")
            and lex.ranks.get(word, math.inf) <= RANK_LIMIT[kind]
            and word not in hand.exclude_words
            and not lexdata.proper_only(word, lex.forms, lex.wn, hand.common_words))


def sense_pos(lex, word, key):
    for i, s in enumerate(lex.wn.senses.get(word, ())):
        if s[0] == key:
            return i
    return 99


def candidates(kind, lex, hand):
    """{frozenset pair: {word: preference key of its partner}}"""
    out = {}
    wn = lex.wn

    def add(a, b, pa, pb):
        pair = frozenset((a, b))
        if pair in hand.exclude_pairs[kind]:
            return
        prefs = out.setdefault(pair, {})
        for w, p in ((a, pa), (b, pb)):
            if w not in prefs or p < prefs[w]:
                prefs[w] = p

    if kind == "antonyms":
        for pair, links in wn.antonyms.items():
            a, b = sorted(pair)
            if not (usable(a, kind, lex, hand) and usable(b, kind, lex, hand)):
                continue
            best = min(sense_pos(lex, a, ka if a in wn.synsets[ka] else kb)
                       + sense_pos(lex, b, kb if b in wn.synsets[kb] else ka)
                       for ka, kb in sorted(links))
            add(a, b, (False, best, lex.ranks[b], b), (False, best, lex.ranks[a], a))
    elif kind == "synonyms":
        for w in sorted(wn.senses):
            if not usable(w, kind, lex, hand):
                continue
            for iw, (key, _, _) in enumerate(wn.senses[w]):
                if key in wn.proper:
                    continue
                for p in sorted(set(wn.synsets.get(key, ()))):
                    if p <= w or not usable(p, kind, lex, hand):
                        continue
                    ip = sense_pos(lex, p, key)
                    if lexdata.spelling_variant(w, p) or negative_prefix(w, p):
                        continue
                    if p.startswith(w) or w.startswith(p):
                        continue  # one word inflected or derived from the other
                    # a rare sense is a candidate (choose.txt may take it) but
                    # never the generator's own proposal
                    weak = max(iw, ip) >= SYNONYM_SENSES
                    score = iw + ip
                    add(w, p, (weak, score, lex.ranks[p], p), (weak, score, lex.ranks[w], w))
    else:
        # a shared pronunciation must be primary for one word (checked in
        # homophone_problem); index every pronunciation to find the pairs
        seen = set()
        by_pron = {}
        for w, prons in lex.cmu.items():
            if usable(w, kind, lex, hand) and any(c in w for c in "aeiouy"):
                for p in prons:
                    by_pron.setdefault(p, set()).add(w)
        for p, words in sorted(by_pron.items()):
            for a in sorted(words):
                for b in sorted(words):
                    if b <= a or (a, b) in seen:
                        continue
                    seen.add((a, b))
                    if lexdata.homophone_problem(a, b, lex.cmu):
                        continue
                    if lexdata.spelling_variant(a, b, wn):
                        continue
                    add(a, b, (False, 0, lex.ranks[b], b), (False, 0, lex.ranks[a], a))
    return out


def answer_ok(source, answer):
    return ANSWER_MIN <= len(answer) <= ANSWER_MAX and len(source) <= SOURCE_MAX


def orient(kind, a, b, lex):
    """(source, answer) for a pair both words would name first.  Antonym and
    homophone answers are the more frequent word (the one a player finds);
    a synonym source is the more frequent word (the plain word, with its
    partner to find)."""
    x, y = sorted((a, b), key=lambda w: (lex.ranks[w], w))   # x more frequent
    src, ans = (x, y) if kind == "synonyms" else (y, x)
    if not answer_ok(src, ans) and answer_ok(ans, src):
        src, ans = ans, src
    return src, ans


def proposals(kind, lex, hand):
    """Returns (pairs, overridden): pairs as {(source, answer)}; overridden
    counts hand choices that differ from the generator's own proposal."""
    cands = candidates(kind, lex, hand)
    best = {}
    for pair, prefs in cands.items():
        for w, key in prefs.items():
            if key[0]:
                continue
            other = next(iter(pair - {w}))
            if w not in best or key < best[w][0]:
                best[w] = (key, other)
    auto = {}
    for w in sorted(best):
        p = best[w][1]
        if best.get(p, (None, None))[1] == w:
            src, ans = orient(kind, w, p, lex)
        else:
            src, ans = w, p
        if answer_ok(src, ans):
            auto[frozenset((src, ans))] = (src, ans)

    chosen = {}
    overridden = 0
    first = FIRST_LEVEL[kind].split("-")
    picks = dict(hand.choose[kind])
    picks.setdefault(first[0], first[1])
    for src in sorted(picks):
        ans = picks[src]
        pair = frozenset((src, ans))
        if pair not in cands:
            raise GenerateError("choose.txt: %s %s-%s is not a candidate (no data "
                                "relation, rare or excluded word)" % (kind, src, ans))
        if not answer_ok(src, ans):
            raise GenerateError("choose.txt: %s %s-%s breaks the length rules" % (kind, src, ans))
        if auto.get(pair) != (src, ans) and (best.get(src, (0, None))[1] != ans):
            overridden += 1
        chosen[pair] = (src, ans)
    sources = {s for s, _ in chosen.values()}
    if kind == "homophones":
        auto = {}
    for pair, (src, ans) in sorted(auto.items(), key=lambda kv: kv[1]):
        if pair in chosen:
            continue
        if src in sources:
            # the hand gave this source another partner; keep the pair only
            # the other way round, if that word has no level of its own
            if ans in sources or best.get(ans, (0, None))[1] != src:
                continue
            src, ans = ans, src
            if not answer_ok(src, ans):
                continue
        chosen[pair] = (src, ans)
        sources.add(src)
    if kind == "homophones":
        # Every spelling in a set like to/too/two is as good a partner as
        # another.  Going from the most frequent spelling down, each takes its
        # most frequent partner not yet paired with it, so a set of three
        # gives three levels (to-too, too-two, two-to) and a set of two one.
        partners = {}
        for pair, prefs in cands.items():
            for w, key in prefs.items():
                partners.setdefault(w, []).append((key, next(iter(pair - {w}))))
        for w in sorted(partners, key=lambda w: (lex.ranks[w], w)):
            if w in sources:
                continue
            for key, p in sorted(partners[w]):
                pair = frozenset((w, p))
                if pair not in chosen and answer_ok(w, p):
                    chosen[pair] = (w, p)
                    sources.add(w)
                    break
    return set(chosen.values()), overridden


def difficulty(pair, lex):
    src, ans = pair
    rarest = max(lex.ranks[src], lex.ranks[ans])
    return (round(math.log10(rarest) + 0.08 * len(ans) + 0.04 * len(src), 6), src, ans)


def is_prefix(pair):
    return negative_prefix(*pair) is not None


def select(kind, pairs, lex):
    n = LEVEL_COUNT[kind]
    first = tuple(FIRST_LEVEL[kind].split("-"))
    cap = int(n * PREFIX_SHARE) if kind == "antonyms" else n
    picked, prefixed = [first], int(is_prefix(first))
    for pair in sorted(pairs - {first}, key=lambda p: difficulty(p, lex)):
        if len(picked) == n:
            break
        if kind == "antonyms" and is_prefix(pair):
            if prefixed >= cap:
                continue
            prefixed += 1
        picked.append(pair)
    if len(picked) < n:
        raise GenerateError("%s: only %d usable pairs, %d needed; relax the "
                            "exclusions or add choices" % (kind, len(picked), n))
    return picked


def clashes(pair, recent, kind):
    words = set(pair)
    for i, prev in enumerate(reversed(recent[-RECENT_WORDS:])):
        if words & set(prev):
            return True
    if recent:
        prev = recent[-1]
        if is_prefix(pair) and is_prefix(prev):
            return True
        if len(recent) >= 2 and all(p[1][-3:] == pair[1][-3:] for p in recent[-2:]):
            return True
        if pair[0][:3] == prev[0][:3]:
            return True
    return False


def order(kind, picked, lex):
    first, rest = picked[0], sorted(picked[1:], key=lambda p: difficulty(p, lex))
    out = [first]
    while rest:
        for i, pair in enumerate(rest[:LOOKAHEAD]):
            if not clashes(pair, out, kind):
                break
        else:
            i = 0
        out.append(rest.pop(i))
    return out


def build(kind, lex, hand):
    pairs, overridden = proposals(kind, lex, hand)
    return order(kind, select(kind, pairs, lex), lex), overridden


def render(levels):
    return "".join("%s-%s\n" % p for p in levels)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--data", default=lexdata.DEFAULT_DATA, help="npm data folder")
    ap.add_argument("--out", default=OUT, help="where the level files go")
    ap.add_argument("--check", action="store_true", help="compare, do not write")
    ap.add_argument("--list", choices=KINDS, help="print every proposal of KIND")
    args = ap.parse_args(argv)
    try:
        lex = Lexicon(args.data)
        hand = HandLists()
        if args.list:
            pairs, _ = proposals(args.list, lex, hand)
            for p in sorted(pairs, key=lambda p: difficulty(p, lex)):
                print("%s-%s\t%d\t%d%s" % (p + (lex.ranks[p[0]], lex.ranks[p[1]],
                                                 "\tPREFIX" if is_prefix(p) else "")))
            return 0
        status = 0
        for kind in KINDS:
            levels, overridden = build(kind, lex, hand)
            text = render(levels)
            path = os.path.join(args.out, kind + ".txt")
            if args.check:
                try:
                    with open(path, encoding="utf-8", newline="") as f:
                        same = f.read() == text
                except OSError:
                    same = False
                if not same:
                    print("%s: differs from what the generator builds" % path, file=sys.stderr)
                    status = 1
            else:
                os.makedirs(args.out, exist_ok=True)
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
                print("%s: %d levels, %d chosen by hand over the first proposal"
                      % (os.path.relpath(path), len(levels), overridden))
        return status
    except DataMissing as e:
        print("generate: %s" % e, file=sys.stderr)
        return 77
    except (DataError, HandListError, GenerateError) as e:
        print("generate: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
