"""The editor's rules that can be computed, shared by generate.py (which
builds only lists that keep them) and validate.py (which reports where a
list breaks them).

Each rule reads one or two words or one pair and the lexical data; the
list-wide limits (shares, first levels, repeats) live in validate.py and
in generate.select.
"""

import re

import lexdata

# The first levels use only everyday words: both words of each of the first
# EARLY_LEVELS levels are among the EARLY_RANK most frequent.  Levels go by
# the readers' difficulty, and pairs they found easiest (help-aid, fix-repair)
# have a word past the 3000th, so antonyms and synonyms allow 6000.
EARLY_LEVELS = 50
EARLY_RANK = {"antonyms": 6000, "homophones": 8000, "synonyms": 6000}
# Prefix antonyms (un-, in-, dis-, non-, im-, -less/-ful) are at most this
# share of the list and none comes in its first AFFIX_FROM levels.
AFFIX_SHARE = 0.03
AFFIX_FROM = 100
# A partner rarer than this is no second answer: no player would trace it.
COMMON_RANK = 40000
# Homophones: a level whose pair is an inflection of another homophone pair
# (rains-reins of rain-rein) is inflected.  Inflected levels are at most
# INFLECTION_SHARE of the list and none is among the first INFLECTION_FROM.
# A family (a set of homophones with its inflections) gives at most
# FAMILY_LEVELS levels, the second an inflected one, FAMILY_GAP levels or
# more after the first.  Every other list gives a family one level.
INFLECTION_SHARE = 0.20
INFLECTION_FROM = 100
FAMILY_LEVELS = 2
FAMILY_GAP = 80
# A family may give this many levels with the ones waivers.txt keeps past
# the rules, each still FAMILY_GAP after the one before.
WAIVED_FAMILY_LEVELS = {"antonyms": 2, "homophones": 4, "synonyms": 2}
# Weak lines fill a list only from this share of it on (and each after the
# good lines of its difficulty).
FILL_FROM = 1 / 3

# One swapped part of antonyms (up/down: upstairs-downstairs,
# upward-downward) at most this many levels.
SWAP_MAX = 2

# A derivation, not a clipping: what is left of the long word is a chain of
# endings (rain-fall is a compound, joy-fulness a derivation, ad-vertisement
# a clipping).
_ENDINGS = ("ing", "ly", "ness", "iness", "ily", "ed", "er", "ful", "ment", "s", "es",
            "ish", "ity", "ation", "ion", "age", "ie", "y", "en", "al", "ic", "ical",
            "ous", "ize", "ise", "ate", "ant", "ent", "ist", "ism", "ship", "hood",
            "ward", "ee", "able", "ible", "ance", "ence", "isation", "ization", "ive",
            "ulence", "ilence", "ori", "istry", "ress", "ry", "ilate")


def _endings_only(rest):
    return rest == "" or any(rest.startswith(e) and _endings_only(rest[len(e):])
                             for e in _ENDINGS)


def _lemma(word, wn):
    """The WordNet lemma to read `word` by: itself when WordNet lists it,
    else the longest base it is an inflection of (poles: pole, not pol)."""
    if wn.senses.get(word):
        return word
    bases = [b for b in lexdata.base_forms(word)[1:] if wn.senses.get(b)]
    return max(bases, key=len) if bases else None


# WordNet puts these in one sense with a longer word that only looks like
# their full form.
NOT_CLIPPED = {
    "pane": "paneling is a panel's, not a pane's, long form",
    "rapt": "rapturous comes from rapture",
    "coma": "comatoseness comes from comatose",
    "now": "nowadays is a compound",
    "kin": "kindred is an older word, not a long form",
}


def clipped_form(word, lex):
    """The full word that `word` is clipped from (ad: advertisement, tux:
    tuxedo, specs: spectacles), or None.  Read from WordNet: one of the
    three commonest senses of the word also holds a word at least twice as
    long that begins with it (a plural-only word such as specs without its
    s), and what follows is not a word of its own (sun-light, hair's-breadth)
    nor endings (soul-fulness).  NOT_CLIPPED lists what this still gets
    wrong."""
    wn = lex.wn
    lemma = _lemma(word, wn)
    if lemma is None or lemma in NOT_CLIPPED:
        return None
    stems = [lemma] + ([lemma[:-1]] if lemma.endswith("s") and lemma == word and len(lemma) > 2 else [])
    for key, _, _ in wn.senses[lemma][:3]:
        if key in wn.proper:
            continue
        for long in sorted(wn.synsets[key]):
            for stem in stems:
                if not long.isalpha() or not long.startswith(stem) or long == lemma \
                        or len(long) < 2 * len(stem):
                    continue
                rest = long[len(stem):]
                if _endings_only(rest) or (rest[0] == stem[-1] and _endings_only(rest[1:])):
                    continue
                if any(lex.ranks.get(r, float("inf")) <= lexdata.RANK_LIMIT["homophones"]
                       for r in (rest, rest[1:] if rest.startswith("s") else rest)):
                    continue
                return long
    return None


# American and British spellings of one word that the regular alternations
# in lexdata.spelling_variant miss.
_IRREGULAR_SPELLINGS = [
    ("gray", "grey"), ("tire", "tyre"), ("curb", "kerb"), ("plow", "plough"),
    ("mold", "mould"), ("check", "cheque"), ("draft", "draught"), ("pajamas", "pyjamas"),
    ("skeptic", "sceptic"), ("aluminum", "aluminium"), ("jewelry", "jewellery"),
    ("program", "programme"), ("mustache", "moustache"), ("cozy", "cosy"),
    ("donut", "doughnut"), ("story", "storey"), ("whiskey", "whisky"), ("ax", "axe"),
    ("airplane", "aeroplane"), ("math", "maths"), ("mom", "mum"), ("diaper", "nappy"),
]
_IRREGULAR = {}
for _us, _uk in _IRREGULAR_SPELLINGS:
    _IRREGULAR[_us], _IRREGULAR[_uk] = _uk, _us


# The regular alternations between American and British spelling, each
# written British -> American.  -ise/-ize is not among them: British
# spelling allows -ize too.  Nor is -ie/-y (cookie, cooky): both sides mix it.
_US_UK_RULES = [
    (r"(?<=[a-z]{2})our", "or"), (r"([bcdtv])re(s?)\b", r"\1er\2"), (r"ence(s?)\b", r"ense\1"),
    (r"ll(ed|ing|er|ers|ery)\b", r"l\1"), (r"ogue(s?)\b", r"og\1"), (r"mme(s?)\b", r"m\1"),
    (r"ae", "e"), (r"oe", "e"), (r"ys(e|ed|es|ing)\b", r"yz\1"),
]


def _us_key(w):
    for pat, rep in _US_UK_RULES:
        w = re.sub(pat, rep, w)
    return w


# Spellings WordNet files beside a word that no one uses on either side.
_NOT_A_SPELLING = {"daemon", "humourous", "deodourant", "glamourous", "glamor", "mediaeval",
                   "dolour"}


def other_spelling(word, wn):
    """The spelling the other side of the Atlantic uses for `word` (humor:
    humour, centre: center, offense: offence), or None when both write it
    alike.  A regular alternation counts only where WordNet files both
    spellings under one of the word's two commonest senses, so timbre and
    timber stay apart and story (a tale) is no storey."""
    lemma = _lemma(word, wn)
    if lemma is None:
        return None
    top = [key for key, _, _ in wn.senses[lemma][:2] if key not in wn.proper]
    if lemma in _IRREGULAR:
        other = _IRREGULAR[lemma]
        if any(other in wn.synsets[key] for key in top):
            return other
    for key in top:
        for other in sorted(wn.synsets[key]):
            if other != lemma and other.isalpha() and other not in _NOT_A_SPELLING \
                    and _us_key(other) == _us_key(lemma):
                return other
    return None


def known_word(word, lex):
    """A word a player knows: one of the EARLY_RANK["homophones"] most
    frequent (to, for, their), a WordNet word, or a regular form of one
    spelled as it should be (bolder, rapping; not puting or stoped).
    Subtitle spellings such as tis, hed or thos are none of these."""
    if lex.ranks.get(word, float("inf")) <= EARLY_RANK["homophones"] or lex.wn.senses.get(word):
        return True
    bases = set(lexdata.base_forms(word)) | {b for b, _ in lexdata._inflection_bases(word)}
    for suffix in ("er", "est"):
        if word.endswith(suffix):
            stem = word[:-len(suffix)]
            bases |= {stem, stem + "e", stem[:-1], stem[:-1] + "y"}
    return any(lex.wn.senses.get(b) and word in regular_forms(b) for b in bases if len(b) >= 2)


def _doubles(base):
    """A one-syllable word ending in one vowel and one consonant doubles it
    (stop: stopped, big: bigger); longer words are read as stressed at the
    end only when the data cannot say, so both spellings pass for them."""
    if not re.search(r"(^|[^aeiou])[aeiou][bcdfgklmnprstvz]$", base):
        return None
    return len(re.findall(r"[aeiouy]+", base)) == 1 or "both"


def regular_forms(base):
    """The regular -s, -ed, -ing, -er and -est forms of base."""
    out = set()
    if base.endswith("y") and base[-2:-1] not in ("a", "e", "o", "u", ""):
        stem = base[:-1]
        out |= {stem + "ies", stem + "ied", base + "ing", stem + "ier", stem + "iest"}
        return out
    out.add(base + ("es" if base.endswith(("s", "x", "z", "ch", "sh", "o")) else "s"))
    if base.endswith("e"):
        out |= {base + "d", base + "r", base + "st"}
        out.add(base + "ing" if base.endswith(("ee", "ye", "oe")) else base[:-1] + "ing")
        return out
    d = _doubles(base)
    if d:
        out |= {base + base[-1] + e for e in ("ed", "ing", "er", "est")}
    if d != True:
        out |= {base + e for e in ("ed", "ing", "er", "est")}
    return out


def excluded(word, words, lex=None):
    """The reason a hand list gives for word or for the word it is a
    regular form of (capitols from capitol), or None.  With lex, a word
    WordNet lists in its own right is no form (yes is not ye + s)."""
    if word in words:
        return words[word] or "listed"
    if lex is not None and lex.wn.senses.get(word):
        return None
    forms = _forms_cache.get(id(words))
    if forms is None:
        forms = {}
        for w in sorted(words):
            for f in regular_forms(w):
                forms.setdefault(f, w)
        _forms_cache[id(words)] = forms
    base = forms.get(word)
    return ("a form of %s: %s" % (base, words[base] or "listed")) if base else None


_forms_cache = {}


def contains(a, b):
    """One word inside the other (telephone-phone, plane-airplane)."""
    return a in b or b in a


def affix_pair(a, b):
    """The affix that makes one word the other's opposite: a negative prefix
    (kind-unkind, like-dislike) or -less against the plain or -ful, -ed, -y
    word (careful-careless, winged-wingless, starry-starless)."""
    p = lexdata.negative_prefix(a, b)
    if p:
        return p + "-"
    for x, y in ((a, b), (b, a)):
        if y.endswith("less") and len(y) > 6:
            stem = y[:-4]
            rest = x[len(stem):] if x.startswith(stem) else None
            if rest and rest[0] == stem[-1] and rest[1:] in ("ed", "y", "ing"):
                rest = rest[1:]  # doubled: starry, lipped
            if x == stem or rest in ("ful", "ed", "d", "y", "ous", "ing") \
                    or x == stem[:-1] + "ed" and stem.endswith("e"):
                return "-less"
    return None


def swap_key(a, b):
    """What tells the two words apart once their common beginning and end
    are taken off: up/down for upstairs-downstairs and for up-down itself.
    None when one word is the other plus an affix (affix_pair covers those)."""
    i = 0
    while i < min(len(a), len(b)) and a[i] == b[i]:
        i += 1
    j = 0
    while j < min(len(a), len(b)) - i and a[-1 - j] == b[-1 - j]:
        j += 1
    x, y = a[i:len(a) - j], b[i:len(b) - j]
    if not x or not y:
        return None
    return "/".join(sorted((x, y)))


# Endings that make one word of a family from another (strong: strongly,
# strength: strengthen, weak: weakness), each with the parts of speech its
# base must have in WordNet, so that early is no ear-ly, tally no tall-y and
# token no toke-n.  Inflections (-s, -ed, -ing, -er) are _inflected_from's;
# -y, -al, -ic and -th are left to WordNet's links (spelled off they join
# part and party, fin and final, ear and earth).
_FAMILY_ENDINGS = {"ly": "adj", "ily": "adj", "ness": "adj", "iness": "adj", "ity": "adj",
                   "est": "adj", "ment": "verb", "ful": "noun verb", "fully": "noun verb",
                   "less": "noun verb", "en": "adj"}


def _ending_bases(word, wn):
    """The WordNet words `word` is made from by one of _FAMILY_ENDINGS: the
    bare stem, the stem with e (wide: widen), y for i (happy: happiness) and
    an undoubled consonant (sad: sadness).  -en also follows a -th noun
    (length: lengthen)."""
    out = set()
    for e, pos in _FAMILY_ENDINGS.items():
        if not word.endswith(e) or len(word) - len(e) < 3:
            continue
        stem = word[:-len(e)]
        cands = {stem} if e == "ment" else {stem, stem + "e"}   # comment is no come-ment
        if stem.endswith("i"):
            cands.add(stem[:-1] + "y")
        if len(stem) > 3 and stem[-1] == stem[-2]:
            cands.add(stem[:-1])
        for c in cands:
            kinds = {key.split(":")[0] for key, _, _ in wn.senses.get(c, ()) if key not in wn.proper}
            if c != word and len(c) >= 3 and (kinds & set(pos.split())
                                             or e == "en" and c.endswith("th") and kinds):
                out.add(c)
    return out


def _spelled_bases(word):
    """The words `word` may be a regular -s, -ed, -ing, -er or -est form of,
    by spelling alone (rains: rain, wrapping: wrap)."""
    cands = set(lexdata.base_forms(word)) | {b for b, _ in lexdata._inflection_bases(word)}
    for suffix in ("er", "est"):
        if word.endswith(suffix):
            stem = word[:-len(suffix)]
            cands |= {stem, stem + "e", stem[:-1], stem[:-1] + "y"}
    return {b for b in cands if b != word and len(b) >= 3 and word in regular_forms(b)}


def word_roots(word, lex):
    """The words `word` comes from, itself included: two words are of one
    family when their roots meet (strong, strength, strengthen and strongly
    all reach strong): the bases it is a regular form of (_inflected_from:
    wrapping: wrap), the bases of _FAMILY_ENDINGS, and every shorter word
    WordNet relates it to by form that begins as it does (strength: strong;
    not size for big)."""
    cache = lex.__dict__.setdefault("_roots", {})
    if word in cache:
        return cache[word]
    wn = lex.wn
    out, todo = set(), [word]
    while todo:
        w = todo.pop()
        if w in out:
            continue
        out.add(w)
        linked = wn.derived.get(w, set())
        todo.extend(_inflected_from(w, wn, linked))
        todo.extend(_ending_bases(w, wn))
        todo.extend(n for n in linked if n.isalpha() and len(n) <= len(w) and n[:3] == w[:3])
    cache[word] = frozenset(out)
    return cache[word]


def _inflected_from(word, wn, linked):
    """The WordNet words `word` is a regular -s, -ed, -ing, -er or -est form
    of (rains: rain, wrapping: wrap, blessed: bless).  A word WordNet lists
    as a noun counts as a form only where WordNet links the two, so seed is
    no see + d, nor evening even + ing, while boarder is board's."""
    noun = any(key.startswith("noun:") for key, _, _ in wn.senses.get(word, ()))
    return {b for b in _spelled_bases(word) if wn.senses.get(b) and (not noun or b in linked)}


def family_keys(kind, src, ans, lex=None):
    """What ties a level to others of its family: its words' roots and, for
    homophones, the sounds of the pair and of the pair it inflects (rains-
    reins is one family with rain-reign and reins-rains).  Without the
    lexical data, by spelling alone: its words, and the pairs of words both
    of its words are regular forms of (stronger-weaker of strong-weak)."""
    if lex is None:
        keys = {src, ans, "+".join(sorted((src, ans)))}
        for a in _spelled_bases(src) | {src}:
            for b in _spelled_bases(ans) | {ans}:
                if a != b:
                    keys.add("+".join(sorted((a, b))))
        return keys
    keys = set(word_roots(src, lex)) | set(word_roots(ans, lex))
    if kind == "homophones" and lex is not None:
        for a, b in ((src, ans), inflection_base(src, ans, lex) or (src, ans)):
            sound = lexdata.homophone_key(a, b, lex.cmu, lex.stress)
            if sound:
                keys.add(" ".join(sound))
    return keys


_INFLECTIONS = (("s", ("s", "es")), ("ed", ("ed", "d")), ("ing", ("ing",)))


def inflection_base(a, b, lex):
    """(x, y) when a and b are one inflection of the homophones x and y
    (rains-reins of rain-rein, sowed-sewed of sow-sew), else None."""
    for ending, spellings in _INFLECTIONS:
        xs = _bases(a, ending, spellings, lex)
        ys = _bases(b, ending, spellings, lex)
        for x in xs:
            for y in ys:
                if x != y and lexdata.homophone_problem(x, y, lex.cmu, lex.stress) is None:
                    return x, y
    return None


def _bases(word, ending, spellings, lex):
    """The bases `word` is this inflection of.  A base whose regular form it
    is comes first and alone: poring is pore + ing, not por + ing, and
    wrapping is wrap + ing."""
    out = []
    for base, e in lexdata._inflection_bases(word):
        if e == ending and base in lex.cmu and base in lex.ranks and base not in out:
            out.append(base)
    regular = [b for b in out if word in regular_forms(b)]
    return regular or out


def partners(kind, word, lex, hand=None):
    """Every word the data pairs with `word` in this kind: WordNet antonyms,
    WordNet synonyms in one of each word's two commonest senses, or the
    words that sound the same by the accent rules (any frequency) and that
    exclude-pairs.txt does not set apart."""
    # hand lists and data are fixed for a run; cache on the one read with
    # the hand lists, so another set of hand lists starts afresh
    cache = (hand if hand is not None else lex).__dict__.setdefault("_partners", {})
    key = (kind, word, id(lex))
    if key in cache:
        return cache[key]
    wn = lex.wn
    out = set()
    if kind == "antonyms":
        out = set(wn.antonyms_of(word))
    elif kind == "synonyms":
        for s, _, _ in wn.senses.get(word, ())[:2]:
            for other in wn.synsets[s]:
                if other != word and other.isalpha() and s in {t for t, _, _ in wn.senses.get(other, ())[:2]}:
                    out.add(other)
    else:
        index = _sound_index(lex)
        for p in lex.cmu.get(word, ()):
            for other in index.get(p, ()):
                if other != word and lexdata.homophone_problem(word, other, lex.cmu, lex.stress) is None \
                        and (hand is None or frozenset((word, other)) not in hand.exclude_pairs[kind]):
                    out.add(other)
    cache[key] = out
    return out


def _sound_index(lex):
    index = lex.__dict__.get("_sounds")
    if index is None:
        index = {}
        for w, prons in lex.cmu.items():
            if w in lex.ranks:
                for p in prons:
                    index.setdefault(p, set()).add(w)
        lex._sounds = index
    return index


def second_answers(kind, source, answer, lex, hand):
    """The other words a player could rightly trace for `source`, sorted:
    any partner the data gives the source that lies inside the answer (to
    in too: the path of the answer spells it), however rare, and for
    homophones any other spelling among the COMMON_RANK most frequent words
    that is not a name.  Words the hand lists exclude as no word a player
    knows (bi, aux) do not count; unsafe ones do.  A level must accept each
    (KIND.also) or it refuses a right answer."""
    out = []
    for other in sorted(partners(kind, source, lex, hand) - {answer}):
        if len(other) < lexdata.ANSWER_MIN or other in hand.exclude_words:
            continue  # no word a player knows (letter names, foreign, archaic)
        if other in answer:
            out.append(other)
        elif kind == "homophones" and not lexdata.proper_only(other, lex.forms, lex.wn) \
                and (lex.ranks.get(other, float("inf")) <= COMMON_RANK
                     or _common_set(source, other, lex)):
            out.append(other)
    return out


def second_answer(kind, source, answer, lex, hand):
    """The first of second_answers, or None."""
    found = second_answers(kind, source, answer, lex, hand)
    return found[0] if found else None


def _regular_bases(word):
    return [b for b, _ in lexdata._inflection_bases(word) if word in regular_forms(b)]


def _common_set(source, other, lex):
    """Other is rare only as an inflection of a common word that sounds
    like the source's base: palettes is rare in subtitles, but palette is
    not, and pallet/palette/palate is one set."""
    for ob in _regular_bases(other):
        if lex.ranks.get(ob, float("inf")) > COMMON_RANK:
            continue
        for sb in _regular_bases(source):
            if sb != ob and ob in lex.cmu and sb in lex.cmu \
                    and lexdata.homophone_problem(sb, ob, lex.cmu, lex.stress) is None:
                return True
    return False


def early_rank_problem(kind, index, pair, lex):
    """Why the pair is too rare for level index + 1, or None."""
    if index >= EARLY_LEVELS:
        return None
    for w in pair:
        rank = lex.ranks.get(w, float("inf"))
        if rank > EARLY_RANK[kind]:
            return "%r is too rare for the first %d levels (SUBTLEX rank %s, limit %d)" % (
                w, EARLY_LEVELS, rank if rank != float("inf") else "none", EARLY_RANK[kind])
    return None

