#!/usr/bin/env python3
"""Check the level lists.  Each problem is printed as FILE:LINE: reason.

    validate.py [--format-only] [--data DIR] [--reads DIR] [FILE...]
    validate.py --summary      the state of the three lists, read by read
    validate.py --rules        the editor's rules the checks name in brackets

Without FILE the three lists in data/levels/ are checked; a file's kind is
its name (antonyms.txt, homophones.txt, synonyms.txt).

--format-only needs no lexical data: count, LF line ends, a-z pairs, first
level, lengths, repeated pairs and sources, one level a word family (by
spelling alone), the prefix share and place, swapped antonym parts,
synonyms inside each other, the order rules, the meanings file beside each
list (KIND.meanings: a line per level, same pairs in the same order, each
meaning non-empty printable ASCII of at most 60 characters) and the other
answers beside it (KIND.also: source-answer|word,word for levels of the
list, in its order).  Both files are required for the three lists in
data/levels and checked when present beside a FILE.

The readers' grades (tools/levels/reads/, or --reads DIR) are checked for
the three lists in data/levels, and for FILEs only with --reads: every level
is a line the readers graded, shipped by their grades, with their other
answers in KIND.also, weak fill lines late, and difficulty rising.

The full check adds the WordNet / CMU / SUBTLEX checks and the hand lists;
it reads the npm data from tools/levels/node_modules/ or --data DIR.

Exit codes: 0 all good, 1 problems found, 2 a file, hand list or grades
file could not be read, 77 full check asked for but the lexical data is not
installed.
"""

import argparse
import math
import os
import re
import statistics
import sys

import editorial
import grades
import lexdata
import meanings
from grades import ReadsError
from handlists import HandListError, HandLists
from lexdata import (ANSWER_MAX, ANSWER_MIN, FIRST_LEVEL, KINDS, LEVEL_COUNT, RANK_LIMIT,
                     SOURCE_MAX, DataError, DataMissing)

ROOT = os.path.normpath(os.path.join(lexdata.HERE, "..", ".."))
EXIT_OK, EXIT_FAIL, EXIT_UNREADABLE, EXIT_NO_DATA = 0, 1, 2, 77
LINE = re.compile(r"([a-z]+)-([a-z]+)")
RUN_SUFFIX = 3   # this many answers in a row with one ending is a run
ALSO_SUFFIX = ".also"
TENTHS = 10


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
    file cannot be read as text at all; [] when it is empty and may be."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        report(path, line, "not UTF-8 text")
        return None
    if not text:
        return []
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
    lines = read_lines(path, report)
    if lines == []:
        report(path, 1, "empty file")
    levels = []
    for n, line in lines or ():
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


# The editor's rules that a computer can check, each with its id.  Every
# report of one of them ends in [id]; test_validate.py fails each on purpose.
RULES = {
    "read": "every level is a line the readers graded, shown the way they read it, and "
            "good by their grades (A and B, or C where they split) or a weak fill line "
            "(no reader found it wrong or ambiguous)",
    "fill-late": "no weak fill line in the first %d%% of the list" % round(editorial.FILL_FROM * 100),
    "difficulty": "difficulty rises: the readers' mean difficulty of each tenth of the list "
                  "is no lower than the tenth's before",
    "also": "every other right answer a reader listed is in KIND.also",
    "family": "one level a word family (strong, strength, strengthen, strongly); homophones: "
              "a set with its inflections gives at most %d levels, the second inflected "
              "and %d or more levels after the first (a waivers.txt level is one more, still that far "
              "apart)" % (editorial.FAMILY_LEVELS, editorial.FAMILY_GAP),
    "one-use": "a word is in one level only: no word is an answer twice",
    "affix-share": "antonyms: prefix pairs (un-, in-, dis-, non-, im-, -less/-ful) at most "
                   "%d%% of the list, waivers.txt levels aside" % round(editorial.AFFIX_SHARE * 100),
    "affix-early": "antonyms: no prefix pair in the first %d levels" % editorial.AFFIX_FROM,
    "swap": "antonyms: one swapped part (up/down, in/out) at most %d times" % editorial.SWAP_MAX,
    "contains": "synonyms: neither word inside the other (telephone-phone)",
    "ambiguous": "no source whose common sense points elsewhere (ambiguous-sources.txt: "
                 "kind, grave, case, gift)",
    "one-answer": "no right answer refused: every other partner of the source a player could "
                  "trace (one inside the answer, a common spelling said alike) is in KIND.also",
    "sound": "homophones: the same sounds and stress in American and British speech",
    "inflection-share": "homophones: inflected levels (rains-reins) at most %d%% of the list, "
                        "waivers.txt levels aside" % round(editorial.INFLECTION_SHARE * 100),
    "inflection-early": "homophones: no inflected level in the first %d" % editorial.INFLECTION_FROM,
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


# --- the format ------------------------------------------------------------

def check_format(path, kind, levels, report, nlines, waived=None):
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
        check_affixes(path, want, levels, report, waived or {})
        check_swaps(path, levels, report)
    if kind == "synonyms":
        for n, src, ans in levels:
            if editorial.contains(src, ans):
                report(path, n, rule("contains", "one word inside the other"))
    check_order(path, levels, report)
    check_one_use(path, levels, report)


def check_affixes(path, want, levels, report, waived):
    """Prefix pairs within their share (waivers.txt levels aside) and none early."""
    cap = int(want * editorial.AFFIX_SHARE)
    count = 0
    for i, (n, src, ans) in enumerate(levels):
        if editorial.affix_pair(src, ans):
            count += frozenset((src, ans)) not in waived
            if count > cap and frozenset((src, ans)) not in waived:
                report(path, n, rule("affix-share", "prefix pair beyond the %d%% cap (%d allowed)"
                                     % (round(editorial.AFFIX_SHARE * 100), cap)))
            if i < editorial.AFFIX_FROM:
                report(path, n, rule("affix-early", "prefix pair in the first %d levels"
                                     % editorial.AFFIX_FROM))


def check_swaps(path, levels, report):
    seen = {}
    for n, src, ans in levels:
        key = editorial.swap_key(src, ans)
        if key is None:
            continue
        seen.setdefault(key, []).append(n)
        if len(seen[key]) == editorial.SWAP_MAX + 1:
            report(path, n, rule("swap", "%s is swapped in more than %d levels (lines %s)"
                                 % (key, editorial.SWAP_MAX, ", ".join(map(str, seen[key])))))


def check_one_use(path, levels, report):
    seen = {}
    for n, src, ans in levels:
        for w in sorted({src, ans}):
            if w in seen:
                report(path, n, rule("one-use", "%r is in line %d already" % (w, seen[w])))
            else:
                seen[w] = n


def check_families(path, kind, levels, report, lex=None, waived=None):
    """One level a word family; for homophones up to FAMILY_LEVELS, the
    second inflected (known only with the lexical data), each FAMILY_GAP
    after the one before.  A level waivers.txt names is one more level a
    family may give, up to WAIVED_FAMILY_LEVELS, still FAMILY_GAP apart.
    Without lex, families are read from the spelling alone.  Returns
    {index of a family's first level: [indexes of its levels]}."""
    waived = waived or {}
    keys = [editorial.family_keys(kind, s, a, lex) for _, s, a in levels]
    inflected = [bool(lex is not None and editorial.inflection_base(s, a, lex)) for _, s, a in levels]
    most = editorial.FAMILY_LEVELS if kind == "homophones" else 1
    owner = {}     # key -> index of the first level of its family
    members = {}
    for i, ks in enumerate(keys):
        firsts = sorted({owner[k] for k in ks if k in owner})
        n, src, ans = levels[i]
        if not firsts:
            members[i] = [i]
            for k in ks:
                owner[k] = i
            continue
        first = firsts[0]
        for other in firsts[1:]:   # the level ties two families into one
            members[first] = sorted(members[first] + members.pop(other))
            for k, f in owner.items():
                if f == other:
                    owner[k] = first
        for k in ks:
            owner[k] = first
        before = members[first]
        members[first] = before + [i]
        # words name the family where they can; else its sound
        shared = sorted(ks & set().union(*(keys[j] for j in before)), key=lambda k: (" " in k, k))
        what = "%s family (%s)" % (shared[0] if shared else "one", "-".join(levels[first][1:]))
        lines = ", ".join(str(levels[j][0]) for j in before + [i])
        family = before + [i]
        excused = sum(frozenset(levels[j][1:]) in waived for j in family)
        if len(family) > max(most, editorial.WAIVED_FAMILY_LEVELS[kind]) or len(family) > most + excused:
            report(path, n, rule("family", ("one %s with line %d" % (what, levels[before[0]][0])
                                            if most == 1 and len(before) == 1 else
                                            "the %s gives more than %d levels (lines %s)"
                                            % (what, most, lines))))
        elif i - before[-1] < editorial.FAMILY_GAP:
            report(path, n, rule("family", "the %s comes back %d levels after line %d (at least %d apart)"
                                 % (what, i - before[-1], levels[before[-1]][0], editorial.FAMILY_GAP)))
        elif lex is not None and not excused and not any(inflected[j] for j in family):
            report(path, n, rule("family", "the %s is back with line %d, and neither level is "
                                 "inflected" % (what, levels[before[0]][0])))
    return members


def check_order(path, levels, report):
    for i in range(1, len(levels)):
        n, src, ans = levels[i]
        pn, psrc, pans = levels[i - 1]
        if pn != n - 1:
            continue
        if editorial.affix_pair(src, ans) and editorial.affix_pair(psrc, pans):
            report(path, n, "second prefix pair in a row")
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
    if lines == []:
        report(shown, 1, "empty file")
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


def check_also(path, shown, levels, report):
    """KIND.also beside a list: `source-answer|word,word` for levels of the
    list, in its order, each word a-z, sorted, neither the source nor the
    answer.  Returns {(source, answer): set of words}."""
    out = {}
    lines = read_lines(path, lambda p, n, r: report(shown, n, r))
    where = {(s, a): i for i, (_, s, a) in enumerate(levels)}
    last = -1
    for n, line in lines or ():
        head, bar, rest = line.partition("|")
        m = LINE.fullmatch(head)
        if not bar or not m:
            report(shown, n, "expected source-answer|word,word, got %r" % line)
            continue
        pair = (m.group(1), m.group(2))
        words = rest.split(",")
        if pair not in where:
            report(shown, n, "%s is no level of the list" % head)
            continue
        if pair in out:
            report(shown, n, "%s is listed twice" % head)
            continue
        if where[pair] < last:
            report(shown, n, "%s is out of the list's order (run tools/levels/generate.py)" % head)
        last = where[pair]
        bad = [w for w in words if not re.fullmatch(r"[a-z]+", w)]
        if bad:
            report(shown, n, "other answer %r is not a lower-case word" % bad[0])
        elif words != sorted(set(words)):
            report(shown, n, "other answers not sorted, or one twice")
        elif set(words) & set(pair):
            report(shown, n, "%r is the level's own word" % sorted(set(words) & set(pair))[0])
        out[pair] = set(words)
    return out


# --- the reads ---------------------------------------------------------------

def line_of(reads, src, ans):
    """(Line, why not) for a level: the readers' line, or why it has none."""
    line = reads.get((src, ans))
    if line is not None:
        return line, None
    other = reads.get((ans, src))
    if other is not None:
        return None, "the readers graded %s-%s, the other way round" % (ans, src)
    return None, "no reader graded %s-%s" % (src, ans)


def difficulty_tenths(values):
    """[(first index, end index, mean)] of the tenths of a list."""
    n = len(values)
    out = []
    for t in range(TENTHS):
        a, b = round(t * n / TENTHS), round((t + 1) * n / TENTHS)
        if b > a:
            out.append((a, b, statistics.mean(values[a:b])))
    return out


def check_reads(path, kind, levels, reads, also, report):
    """Each level against the readers' grades: read as shown, good or a weak
    fill line from FILL_FROM on, the readers' other answers in also; and
    difficulty by tenths."""
    fill_from = math.ceil(LEVEL_COUNT[kind] * editorial.FILL_FROM)
    diffs = []
    for i, (n, src, ans) in enumerate(levels):
        line, why = line_of(reads, src, ans)
        if line is None:
            report(path, n, rule("read", why))
            diffs.append(None)
            continue
        diffs.append(line.difficulty)
        if (src, ans) == tuple(FIRST_LEVEL[kind].split("-")):
            pass   # the first level is fixed
        elif line.verdict == grades.OUT:
            report(path, n, rule("read", "the readers graded it %s (%s)"
                                 % ("/".join(g.grade for g in line.grades), "; ".join(line.notes()))))
        elif line.verdict == grades.WEAK and i < fill_from:
            report(path, n, rule("fill-late", "a weak fill line (%s) in the first %d levels"
                                 % ("/".join(g.grade for g in line.grades), fill_from)))
        missing = [w for w in line.others() if w not in also.get((src, ans), ())] if also is not None else []
        if missing:
            report(path, n, rule("also", "%s, a right answer the readers listed, is not in %s%s"
                                 % (", ".join(missing), kind, ALSO_SUFFIX)))
    known = [d for d in diffs if d is not None]
    if len(known) == len(diffs) and len(diffs) >= TENTHS:
        tenths = difficulty_tenths(diffs)
        for (a, b, m), (_, _, before) in zip(tenths[1:], tenths):
            if m < before:
                report(path, levels[a][0], rule("difficulty", "mean difficulty %.2f in levels %d-%d, "
                                                "below the %.2f of the tenth before"
                                                % (m, levels[a][0], levels[b - 1][0], before)))


# --- the lexical data ----------------------------------------------------------

def pair_problems(kind, src, ans, lex, hand, also=()):
    """[(rule id or None, reason)] of one level on its own: rare, excluded,
    misspelt or unsafe words, a pair the data does not bear out, an
    ambiguous source, and a right answer `also` does not accept."""
    out = []
    limit = RANK_LIMIT[kind]
    for w in (src, ans):
        rank = lex.ranks.get(w)
        if rank is None:
            out.append((None, "%r is not in SUBTLEX-US" % w))
        elif rank > limit:
            out.append((None, "%r is a rare word: SUBTLEX rank %d, limit %d" % (w, rank, limit)))
        why = editorial.excluded(w, hand.exclude_words, lex)
        if why:
            out.append((None, "%r is excluded: %s" % (w, why)))
        elif lexdata.proper_only(w, lex.forms, lex.wn, hand.common_words):
            out.append((None, "%r is a name, not a common word" % w))
        out += word_problems(w, lex, hand)
    pair = frozenset((src, ans))
    if pair in hand.exclude_pairs[kind]:
        out.append((None, "pair is excluded: %s" % (hand.exclude_pairs[kind][pair] or "exclude-pairs.txt")))
    if kind == "antonyms":
        if not lex.wn.are_antonyms(src, ans):
            out.append((None, "not antonyms: WordNet has no direct antonym link"))
    elif kind == "synonyms":
        if not lex.wn.share_synset(src, ans):
            out.append((None, "not synonyms: no shared WordNet synset"))
        elif lexdata.spelling_variant(src, ans):
            out.append((None, "spelling variants of one word, not synonyms"))
    else:
        why = lexdata.homophone_problem(src, ans, lex.cmu, lex.stress)
        if why:
            out.append(("sound", "not homophones: %s" % why))
        elif lexdata.spelling_variant(src, ans, lex.wn) and pair not in hand.two_words[kind]:
            out.append((None, "spelling variants of one word, not homophones"))
    why = hand.ambiguous_sources[kind].get(src)
    if why is not None:
        out.append(("ambiguous", "source %r points elsewhere first (%s)" % (src, why or "ambiguous-sources.txt")))
    if (src, ans) != tuple(FIRST_LEVEL[kind].split("-")):
        refused = [w for w in editorial.second_answers(kind, src, ans, lex, hand) if w not in also]
        if refused:
            out.append(("one-answer", "%r is a right answer for %r that %s%s does not accept"
                        % (refused[0], src, kind, ALSO_SUFFIX)))
    return out


def word_problems(w, lex, hand):
    out = []
    other = editorial.other_spelling(w, lex.wn) or _listed(w, hand.us_uk_words, lex)
    if other:
        out.append(("us-uk", "%r is spelled %r on the other side of the Atlantic" % (w, other)))
    long = editorial.clipped_form(w, lex) or _listed(w, hand.clipped_words, lex)
    if long:
        out.append(("clipped", "%r is clipped from %r" % (w, long)))
    why = editorial.excluded(w, hand.unsafe_words, lex)
    if why:
        out.append(("unsafe", "%r is not for a family game: %s" % (w, why)))
    if not editorial.known_word(w, lex):
        out.append(("known-word", "%r is neither frequent nor in WordNet" % w))
    return out


def _listed(word, table, lex):
    """The other word a WORD OTHER hand list gives for word, or for the
    word it is a regular form of (minimized: minimise)."""
    if word in table:
        return table[word][0]
    for base in lexdata.base_forms(word)[1:]:
        if base in table and word in editorial.regular_forms(base):
            return table[base][0]
    return None


def check_lexical(path, kind, levels, lex, hand, report, also):
    for n, src, ans in levels:
        for rule_id, why in pair_problems(kind, src, ans, lex, hand, also.get((src, ans), set())):
            report(path, n, rule(rule_id, why) if rule_id else why)
    if kind == "homophones":
        check_inflections(path, levels, lex, hand, report)
    for i, (n, src, ans) in enumerate(levels):
        why = editorial.early_rank_problem(kind, i, (src, ans), lex)
        if why:
            report(path, n, rule("early-rank", why))
    rarity = [max(lex.ranks.get(s, math.inf), lex.ranks.get(a, math.inf)) for _, s, a in levels]
    if len(rarity) >= 8:
        q = len(rarity) // 4
        early, late = statistics.median(rarity[:q]), statistics.median(rarity[-q:])
        if early > late:
            report(path, levels[0][0], "words get more common: median rank %g in the first "
                   "quarter, %g in the last" % (early, late))


def check_inflections(path, levels, lex, hand, report):
    """Inflected levels at most INFLECTION_SHARE of the list and none in
    the first INFLECTION_FROM; a level waivers.txt names is kept past these
    (and the family rule) and counted, so a shortfall is never hidden."""
    waived = hand.waivers["homophones"]
    cap = int(len(levels) * editorial.INFLECTION_SHARE)
    count = kept = inflected = 0
    for i, (n, src, ans) in enumerate(levels):
        base = editorial.inflection_base(src, ans, lex)
        waiver = frozenset((src, ans)) in waived
        kept += waiver
        inflected += bool(base)
        if not base or waiver:
            continue
        count += 1
        if count == cap + 1:
            report(path, n, rule("inflection-share", "more than %d inflected levels (%d%%)"
                                 % (cap, round(editorial.INFLECTION_SHARE * 100))))
        if i < editorial.INFLECTION_FROM:
            report(path, n, rule("inflection-early", "an inflected level (of %s) in the first %d"
                                 % ("-".join(base), editorial.INFLECTION_FROM)))
    listed = {frozenset((s, a)) for _, s, a in levels}
    full = len(levels) == LEVEL_COUNT["homophones"]   # waivers name a full list's levels
    for pair, (line, _) in sorted(waived.items(), key=lambda kv: kv[1][0]):
        if full and pair not in listed:
            report(path, levels[0][0] if levels else 1, "waivers.txt:%d: %s is in no level: drop the "
                   "waiver" % (line, "-".join(sorted(pair))))
    if kept:
        print("%s: %d levels kept past the inflection and family rules by waivers.txt; %d of %d "
              "levels inflected (%.1f%%), the rule allows %d%%"
              % (path, kept, inflected, len(levels), 100.0 * inflected / len(levels),
                 round(editorial.INFLECTION_SHARE * 100)), file=sys.stderr)


# --- the summary -----------------------------------------------------------------

def summary(kind, levels, reads, lex, hand, out=None):
    """What a list ships, by the reads: good and fill lines, the shares the
    rules cap, the waivers, and how the readers graded the pool."""
    n = len(levels)
    say = lambda text: print(text, file=out or sys.stdout)
    say("%s: %d levels" % (kind, n))
    lines = [reads.get((s, a)) for _, s, a in levels]
    by = {}
    for line in lines:
        v = line.verdict if line else "unread"
        by[v] = by.get(v, 0) + 1
    fill_first = next((i + 1 for i, l in enumerate(lines) if l and l.verdict == grades.WEAK), None)
    say("  shipped: %d good, %d weak fill%s%s"
        % (by.get(grades.GOOD, 0), by.get(grades.WEAK, 0),
           " (from level %d on)" % fill_first if fill_first else "",
           "".join(", %d %s" % (c, v) for v, c in sorted(by.items())
                   if v not in (grades.GOOD, grades.WEAK))))
    if lines and all(lines):
        tenths = difficulty_tenths([l.difficulty for l in lines])
        say("  difficulty by tenths: %s" % " ".join("%.2f" % m for _, _, m in tenths))
    waived = hand.waivers[kind] if hand is not None else {}
    is_waived = lambda s, a: frozenset((s, a)) in waived
    if kind == "antonyms":
        k = [(s, a) for _, s, a in levels if editorial.affix_pair(s, a)]
        say("  prefix pairs: %d (%.1f%%, at most %d%%), %d of them waived, the first at level %s"
            % (len(k), 100.0 * len(k) / n, round(editorial.AFFIX_SHARE * 100),
               sum(is_waived(*p) for p in k),
               next((i + 1 for i, (_, s, a) in enumerate(levels) if editorial.affix_pair(s, a)), "-")))
    if lex is not None:
        members = check_families(os.devnull, kind, levels, lambda *a: None, lex)
        gaps = [b - a for m in members.values() for a, b in zip(m, m[1:])]
        say("  families with more than one level: %d, smallest gap %s (at least %d)"
            % (sum(len(m) > 1 for m in members.values()), min(gaps) if gaps else "-", editorial.FAMILY_GAP))
    if kind == "homophones" and lex is not None:
        infl = [i for i, (_, s, a) in enumerate(levels) if editorial.inflection_base(s, a, lex)]
        say("  inflected levels: %d (%.1f%%, at most %d%%), %d of them waived, the first at level %s"
            % (len(infl), 100.0 * len(infl) / n, round(editorial.INFLECTION_SHARE * 100),
               sum(is_waived(*levels[i][1:]) for i in infl), infl[0] + 1 if infl else "-"))
    if hand is not None:
        say("  waived lines (waivers.txt): %d" % sum(is_waived(s, a) for _, s, a in levels))
    pool = [reads.lines[p] for p in reads.order]
    for reader in ("A", "B", "C"):
        counts = {g: 0 for g in grades.GRADES}
        for line in pool:
            g = line.by(reader)
            if g:
                counts[g.grade] += 1
        say("  reader %s: %s" % (reader, ", ".join("%d %s" % (counts[g], g) for g in grades.GRADES)))
    same, on_good = grades.agreement(reads)
    verdicts = {}
    for line in pool:
        verdicts[line.verdict] = verdicts.get(line.verdict, 0) + 1
    say("  A and B: the same grade on %.1f%% of %d lines, agree on good or not on %.1f%% "
        "(%d split, read by C)" % (100 * same, len(pool), 100 * on_good, sum(l.split for l in pool)))
    say("  pool by the reads: %d good, %d weak, %d out"
        % (verdicts.get(grades.GOOD, 0), verdicts.get(grades.WEAK, 0), verdicts.get(grades.OUT, 0)))


# --- running -------------------------------------------------------------------

def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("files", nargs="*", help="level files (default: the three in data/levels)")
    ap.add_argument("--format-only", action="store_true", help="skip the lexical-data checks")
    ap.add_argument("--data", default=lexdata.DEFAULT_DATA, help="npm data folder")
    ap.add_argument("--hand", default=lexdata.HERE, help="folder of the hand lists")
    ap.add_argument("--reads", help="folder of the readers' grades (default for the lists in "
                    "data/levels: tools/levels/reads)")
    ap.add_argument("--rules", action="store_true", help="list the editor's rules and exit")
    ap.add_argument("--summary", action="store_true", help="print the state of each list by the reads")
    args = ap.parse_args(argv)
    if args.rules:
        for rule_id, what in RULES.items():
            print("%-18s %s" % (rule_id, what))
        return EXIT_OK
    files = args.files or [os.path.join(ROOT, "data", "levels", k + ".txt") for k in KINDS]

    lex = hand = None
    reads = {}
    try:
        if args.reads or not args.files:
            folder = args.reads or grades.READS
            reads = {k: grades.load(k, folder) for k in sorted({kind_of(p) for p in files} - {None})}
        hand = HandLists(args.hand)
        if not args.format_only:
            lex = lexdata.Lexicon.load(args.data)
    except DataMissing as e:
        print("validate: %s\nvalidate: full check not run; use --format-only to "
              "check the format alone" % e, file=sys.stderr)
        return EXIT_NO_DATA
    except (DataError, HandListError, ReadsError) as e:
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
                data = f.read()
        except OSError as e:
            print("%s:1: cannot read: %s" % (shown, e.strerror))
            unreadable = True
            continue
        nlines = data.count(b"\n") + (1 if data and not data.endswith(b"\n") else 0)
        levels = read_levels(path, lambda p, n, r: report(shown, n, r))
        if args.summary:
            if kind in reads:
                summary(kind, levels, reads[kind], lex, hand)
            continue
        waived = hand.waivers[kind]
        check_format(shown, kind, levels, report, nlines, waived)
        check_families(shown, kind, levels, report, lex, waived)
        also = None   # no KIND.also beside the list
        for suffix in (meanings.SUFFIX, ALSO_SUFFIX):
            side = os.path.splitext(path)[0] + suffix
            side_shown = os.path.splitext(shown)[0] + suffix
            if os.path.isfile(side):
                if suffix == ALSO_SUFFIX:
                    also = check_also(side, side_shown, levels, report)
                else:
                    check_meanings(side, side_shown, kind, levels, report)
            elif not args.files:
                report(side_shown, 1, "no %s file: run tools/levels/%s"
                       % (suffix, "meanings.py" if suffix == meanings.SUFFIX else "generate.py"))
        if kind in reads:
            check_reads(shown, kind, levels, reads[kind], also, report)
        if lex is not None:
            check_lexical(shown, kind, levels, lex, hand, report, also or {})
    if args.summary:
        return EXIT_UNREADABLE if unreadable else EXIT_OK
    mode = "format" if args.format_only else "full"
    print("validate (%s): %d file(s), %d problem(s)" % (mode, len(files), report.problems),
          file=sys.stderr)
    if unreadable:
        return EXIT_UNREADABLE
    return EXIT_FAIL if report.problems else EXIT_OK


if __name__ == "__main__":
    sys.exit(main())
