// The daily pair's rule, its calendar and its streak.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/Daily.h"

namespace pt {

namespace {
// The shipped list sizes, written out so the picks below do not move with the data.
GameTypeTable Table(std::int32_t a = 344, std::int32_t h = 465, std::int32_t s = 301) {
    // Only levelCount is filled in. The default sizes add up to 344 + 465 + 301 = 1110 pairs, the
    // modulus in the picks below.
    GameTypeTable t(3);
    t[0].levelCount = a;
    t[1].levelCount = h;
    t[2].levelCount = s;
    return t;
}
// The date must be one that ParseDate accepts, because the optional is read without a check.
std::int32_t Day(const char* date) { return daily::DayNumber(*daily::ParseDate(date)); }
}  // namespace

// The fixed points tie the count to the calendar before the loop tests its steps: 2000-01-01 is
// day 30 * 365 + 7 leap days = 10957, and 31 + 29 days more give 11017 for 1 March.
TEST(DailyCalendar, DayNumbersAndDatesRoundTrip) {
    EXPECT_EQ(daily::DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(daily::DayNumber({2000, 3, 1}), 11017);
    EXPECT_EQ(daily::DayNumber({2027, 1, 1}), 20819);
    // Every day from 2000 to 2200 follows the one before, month and leap year alike.
    LocalDate prev = daily::FromDayNumber(daily::DayNumber({2000, 1, 1}));
    // The range takes in 2100, which has no 29 February although four divides it.
    for (std::int32_t d = daily::DayNumber({2000, 1, 1}) + 1; d < daily::DayNumber({2200, 1, 1}); ++d) {
        const LocalDate cur = daily::FromDayNumber(d);
        ASSERT_EQ(daily::DayNumber(cur), d);
        const bool nextDay = cur.year == prev.year && cur.month == prev.month && cur.day == prev.day + 1;
        const bool nextMonth = cur.day == 1 && ((cur.month == prev.month + 1 && cur.year == prev.year) ||
                                                (cur.month == 1 && prev.month == 12 && cur.year == prev.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << daily::FormatDate(prev) << " then " << daily::FormatDate(cur);
        prev = cur;
    }
}

// A text must be four, two and two digits joined by dashes, name a day the calendar has, and fall
// in 2000 or later. 2000 has a 29 February because 400 divides it; 2100 has none.
TEST(DailyCalendar, ParsesOnlyRealDates) {
    const std::map<std::string, bool> cases = {
        {"2027-01-01", true},   {"2028-02-29", true},  {"2000-02-29", true},  {"2027-12-31", true},
        {"2027-02-29", false},  {"2100-02-29", false}, {"2027-04-31", false}, {"2027-13-01", false},
        {"2027-00-10", false},  {"2027-1-01", false},  {"27-01-01", false},   {"2027/01/01", false},
        {"2027-01-01x", false}, {"", false},           {"1999-12-31", false}, {"+027-01-01", false},
    };
    for (const auto& [text, ok] : cases) {
        const auto d = daily::ParseDate(text);
        EXPECT_EQ(d.has_value(), ok) << text;
        if (d) {
            EXPECT_EQ(daily::FormatDate(*d), text);
        }
    }
}

// 2027-01-01 is day 20819, and 20819 mod 1110 = 839. Then 839 * 149 + 389 = 125400, which leaves
// slot 1080; past the 344 and 465 levels of the first two lists that is type 2, level 271. The
// next day adds 149 and wraps to slot 119, type 0.
TEST(DailyPick, FixedForEachDate) {
    const GameTypeTable t = Table();
    // Everyone sees the same pair on a date, whenever they ask (worked out by hand from
    // the stride and offset: slot = (day mod 1110) * 149 + 389, mod 1110).
    const std::map<std::string, daily::Pick> table = {
        {"2027-01-01", {2, 271}}, {"2027-01-02", {0, 119}}, {"2027-01-03", {0, 268}},
        {"2027-01-04", {1, 73}},  {"2027-01-05", {1, 222}},
    };
    for (const auto& [date, want] : table) {
        EXPECT_EQ(daily::PickFor(Day(date.c_str()), t), want) << date;
        EXPECT_EQ(daily::PickFor(Day(date.c_str()), t), daily::PickFor(Day(date.c_str()), Table())) << date;
    }
}

// Each table must hold at least 365 pairs or the rule could not be kept: these hold 1110, 370 and
// 450.
TEST(DailyPick, NoPairTwiceInAnyYearAndEveryListUsed) {
    // Over a century of days, every window of 365 consecutive days holds distinct pairs,
    // and draws on all three lists.
    for (const GameTypeTable& t : {Table(), Table(10, 200, 160), Table(400, 30, 20)}) {
        const std::int32_t first = Day("2000-01-01"), last = Day("2100-01-01");
        // The latest day of each pair is enough: if the gap to it is long enough, the gaps to
        // earlier days are longer still.
        std::map<std::pair<int, int>, std::int32_t> lastSeen;
        for (std::int32_t d = first; d < last; ++d) {
            const daily::Pick p = daily::PickFor(d, t);
            ASSERT_GE(p.type, 0);
            ASSERT_LT(p.type, 3);
            ASSERT_GE(p.level, 0);
            ASSERT_LT(p.level, t[static_cast<size_t>(p.type)].levelCount);
            const auto key = std::make_pair(p.type, p.level);
            if (auto it = lastSeen.find(key); it != lastSeen.end()) {
                // A gap of exactly 365 is allowed, since days d and d + 365 never share a window
                // of 365 days.
                ASSERT_GE(d - it->second, 365) << "type " << p.type << " level " << p.level << " again on day " << d;
            }
            lastSeen[key] = d;
        }
        // Back-to-back blocks, 100 of them in the 36525 days. Distinct pairs alone would not prove
        // this: in the 400, 30, 20 table, type 0 could fill a whole year by itself.
        for (std::int32_t start = first; start + 365 <= last; start += 365) {
            std::set<int> types;
            for (std::int32_t d = start; d < start + 365; ++d) types.insert(daily::PickFor(d, t).type);
            ASSERT_EQ(types.size(), 3u) << "the year from day " << start;
        }
    }
}

// The empty list sits between two others, so slot 400 must fall through it to type 2, level 0. The
// loop covers 731 days, more than the table's 700 levels.
TEST(DailyPick, AnEmptyListIsNeverPicked) {
    const GameTypeTable t = Table(400, 0, 300);
    for (std::int32_t d = Day("2027-01-01"); d < Day("2029-01-01"); ++d) ASSERT_NE(daily::PickFor(d, t).type, 1);
}

// Records read streak, best, last day solved. A solve on the day after lastDay adds one, a longer
// gap restarts at 1 and keeps best, and a day at or before lastDay changes nothing and pays
// nothing.
TEST(DailyStreak, SolvesOverDays) {
    const std::int32_t d = Day("2027-01-10");
    struct Case {
        const char* what;
        daily::Record before;
        std::int32_t day;
        daily::Record after;
        bool paid;
    };
    const Case cases[] = {
        {"first solve ever", {0, 0, 0}, d, {1, 1, d}, true},
        {"the next day", {3, 3, d - 1}, d, {4, 4, d}, true},
        {"the next day, below the best", {2, 5, d - 1}, d, {3, 5, d}, true},
        {"the same day again", {3, 3, d}, d, {3, 3, d}, false},
        {"after a missed day", {6, 6, d - 2}, d, {1, 6, d}, true},
        {"the clock went back", {2, 4, d + 3}, d, {2, 4, d + 3}, false},
    };
    for (const Case& c : cases) {
        const daily::Outcome o = daily::Solve(c.before, c.day);
        EXPECT_EQ(o.paid, c.paid) << c.what;
        EXPECT_EQ(o.record.streak, c.after.streak) << c.what;
        EXPECT_EQ(o.record.best, c.after.best) << c.what;
        EXPECT_EQ(o.record.lastDay, c.after.lastDay) << c.what;
    }
    // The streak as shown: kept through the next day, gone once a whole day passes.
    const daily::Record r{4, 7, d};
    // Solved on d, the streak can still be carried on during d + 1; at d + 2 a day was missed. The
    // record itself still says 4, so the drop is worked out on asking.
    EXPECT_EQ(daily::CurrentStreak(r, d), 4);
    EXPECT_EQ(daily::CurrentStreak(r, d + 1), 4);
    EXPECT_EQ(daily::CurrentStreak(r, d + 2), 0);
    EXPECT_EQ(daily::CurrentStreak({0, 0, 0}, d), 0);
}

// Time is cut to whole seconds, not rounded: 125.9 becomes 2:05. Minutes do not roll over into
// hours, so 3661 seconds read 61:01.
TEST(DailyShare, DateTypeTimeHintsStreak) {
    EXPECT_EQ(daily::ShareText({2027, 3, 9}, "HOMOPHONES", 125.9, 1, 4),
              "pairtrace daily Tue 9 Mar 2027\nHOMOPHONES in 2:05, 1 hint\nstreak 4");
    EXPECT_EQ(daily::Clock(0), "0:00");
    EXPECT_EQ(daily::Clock(3600 + 61), "61:01");
}

TEST(DailyClock, DatesAsPlayersReadThemAndTheWaitForTheNextPair) {
    struct DateCase {
        LocalDate d;
        const char* text;
    };
    const DateCase dates[] = {
        {{2027, 1, 1}, "Fri 1 Jan"},
        {{2026, 12, 30}, "Wed 30 Dec"},
        {{2028, 2, 29}, "Tue 29 Feb"},
        {{1969, 12, 31}, "Wed 31 Dec"},  // before the day count's start
    };
    // 1969-12-31 is day -1, where a plain remainder by seven would be negative and match no
    // weekday.
    for (const DateCase& c : dates) EXPECT_EQ(daily::ReadableDate(c.d), c.text);
    EXPECT_EQ(daily::ReadableDate({2027, 3, 9}, true), "Tue 9 Mar 2027");
    struct WaitCase {
        double seconds;
        const char* text;
    };
    const WaitCase waits[] = {
        {86400, "NEXT PAIR IN 24H 0M"}, {86399, "NEXT PAIR IN 23H 59M"}, {3600, "NEXT PAIR IN 1H 0M"},
        {3599, "NEXT PAIR IN 59M"},     {61, "NEXT PAIR IN 1M"},         {59, "NEXT PAIR IN 1M"},
        {0, "NEXT PAIR IN 1M"},         {-5, "NEXT PAIR IN 1M"},
    };
    // Minutes are cut, not rounded, so 3599 seconds give 59M. Below one minute, at zero and past
    // it, the text stays at 1M.
    for (const WaitCase& c : waits) EXPECT_EQ(daily::NextPairIn(c.seconds), c.text) << c.seconds;
    // A link adds a fourth line; without one the text ends after the streak with no line break.
    // Zero hints take the plural.
    EXPECT_EQ(daily::ShareText({2027, 1, 1}, "SYNONYMS", 5, 0, 1, "https://example.org/pairtrace/"),
              "pairtrace daily Fri 1 Jan 2027\nSYNONYMS in 0:05, 0 hints\nstreak 1\nhttps://example.org/pairtrace/");
}

}  // namespace pt
