// The rules between boards, called on the model with a store in memory: which level
// opens, what a solve pays and changes, what a hint costs and reveals, what a video pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/Progress.h"
#include "fixture.h"
#include "puzzle/Progression.h"

namespace pt {

namespace {

// A type's number is its position in this list, so the stored types 0, 1 and 2 in the cases below
// mean these rows. The number in each row is its level count, which a plan falls back to when the
// level file gives none.
GameTypeTable Types() {
    return {{"antonyms", "ANTONYMS", "ANTONYM", 344, "btnAnto", "", ""},
            {"homophones", "HOMOPHONES", "HOMOPHONE", 465, "btnHomo", "", ""},
            {"synonyms", "SYNONYMS", "SYNONYM", 301, "btnSyno", "", ""}};
}

const LocalDate kDay{2027, 1, 1};

// Progress is reached through static calls and takes no store, so each test builds its
// EngineFixture before the first Set.
void Set(const std::string& key, std::int32_t v) { Progress::SetInt(key, v); }

}  // namespace

TEST(Progression, PlanOpensTheStoredTypesLevel) {
    struct Case {
        const char* what;
        std::int32_t storedType, storedLevel;
        // No value here stands for a level file that could not be read, which is different from a
        // file with few lines.
        std::optional<size_t> fileLines;
        std::int32_t type, level, count;
        bool explain, warned;
    };
    // A level past the end is pulled back to the last one, so with 344 levels the 32-bit maximum
    // becomes 343. Types 7 and -1 are outside 0 to 2, so both fall back to type 0 with a warning.
    // The explanation is expected just where the level comes out as 0.
    const Case cases[] = {
        {"a fresh store: the first level, explained", 0, 0, 344, 0, 0, 344, true, false},
        {"a later level of the second type", 1, 41, 465, 1, 41, 465, false, false},
        {"a list shorter than the table ends where the file does", 2, 3, 10, 2, 3, 10, false, false},
        {"an unreadable file keeps the table's count", 2, 3, std::nullopt, 2, 3, 301, false, false},
        {"a level at the 32-bit limit plays the last", 0, std::numeric_limits<std::int32_t>::max(), 344, 0, 343, 344,
         false, false},
        {"a stored type outside the table plays type 0", 7, 0, 344, 0, 0, 344, true, true},
        {"a negative stored type too", -1, 0, 344, 0, 0, 344, true, true},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each row keeps the type and level stored by one case out of the
        // next.
        test::EngineFixture f;
        Set(Progress::KEY_G_TYPE, c.storedType);
        // The level is stored under the type the plan should end up with, not under the stored
        // one. For stored type 7 the key belongs to type 0, the one Plan must read after falling
        // back.
        Set(Progress::KEY_CURRENT_LEVEL + "_" + std::to_string(c.type), c.storedLevel);
        const LevelPlan p = Progression::Plan(Types(), c.fileLines, false, kDay);
        EXPECT_EQ(p.type, c.type) << c.what;
        EXPECT_EQ(p.level, c.level) << c.what;
        EXPECT_EQ(p.levelCount, c.count) << c.what;
        EXPECT_EQ(p.explainFirst, c.explain) << c.what;
        EXPECT_EQ(!p.warning.empty(), c.warned) << c.what;
        EXPECT_FALSE(p.daily) << c.what;
    }
}

TEST(Progression, PlanOfTheDailyPairIsTheDaysPickAndNeverExplained) {
    test::EngineFixture f;
    // The stored type must play no part: the expected type and level come from PickFor alone.
    Set(Progress::KEY_G_TYPE, 2);
    const daily::Pick pick = daily::PickFor(daily::DayNumber(kDay), Types());
    const LevelPlan p = Progression::Plan(Types(), std::nullopt, true, kDay);
    EXPECT_TRUE(p.daily);
    EXPECT_EQ(p.type, pick.type);
    EXPECT_EQ(p.level, pick.level);
    EXPECT_EQ(p.date, kDay);
    EXPECT_FALSE(p.explainFirst);
    // From a short list the day's pair wraps round it.
    const LevelPlan shortList = Progression::Plan(Types(), 7, true, kDay);
    // The remainder keeps the level inside the seven lines: a pick of level 20 would play 20 % 7 =
    // 6.
    EXPECT_EQ(shortList.level, pick.level % 7);
}

TEST(Progression, SolvePaysAndMovesOnOrFinishesTheList) {
    struct Case {
        const char* what;
        std::int32_t level, count, coinsBefore;
        bool advanced, finished;
        std::int32_t levelAfter, coinsAfter, doneAll;
    };
    // A solve pays 5 coins and adds one to the level, as 10 coins at level 342 become 15 at level
    // 343. Solving the last level leaves the level where it is and sets the done mark instead of
    // paying. A total already at the 32-bit maximum stays there rather than wrapping to a negative
    // number.
    const Case cases[] = {
        {"the first level", 0, 344, 0, true, false, 1, 5, 0},
        {"one before the last", 342, 344, 10, true, false, 343, 15, 0},
        {"the last level: done for good, no coins", 343, 344, 10, false, true, 343, 10, 1},
        {"the last level of a short list", 9, 10, 0, false, true, 9, 0, 1},
        {"coins stop at the 32-bit limit", 5, 344, std::numeric_limits<std::int32_t>::max(), true, false, 6,
         std::numeric_limits<std::int32_t>::max(), 0},
    };
    for (const Case& c : cases) {
        test::EngineFixture f;
        Set("CURRENT_LEVEL_1", c.level);
        Set(Progress::KEY_TOTAL_COIN, c.coinsBefore);
        // The plan is filled in by hand, so Solve is tested apart from Plan. Its level must agree
        // with the CURRENT_LEVEL_1 value stored above.
        LevelPlan plan;
        plan.type = 1;
        plan.level = c.level;
        plan.levelCount = c.count;
        const SolveOutcome o = Progression::Solve(plan);
        EXPECT_EQ(o.advanced, c.advanced) << c.what;
        EXPECT_EQ(o.finishedList, c.finished) << c.what;
        EXPECT_EQ(Progress::GetCurrLevel(1), c.levelAfter) << c.what;
        EXPECT_EQ(Progress::Coins(), c.coinsAfter) << c.what;
        EXPECT_EQ(Progress::GetInt("DONE_ALL_1"), c.doneAll) << c.what;
        // The solve is counted on the last level too, even though that one pays nothing.
        EXPECT_EQ(Progress::Solved(1), 1) << c.what;
        EXPECT_EQ(Progress::CountDone(), 1) << c.what;
        EXPECT_EQ(Progress::GetCurrLevel(0), 0) << c.what << ": another type's level moved";
    }
}

TEST(Progression, EveryThirdSolveBringsAnInterstitial) {
    test::EngineFixture f;
    LevelPlan plan;
    plan.levelCount = 344;
    std::vector<bool> due;
    // The same plan is solved seven times without moving its level on, so the rhythm follows the
    // number of solves and not the level. The third and sixth are due.
    for (int i = 0; i < 7; ++i) due.push_back(Progression::Solve(plan).interstitialDue);
    EXPECT_EQ(due, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST(Progression, TheDailyPairPaysOnceADayAndBuildsAStreak) {
    test::EngineFixture f;
    LevelPlan plan;
    plan.daily = true;
    plan.date = kDay;
    plan.levelCount = 344;
    const SolveOutcome first = Progression::Solve(plan);
    EXPECT_TRUE(first.daily.paid);
    EXPECT_EQ(first.coinsPaid, Progress::COIN_PER_DAILY);
    EXPECT_EQ(first.streak, 1);
    // The date has not changed, so this solve finds the day already paid and the coins stay at one
    // day's worth.
    const SolveOutcome again = Progression::Solve(plan);
    EXPECT_FALSE(again.daily.paid);
    EXPECT_EQ(again.coinsPaid, 0);
    EXPECT_EQ(Progress::Coins(), Progress::COIN_PER_DAILY);
    // Adding one to the day number and converting back gives the following calendar day, which is
    // what makes the streak grow from 1 to 2.
    plan.date = daily::FromDayNumber(daily::DayNumber(kDay) + 1);
    const SolveOutcome next = Progression::Solve(plan);
    EXPECT_TRUE(next.daily.paid);
    EXPECT_EQ(next.streak, 2);
    EXPECT_EQ(Progress::GetInt(Progress::KEY_DAILY_BEST), 2);
    // A daily solve never moves the type's own level.
    EXPECT_EQ(Progress::GetCurrLevel(0), 0);
}

TEST(Progression, AHintCostsItsCoinsAndRevealsAnAnswerCell) {
    test::EngineFixture f;
    Random rnd(3);
    // The four letters lie along row 0, so a hint in row 0 is enough to show that an answer cell
    // was chosen. The column depends on the random draw and is left unchecked.
    Board b("cold", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, rnd);
    // One coin short and then the exact price: the two sides of the limit.
    Set(Progress::KEY_TOTAL_COIN, Progress::COIN_PER_HINT - 1);
    EXPECT_FALSE(Progression::CanAffordHint());
    Set(Progress::KEY_TOTAL_COIN, Progress::COIN_PER_HINT);
    EXPECT_TRUE(Progression::CanAffordHint());
    const std::optional<CellIndex> cell = Progression::BuyHint(b, rnd);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->row, 0);
    EXPECT_EQ(Progress::Coins(), 0);
    EXPECT_EQ(Progress::GetInt(Progress::KEY_HINTS_BOUGHT), 1);
    // With every letter shown, nothing is paid and nothing chosen.
    for (CellIndex c : b.answerPath()) b.Reveal(c);
    // With 500 coins the refusal below cannot come from the price, only from there being no letter
    // left to reveal.
    Set(Progress::KEY_TOTAL_COIN, 500);
    EXPECT_FALSE(Progression::BuyHint(b, rnd));
    EXPECT_EQ(Progress::Coins(), 500);
    EXPECT_EQ(Progress::GetInt(Progress::KEY_HINTS_BOUGHT), 1);
}

TEST(Progression, AWatchedVideoPaysAndCounts) {
    test::EngineFixture f;
    Set(Progress::KEY_TOTAL_COIN, 7);
    // PayReward returns the new total, the 7 coins held before plus the reward, not the reward
    // alone.
    EXPECT_EQ(Progression::PayReward(), 7 + Progress::COIN_PER_REWARD);
    EXPECT_EQ(Progress::GetInt(Progress::KEY_VIDEOS_WATCHED), 1);
}

}  // namespace pt
