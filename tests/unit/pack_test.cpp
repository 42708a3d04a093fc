// Packs: a teacher's text becomes a pack or a list of what to mend; a pack travels as a
// code in a link and comes back whole; a damaged, cut or foreign code is refused.
#include <gtest/gtest.h>

#include "core/Pack.h"

namespace pt {

namespace {
// Shared by three tests. The text mixes what the reader has to cope with: a comment line, a blank
// line, capitals, stray blanks around commas, a repeated answer, an empty middle field and UTF-8
// letters. Only the four pair lines become levels, so a pair added here also changes the count and
// the tidy text expected below.
const char* kWeek3 =
    "# my class\n"
    "title: Opposites, week 3\n"
    "kind: antonyms\n"
    "hot-cold\n"
    "Big-Small|little, LITTLE ,tiny\n"
    "glad-sad||unhappy, down\n"
    "\n"
    "caf\xc3\xa9-TH\xc3\x89\n";
}  // namespace

TEST(Pack, TheTextFormReadsAndTidies) {
    const PackRead r = ReadPackText(kWeek3);
    // Stops the test here, because the next lines dereference r.pack. The message looks at
    // problems[0] only when the list has an entry.
    ASSERT_TRUE(r.pack) << (r.problems.empty() ? "" : r.problems[0].reason);
    EXPECT_TRUE(r.problems.empty());
    const Pack& p = *r.pack;
    EXPECT_EQ(p.title, "Opposites, week 3");
    EXPECT_EQ(p.kind, PackKind::Antonyms);
    ASSERT_EQ(p.levels.size(), 4u);
    // "little, LITTLE ,tiny" is trimmed, then folded to lower case, which makes the second entry a
    // repeat of the first; it is dropped and two answers remain.
    EXPECT_EQ(p.levels[1], (PackLevel{"big", "small", {"little", "tiny"}, ""}));
    // The empty field between the two bars gives no other answers. A comma splits the answers
    // field but is ordinary text in the meaning.
    EXPECT_EQ(p.levels[2], (PackLevel{"glad", "sad", {}, "unhappy, down"}));
    EXPECT_EQ(p.levels[3].answer, "th\xc3\xa9") << "accented capitals fold too";
    // PackText leaves out the comment and the blank line, and writes no bar after a pair with
    // nothing to follow. An empty answers field keeps its bar when a meaning comes after it, hence
    // "glad-sad||".
    EXPECT_EQ(PackText(p),
              "title: Opposites, week 3\nkind: antonyms\nhot-cold\nbig-small|little,tiny\nglad-sad||unhappy, down\n"
              "caf\xc3\xa9-th\xc3\xa9\n");
    // The tidy text reads back to the same pack.
    EXPECT_EQ(ReadPackText(PackText(p)).pack, p);
}

TEST(Pack, EveryRefusedLineIsNamedWithItsReason) {
    struct Case {
        std::string line;
        const char* reason;
    };
    // The length cases sit one past their limit: 26 letters against 25, 33 against 32, 121
    // characters against 120, nine other answers against eight. The three-byte UTF-8 character has
    // to be quoted whole in the reason, not as its first byte.
    const Case cases[] = {
        {"hotcold", "no '-' between the word and its partner"},
        {"-cold", "the word is empty"},
        {"hot-", "the answer is empty"},
        {"h0t-cold", "letters only in the word: '0' in 'h0t'"},
        {"hot-co ld", "letters only in the answer: ' ' in 'co ld'"},
        {"hot-c<b>", "letters only in the answer: '<' in 'c<b>'"},
        {"hot-\xe2\x82\xac", "letters only in the answer: '\xe2\x82\xac' in '\xe2\x82\xac'"},
        {"hot-abcdefghijklmnopqrstuvwxyz", "the answer has 26 letters; at most 25"},
        {"abcdefghijklmnopqrstuvwxyzabcdefg-go", "the word has 33 letters; at most 32"},
        {"hot-hot", "the word and its partner are the same"},
        {"hot-cold|war m", "letters only in the other answer: ' ' in 'war m'"},
        {"hot-cold||very\twarm", "the meaning has a character that cannot be shown"},
        {"hot-cold||" + std::string(121, 'a'), "the meaning has 121 characters; at most 120"},
        {"hot-cold|a|b|c", "too many '|': a line is source-answer|other answers|meaning"},
        {"hot-cold|a,b,c,d,e,f,g,h,i", "at most 8 other answers"},
    };
    for (const Case& c : cases) {
        // The tested line is the fourth, after title, kind and one good pair. That good pair keeps
        // the pack from also being reported as having no pairs, so exactly one problem is
        // expected.
        const PackRead r = ReadPackText("title: T\nkind: pairs\nup-down\n" + c.line + "\n");
        EXPECT_FALSE(r.pack) << c.line;
        ASSERT_EQ(r.problems.size(), 1u) << c.line;
        EXPECT_EQ(r.problems[0], (PackProblem{4, c.reason})) << c.line;
    }
    // Several refused lines are all listed; the pack itself, its title and kind, too.
    EXPECT_EQ(ReadPackText("title: T\nkind: pairs\nx\ny-\nup-down\nup-down\n").problems,
              (std::vector<PackProblem>{{3, "no '-' between the word and its partner"},
                                        {4, "the answer is empty"},
                                        {6, "the pair up-down is there already"}}));
    EXPECT_EQ(ReadPackText("").problems, (std::vector<PackProblem>{{0, "the pack has no 'title: ...' line"}}));
    EXPECT_EQ(ReadPackText("title: T\nkind: pairs\n").problems,
              (std::vector<PackProblem>{{0, "the pack has no pairs"}}));
    EXPECT_EQ(ReadPackText("title: " + std::string(41, 'x') + "\nkind: pairs\nup-down").problems,
              (std::vector<PackProblem>{{1, "the title has 41 characters; at most 40"}}));
    EXPECT_EQ(ReadPackText("title: T\nkind: rhymes\nup-down").problems,
              (std::vector<PackProblem>{{2, "the kind is antonyms, homophones, synonyms or pairs, not 'rhymes'"}}));
    EXPECT_EQ(ReadPackText("up-down\n").problems, (std::vector<PackProblem>{{1, "the pack starts with 'title: ...'"}}));
    std::string many = "title: T\nkind: pairs\n";
    // The first letter comes from i % 26 and the second from i / 26, so i = 26 gives "ab" and i =
    // 200 gives "sh". The words must differ, or the duplicate check would add problems of its own.
    for (int i = 0; i < 201; ++i)  // 201 different words: "aa-q", "ba-q", ...
        many += std::string{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26)} + "-q\n";
    const PackRead big = ReadPackText(many);
    ASSERT_EQ(big.problems.size(), 1u);
    EXPECT_EQ(big.problems[0], (PackProblem{203, "a pack holds at most 200 pairs"}));
}

TEST(Pack, AWordAFamilyGameWouldNotShowIsAWarningNotARefusal) {
    const PackRead r = ReadPackText("title: T\nkind: synonyms\nbad-crap\nhot-cold\n");
    ASSERT_TRUE(r.pack);
    // Warnings travel in a list apart from problems and do not stop the pack from being made. They
    // number lines the same way: the pair is the third line.
    EXPECT_EQ(r.warnings, (std::vector<PackProblem>{{3, "'crap' is a word a family game would not show"}}));
}

TEST(Pack, ACodeCarriesThePackWholeAndIsCompact) {
    const Pack p = *ReadPackText(kWeek3).pack;
    const std::string code = EncodePack(p);
    // rfind with start position 0 can match only at the beginning, so this asks whether the code
    // starts with the prefix.
    EXPECT_EQ(code.rfind("PK1-", 0), 0u);
    const PackDecoded d = DecodePack(code);
    ASSERT_TRUE(d.pack) << d.error;
    EXPECT_EQ(*d.pack, p);
    // The id that comes with a decoded pack must equal the one computed from the pack itself, so
    // both ways of getting it agree.
    EXPECT_EQ(d.id, PackId(p));
    // Through a link, and pasted with a line break after it.
    const std::string link = PackLink("https://example.org/games/pairtrace/?x=1#old", code);
    // PackLink keeps the query "?x=1" but replaces the old fragment "#old" with its own.
    EXPECT_EQ(link, "https://example.org/games/pairtrace/?x=1#pack=" + code);
    // DecodePack accepts the whole link as well as the bare code, and ignores the line break at
    // the end.
    EXPECT_EQ(DecodePack(link + "\n").pack, p);
    // A teacher's thirty pairs make a link well under 2,000 characters.
    std::string thirty = "title: Opposites for Year 8, autumn term\nkind: antonyms\n";
    const char* pairs[] = {
        "happy-sad",       "early-late",        "empty-full",        "strong-weak",         "narrow-wide",
        "ancient-modern",  "generous-mean",     "victory-defeat",    "frequent-rare",       "fragile-sturdy",
        "cheap-expensive", "shallow-deep",      "guilty-innocent",   "smooth-rough",        "brave-cowardly",
        "accept-refuse",   "arrive-depart",     "asleep-awake",      "bitter-sweet",        "polite-rude",
        "include-exclude", "increase-decrease", "maximum-minimum",   "permanent-temporary", "private-public",
        "question-answer", "success-failure",   "visible-invisible", "whisper-shout",       "vertical-horizontal"};
    for (const char* pr : pairs) thirty += std::string(pr) + "\n";
    const std::string longLink =
        PackLink("https://example.org/games/pairtrace/", EncodePack(*ReadPackText(thirty).pack));
    EXPECT_LT(longLink.size(), 1000u);
}

TEST(Pack, DamagedCutAndForeignCodesAreRefusedWithTheirReason) {
    const std::string code = EncodePack(*ReadPackText(kWeek3).pack);
    std::string flipped = code;
    // Index 10 lies past the four-character prefix, so the damage hits the contents and not the
    // version mark. Choosing between 'A' and 'B' makes sure the character really changes.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    struct Case {
        std::string code;
        const char* error;
    };
    // The order of checks shows in the reasons: a known prefix with a bad body is damaged, the
    // same body under "PK2-" is another version, and text with neither prefix is not a pack. The
    // last case is four characters over kPackCodeMax and is refused for its length, not as
    // damaged.
    const Case cases[] = {
        {"", "there is no pack in this link"},
        {"https://example.org/#pack=", "there is no pack in this link"},
        {flipped, "this pack link is damaged or cut short"},
        {code.substr(0, code.size() - 3), "this pack link is damaged or cut short"},
        {code.substr(0, 9), "this pack link is damaged or cut short"},
        {code + "A", "this pack link is damaged or cut short"},
        {"PK1-!!!!", "this pack link is damaged or cut short"},
        {"PK2-" + code.substr(4), "this pack comes from another version of the game"},
        {"PT1-13M0-FVG1-0000-1P04-0A20-54DD-ERCG", "this is not a pairtrace pack"},
        {"hello", "this is not a pairtrace pack"},
        {"PK1-" + std::string(kPackCodeMax, 'A'), "this pack code is longer than any pack"},
    };
    // Failure messages show only the first 40 characters, since one case is longer than
    // kPackCodeMax.
    for (const Case& c : cases) {
        const PackDecoded d = DecodePack(c.code);
        EXPECT_FALSE(d.pack) << c.code.substr(0, 40);
        EXPECT_EQ(d.error, c.error) << c.code.substr(0, 40);
    }
}

}  // namespace pt
