"""meanings.py: glosses shortened to fit, the sense each kind of pair uses,
hand edits by key, and --check.  Run with the validator tests:
python3 -m unittest discover -s tools/levels -p 'test_*.py'

The end-to-end cases need the npm data and are skipped without it.
"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import meanings  # noqa: E402
from test_validate import needs_data, run  # noqa: E402

# (gloss as WordNet writes it, meaning, cut mid-clause)
SHORTEN_CASES = [
    ('(usually followed by `to\') having the necessary means or skill or know-how or '
     'authority to do something; "able to swim"', "having the necessary means or skill or know-how", False),
    ('coming after all others in time or space or degree or being the only one remaining; '
     '"the last time I saw Paris"', "coming after all others in time or space or degree", False),
    ('a quantity of money; "he borrowed a large sum"', "a quantity of money", False),
    ('the ratio of the circumference to the diameter of a circle',
     "the ratio of the circumference to the diameter of a circle", False),
    ('An expression of greeting; "hello there"', "an expression of greeting", False),
    ('Old World wild swine having a narrow body and prominent tusks from which most domestic '
     'swine come', "Old World wild swine having a narrow body", False),
    ('the `hard\' kind of a thing', "the 'hard' kind of a thing", False),
    (" ".join(["abcdefgh"] * 6 + ["of"] + ["abcdefgh"] * 3), " ".join(["abcdefgh"] * 6), True),
]


class Shorten(unittest.TestCase):
    def test_table(self):
        for gloss, want, cut in SHORTEN_CASES:
            with self.subTest(gloss=gloss[:30]):
                got = meanings.shorten(gloss)
                self.assertEqual(got, (want, cut))
                self.assertLessEqual(len(got[0]), meanings.MAX_LEN)


# (edits file text, error expected on line ...)
BAD_EDITS = [
    ("antonyms good\tfine\nantonym bad\tpoor\n", "meanings-edits.txt:2: unknown kind 'antonym'"),
    ("antonyms good bad\tfine\nantonyms good bad\tnice\n", ":2: antonyms good bad already given on line 1"),
    ("antonyms good bad fine\n", ":1: expected KIND WORD [PARTNER]<TAB>meaning"),
    ("# note\nsynonyms Big large\tof size\n", ":2: expected KIND WORD [PARTNER] in lower-case a-z"),
    ("synonyms big large huge\tof size\n", ":1: expected KIND WORD [PARTNER]"),
    ("homophones two\t" + "x" * 61 + "\n", ":1: 61 characters (at most 60)"),
    ("homophones two\tthe number 2 \n", ":1: space at the start or end"),
    ("homophones two\tthe\tnumber\n", ":1: expected KIND WORD [PARTNER]<TAB>meaning"),
    ("homophones two\tThe number 2\n", ":1: opens with a capital"),
    ("homophones two\tthe number 2\r\n", ":1: CR LF"),
]


class Edits(unittest.TestCase):
    def write(self, text):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        path = os.path.join(tmp.name, "meanings-edits.txt")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return path

    def test_bad_lines_name_the_line(self):
        for text, want in BAD_EDITS:
            with self.subTest(text=text):
                with self.assertRaises(meanings.InputError) as err:
                    meanings.read_edits(self.write(text))
                self.assertIn(want, str(err.exception))

    def test_keys(self):
        path = self.write("# comment\n\nantonyms good bad\tfine\nhomophones two\tthe number 2\n")
        self.assertEqual(meanings.read_edits(path), {("antonyms", "good", "bad"): ("fine", 3),
                                                     ("homophones", "two", None): ("the number 2", 4)})


class FakeWordNet:
    """Just what the sense choice reads: senses (most common first),
    antonym links, name synsets."""

    def __init__(self, senses, antonyms=(), proper=()):
        self.senses = {w: [(k, 10 - i, i + 1) for i, k in enumerate(keys)] for w, keys in senses.items()}
        self.antonyms = {frozenset(p): set(links) for p, links in antonyms}
        self.proper = set(proper)


class SenseChoice(unittest.TestCase):
    def test_table(self):
        wn = FakeWordNet(
            {"light": ["noun:1", "adj:2", "adj:3"], "dark": ["noun:4", "adj:5"], "heavy": ["adj:6"],
             "big": ["adj:7", "adj:8"], "large": ["adj:9", "adj:8"],
             "ate": ["noun:10"], "eight": ["noun:11"],
             "sees": [], "see": ["verb:12", "noun:13"], "seas": [], "sea": ["noun:13", "noun:14"],
             "new": ["adj:15"], "knew": []},
            antonyms=[(("light", "dark"), [("adj:3", "adj:5")]),
                      (("light", "heavy"), [("adj:2", "adj:6")])],
            proper=["noun:10"])
        cases = [
            # the sense the antonym link starts from, which differs by partner
            (meanings.antonym_sense, "light", "dark", "adj:3"),
            (meanings.antonym_sense, "light", "heavy", "adj:2"),
            # no link: the sense in a part of speech the partner has
            (meanings.antonym_sense, "heavy", "big", "adj:6"),
            (meanings.antonym_sense, "dark", "heavy", "adj:5"),
            # synonyms: the synset both hold
            (meanings.synonym_sense, "big", "large", "adj:8"),
            # homophones: an inflection read through its lemma, never the partner's
            # sense, never a name
            (meanings.homophone_sense, "sees", "seas", "verb:12"),
            (meanings.homophone_sense, "seas", "sees", "noun:14"),
            (meanings.homophone_sense, "ate", "eight", None),
            (meanings.homophone_sense, "knew", "new", None),
        ]
        for choose, word, partner, want in cases:
            with self.subTest(choose=choose.__name__, word=word, partner=partner):
                self.assertEqual(choose(wn, word, partner), want)

    def test_inflection_bases(self):
        for word, first_lemma in [("sees", "see"), ("fined", "fine"), ("rapped", "rap"),
                                  ("tied", "tie"), ("dried", "dry"), ("boxes", "box"),
                                  ("bolder", "bold"), ("raining", "rain")]:
            with self.subTest(word=word):
                lemmas = {"see", "se", "fine", "fin", "rap", "tie", "ti", "dry", "box", "bold", "rain"}
                got = [b for b in meanings.inflection_bases(word) if b in lemmas]
                self.assertEqual(got[0], first_lemma, got)


LEVELS = {"antonyms": "bad-good\nhot-cold\n", "homophones": "two-too\nknew-new\n",
          "synonyms": "last-final\nbig-large\n"}


@needs_data
class EndToEnd(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.dir = tmp.name
        for kind, text in LEVELS.items():
            with open(os.path.join(self.dir, kind + ".txt"), "w") as f:
                f.write(text)
        self.edits = os.path.join(self.dir, "edits.txt")

    def main(self, edits, *extra):
        with open(self.edits, "w") as f:
            f.write(edits)
        return run(meanings.main, "--levels", self.dir, "--edits", self.edits, *extra)

    def lines(self, kind):
        with open(os.path.join(self.dir, kind + ".meanings"), encoding="utf-8") as f:
            return f.read().split("\n")

    def test_edits_win_and_a_word_without_a_sense_is_named(self):
        code, _, err = self.main("homophones two\tthe number 2\n"
                                 "antonyms hot cold\thaving a high temperature\n"
                                 "antonyms hot\tspicy\n"
                                 "antonyms cold warm\tkept: cold is a pooled word\n"
                                 "antonyms frosty warm\tunused here\n")
        self.assertEqual(code, 1)   # knew has no WordNet lemma and no edit
        self.assertIn("homophones.txt:2: no meaning for 'knew' (pair with 'new')", err)
        self.assertIn("unused edit antonyms frosty warm", err)
        self.assertNotIn("unused edit antonyms cold", err)
        self.assertEqual(self.lines("homophones")[2].split("\t")[1:], ["", "not of long duration"])
        ant = self.lines("antonyms")
        self.assertTrue(ant[0].startswith("# antonyms: ") and "WordNet" in ant[0], ant[0])
        # pair key over word key; with no edit the shortened gloss
        self.assertEqual(ant[2], "hot-cold\thaving a high temperature\thaving a low or inadequate temperature")
        self.assertEqual(ant[-1], "")

    def test_check_compares_with_what_it_would_write(self):
        edits = "homophones knew\twas sure of; past of know\n"
        code, _, err = self.main(edits)
        self.assertEqual(code, 0, err)
        code, _, err = self.main(edits, "--check")
        self.assertEqual(code, 0, err)
        path = os.path.join(self.dir, "synonyms.meanings")
        with open(path, "a") as f:
            f.write("# hand change\n")
        code, _, err = self.main(edits, "--check")
        self.assertEqual(code, 1)
        self.assertIn("synonyms.meanings: differs", err)
        code, _, _ = self.main("homophones knew\tknew it\n", "--check")
        self.assertEqual(code, 1)

    def test_bad_edit_stops_before_writing(self):
        code, _, err = self.main("homophones two\t" + "x" * 61 + "\n")
        self.assertEqual(code, 2)
        self.assertIn("edits.txt:1: 61 characters", err)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "antonyms.meanings")))

    def test_committed_files_are_reproduced(self):
        code, _, err = run(meanings.main, "--check")
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
