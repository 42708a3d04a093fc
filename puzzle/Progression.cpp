#include "puzzle/Progression.h"

#include <limits>

#include "core/Progress.h"

namespace pt {

std::int32_t Progression::PlannedType(const GameTypeTable& types, bool daily, const LocalDate& today) {
    if (types.empty()) return 0;
    return daily ? daily::PickFor(daily::DayNumber(today), types).type : Progress::GameTypeIndex(types.size());
}

LevelPlan Progression::Plan(const GameTypeTable& types, std::optional<size_t> fileLines, bool daily,
                            const LocalDate& today) {
    LevelPlan plan;
    const size_t typeCount = types.size();
    // A stored type outside the table (a damaged store) plays as the first one.
    if (!Progress::StoredGameTypeValid(typeCount))
        plan.warning = "stored game type " + std::to_string(Progress::GetInt(Progress::KEY_G_TYPE)) + " is not " +
                       TypeIndexRange(typeCount) + "; playing type 0";
    if (typeCount == 0) return plan;
    plan.daily = daily;
    plan.date = today;
    const daily::Pick pick = daily ? daily::PickFor(daily::DayNumber(today), types) : daily::Pick{};
    plan.type = PlannedType(types, daily, today);
    // A list shorter than the table's count ends where the file does (the title still
    // counts the table's levels).
    plan.levelCount = types[static_cast<size_t>(plan.type)].levelCount;
    if (fileLines && *fileLines < static_cast<size_t>(plan.levelCount))
        plan.levelCount = static_cast<std::int32_t>(*fileLines);
    std::int32_t level = Progress::GetCurrLevel(plan.type);
    // A level number at the 32-bit limit (where a sum stops) is the last level.
    if (level == std::numeric_limits<std::int32_t>::max() && plan.levelCount > 0) level = plan.levelCount - 1;
    // The day's pair from a short list wraps round it.
    if (daily) level = plan.levelCount > 0 ? pick.level % plan.levelCount : pick.level;
    plan.level = level;
    plan.explainFirst = level == 0 && !daily;
    return plan;
}

bool Progression::LessonDue() { return Progress::GetInt(Progress::KEY_LESSON_DONE) == 0 && Progress::CountDone() == 0; }

void Progression::LessonLearned() {
    if (Progress::GetInt(Progress::KEY_LESSON_DONE) == 0) Progress::SetInt(Progress::KEY_LESSON_DONE, 1);
}

SolveOutcome Progression::Solve(const LevelPlan& plan) {
    SolveOutcome out;
    LessonLearned();  // even a replayed daily's
    if (plan.daily) {
        const std::int32_t day = daily::DayNumber(plan.date);
        const daily::Record before{Progress::GetInt(Progress::KEY_DAILY_STREAK),
                                   Progress::GetInt(Progress::KEY_DAILY_BEST),
                                   Progress::GetInt(Progress::KEY_DAILY_LAST)};
        out.daily = daily::Solve(before, day);
        out.streak = daily::CurrentStreak(out.daily.record, day);
        // A replay of a day already solved counts nowhere: no coins, no statistics, and
        // the interstitial count stays where it was.
        if (!out.daily.paid) return out;
        Progress::CountSolved(plan.type);
        Progress::SetInt(Progress::KEY_DAILY_STREAK, out.daily.record.streak);
        Progress::SetInt(Progress::KEY_DAILY_BEST, out.daily.record.best);
        Progress::SetInt(Progress::KEY_DAILY_LAST, out.daily.record.lastDay);
        Progress::AddCoins(Progress::COIN_PER_DAILY);
        out.coinsPaid = Progress::COIN_PER_DAILY;
    } else {
        Progress::CountSolved(plan.type);
        const std::int32_t level = Progress::GetCurrLevel(plan.type);
        if (level < plan.levelCount - 1) {
            Progress::SetCurrLevel(plan.type, level + 1);
            Progress::AddCoins(Progress::COIN_PER_LEVEL);
            out.advanced = true;
            out.coinsPaid = Progress::COIN_PER_LEVEL;
        } else {
            Progress::SetDoneAll(plan.type);
            out.finishedList = true;
        }
    }
    out.interstitialDue = Progress::AddCountDone() % 3 == 0;
    return out;
}

bool Progression::CanAffordHint() { return Progress::Coins() >= Progress::COIN_PER_HINT; }

std::optional<CellIndex> Progression::BuyHint(const Board& board, Random& rnd) {
    const std::vector<CellIndex> candidates = board.UnrevealedAnswerCells();
    if (candidates.empty()) return std::nullopt;
    Progress::AddCoins(-Progress::COIN_PER_HINT);
    Progress::Count(Progress::KEY_HINTS_BOUGHT);
    return candidates[static_cast<size_t>(rnd.Range(0, static_cast<int>(candidates.size())))];
}

std::int32_t Progression::PayReward() {
    Progress::AddCoins(Progress::COIN_PER_REWARD);
    Progress::Count(Progress::KEY_VIDEOS_WATCHED);
    return Progress::Coins();
}

}  // namespace pt
