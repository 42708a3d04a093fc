#!/usr/bin/env python3
"""Build data/levels/{antonyms,homophones,synonyms}.txt from the lexical data
and the hand lists beside this file.

    generate.py [--data DIR] [--out DIR]   write the three level files
    generate.py --check                    exit 1 if the committed files differ
    generate.py --list KIND                every proposal, best first, for curating

How a list is built:
1. Candidates come from the data: WordNet `!` pointers (antonyms), shared
   synsets within each word's two most common senses (synonyms), equal CMU
   pronunciations that pass the accent rules in lexdata.py (homophones;
   an inflection CMU lacks is said as its base plus the regular ending,
   and --list marks such pairs DERIVED).
   Words must be within the SUBTLEX rank limit, a-z only, words a player
   knows, not names, clipped forms or spelled differently in the US and the
   UK (editorial.py), not in exclude-words.txt or unsafe-words.txt (nor a
   regular form of a word there); pairs in exclude-pairs.txt and spelling
   variants go (two-words.txt keeps pairs WordNet wrongly files as one
   word), and so do synonyms where one word holds the other.
2. Each word proposes its first partner: the one whose shared sense is most
   common for both words (WordNet tag counts), then the more frequent
   partner.  choose.txt overrides a proposal.  Homophones have no first
   partner: each spelling, most frequent first, takes its most frequent
   partner not yet paired with it.  A level whose source has a second answer
   (editorial.second_answer) is not proposed; a homophone pair is shown the
   other way round when only that way has one answer.
3. The easiest pairs (log of the rarer word's rank plus a little for length)
   fill the list under the list-wide limits: affix antonyms at most 5%, one
   antonym family at most twice, homophone inflections by the stages in
   editorial.INFLECTION_STAGES, and no source shown in another level.
4. Levels are ordered easiest first, but the first levels take only
   everyday words, and a pair that shares a word with one of the last few
   levels, or repeats the previous prefix or ending, waits a few places.

Everything is sorted on full keys, so the output depends only on the data
and the hand lists.
"""

import argparse
import math
import os
import sys

import editorial
import lexdata
from handlists import HandListError, HandLists
from lexdata import (FIRST_LEVEL, KINDS, LEVEL_COUNT, MAX_WORD_USES, RANK_LIMIT, REUSE_GAP,
                     DataError, DataMissing, Lexicon, negative_prefix)

ROOT = os.path.normpath(os.path.join(lexdata.HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "levels")

SYNONYM_SENSES = 2   # a synonym pair must share one of each word's top senses
LOOKAHEAD = 12       # how far a level may be pulled forward to break a run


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
                           or editorial.clipped_form(word, lex)
                           or editorial.other_spelling(word, lex.wn))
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


def stems(word):
    return set(lexdata.base_forms(word))


def select(kind, pairs, lex, hand):
    """The easiest pairs under the list-wide limits: affix antonyms capped
    and no antonym family more than FAMILY_MAX times; for homophones one
    level for a pair and its inflections, and inflections capped, and when
    that falls short the pairs waivers.txt keeps past those two rules.  A
    word (or an inflection of it) is used once while the data allows: pairs
    that would reuse one only come in when the once-only pass falls short,
    and never a source shown elsewhere, whose other partner would be a
    second answer."""
    n = LEVEL_COUNT[kind]
    first = tuple(FIRST_LEVEL[kind].split("-"))
    affix_cap = int(n * editorial.AFFIX_SHARE) if kind == "antonyms" else n
    # homophone inflections come in by stages, each only when the one before
    # falls short (see editorial.INFLECTION_STAGES)
    stages = editorial.INFLECTION_STAGES if kind == "homophones" else [(1.0, editorial.FAMILY_MAX)]
    ranked = sorted(pairs - {first}, key=lambda p: difficulty(p, lex))
    picked = [first]
    affixed = int(is_prefix(first))
    inflected = 0
    uses, as_source, in_family = {}, {first[0]}, {}

    def family_of(pair):
        if kind == "homophones":
            return frozenset(editorial.inflection_base(*pair, lex) or pair)
        return editorial.family_key(*pair)

    def count(pair):
        for w in pair:
            for s in stems(w) if kind != "homophones" else {w}:
                uses[s] = uses.get(s, 0) + 1
        f = family_of(pair)
        if f:
            in_family[f] = in_family.get(f, 0) + 1

    count(first)
    passes = [(limit, share, family_max, False) for share, family_max in stages
              for limit in (1, MAX_WORD_USES)]
    waived = hand.waivers[kind]
    if waived:
        passes.append((MAX_WORD_USES, 1.0, editorial.WAIVED_FAMILY_MAX, True))
    used_waivers = set()
    for limit, share, family_max, waivers_only in passes:
        inflection_cap = int(n * share)
        for pair in ranked:
            if len(picked) == n:
                break
            if pair in picked or waivers_only and frozenset(pair) not in waived:
                continue
            words = pair if kind == "homophones" else [s for w in pair for s in stems(w)]
            if max(uses.get(s, 0) for s in words) >= limit:
                continue
            if uses.get(pair[0]) or pair[1] in as_source:
                continue
            f = family_of(pair)
            if f and in_family.get(f, 0) >= family_max:
                continue
            if is_prefix(pair) and (kind != "antonyms" or affixed >= affix_cap):
                continue
            infl = kind == "homophones" and editorial.inflection_base(*pair, lex)
            if infl and inflected >= inflection_cap:
                continue
            affixed += int(is_prefix(pair))
            inflected += int(bool(infl))
            if waivers_only:
                used_waivers.add(pair)
            picked.append(pair)
            as_source.add(pair[0])
            count(pair)
    if len(picked) < n:
        raise GenerateError("%s: only %d usable pairs, %d needed; relax the "
                            "exclusions or add choices" % (kind, len(picked), n))
    return picked, used_waivers


def shared(pair, prev, sets):
    """Two levels a player would see as the same answer: a common word or
    stem, one homophone set or one family (wrap-rap, wrapper-rapper)."""
    if sets is not None and pair in sets and prev in sets:
        (key, fam), (pkey, pfam) = sets[pair], sets[prev]
        if key is not None and key == pkey or fam == pfam:
            return True
    a = set().union(*(stems(w) for w in pair))
    return bool(a & set().union(*(stems(w) for w in prev)))


def clashes(pair, recent, sets):
    if any(shared(pair, prev, sets) for prev in recent[-REUSE_GAP:]):
        return "far"
    prev = recent[-1]
    if is_prefix(pair) and is_prefix(prev):
        return "near"
    if len(recent) >= 2 and all(p[1][-3:] == pair[1][-3:] for p in recent[-2:]):
        return "near"
    if pair[0][:3] == prev[0][:3]:
        return "near"
    return None


def order(kind, picked, lex):
    """Easiest first; a level that repeats a word, a stem or a homophone set
    of the last REUSE_GAP levels waits until it is far enough on, and one
    that repeats the previous prefix or ending waits a few places."""
    sets = homophone_keys(kind, picked, lex)
    first, rest = picked[0], sorted(picked[1:], key=lambda p: difficulty(p, lex))
    out = [first]
    while rest:
        near = []
        pick = None
        early = len(out) < editorial.EARLY_LEVELS
        for i, pair in enumerate(rest):
            if early and editorial.early_rank_problem(kind, len(out), pair, lex):
                continue
            why = clashes(pair, out, sets)
            if why is None:
                pick = i
                break
            if why == "near":
                near.append(i)
            if len(near) >= LOOKAHEAD:
                break
        if pick is None:
            pick = near[0] if near else 0
        out.append(rest.pop(pick))
    return out


def settle_directions(kind, picked, lex, hand):
    """A pair turned round because its source was taken goes back to the
    rule's direction when the pair that took it did not make the list (and
    the new source shows in no other level)."""
    first = tuple(FIRST_LEVEL[kind].split("-"))
    sources, words = {}, {}
    for p in picked:
        sources[p[0]] = sources.get(p[0], 0) + 1
        for w in p:
            words[w] = words.get(w, 0) + 1
    out = []
    for p in picked:
        want = orient(kind, p[0], p[1], lex)
        if p != first and hand.choose[kind].get(p[0]) != p[1] and want != p \
                and not sources.get(want[0]) and words[want[0]] == 1 \
                and (kind != "homophones"
                     or not editorial.second_answer(kind, want[0], want[1], lex, hand)):
            sources[p[0]] -= 1
            sources[want[0]] = 1
            p = want
        out.append(p)
    return out


def spread(kind, levels, lex):
    """The rarest levels come last, so two of one set may end up there
    close together: move the earlier one back to a place where nothing near
    it shares a word, stem or set."""
    sets = homophone_keys(kind, levels, lex)
    for _ in range(len(levels)):
        bad = next(((j, i) for i in range(len(levels)) for j in range(max(0, i - REUSE_GAP + 1), i)
                    if shared(levels[i], levels[j], sets)), None)
        if bad is None:
            # a run of one ending left at the tail: move its last level back
            run = next((i for i in range(2, len(levels))
                        if len({p[1][-3:] for p in levels[i - 2:i + 1]}) == 1), None)
            if run is None:
                return levels
            bad = (run, run + REUSE_GAP)
        j, i = bad
        moving = levels.pop(j)
        for k in range(i - REUSE_GAP, 0, -1):
            near = levels[max(0, k - REUSE_GAP + 1): k + REUSE_GAP - 1]
            if any(shared(moving, other, sets) for other in near):
                continue
            levels.insert(k, moving)
            if all(clashes(levels[t], levels[:t], sets) != "near"
                   for t in range(k, min(k + 3, len(levels)))):
                break
            levels.pop(k)
        else:
            levels.insert(j, moving)
            return levels
    return levels


def homophone_keys(kind, levels, lex):
    if kind != "homophones":
        return None
    fam = lexdata.families(levels)
    return {p: (lexdata.homophone_key(p[0], p[1], lex.cmu, lex.stress), fam[p]) for p in levels}


def build(kind, lex, hand):
    pairs, overridden = proposals(kind, lex, hand)
    picked, waived = select(kind, pairs, lex, hand)
    picked = settle_directions(kind, picked, lex, hand)
    return spread(kind, order(kind, picked, lex), lex), overridden, waived


def derived_note(pair, lex):
    """Marks a pair that is sound only through a pronunciation built from a
    base (creaks from creak), for the curator to see."""
    return "".join("\tDERIVED %s<%s" % (w, lex.derived[w]) for w in pair if w in lex.derived)


def render(levels):
    return "".join("%s-%s\n" % p for p in levels)


def accepted_answers(kind, source, answer, lex, hand):
    """The other words a player may rightly trace for `source`, sorted: for
    homophones every ordinary word said like it by the accent rules (to for
    two-too, i for aye-eye); for antonyms and synonyms the readers' others
    (also.txt).  A word the board could not hold, a name, a rare word or one the
    hand lists exclude is left out."""
    if kind != "homophones":
        return sorted(w for w in hand.also[kind].get((source, answer), ()) if w not in (source, answer))
    out = set()
    for w in editorial.partners(kind, source, lex, hand) - {answer, source}:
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
    return sorted(out)


def render_also(kind, levels, lex, hand):
    """KIND.also: one line per level with other right answers, "source-answer|a,b"."""
    lines = []
    for src, ans in levels:
        others = accepted_answers(kind, src, ans, lex, hand)
        if others:
            lines.append("%s-%s|%s\n" % (src, ans, ",".join(others)))
    return "".join(lines)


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
    ap.add_argument("--check", action="store_true", help="compare, do not write")
    ap.add_argument("--list", choices=KINDS, help="print every proposal of KIND")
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
        status = 0
        for kind in KINDS:
            levels, overridden, waived = build(kind, lex, hand)
            path = os.path.join(args.out, kind + ".txt")
            also = render_also(kind, levels, lex, hand)
            if not _write_or_check(path, render(levels), args.check):
                status = 1
            if not _write_or_check(os.path.join(args.out, kind + ".also"), also, args.check):
                status = 1
            if not args.check:
                derived = sum(1 for p in levels if derived_note(p, lex)) if kind == "homophones" else 0
                print("%s: %d levels (%d with other right answers), %d chosen by hand over the first "
                      "proposal%s%s"
                      % (os.path.relpath(path), len(levels), also.count("\n"), overridden,
                         ", %d on a derived pronunciation" % derived if derived else "",
                         ", %d kept past the inflection rules (waivers.txt)" % len(waived)
                         if waived else ""))
        return status
    except DataMissing as e:
        print("generate: %s" % e, file=sys.stderr)
        return 77
    except (DataError, HandListError, GenerateError) as e:
        print("generate: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
