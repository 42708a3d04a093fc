#!/usr/bin/env python3
"""Check the level lists.  Each problem is printed as FILE:LINE: reason.

    validate.py [--format-only] [--data DIR] [FILE...]

Without FILE the three lists in data/levels/ are checked; a file's kind is
its name (antonyms.txt, homophones.txt, synonyms.txt).

--format-only needs no lexical data: count, LF line ends, a-z pairs, first
level, lengths, repeated pairs and sources, the affix-pair share and place,
antonym families, synonyms inside each other, the order rules, and the
meanings file beside each list (KIND.meanings: a line per level, same pairs in
the same order, each meaning non-empty printable ASCII of at most 60
characters; required for the three lists in data/levels, checked when present
beside a FILE).  --rules lists the editor's rules (RULES) that the checks name
in brackets.  The full check adds the WordNet / CMU / SUBTLEX checks and the
hand exclusion lists; it reads the npm data from tools/levels/node_modules/
or --data DIR.

Exit codes: 0 all good, 1 problems found, 2 a file or hand list could not be
read, 77 full check asked for but the lexical data is not installed.
"""

import argparse
import math
import os
import re
import statistics
import sys

import editorial
import lexdata
import meanings
from handlists import HandListError, HandLists
from lexdata import (ANSWER_MAX, ANSWER_MIN, FAMILY_GAP, FAMILY_LEVELS, FIRST_LEVEL, KINDS,
                     LEVEL_COUNT, MAX_WORD_USES, RANK_LIMIT,
                     REUSE_GAP, SET_LEVELS, SOURCE_MAX, DataError, DataMissing)

ROOT = os.path.normpath(os.path.join(lexdata.HERE, "..", ".."))
EXIT_OK, EXIT_FAIL, EXIT_UNREADABLE, EXIT_NO_DATA = 0, 1, 2, 77
LINE = re.compile(r"([a-z]+)-([a-z]+)")
RUN_SUFFIX = 3   # this many answers in a row with one ending is a run


class Report:
    def __init__(self):
        self.problems = 0

    def __call__(self, path, line, reason):
        self.problems += 1
        print("%s:%d: %s" % (path, line, reason))


def kind_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    return stem if stem in KINDS else None


def read_lines(path, report):
    """[(line number, text)] of a UTF-8, LF-ended file with CR LF ends
    removed; encoding and line-end faults are reported.  None when the
    file cannot be read as text at all."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        report(path, line, "not UTF-8 text")
        return None
    if not text:
        report(path, 1, "empty file")
        return None
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    else:
        report(path, len(lines), "last line does not end with LF")
    out = []
    for n, line in enumerate(lines, 1):
        if line.endswith("\r"):
            report(path, n, "CR LF line end (LF only)")
            line = line[:-1]
        out.append((n, line))
    return out


def read_levels(path, report):
    """[(line number, source, answer)] for the well-formed lines; every
    malformed one is reported."""
    levels = []
    for n, line in read_lines(path, report) or ():
        raw = line
        if line.strip() == "":
            report(path, n, "blank line")
            continue
        m = LINE.fullmatch(line)
        if m:
            levels.append((n, m.group(1), m.group(2)))
            continue
        if "-" not in line:
            why = "missing dash: expected source-answer"
        elif line.count("-") > 1:
            why = "more than one dash"
        elif line != line.strip() or " " in line or "\t" in line:
            why = "white space in the line"
        elif line.lower() != line:
            why = "upper case letters (lower-case a-z only)"
        elif line.startswith("-") or line.endswith("-"):
            why = "empty source or answer"
        else:
            why = "characters other than a-z"
        report(path, n, "%s: %r" % (why, raw))
    return levels


def check_format(path, kind, levels, report, nlines):
    want = LEVEL_COUNT[kind]
    if nlines != want:
        report(path, max(nlines, 1), "%d levels, expected %d" % (nlines, want))
    if levels and levels[0][0] == 1 and "%s-%s" % levels[0][1:] != FIRST_LEVEL[kind]:
        report(path, 1, "level 1 must be %s" % FIRST_LEVEL[kind])
    seen_pair, seen_source = {}, {}
    for n, src, ans in levels:
        if src == ans:
            report(path, n, "source and answer are the same word")
        if not ANSWER_MIN <= len(ans) <= ANSWER_MAX:
            report(path, n, "answer %r has %d letters (%d to %d allowed)"
                   % (ans, len(ans), ANSWER_MIN, ANSWER_MAX))
        if len(src) > SOURCE_MAX:
            report(path, n, "source %r has %d letters (at most %d)" % (src, len(src), SOURCE_MAX))
        key = frozenset((src, ans))
        if key in seen_pair:
            m, same = seen_pair[key]
            report(path, n, "duplicate of line %d%s" % (m, "" if same == (src, ans) else " (reversed)"))
        else:
            seen_pair[key] = (n, (src, ans))
        if src in seen_source:
            report(path, n, "source %r already used on line %d" % (src, seen_source[src]))
        else:
            seen_source.setdefault(src, n)
    if kind == "antonyms":
        check_affixes(path, want, levels, report)
        check_families(path, levels, report)
    if kind == "synonyms":
        for n, src, ans in levels:
            if editorial.contains(src, ans):
                report(path, n, rule("contains", "one word inside the other"))
    check_order(path, levels, report)
    check_reuse(path, kind, levels, report)


# The editor's rules that a computer can check, each with its id.  Every
# report of one of them ends in [id]; test_validate.py fails each on purpose.
RULES = {
    "affix-share": "antonyms: affix pairs (un-, dis-, -less) at most %d%% of the list"
                   % round(editorial.AFFIX_SHARE * 100),
    "affix-late": "antonyms: affix pairs only in the first half",
    "family": "antonyms: one word family (up/down, in/out) at most %d times" % editorial.FAMILY_MAX,
    "contains": "synonyms: neither word inside the other (telephone-phone)",
    "one-answer": "no second answer: no other partner of the source inside the answer, "
                  "no other common spelling of a homophone, no source paired elsewhere",
    "sound": "homophones: the same sounds and stress in American and British speech",
    "inflection-share": "homophones: inflected pairs (rains-reins) at most %d%% of the list, "
                        "%d%% where short; waivers.txt levels are counted and shown"
                        % (round(editorial.INFLECTION_STAGES[0][0] * 100),
                           round(editorial.INFLECTION_SHARE * 100)),
    "inflection-family": "homophones: never a pair and its inflection both (one level a family, "
                         "waivers.txt levels aside), %d apart" % FAMILY_GAP,
    "us-uk": "no word spelled differently in the US and the UK (humor, centre)",
    "clipped": "no clipped forms (ad, sax, tux)",
    "unsafe": "nothing a family game would not show (unsafe-words.txt)",
    "known-word": "only words a player knows: frequent, or in WordNet",
    "early-rank": "the first %d levels use only the %d (antonyms, synonyms) or %d "
                  "(homophones) most frequent words"
                  % (editorial.EARLY_LEVELS, editorial.EARLY_RANK["antonyms"],
                     editorial.EARLY_RANK["homophones"]),
}


def rule(rule_id, reason):
    assert rule_id in RULES, rule_id
    return "%s [%s]" % (reason, rule_id)


def check_affixes(path, want, levels, report):
    cap = int(want * editorial.AFFIX_SHARE)
    count = 0
    for i, (n, src, ans) in enumerate(levels):
        if editorial.affix_pair(src, ans):
            count += 1
            if count > cap:
                report(path, n, rule("affix-share", "affix pair beyond the %d%% cap (%d allowed)"
                                     % (round(editorial.AFFIX_SHARE * 100), cap)))
            if i >= want // 2:
                report(path, n, rule("affix-late", "affix pair in the second half of the list"))


def check_families(path, levels, report):
    seen = {}
    for n, src, ans in levels:
        key = editorial.family_key(src, ans)
        if key is None:
            continue
        seen.setdefault(key, []).append(n)
        if len(seen[key]) == editorial.FAMILY_MAX + 1:
            report(path, n, rule("family", "the %s family is in more than %d levels (lines %s)"
                                 % (key, editorial.FAMILY_MAX, ", ".join(map(str, seen[key])))))


def check_reuse(path, kind, levels, report):
    """A word comes back at most once and only REUSE_GAP levels on; a
    homophone set (spellings joined through shared words) gives at most
    SET_LEVELS levels, and a set with its inflections FAMILY_LEVELS, each
    FAMILY_GAP levels after the one before."""
    seen = {}
    for i, (n, src, ans) in enumerate(levels):
        for w in sorted({src, ans}):
            before = seen.setdefault(w, [])
            if len(before) >= MAX_WORD_USES:
                report(path, n, "%r is in more than %d levels (lines %s)"
                       % (w, MAX_WORD_USES, ", ".join(str(levels[j][0]) for j in before)))
            elif before and 1 < i - before[-1] < REUSE_GAP:
                report(path, n, "%r comes back %d levels after line %d (at least %d apart)"
                       % (w, i - before[-1], levels[before[-1]][0], REUSE_GAP))
            before.append(i)
    if kind != "homophones":
        return
    groups = {}
    for idx, key in _word_sets(levels).items():
        groups.setdefault(key, []).append(idx)
    for idx in groups.values():
        if len(idx) > SET_LEVELS:
            n = levels[idx[SET_LEVELS]][0]
            words = sorted({w for i in idx for w in levels[i][1:]})
            report(path, n, "homophone set %s gives more than %d levels" % ("/".join(words), SET_LEVELS))
    fam = lexdata.families([(s, a) for _, s, a in levels])
    count, last = {}, {}
    for i, (n, s, a) in enumerate(levels):
        f = fam[(s, a)]
        count[f] = count.get(f, 0) + 1
        if count[f] == FAMILY_LEVELS + 1:
            report(path, n, "the %s family (one set and its inflections) gives more than %d levels"
                   % (f, FAMILY_LEVELS))
        elif f in last and i - last[f] < FAMILY_GAP:
            report(path, n, "the %s family comes back %d levels after line %d (at least %d apart)"
                   % (f, i - last[f], levels[last[f]][0], FAMILY_GAP))
        last[f] = i


def _word_sets(levels):
    """level index -> id of the set of spellings its words belong to."""
    parent = {}

    def root(x):
        while parent.setdefault(x, x) != x:
            x = parent[x]
        return x

    for _, s, a in levels:
        parent[root(s)] = root(a)
    return {i: root(s) for i, (_, s, a) in enumerate(levels)}


def check_order(path, levels, report):
    for i in range(1, len(levels)):
        n, src, ans = levels[i]
        pn, psrc, pans = levels[i - 1]
        if pn != n - 1:
            continue
        shared = {src, ans} & {psrc, pans}
        if shared:
            report(path, n, "shares %r with the level before" % sorted(shared)[0])
        if editorial.affix_pair(src, ans) and editorial.affix_pair(psrc, pans):
            report(path, n, "second affix pair in a row")
        if i >= RUN_SUFFIX - 1:
            run = levels[i - RUN_SUFFIX + 1:i + 1]
            ends = {a[-3:] for _, _, a in run}
            if len(ends) == 1 and all(len(a) > 3 for _, _, a in run):
                report(path, n, "%d answers in a row end in -%s" % (RUN_SUFFIX, ans[-3:]))
    if len(levels) >= 8:
        q = len(levels) // 4
        early = statistics.mean(len(a) for _, _, a in levels[:q])
        late = statistics.mean(len(a) for _, _, a in levels[-q:])
        if early > late:
            report(path, levels[0][0], "answers get shorter: first quarter averages %.1f "
                   "letters, last quarter %.1f" % (early, late))


def check_meanings(path, shown, kind, levels, report):
    """The meanings file beside a level list: a first comment naming the
    kind and WordNet, then one source-answer<TAB>meaning<TAB>meaning line
    per level in the list's order, each meaning a short line of printable
    ASCII (meanings.meaning_problem)."""
    lines = read_lines(path, lambda p, n, r: report(shown, n, r))
    if lines is None:
        return
    first = lines[0][1]
    if not (first.startswith("%s %s:" % (meanings.COMMENT, kind)) and "WordNet" in first):
        report(shown, 1, "first line must be a comment naming the list (# %s: ...) and WordNet" % kind)
    rows = []
    for n, line in lines:
        if line.startswith(meanings.COMMENT):
            continue
        got = meanings.split_line(line)
        if isinstance(got, str):
            report(shown, n, got)
            continue
        rows.append((n,) + got)
        for which, text in (("source", got[2]), ("answer", got[3])):
            why = meanings.meaning_problem(text)
            if why:
                report(shown, n, "%s meaning: %s" % (which, why))
    if len(rows) != len(levels):
        report(shown, rows[-1][0] if rows else 1, "%d meaning lines for %d levels (run "
               "tools/levels/meanings.py)" % (len(rows), len(levels)))
    apart = [(row, lev) for row, lev in zip(rows, levels) if row[1:3] != lev[1:3]]
    if apart:
        (n, src, ans, _, _), (ln, lsrc, lans) = apart[0]
        more = " (and %d more lines out of step)" % (len(apart) - 1) if len(apart) > 1 else ""
        report(shown, n, "%s-%s, but level %d is %s-%s: run tools/levels/meanings.py%s"
               % (src, ans, ln, lsrc, lans, more))


def check_lexical(path, kind, levels, lex, hand, report):
    limit = RANK_LIMIT[kind]
    for n, src, ans in levels:
        for w in (src, ans):
            rank = lex.ranks.get(w)
            if rank is None:
                report(path, n, "%r is not in SUBTLEX-US" % w)
            elif rank > limit:
                report(path, n, "%r is a rare word: SUBTLEX rank %d, limit %d" % (w, rank, limit))
            why = editorial.excluded(w, hand.exclude_words, lex)
            if why:
                report(path, n, "%r is excluded: %s" % (w, why))
            elif lexdata.proper_only(w, lex.forms, lex.wn, hand.common_words):
                report(path, n, "%r is a name, not a common word" % w)
            check_word(path, n, w, lex, hand, report)
        pair = frozenset((src, ans))
        if pair in hand.exclude_pairs[kind]:
            report(path, n, "pair is excluded: %s" % (hand.exclude_pairs[kind][pair] or "exclude-pairs.txt"))
        if kind == "antonyms":
            if not lex.wn.are_antonyms(src, ans):
                report(path, n, "not antonyms: WordNet has no direct antonym link")
        elif kind == "synonyms":
            if not lex.wn.share_synset(src, ans):
                report(path, n, "not synonyms: no shared WordNet synset")
            elif lexdata.spelling_variant(src, ans):
                report(path, n, "spelling variants of one word, not synonyms")
        else:
            why = lexdata.homophone_problem(src, ans, lex.cmu, lex.stress)
            if why:
                report(path, n, rule("sound", "not homophones: %s" % why))
            elif lexdata.spelling_variant(src, ans, lex.wn) and pair not in hand.two_words[kind]:
                report(path, n, "spelling variants of one word, not homophones")
    if kind == "homophones":
        check_sound_sets(path, levels, lex, report)
        check_inflections(path, levels, lex, hand, report)
    check_one_answer(path, kind, levels, lex, hand, report)
    for i, (n, src, ans) in enumerate(levels):
        why = editorial.early_rank_problem(kind, i, (src, ans), lex)
        if why:
            report(path, n, rule("early-rank", why))
    check_direction(path, kind, levels, lex, hand, report)
    rarity = [max(lex.ranks.get(s, math.inf), lex.ranks.get(a, math.inf)) for _, s, a in levels]
    if len(rarity) >= 8:
        q = len(rarity) // 4
        early, late = statistics.median(rarity[:q]), statistics.median(rarity[-q:])
        if early > late:
            report(path, levels[0][0], "words get more common: median rank %g in the first "
                   "quarter, %g in the last" % (early, late))


def check_word(path, n, w, lex, hand, report):
    other = editorial.other_spelling(w, lex.wn)
    if other:
        report(path, n, rule("us-uk", "%r is spelled %r on the other side of the Atlantic" % (w, other)))
    long = editorial.clipped_form(w, lex)
    if long:
        report(path, n, rule("clipped", "%r is clipped from %r" % (w, long)))
    why = editorial.excluded(w, hand.unsafe_words, lex)
    if why:
        report(path, n, rule("unsafe", "%r is not for a family game: %s" % (w, why)))
    if not editorial.known_word(w, lex):
        report(path, n, rule("known-word", "%r is neither frequent nor in WordNet" % w))


def check_one_answer(path, kind, levels, lex, hand, report):
    """The listed answer is the only one: the level's source has no other
    partner a player could trace (editorial.second_answer), and is paired
    with no other partner of it elsewhere in the list.  Level 1 is fixed."""
    where = {}
    for n, src, ans in levels:
        where.setdefault(src, []).append((n, ans))
        where.setdefault(ans, []).append((n, src))
    first = tuple(FIRST_LEVEL[kind].split("-"))
    for n, src, ans in levels:
        if (src, ans) == first:
            continue
        other = editorial.second_answer(kind, src, ans, lex, hand)
        if other:
            report(path, n, rule("one-answer", "%r is a second answer for %r" % (other, src)))
            continue
        for m, partner in where[src]:
            if m != n and partner != ans and partner in editorial.partners(kind, src, lex, hand):
                report(path, n, rule("one-answer", "%r is paired with %r on line %d, a second answer"
                                     % (src, partner, m)))
                break


def check_inflections(path, levels, lex, hand, report):
    """At most INFLECTION_SHARE inflected pairs and one level for a pair and
    its inflections (wrest-rest or wrests-rests, not both; nor wrests-rests
    and wrested-rested), each FAMILY_GAP apart.  A level waivers.txt names
    is kept past the share and the one-level limit, up to
    WAIVED_FAMILY_MAX levels a family; how many are kept is shown, so the
    shortfall is never hidden."""
    waived = hand.waivers["homophones"]
    cap = int(len(levels) * editorial.INFLECTION_SHARE)
    count, family, kept, inflected = 0, {}, 0, 0
    for i, (n, src, ans) in enumerate(levels):
        base = editorial.inflection_base(src, ans, lex)
        waiver = frozenset((src, ans)) in waived
        kept += waiver
        inflected += bool(base)
        if base and not waiver:
            count += 1
            if count == cap + 1:
                report(path, n, rule("inflection-share", "more than %d inflected pairs (%d%%)"
                                     % (cap, round(editorial.INFLECTION_SHARE * 100))))
        key = frozenset(base or (src, ans))
        before = family.setdefault(key, [])
        unwaived = sum(1 for _, _, w in before if not w)
        limit = editorial.WAIVED_FAMILY_MAX if waiver else editorial.INFLECTION_FAMILY_MAX
        if len(before) >= editorial.WAIVED_FAMILY_MAX \
                or not waiver and unwaived >= editorial.INFLECTION_FAMILY_MAX:
            report(path, n, rule("inflection-family", "%s and its inflections give more than %d levels"
                                 % ("-".join(sorted(key)), limit)))
        if before and i - before[-1][0] < FAMILY_GAP:
            report(path, n, rule("inflection-family", "%s comes back %d levels after line %d (at least %d apart)"
                                 % ("-".join(sorted(key)), i - before[-1][0], before[-1][1], FAMILY_GAP)))
        before.append((i, n, waiver))
    listed = {frozenset((s, a)) for _, s, a in levels}
    full = len(levels) == LEVEL_COUNT["homophones"]   # waivers name a full list's levels
    for pair, (line, _) in sorted(waived.items(), key=lambda kv: kv[1][0]):
        if full and pair not in listed:
            report(path, levels[0][0] if levels else 1, "waivers.txt:%d: %s is in no level: drop the "
                   "waiver" % (line, "-".join(sorted(pair))))
    if kept:
        print("%s: %d levels kept past the inflection rules by waivers.txt; %d of %d levels "
              "inflected (%.1f%%), the rule allows %d%% (%d%% where short)"
              % (path, kept, inflected, len(levels), 100.0 * inflected / len(levels),
                 round(editorial.INFLECTION_STAGES[0][0] * 100),
                 round(editorial.INFLECTION_SHARE * 100)), file=sys.stderr)


def check_sound_sets(path, levels, lex, report):
    """Levels that share a pronunciation are one set even without a shared
    spelling (right-write, rite-wright)."""
    placed = {}
    for i, (n, src, ans) in enumerate(levels):
        key = lexdata.homophone_key(src, ans, lex.cmu, lex.stress)
        if key is None:
            continue
        before = placed.setdefault(key, [])
        if len(before) >= SET_LEVELS:
            report(path, n, "homophone set /%s/ gives more than %d levels" % (" ".join(key), SET_LEVELS))
        elif before and i - before[-1] < REUSE_GAP:
            report(path, n, "homophone set /%s/ comes back %d levels after line %d (at least %d apart)"
                   % (" ".join(key), i - before[-1], levels[before[-1]][0], REUSE_GAP))
        before.append(i)


def check_direction(path, kind, levels, lex, hand, report):
    """Which word is shown: the rule in lexdata.oriented, unless choose.txt
    names the order, the rule's source already shows in another level (as
    any word: a source paired elsewhere has a second answer), or the rule's
    way round has a second answer."""
    sources = {src for _, src, _ in levels}
    words = {}
    for _, src, ans in levels:
        for w in (src, ans):
            words[w] = words.get(w, 0) + 1
    first = tuple(FIRST_LEVEL[kind].split("-"))
    for n, src, ans in levels:
        if (src, ans) == first or hand.choose[kind].get(src) == ans:
            continue
        want = lexdata.oriented(kind, src, ans, lex.ranks)
        if want != (src, ans) and want[0] not in sources and words[want[0]] == 1 \
                and not editorial.second_answer(kind, want[0], want[1], lex, hand):
            report(path, n, "direction: expected %s-%s (%s), or a choose.txt line for %s-%s"
                   % (want + ("the rarer spelling shown" if kind == "homophones"
                              else "the more frequent word shown", src, ans)))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("files", nargs="*", help="level files (default: the three in data/levels)")
    ap.add_argument("--format-only", action="store_true", help="skip the lexical-data checks")
    ap.add_argument("--data", default=lexdata.DEFAULT_DATA, help="npm data folder")
    ap.add_argument("--hand", default=lexdata.HERE, help="folder of the hand lists")
    ap.add_argument("--rules", action="store_true", help="list the editor's rules and exit")
    args = ap.parse_args(argv)
    if args.rules:
        for rule_id, what in RULES.items():
            print("%-18s %s" % (rule_id, what))
        return EXIT_OK
    files = args.files or [os.path.join(ROOT, "data", "levels", k + ".txt") for k in KINDS]

    lex = hand = None
    if not args.format_only:
        try:
            hand = HandLists(args.hand)
            lex = lexdata.Lexicon.load(args.data)
        except DataMissing as e:
            print("validate: %s\nvalidate: full check not run; use --format-only to "
                  "check the format alone" % e, file=sys.stderr)
            return EXIT_NO_DATA
        except (DataError, HandListError) as e:
            print("validate: %s" % e, file=sys.stderr)
            return EXIT_UNREADABLE

    report = Report()
    unreadable = False
    for path in files:
        shown = path if args.files else os.path.relpath(path)
        kind = kind_of(path)
        if kind is None:
            print("%s:1: unknown list: the name must be one of %s"
                  % (shown, ", ".join(k + ".txt" for k in KINDS)))
            unreadable = True
            continue
        try:
            with open(path, "rb") as f:
                nlines = f.read().count(b"\n")
        except OSError as e:
            print("%s:1: cannot read: %s" % (shown, e.strerror))
            unreadable = True
            continue
        with open(path, "rb") as f:
            tail = f.read()
        if tail and not tail.endswith(b"\n"):
            nlines += 1
        levels = read_levels(path, lambda p, n, r: report(shown, n, r))
        check_format(shown, kind, levels, report, nlines)
        mpath = os.path.splitext(path)[0] + meanings.SUFFIX
        mshown = os.path.splitext(shown)[0] + meanings.SUFFIX
        if os.path.isfile(mpath):
            check_meanings(mpath, mshown, kind, levels, report)
        elif not args.files:
            report(mshown, 1, "no meanings file: run tools/levels/meanings.py")
        if lex is not None:
            check_lexical(shown, kind, levels, lex, hand, report)
    mode = "format" if args.format_only else "full"
    print("validate (%s): %d file(s), %d problem(s)" % (mode, len(files), report.problems),
          file=sys.stderr)
    if unreadable:
        return EXIT_UNREADABLE
    return EXIT_FAIL if report.problems else EXIT_OK


if __name__ == "__main__":
    sys.exit(main())
