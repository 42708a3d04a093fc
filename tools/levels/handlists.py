"""The lexicographer's hand lists: plain text, one entry a line.

    exclude-words.txt   WORD  reason...           never use this word: no word
                        a player knows (letter names, foreign, archaic, rare)
    unsafe-words.txt    WORD  reason...           never use this word: one a
                        family game does not show
    exclude-pairs.txt   KIND  A-B  reason...      never pair these two (either order)
    common-words.txt    WORD  reason...           not a name, though SUBTLEX
                        writes it capitalised (it opens sentences)
    choose.txt          KIND  SOURCE-ANSWER  reason...
                        this source takes this answer, overriding the
                        generator's first proposal
    two-words.txt       KIND  A-B  reason...      two words, though WordNet
                        files one as a spelling of the other (chilly/chili)
    waivers.txt         KIND  A-B  reason...      a level kept past the
                        homophone inflection rules because the list runs short
    also.txt            KIND  SOURCE-ANSWER  WORD,WORD  [reason...]
                        other right answers of a level beyond those the
                        readers listed and (homophones) the pronunciations give
    ambiguous-sources.txt  KIND  WORD  reason...  never the source of a level
                        of this kind: its common sense points elsewhere
    us-uk-words.txt     WORD  OTHER  reason...    spelled OTHER on the other
                        side of the Atlantic
    clipped-words.txt   WORD  FULL  reason...     a clipped form of FULL

'#' starts a comment; blank lines are ignored.  A malformed line is
reported as FILE:LINE: reason.
"""

import os
import re

from lexdata import HERE, KINDS

WORD = re.compile(r"[a-z]+")
PAIR = re.compile(r"([a-z]+)-([a-z]+)")


class HandListError(Exception):
    pass


def _lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        return
    except (OSError, UnicodeDecodeError) as e:
        raise HandListError("%s: cannot read (%s)" % (path, e))
    for n, line in enumerate(text.split("\n"), 1):
        body = line.split("#", 1)[0].strip()
        if body:
            yield n, body.split(None, 2)


def _bad(path, n, why):
    raise HandListError("%s:%d: %s" % (os.path.relpath(path), n, why))


class HandLists:
    def __init__(self, folder=HERE):
        self.exclude_words = {}
        self.exclude_pairs = {k: {} for k in KINDS}
        self.choose = {k: {} for k in KINDS}
        p = os.path.join(folder, "exclude-words.txt")
        for n, f in _lines(p):
            if not WORD.fullmatch(f[0]):
                _bad(p, n, "expected a lower-case word, got %r" % f[0])
            self.exclude_words[f[0]] = " ".join(f[1:])
        self.unsafe_words = {}
        p = os.path.join(folder, "unsafe-words.txt")
        for n, f in _lines(p):
            if not WORD.fullmatch(f[0]):
                _bad(p, n, "expected a lower-case word, got %r" % f[0])
            self.unsafe_words[f[0]] = " ".join(f[1:])
        self.common_words = {}
        p = os.path.join(folder, "common-words.txt")
        for n, f in _lines(p):
            if not WORD.fullmatch(f[0]):
                _bad(p, n, "expected a lower-case word, got %r" % f[0])
            self.common_words[f[0]] = " ".join(f[1:])
        p = os.path.join(folder, "exclude-pairs.txt")
        for n, f in _lines(p):
            kind, pair = self._kind_pair(p, n, f)
            self.exclude_pairs[kind][frozenset(pair)] = " ".join(f[2:])
        self.two_words = {k: {} for k in KINDS}
        p = os.path.join(folder, "two-words.txt")
        for n, f in _lines(p):
            kind, pair = self._kind_pair(p, n, f)
            self.two_words[kind][frozenset(pair)] = " ".join(f[2:])
        self.waivers = {k: {} for k in KINDS}
        p = os.path.join(folder, "waivers.txt")
        for n, f in _lines(p):
            kind, pair = self._kind_pair(p, n, f)
            self.waivers[kind][frozenset(pair)] = (n, " ".join(f[2:]))
        self.also = {k: {} for k in KINDS}
        p = os.path.join(folder, "also.txt")
        for n, f in _lines(p):
            kind, pair = self._kind_pair(p, n, f)
            words = f[2].split(None, 1)[0].split(",") if len(f) > 2 else []
            if not words or not all(WORD.fullmatch(w) for w in words):
                _bad(p, n, "expected KIND SOURCE-ANSWER WORD,WORD")
            self.also[kind].setdefault(pair, set()).update(words)
        self.ambiguous_sources = {k: {} for k in KINDS}
        p = os.path.join(folder, "ambiguous-sources.txt")
        for n, f in _lines(p):
            if len(f) < 2 or f[0] not in KINDS or not WORD.fullmatch(f[1]):
                _bad(p, n, "expected KIND WORD reason, KIND one of %s" % ", ".join(KINDS))
            self.ambiguous_sources[f[0]][f[1]] = " ".join(f[2:])
        self.us_uk_words = self._word_word(os.path.join(folder, "us-uk-words.txt"),
                                           "WORD OTHER-SPELLING reason")
        self.clipped_words = self._word_word(os.path.join(folder, "clipped-words.txt"),
                                             "WORD FULL-FORM reason")
        p = os.path.join(folder, "choose.txt")
        for n, f in _lines(p):
            kind, pair = self._kind_pair(p, n, f)
            if pair[0] in self.choose[kind]:
                _bad(p, n, "second choice for source %r" % pair[0])
            self.choose[kind][pair[0]] = pair[1]

    @staticmethod
    def without_waivers(hand):
        """A copy of hand with no waivers, to see what the rules alone give."""
        out = HandLists.__new__(HandLists)
        out.__dict__.update(hand.__dict__)
        out.waivers = {k: {} for k in KINDS}
        return out

    @staticmethod
    def _word_word(path, shape):
        """{word: (other word, reason)} of a WORD OTHER reason list."""
        out = {}
        for n, f in _lines(path):
            if len(f) < 2 or not WORD.fullmatch(f[0]) or not WORD.fullmatch(f[1]):
                _bad(path, n, "expected %s in lower-case a-z" % shape)
            if f[0] in out:
                _bad(path, n, "%r is listed twice" % f[0])
            out[f[0]] = (f[1], " ".join(f[2:]))
        return out

    @staticmethod
    def _kind_pair(path, n, f):
        if len(f) < 2:
            _bad(path, n, "expected KIND A-B [reason]")
        if f[0] not in KINDS:
            _bad(path, n, "unknown kind %r (one of %s)" % (f[0], ", ".join(KINDS)))
        m = PAIR.fullmatch(f[1])
        if not m or m.group(1) == m.group(2):
            _bad(path, n, "expected a pair of two different lower-case words, got %r" % f[1])
        return f[0], (m.group(1), m.group(2))
