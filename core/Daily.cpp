/*
 * Computes the daily pair from a calendar date: the date becomes a day number, PickFor turns that
 * number into a type and level, and Solve moves the streak record on when the pair is solved.
 * Working in whole day numbers makes "the next day" a plain +1 across months and years. The text
 * helpers word the date, the countdown and the result for the player. Apart from the playing flag
 * at the end, no state is kept here: the caller holds the record and writes it.
 */
#include "core/Daily.h"

#include <cmath>
#include <numeric>

#include "engine/text_util.h"

namespace pt::daily {

namespace {
// A stride through the pool; any stride prime to the pool's size visits every slot once
// per lap. Large and odd-looking, so neighbouring days land far apart in the lists.
constexpr std::int64_t kStride = 7919;
// Shifts the walk, so that day 0 does not land on the first slot.
constexpr std::int64_t kOffset = 104729;
// 1970-01-01 is day 0; days are counted with the civil-from-days method.
}  // namespace

// Years are counted from March, which puts the leap day last, and grouped in eras of 400 years,
// each 146097 days long. For 1970-01-01: y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4
// * 146097 + 135080 - 719468 = 0.
std::int32_t DayNumber(const LocalDate& d) {
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (d.month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DayNumber, with the same March years; January and February go back to the next
// calendar year at the end.
LocalDate FromDayNumber(std::int32_t day) {
    const int z = day + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    LocalDate d;
    d.day = doy - (153 * mp + 2) / 5 + 1;
    d.month = mp < 10 ? mp + 3 : mp - 9;
    d.year = yoe + era * 400 + (d.month <= 2 ? 1 : 0);
    return d;
}

// The digits are checked before stoi, which would throw on other text. 2027-02-30 has the right
// shape but comes back from the day count as 2 March, so it is refused.
std::optional<LocalDate> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return std::nullopt;
    LocalDate d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    // A real day: it survives the trip through the day count unchanged.
    if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1 || FromDayNumber(DayNumber(d)) != d)
        return std::nullopt;
    return d;
}

std::string FormatDate(const LocalDate& d) {
    return PaddedNumber(d.year, 4) + "-" + PaddedNumber(d.month, 2) + "-" + PaddedNumber(d.day, 2);
}

std::string ReadableDate(const LocalDate& d, bool withYear) {
    static const char* const kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 1970-01-01
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::int32_t day = DayNumber(d);
    // The remainder of a negative day is negative in C++; adding 7 mends it. Day -1 gives 6,
    // "Wed".
    const int weekday = static_cast<int>(((day % 7) + 7) % 7);
    const int month = d.month >= 1 && d.month <= 12 ? d.month - 1 : 0;
    return std::string(kDays[weekday]) + " " + std::to_string(d.day) + " " + kMonths[month] +
           (withYear ? " " + std::to_string(d.year) : std::string());
}

// 18720 seconds are 312 minutes, "5H 12M"; 30 seconds round down to 0 minutes and are raised to 1.
std::string NextPairIn(double secondsToMidnight) {
    const long long s = secondsToMidnight > 0 ? static_cast<long long>(secondsToMidnight) : 0;
    const long long minutes = std::max(1LL, s / 60);
    const long long h = minutes / 60, m = minutes % 60;
    return "NEXT PAIR IN " + (h > 0 ? std::to_string(h) + "H " : std::string()) + std::to_string(m) + "M";
}

// With 125 seconds left the text reads 2M; the wait is 5.01, leaving 119.99 seconds, which reads
// 1M. The small extra keeps a caller from waking exactly on the minute, where the text has not
// changed yet.
double UntilNextMinute(double secondsToMidnight) {
    if (!(secondsToMidnight > 0)) return 60;
    return secondsToMidnight - 60.0 * std::floor(secondsToMidnight / 60.0) + kPastTheMinute;
}

// With lists of 344, 465 and 301 levels the pool is 1110, the stride 149 and the offset 389. Day 0
// is slot 389, past the first list by 45, so type 1, level 45; day 1 is slot 538, type 1, level
// 194. Changing a list's length changes the pool and so reshuffles the days. An empty pool gives
// type 0, level 0.
Pick PickFor(std::int32_t day, const GameTypeTable& types) {
    std::int64_t pool = 0;
    for (const GameType& t : types) pool += std::max<std::int32_t>(0, t.levelCount);
    if (pool <= 0) return {};
    std::int64_t stride = kStride % pool;
    while (std::gcd(stride, pool) != 1) ++stride;
    std::int64_t slot = ((static_cast<std::int64_t>(day) % pool + pool) % pool * stride + kOffset) % pool;
    Pick p;
    for (size_t i = 0; i < types.size(); ++i) {
        const std::int64_t n = std::max<std::int32_t>(0, types[i].levelCount);
        if (slot < n) {
            p.type = static_cast<std::int32_t>(i);
            p.level = static_cast<std::int32_t>(slot);
            break;
        }
        slot -= n;
    }
    return p;
}

// From streak 4 and best 6, a solve on the next day gives 5 and 6; after a gap it gives 1 and 6.
Outcome Solve(const Record& before, std::int32_t day) {
    Outcome o{before, false};
    if (before.lastDay != 0 && day <= before.lastDay) return o;
    o.record.streak = before.lastDay != 0 && day == before.lastDay + 1 ? before.streak + 1 : 1;
    o.record.best = std::max(before.best, o.record.streak);
    o.record.lastDay = day;
    o.paid = true;
    return o;
}

// Yesterday's solve still counts, because today's pair can still be solved.
std::int32_t CurrentStreak(const Record& r, std::int32_t day) {
    if (r.lastDay == 0) return 0;
    return day == r.lastDay || day == r.lastDay + 1 ? r.streak : 0;
}

// Fractions are dropped and minutes run on past an hour: 3725 seconds read 62:05.
std::string Clock(double seconds) {
    const long long s = seconds < 0 ? 0 : static_cast<long long>(seconds);
    return PaddedNumber(s / 60, 1) + ":" + PaddedNumber(s % 60, 2);
}

std::string ShareText(const LocalDate& date, const std::string& typeName, double seconds, int hints,
                      std::int32_t streak, const std::string& address) {
    return "pairtrace daily " + ReadableDate(date, true) + "\n" + typeName + " in " + Clock(seconds) + ", " +
           std::to_string(hints) + (hints == 1 ? " hint" : " hints") + "\nstreak " + std::to_string(streak) +
           (address.empty() ? "" : "\n" + address);
}

}  // namespace pt::daily

namespace pt::daily {
namespace {
// Lives only in memory and starts false with each run.
bool playing = false;
}  // namespace
void SetPlaying(bool on) { playing = on; }
bool Playing() { return playing; }
}  // namespace pt::daily
