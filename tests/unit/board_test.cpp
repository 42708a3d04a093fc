/*
 * Checks the rules around the board that need no running scene: filler letters, cell names,
 * adjacency, screen geometry and the reading of level text. Most tests run a table of inputs
 * through one function and name the failing row in the message. Level text goes through
 * LevelLines, which splits it, and then ParseLevel, which accepts or refuses one line; the last
 * test plays a Board to show what an accepted extra word changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <algorithm>

#include "platform/script/driver.h"
#include "puzzle/Board.h"
#include "screens/GameScene.h"
#include "puzzle/Level.h"

namespace pt {

TEST(Fillers, AnswerLettersAreExcludedCaseSensitively) {
    struct Case {
        const char* answer;
        size_t count;
        std::vector<std::string> absent;
    };
    // Repeated letters count once: "sleep" has four distinct letters, so 26 - 4 leaves 22.
    const Case cases[] = {
        {"good", 23, {"d", "g", "o"}},
        {"sleep", 22, {"s", "l", "e", "p"}},
        {"GOOD", 26, {}},  // upper case excludes nothing
        {"a b", 24, {"a", "b"}},  // a space excludes no letter
        {"", 26, {}},
    };
    for (const auto& c : cases) {
        const auto f = Board::FillerLetters(c.answer);
        EXPECT_EQ(f.size(), c.count) << c.answer;
        // Order matters as well as content: a draw by index picks another letter if the list is
        // arranged differently.
        EXPECT_TRUE(std::is_sorted(f.begin(), f.end())) << c.answer;
        for (const auto& a : c.absent) EXPECT_EQ(std::find(f.begin(), f.end(), a), f.end()) << c.answer << " " << a;
    }
}

TEST(Cells, CellNamesAreTheCellsOwnNamesOnly) {
    struct Case {
        const char* name;
        int row, col;  // -1: not a cell
    };
    const Case cases[] = {
        {"btn_0_0", 0, 0},
        {"btn_4_4", 4, 4},
        {"btn_2_3", 2, 3},
        {"x_1_2", -1, -1},
        {"btn_1", -1, -1},
        {"btn_1_2_3", -1, -1},
        {"btn__1", -1, -1},
        {"", -1, -1},
        {"btn_a_1", -1, -1},
        {"btn_1_", -1, -1},
        {"btn_99999999999_1", -1, -1},
        {"btn_-1_2", -1, -1},
        {"btn_5_0", -1, -1},
        {"btn_0_5", -1, -1},
        {"btn_01_2", -1, -1},
        {"btn_+1_2", -1, -1},
        {"btn_1_2 ", -1, -1},
        {"BTN_1_2", -1, -1},
    };
    for (const auto& c : cases) {
        // A refused name has to leave -1,-1 here, which is also what its row expects.
        CellIndex cell{-1, -1};
        EXPECT_EQ(ParseCellName(c.name, cell), c.row >= 0) << c.name;
        EXPECT_EQ(cell, (CellIndex{c.row, c.col})) << c.name;
        if (c.row >= 0) {
            // An accepted name must come back unchanged. That is why "btn_01_2" is refused: cell
            // (1,2) is written "btn_1_2", and one cell may not have two names.
            EXPECT_EQ(CellName(cell), c.name);
        }
    }
}

TEST(Cells, AdjacencyIsTheEightNeighboursOnly) {
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            const bool want = std::abs(dr) <= 1 && std::abs(dc) <= 1 && (dr || dc);
            EXPECT_EQ(Board::Adjacent({2, 2}, {2 + dr, 2 + dc}), want) << dr << "," << dc;
        }
    EXPECT_FALSE(Board::Adjacent({0, 0}, {0, 0}));
    // Subtracting these two rows as int would overflow, which is undefined, so the answer has to
    // be reached without that.
    EXPECT_FALSE(Board::Adjacent({std::numeric_limits<int>::min(), 0}, {std::numeric_limits<int>::max(), 0}));
}

TEST(Geometry, SegmentWidthScalesWithTheScreen) {
    EXPECT_FLOAT_EQ(GameScene::SegmentWidth(750, 1334), 0.28f);
    // Both sides are about 1.44 times the 750 by 1334 screen, and 0.28 * 1.44 is about 0.403.
    EXPECT_NEAR(GameScene::SegmentWidth(1080, 1920), 0.4031f, 1e-4);
}

TEST(Geometry, BannerRoomTable) {
    struct Case {
        float y;
        int w, h;
        float dpi;
        float room;
    };
    // The rows fit a margin of 45 that grows with the screen, and a result divided by dpi / 160.
    // For y = 400 at 1080 by 1920 the margin is about 64.8, and 335.2 / 3 gives 111.7.
    const Case cases[] = {
        {145, 750, 1334, 160, 100.f},
        {144.9f, 750, 1334, 160, 99.9f},
        {400, 1080, 1920, 480, 111.7f},
        {345, 1080, 1920, 480, 93.4f},
    };
    for (const auto& c : cases) EXPECT_NEAR(GameScene::BannerRoom(c.y, c.w, c.h, c.dpi), c.room, 0.05) << c.y;
    // The table's tolerance of 0.05 cannot tell which side of 100 a value falls on, so the limit
    // itself is checked here.
    EXPECT_GE(GameScene::BannerRoom(145, 750, 1334, 160), 100.f);
    EXPECT_LT(GameScene::BannerRoom(144.9f, 750, 1334, 160), 100.f);
    // Density 0: infinite factor; above the margin fits, at it the room is not a number.
    EXPECT_TRUE(GameScene::BannerRoom(300, 750, 1334, 0) >= 100.f);
    // Written as a negated >= because comparisons with a NaN are false: EXPECT_LT would fail here
    // although the banner rightly does not fit.
    EXPECT_FALSE(GameScene::BannerRoom(45, 750, 1334, 0) >= 100.f);
    EXPECT_FALSE(GameScene::BannerRoom(10, 750, 1334, 0) >= 100.f);
}

TEST(LevelFile, LinesSplitAtLineFeedsAndDropCarriageReturns) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // In the last row the first CR ends "a-b", the CR LF pair ends an empty line and the final CR
    // ends "c-d", so three lines result. Empty text has no lines, but a lone line feed has one
    // empty line.
    const Case cases[] = {
        {"bad-good\r\nhot-cold\n\na-b-c\n x - y \r", {"bad-good", "hot-cold", "", "a-b-c", " x - y "}},
        {"bad-good\n", {"bad-good"}},  // a final line feed ends the last line
        {"bad-good", {"bad-good"}},
        {"bad-good\n\n", {"bad-good", ""}},
        {"", {}},
        {"\n", {""}},
        // A lone carriage return ends a line too (old Mac files), and CR LF is one end.
        {"bad-good\rhot-cold\rup-down", {"bad-good", "hot-cold", "up-down"}},
        {"a-b\r\r\nc-d\r", {"a-b", "", "c-d"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLevelLines(TextAsset{"t.txt", c.text, ""}), c.lines) << c.text;
        const LevelLines lines(c.text);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines.Line(i), c.lines[i]) << c.text;
        EXPECT_EQ(lines.Line(c.lines.size()), "") << "past the last line";
    }
}

TEST(LevelFile, LinesThatCannotBeSolvedAreRefused) {
    struct Case {
        // A std::string, not a char pointer, so that a row can hold a zero byte; that row passes
        // its length, 9, because the literal would otherwise stop at the zero.
        std::string line;
        const char* source;  // empty when refused
        const char* answer;
        const char* error;
    };
    // The UTF-8 rows cover a stray byte, an encoded surrogate and an overlong form. "-" lacks both
    // words and reports the first.
    const Case cases[] = {
        {"bad-good", "bad", "good", ""},
        {"  bad-good\t", "bad", "good", ""},  // blanks at the ends are dropped
        {"a-b-c", "a", "b", ""},
        {"caf\xc3\xa9-bar", "caf\xc3\xa9", "bar", ""},
        {"sp - ace", "", "", "a space inside the line; the words take letters only"},
        {"bad-go od", "", "", "a space inside the line; the words take letters only"},
        {"bad-go\tod", "", "", "a tab inside the line; the words take letters only"},
        {std::string("bad-go\0od", 9), "", "", "a control character (0x00) in the line"},
        {"bad-go\x7fod", "", "", "a control character (0x7f) in the line"},
        {"b\xff"
         "ad-good",
         "", "", "the line is not valid UTF-8"},
        {"bad-\xed\xa0\x80", "", "", "the line is not valid UTF-8"},
        {"bad-\xc0\xaf", "", "", "the line is not valid UTF-8"},
        {"nodash", "", "", "no '-' between the source word and the answer"},
        {"empty-", "", "", "the answer is empty"},
        {"x-abcdefghijklmnopqrstuvwxyz", "", "", "the answer has 26 letters; the board holds 25"},
        {"abcdefghijklmnopqrstuvwxyzabcdefg-go", "", "", "the word has 33 letters; at most 32"},
        {"abcdefghijklmnopqrstuvwxyzabcdef-go", "abcdefghijklmnopqrstuvwxyzabcdef", "go", ""},
        {"-good", "", "", "the word is empty"},
        {"-", "", "", "the word is empty"},
    };
    for (const Case& c : cases) {
        const LevelLine l = ParseLevel(LevelLines(c.line), 0);
        EXPECT_EQ(l.error, c.error) << c.line;
        EXPECT_EQ(l.source, c.source) << c.line;
        EXPECT_EQ(l.answer, c.answer) << c.line;
    }
    // Indexes count from 0 but messages count from 1, so index 1 is reported as level 2 and -1 as
    // level 0.
    EXPECT_EQ(ParseLevel(LevelLines("a-b"), 1).error, "no level 2 (the file has 1 line)");
    EXPECT_EQ(ParseLevel(LevelLines("a-b"), -1).error, "no level 0 (the file has 1 line)");
}

TEST(LevelFile, AcceptedAnswersAreFoundByTheWholePair) {
    const std::string text =
        "# notes\n"
        "two-tool|tooth\n"
        "two-too|to, Two2 ,,bad word,x-y,abcdefghijklmnopqrstuvwxyz,TO\r\n"
        "aye-eye|i\n"
        "sea-see\n";
    using Words = std::vector<std::string>;
    struct Case {
        const char* source;
        const char* answer;
        Words want;
    };
    // "two-tool" stands before "two-too" in the text, so a prefix match would wrongly return
    // "tooth" for the first row. "to" and "TO" both stay: words differing in case are not merged.
    const Case cases[] = {
        // Blanks trimmed; empty words, blanks inside, dashes and words past the board dropped.
        {"two", "too", {"to", "Two2", "TO"}},
        {"two", "tool", {"tooth"}},
        {"aye", "eye", {"i"}},
        {"sea", "see", {}},  // a line without a bar lists none
        {"tw", "too", {}},  // no prefix of a pair
        {"two", "to", {}},
        {"hot", "cold", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptedAnswers(text, c.source, c.answer), c.want) << c.source << "-" << c.answer;
    EXPECT_TRUE(AcceptedAnswers("", "two", "too").empty());
}

TEST(BoardModel, AnAcceptedAnswerSolvesAndSaysWhichWord) {
    Random rnd(4);
    Board b("too", {{0, 0}, {0, 1}, {0, 2}}, rnd);
    b.Press({0, 0});
    b.Enter({0, 1});
    EXPECT_EQ(b.LetGo(), Board::Release::Wrong) << "TO before it is accepted";
    b.Accept({"To"});
    // The wrong release emptied the trace, so the word is drawn again from its first cell.
    b.Press({0, 0});
    b.Enter({0, 1});
    EXPECT_EQ(b.LetGo(), Board::Release::Solved);
    // The word is reported as the board spells it, "to", not as it was accepted, "To".
    EXPECT_EQ(b.solvedBy(), "to");
    EXPECT_EQ(b.answerPath().size(), 3u) << "hints still follow the listed answer";
}

}  // namespace pt
