// The daily pair: calendar arithmetic, the rule that picks one level a day from all the
// lists, and the streak that consecutive days build. Pure functions of their arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameTypes.h"
#include "engine/platform.h"

namespace pt {

namespace daily {

// Days since 1970-01-01 (proleptic Gregorian); negative before it.
std::int32_t DayNumber(const LocalDate& d);
LocalDate FromDayNumber(std::int32_t day);
// "2027-01-01", from the year 2000 on; anything else (a missing part, a 30th of February)
// is nullopt.
std::optional<LocalDate> ParseDate(const std::string& text);
std::string FormatDate(const LocalDate& d);
// "Fri 1 Jan" (with the year, "Fri 1 Jan 2027"), as a player reads a date.
std::string ReadableDate(const LocalDate& d, bool withYear = false);
// "NEXT PAIR IN 5H 12M" for the time left to the player's midnight, in whole minutes as
// a clock counts them down (the last minute reads 1M, never 0M).
std::string NextPairIn(double secondsToMidnight);
// How long until NextPairIn's text changes: just past the next whole minute left.
inline constexpr double kPastTheMinute = 0.01;
double UntilNextMinute(double secondsToMidnight);

struct Pick {
    std::int32_t type = 0;  // row of the game-type table
    std::int32_t level = 0;  // level index in that type's list
    friend bool operator==(const Pick&, const Pick&) = default;
};

// Today's pair for everyone: the levels of all types laid end to end and walked in a fixed
// shuffled order, one a day, so a pair comes back only after every other has had its day.
Pick PickFor(std::int32_t day, const GameTypeTable& types);

// What the daily keys hold: the current streak, the best one, and the day last solved.
struct Record {
    std::int32_t streak = 0;
    std::int32_t best = 0;
    std::int32_t lastDay = 0;  // 0: never solved
};

struct Outcome {
    Record record;
    bool paid = false;  // the day's coins are due, and the record is to be written
};

// A solve of the pair of `day`. The next day after the last solve adds to the streak, a
// later one starts it again at 1; the same day again pays nothing; a day before the last
// solve (the clock went back) pays nothing and keeps the record as it is.
Outcome Solve(const Record& before, std::int32_t day);

// The streak as it stands on `day`: broken once a whole day has gone by unsolved.
std::int32_t CurrentStreak(const Record& r, std::int32_t day);

// The spoiler-free text the share button copies, with the game's address when it has one.
std::string ShareText(const LocalDate& date, const std::string& typeName, double seconds, int hints,
                      std::int32_t streak, const std::string& address = "");
// "1:05" for 65 seconds.
std::string Clock(double seconds);

}  // namespace daily

}  // namespace pt

namespace pt::daily {
// Whether the puzzle screen opens today's pair rather than the stored type's level; the
// home screen sets it with the button the player taps.
void SetPlaying(bool on);
bool Playing();
}  // namespace pt::daily
