#!/usr/bin/env python3
"""Build data/levels/{antonyms,homophones,synonyms}.txt and .also from the
editors' reads (reads/, see grades.py) under the editor's rules.

    generate.py [--data DIR] [--out DIR]   write the three level files and their .also
    generate.py --check                    exit 1 if the committed files differ
    generate.py --list KIND                every pair the data proposes, easiest
                                           first: lines to pool for a next read
    generate.py --waivers KIND             the waivers.txt lines that would fill a
                                           list the rules leave short

How a list is built:
1. A pool line may ship when the reads allow it: good (A and B both, or C
   where they split), or weak (no reader found it wrong or ambiguous) to
   fill a list the good lines cannot fill.  It is shown as it was read.
   Each line must pass every check validate.py makes of a level on its
   own (rank, hand lists, the data's relation, US/UK spelling, clipped and
   unsafe words, an ambiguous source), and accept every right answer: its
   other answers (KIND.also) are the ones the readers listed and, for
   homophones, every ordinary word said like the source.
2. The first level is fixed.  Good lines come in first, the ones A and B
   agreed on before those C decided, more frequent words first; weak lines
   follow, those one reader found good first.  A line comes in when it
   keeps the list-wide rules: a word in one level only, one level a word
   family (homophones: a second, inflected level of a family), prefix
   antonyms within their share, inflected homophones within theirs, an
   antonym swap (up/down) twice at most.  When that leaves the list short,
   each group of lines tied by words or families gives the most levels it
   can, and then the lines waivers.txt names come in past the family rule
   and the shares, those that break fewest rules first.
3. Levels are ordered by the readers' mean difficulty, a weak line after
   the good ones of its difficulty, then by frequency (log of the rarer
   word's rank, a little for length), each level at the first place the
   rules allow: everyday words in the first levels, no prefix pair or
   inflected level in the first hundred, no weak line in the first third,
   a family's levels FAMILY_GAP apart (its first placed while there is room
   for the rest), and no run of prefix pairs or of one ending.

Everything is sorted on full keys, so the output depends only on the data,
the reads and the hand lists.
"""

import argparse
import math
import os
import sys

import editorial
import grades
import lexdata
import validate
from grades import ReadsError
from handlists import HandListError, HandLists
from lexdata import (FIRST_LEVEL, KINDS, LEVEL_COUNT, RANK_LIMIT, DataError, DataMissing, Lexicon,
                     negative_prefix)

ROOT = os.path.normpath(os.path.join(lexdata.HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "levels")

SYNONYM_SENSES = 2   # a synonym pair must share one of each word's top senses


class GenerateError(Exception):
    pass


def usable(word, kind, lex, hand):
    return (word.isalpha() and word.isascii() and word == word.lower()
            and len(word) >= 2
            and lex.ranks.get(word, math.inf) <= RANK_LIMIT[kind]
            and not editorial.excluded(word, hand.exclude_words, lex)
            and not editorial.excluded(word, hand.unsafe_words, lex)
            and _plain_word(word, lex, hand))


def _plain_word(word, lex, hand):
    """A word a player knows, not a name, not a clipped form, spelled alike
    in the US and the UK."""
    cache = lex.__dict__.setdefault("_plain", {})
    if word not in cache:
        cache[word] = editorial.known_word(word, lex) and not (
            lexdata.proper_only(word, lex.forms, lex.wn, hand.common_words)
            or any(rule in ("us-uk", "clipped") for rule, _ in validate.word_problems(word, lex, hand)))
    return cache[word]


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
                    if editorial.contains(w, p):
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
                    if lexdata.homophone_problem(a, b, lex.cmu, lex.stress):
                        continue
                    if lexdata.spelling_variant(a, b, wn) \
                            and frozenset((a, b)) not in hand.two_words[kind]:
                        continue
                    add(a, b, (False, 0, lex.ranks[b], b), (False, 0, lex.ranks[a], a))
    return out


def answer_ok(source, answer):
    return lexdata.length_ok(source, answer)


def orient(kind, a, b, lex):
    return lexdata.oriented(kind, a, b, lex.ranks)


def take_source(sources, src, ans):
    """The level (source, answer) if its source shows nowhere else yet, else None.

    The direction rule allows the other way round only when its source is taken.
    """
    if src in sources:
        src, ans = ans, src
        if src in sources or not answer_ok(src, ans):
            return None
    sources.add(src)
    return src, ans


def hand_picks(kind, cands, hand):
    """choose.txt (and the fixed first level) as {pair: (source, answer)}."""
    first = FIRST_LEVEL[kind].split("-")
    picks = dict(hand.choose[kind])
    picks.setdefault(first[0], first[1])
    out = {}
    for src in sorted(picks):
        ans = picks[src]
        pair = frozenset((src, ans))
        if pair not in cands:
            raise GenerateError("choose.txt: %s %s-%s is not a candidate (no data "
                                "relation, rare or excluded word)" % (kind, src, ans))
        if not answer_ok(src, ans):
            raise GenerateError("choose.txt: %s %s-%s breaks the length rules" % (kind, src, ans))
        out[pair] = (src, ans)
    return out


def first_partners(cands):
    """word -> its first partner: the best-ranked preference key."""
    best = {}
    for pair, prefs in cands.items():
        for w, key in prefs.items():
            if key[0]:
                continue
            other = next(iter(pair - {w}))
            if w not in best or key < best[w][0]:
                best[w] = (key, other)
    return {w: p for w, (_, p) in best.items()}


def proposals(kind, lex, hand):
    """Returns (pairs, overridden): pairs as {(source, answer)}; overridden
    counts hand choices that differ from the generator's own proposal."""
    cands = candidates(kind, lex, hand)
    chosen = hand_picks(kind, cands, hand)
    if kind == "homophones":
        return homophone_levels(cands, chosen, lex, hand)
    best = first_partners(cands)
    auto = {}
    for w in sorted(best):
        pair = frozenset((w, best[w]))
        level = orient(kind, w, best[w], lex)
        if pair not in chosen and answer_ok(*level) \
                and not editorial.second_answer(kind, level[0], level[1], lex, hand):
            auto[pair] = level
    overridden = sum(1 for pair, (src, ans) in chosen.items()
                     if auto.get(pair) != (src, ans))
    sources = {s for s, _ in chosen.values()}
    # easiest first, so the common pair keeps its natural direction when two
    # pairs want the same source (right-wrong before left-right)
    for pair, (src, ans) in sorted(auto.items(), key=lambda kv: difficulty(kv[1], lex)):
        level = take_source(sources, src, ans)
        if level:
            chosen[pair] = level
    return set(chosen.values()), overridden


def homophone_levels(cands, chosen, lex, hand):
    """One level a pair, shown the rule's way round unless only the other
    way has one clear answer: a source whose other spellings are rare and
    not inside the answer (to lies in too).  A spelling is the source of
    one level at most."""
    rarer_first = lambda p: sorted(((lex.ranks[w], w) for w in p), reverse=True)
    out = dict(chosen)
    sources = {s for s, _ in out.values()}
    for pair in sorted(cands, key=rarer_first):
        if pair in out:
            continue
        want = orient("homophones", *sorted(pair), lex)
        for src, ans in (want, want[::-1]):
            if src not in sources and answer_ok(src, ans) \
                    and not editorial.second_answer("homophones", src, ans, lex, hand):
                out[pair] = (src, ans)
                sources.add(src)
                break
    overridden = sum(1 for pair, level in chosen.items()
                     if orient("homophones", *sorted(pair), lex) != level)
    return set(out.values()), overridden


def difficulty(pair, lex):
    """Easy first: the rarer word's frequency, and a little for length.  An
    affix pair (kind-unkind) is easier than its rarer word says: it counts
    halfway (on a log scale) between its two words."""
    src, ans = pair
    rarest = max(lex.ranks[src], lex.ranks[ans])
    if editorial.affix_pair(src, ans):
        rarest = math.sqrt(rarest * min(lex.ranks[src], lex.ranks[ans]))
    return (round(math.log10(rarest) + 0.08 * len(ans) + 0.04 * len(src), 6), src, ans)


def is_prefix(pair):
    return editorial.affix_pair(*pair) is not None


def shippable(kind, reads, lex, hand):
    """{pair: other right answers} of the pool lines that may ship, each
    on its own (rule 1 of the module docstring)."""
    out = {}
    for pair in reads.order:
        line = reads.lines[pair]
        if line.verdict == grades.OUT or not lexdata.length_ok(*pair):
            continue
        also = accepted_answers(kind, pair[0], pair[1], lex, hand, reads)
        if not validate.pair_problems(kind, pair[0], pair[1], lex, hand, set(also)):
            out[pair] = also
    return out


def preference(line, lex):
    """Which line comes in first: good before weak; among good lines the
    ones A and B agreed on, among weak ones those a reader found good;
    then the more frequent words."""
    if line.verdict == grades.GOOD:
        return (0, line.split, difficulty(line.pair, lex))
    return (1, -line.goods, difficulty(line.pair, lex))


class Families:
    """The families of the levels taken so far, to tell whether another
    level may join (rule 2)."""

    def __init__(self, kind, lex):
        self.kind, self.lex = kind, lex
        self.owner = {}    # family key -> family id
        self.levels = {}   # family id -> [pair]
        self.made = 0      # family ids given out

    def keys(self, pair):
        return editorial.family_keys(self.kind, pair[0], pair[1], self.lex)

    def inflected(self, pair):
        return self.kind == "homophones" and bool(editorial.inflection_base(*pair, self.lex))

    def joins(self, pair):
        """The family ids the pair would join."""
        return sorted({self.owner[k] for k in self.keys(pair) if k in self.owner})

    def allows(self, pair, waived=False):
        """Whether the pair may join: a family of its own, or (homophones)
        the second level of one, inflected or beside an inflected level.  A
        waived level may be one more level of a family than the rule allows."""
        ids = self.joins(pair)
        if not ids:
            return True
        most = editorial.FAMILY_LEVELS if self.kind == "homophones" else 1
        if waived:   # it may join two families into one, within the limit
            return sum(len(self.levels[i]) for i in ids) < editorial.WAIVED_FAMILY_LEVELS[self.kind]
        if len(ids) > 1:
            return False
        mates = self.levels[ids[0]]
        return self.kind == "homophones" and len(mates) < most and \
            (self.inflected(pair) or any(self.inflected(m) for m in mates))

    def add(self, pair):
        ids = self.joins(pair)
        if ids:
            fid = ids[0]
        else:
            fid, self.made = self.made, self.made + 1
        self.levels.setdefault(fid, []).append(pair)
        for other in ids[1:]:   # a waived level that ties two families
            self.levels[fid] += self.levels.pop(other)
            for k, f in self.owner.items():
                if f == other:
                    self.owner[k] = fid
        for k in self.keys(pair):
            self.owner.setdefault(k, fid)
        return fid


class Picker:
    """The levels taken so far and the list-wide rules they keep (rule 2)."""

    def __init__(self, kind, lex):
        self.kind, self.lex = kind, lex
        self.n = LEVEL_COUNT[kind]
        self.picked, self.used, self.fams = [], set(), Families(kind, lex)
        self.affixed = self.inflected = 0
        self.swaps = {}

    def allows(self, pair, waiver=False):
        if self.used & set(pair):
            return False
        swap = editorial.swap_key(*pair) if self.kind == "antonyms" else None
        if swap and self.swaps.get(swap, 0) >= editorial.SWAP_MAX:
            return False
        if is_prefix(pair) and (self.kind != "antonyms" or not waiver
                                and self.affixed >= int(self.n * editorial.AFFIX_SHARE)):
            return False
        if self.fams.inflected(pair) and not waiver \
                and self.inflected >= int(self.n * editorial.INFLECTION_SHARE):
            return False
        return self.fams.allows(pair, waiver)

    def take(self, pair):
        self.picked.append(pair)
        self.used.update(pair)
        self.fams.add(pair)
        self.affixed += is_prefix(pair)
        self.inflected += self.fams.inflected(pair)
        swap = editorial.swap_key(*pair) if self.kind == "antonyms" else None
        if swap:
            self.swaps[swap] = self.swaps.get(swap, 0) + 1


def _components(kind, pairs, lex):
    """The pairs in groups that share a word or a family key, each group in
    the order given."""
    by_key = {}
    for p in pairs:
        for k in editorial.family_keys(kind, p[0], p[1], lex) | set(p):
            by_key.setdefault(k, []).append(p)
    seen, out = set(), []
    for p in pairs:
        if p in seen:
            continue
        group, todo = set(), [p]
        while todo:
            q = todo.pop()
            if q in group:
                continue
            group.add(q)
            for k in editorial.family_keys(kind, q[0], q[1], lex) | set(q):
                todo.extend(by_key[k])
        seen |= group
        out.append([q for q in pairs if q in group])
    return out


def _capped(kind, pair, lex):
    """Whether the pair counts against its list's share cap: prefix
    antonyms, inflected homophones."""
    if kind == "antonyms":
        return is_prefix(pair)
    return kind == "homophones" and bool(editorial.inflection_base(*pair, lex))


def _options(kind, group, lines, lex, exhaustive=16):
    """{capped count: (goods, levels, -rank sum, subset)}: the best subset of
    one group under the rules for each number of capped lines in it.  A
    group too large to search gives its greedy subset only."""
    def fresh():
        pick = Picker(kind, lex)
        pick.affixed = pick.inflected = -len(group)   # the caps are the caller's
        return pick

    if len(group) > exhaustive:
        pick = fresh()
        for p in group:
            if pick.allows(p):
                pick.take(p)
        subsets = [pick.picked]
    else:
        subsets = [[p for i, p in enumerate(group) if mask >> i & 1] for mask in range(1 << len(group))]
    out = {}
    for subset in subsets:
        pick = fresh()
        if not all(pick.allows(p) and pick.take(p) is None for p in subset):
            continue
        c = sum(_capped(kind, p, lex) for p in subset)
        k = (sum(lines[p].verdict == grades.GOOD for p in subset), len(subset),
             -sum(group.index(p) for p in subset))
        if c not in out or k > out[c][:3]:
            out[c] = k + (subset,)
    return out


def _most_levels(kind, groups, lines, lex, budget):
    """The union of one subset a group that gives the most levels (good ones
    first) with at most `budget` capped lines in all."""
    best = {0: ((0, 0, 0), ())}   # capped lines used -> (score, subsets)
    for group in groups:
        opts = _options(kind, group, lines, lex)
        nxt = {}
        for used, (score, chosen) in best.items():
            for c, (g, t, r, subset) in opts.items():
                if used + c > budget:
                    continue
                s = (score[0] + g, score[1] + t, score[2] + r)
                if used + c not in nxt or s > nxt[used + c][0]:
                    nxt[used + c] = (s, chosen + (tuple(subset),))
        best = nxt
    _, chosen = max(best.values(), key=lambda v: v[0])
    return {p for subset in chosen for p in subset}


def select(kind, lines, lex, hand, propose=False):
    """The levels of a list (rule 2): [pair], and the waived ones among them.
    Lines come in by preference; when that leaves the list short, each group
    of lines tied by words or families gives the most levels it can."""
    n = LEVEL_COUNT[kind]
    first = tuple(FIRST_LEVEL[kind].split("-"))
    if first not in lines:
        raise GenerateError("%s: the first level %s-%s cannot ship" % ((kind,) + first))
    ranked = [first] + sorted((p for p in lines if p != first),
                              key=lambda p: (preference(lines[p], lex), p))
    pick = Picker(kind, lex)
    for p in ranked:
        if len(pick.picked) < n and pick.allows(p):
            pick.take(p)
    if len(pick.picked) < n:
        pick = Picker(kind, lex)
        pick.take(first)
        cap = int(n * (editorial.AFFIX_SHARE if kind == "antonyms" else editorial.INFLECTION_SHARE))
        free = [p for p in ranked[1:] if pick.allows(p)]   # none the first level bars
        chosen = _most_levels(kind, _components(kind, free, lex), lines, lex,
                              cap - _capped(kind, first, lex))
        for p in ranked:
            if p in chosen and pick.allows(p):
                pick.take(p)
        for p in ranked:
            if len(pick.picked) < n and p not in pick.picked and pick.allows(p):
                pick.take(p)
    if propose:
        return ["%s %s-%s  %s; the list is short" % (kind, p[0], p[1], "; ".join(why))
                for p, why in waive(kind, pick, ranked, n)]
    waived = {p for p, _ in waive(kind, pick, ranked, n, hand.waivers[kind])}
    if len(pick.picked) < n:
        raise GenerateError("%s: the reads give only %d levels under the rules, %d needed; "
                            "read more lines, or waive the family rules for some in waivers.txt "
                            "(generate.py --waivers %s lists the best)"
                            % (kind, len(pick.picked), n, kind))
    return pick.picked, waived


def waive(kind, pick, ranked, n, only=None):
    """Fill the list past the rules: [(pair, the rules it breaks)] taken
    into pick, those that break fewest first, then by preference; with
    `only`, just the pairs waivers.txt names."""
    out = []
    while len(pick.picked) < n:
        best = None
        for rank, p in enumerate(ranked):
            if p in pick.picked or only is not None and frozenset(p) not in only \
                    or not pick.allows(p, waiver=True):
                continue
            why, extra = [], 0
            ids = pick.fams.joins(p)
            if ids:
                mates = [m for i in ids for m in pick.fams.levels[i]]
                most = editorial.FAMILY_LEVELS if kind == "homophones" else 1
                extra = max(len(mates) + 1 - most, 1) - 1   # a fourth level breaks the rule twice
                why.append("level %d of the family of %s"
                           % (len(mates) + 1, ", ".join("-".join(m) for m in mates)))
            if pick.fams.inflected(p) and pick.inflected >= int(n * editorial.INFLECTION_SHARE):
                why.append("an inflected level past the %d%% share" % round(editorial.INFLECTION_SHARE * 100))
            if is_prefix(p) and pick.affixed >= int(n * editorial.AFFIX_SHARE):
                why.append("a prefix pair past the %d%% share" % round(editorial.AFFIX_SHARE * 100))
            if best is None or (len(why) + extra, rank) < best[0]:
                best = ((len(why) + extra, rank), p, why)
        if best is None:
            break
        _, p, why = best
        pick.take(p)
        out.append((p, why))
    return out


def order_key(line, lex):
    """Easier first by the readers; a weak line after the good ones of its
    difficulty; then the more frequent words."""
    return (line.difficulty, line.verdict == grades.WEAK, difficulty(line.pair, lex), line.pair)


def order(kind, picked, lines, lex):
    """Easiest first by the readers (rule 3).  Each place takes the easiest
    level the rules allow there; a family's first level is placed while
    there is still room after it for the second, FAMILY_GAP on."""
    n = len(picked)
    first = picked[0]
    fill_from = math.ceil(LEVEL_COUNT[kind] * editorial.FILL_FROM)
    fams = Families(kind, lex)
    for p in picked:
        fams.add(p)
    family = {p: fams.joins(p)[0] for p in picked}   # after any merges
    size = {}
    for f in family.values():
        size[f] = size.get(f, 0) + 1
    placed_at = {}   # family id -> index of its last placed level
    placed = {}      # family id -> how many of its levels are placed
    rest = sorted(picked[1:], key=lambda p: order_key(lines[p], lex))
    out = [first]
    placed_at[family[first]] = 0
    placed[family[first]] = 1

    def latest(p):
        """The last place p may take: a family's level leaves room for the
        ones of it still to come."""
        f = family[p]
        return n - 1 - (size[f] - placed.get(f, 0) - 1) * editorial.FAMILY_GAP

    def fits(p, i, strict):
        line = lines[p]
        if i < editorial.EARLY_LEVELS and editorial.early_rank_problem(kind, i, p, lex):
            return False
        if line.verdict == grades.WEAK and i < fill_from:
            return False
        if i < editorial.AFFIX_FROM and is_prefix(p):
            return False
        if i < editorial.INFLECTION_FROM and fams.inflected(p):
            return False
        f = family[p]
        if f in placed_at and i - placed_at[f] < editorial.FAMILY_GAP:
            return False
        if strict:
            prev = out[-1]
            if is_prefix(p) and is_prefix(prev):
                return False
            if len(out) >= 2 and len({q[1][-3:] for q in out[-2:] + [p]}) == 1 \
                    and all(len(q[1]) > 3 for q in out[-2:] + [p]):
                return False
        return True

    while rest:
        i = len(out)
        due = sorted((latest(p), k) for k, p in enumerate(rest) if latest(p) < n - 1)
        # a level whose last place has come goes now (earliest first)
        urgent = [k for d, k in due if d <= i + sum(1 for e, _ in due if e <= d) - 1]
        pick = next((k for k in urgent if fits(rest[k], i, False)), None)
        if pick is None:
            pick = next((k for k, p in enumerate(rest) if fits(p, i, True)), None)
        if pick is None:
            pick = next((k for k, p in enumerate(rest) if fits(p, i, False)), None)
        if pick is None:
            raise GenerateError("%s: no level may take place %d under the order rules"
                                % (kind, i + 1))
        p = rest.pop(pick)
        out.append(p)
        placed_at[family[p]] = i
        placed[family[p]] = placed.get(family[p], 0) + 1
    return out


def build(kind, lex, hand, reads):
    """(levels, {pair: other answers}, waived levels)."""
    lines_ok = shippable(kind, reads, lex, hand)
    lines = {p: reads.lines[p] for p in lines_ok}
    picked, waived = select(kind, lines, lex, hand)
    levels = order(kind, picked, lines, lex)
    return levels, {p: lines_ok[p] for p in levels}, waived


def derived_note(pair, lex):
    """Marks a pair that is sound only through a pronunciation built from a
    base (creaks from creak), for the curator to see."""
    return "".join("\tDERIVED %s<%s" % (w, lex.derived[w]) for w in pair if w in lex.derived)


def render(levels):
    return "".join("%s-%s\n" % p for p in levels)


def accepted_answers(kind, source, answer, lex, hand, reads=None):
    """The other words a player may rightly trace for `source`, sorted: the
    ones the readers listed for the line, those also.txt adds and, for
    homophones, every ordinary word said like it by the accent rules (to for
    two-too, i for aye-eye).  A sound-alike the board could not hold, a
    name, a rare word or one the hand lists exclude is left out."""
    out = set(hand.also[kind].get((source, answer), ()))
    line = reads.get((source, answer)) if reads is not None else None
    if line is not None:
        out.update(line.others())
    if kind == "homophones":
        for w in editorial.partners(kind, source, lex, hand):
            if not (w.isalpha() and w.isascii() and w == w.lower()):
                continue
            if len(w) == 1 and w not in ("a", "i"):
                continue  # a letter's name (c for sea) is no word to trace
            if lex.ranks.get(w, math.inf) > RANK_LIMIT[kind] or not editorial.known_word(w, lex):
                continue
            if lexdata.proper_only(w, lex.forms, lex.wn, hand.common_words):
                continue
            if editorial.excluded(w, hand.exclude_words, lex) or editorial.excluded(w, hand.unsafe_words, lex):
                continue
            out.add(w)
    return sorted(out - {source, answer})


def render_also(levels, also):
    """KIND.also: one line per level with other right answers, "source-answer|a,b"."""
    return "".join("%s-%s|%s\n" % (src, ans, ",".join(also[(src, ans)]))
                   for src, ans in levels if also.get((src, ans)))


def _write_or_check(path, text, check):
    """Writes text to path, or with check says whether the file already holds it."""
    if check:
        try:
            with open(path, encoding="utf-8", newline="") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print("%s: differs from what the generator builds" % path, file=sys.stderr)
        return same
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return True


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--data", default=lexdata.DEFAULT_DATA, help="npm data folder")
    ap.add_argument("--out", default=OUT, help="where the level files go")
    ap.add_argument("--reads", default=grades.READS, help="folder of the readers' grades")
    ap.add_argument("--check", action="store_true", help="compare, do not write")
    ap.add_argument("--list", choices=KINDS, help="print every proposal of KIND")
    ap.add_argument("--waivers", choices=KINDS, metavar="KIND",
                    help="print the waivers.txt lines that would fill KIND to its count")
    args = ap.parse_args(argv)
    try:
        lex = Lexicon.load(args.data)
        hand = HandLists()
        if args.list:
            pairs, _ = proposals(args.list, lex, hand)
            for p in sorted(pairs, key=lambda p: difficulty(p, lex)):
                print("%s-%s\t%d\t%d%s%s" % (p + (lex.ranks[p[0]], lex.ranks[p[1]],
                                                   "\tPREFIX" if is_prefix(p) else "",
                                                   derived_note(p, lex))))
            return 0
        reads = grades.load_all(args.reads)
        if args.waivers:
            kind = args.waivers
            lines = {p: reads[kind].lines[p] for p in shippable(kind, reads[kind], lex, hand)}
            for line in select(kind, lines, lex, HandLists.without_waivers(hand), propose=True):
                print(line)
            return 0
        status = 0
        for kind in KINDS:
            levels, also, waived = build(kind, lex, hand, reads[kind])
            path = os.path.join(args.out, kind + ".txt")
            also_text = render_also(levels, also)
            if not _write_or_check(path, render(levels), args.check):
                status = 1
            if not _write_or_check(os.path.join(args.out, kind + ".also"), also_text, args.check):
                status = 1
            if not args.check:
                weak = sum(1 for p in levels if reads[kind].lines[p].verdict == grades.WEAK)
                print("%s: %d levels, %d good and %d weak fill (%d with other right answers)%s"
                      % (os.path.relpath(path), len(levels), len(levels) - weak, weak,
                         also_text.count("\n"),
                         ", %d kept past the rules (waivers.txt)" % len(waived)
                         if waived else ""))
        return status
    except DataMissing as e:
        print("generate: %s" % e, file=sys.stderr)
        return 77
    except (DataError, HandListError, ReadsError, GenerateError) as e:
        print("generate: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
