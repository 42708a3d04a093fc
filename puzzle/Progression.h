// The rules of play between boards: which level or daily pair opens, what a solve pays and
// changes, what a hint costs and reveals, what a watched video pays. Plain code over the
// player's stored progress (core/Progress); the screens only show what it decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Daily.h"
#include "core/GameTypes.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "puzzle/Board.h"

namespace pt {

// The level a puzzle screen opens.
struct LevelPlan {
    std::int32_t type = 0;  // row of the game-type table
    std::int32_t level = 0;  // 0-based index in the type's list
    std::int32_t levelCount = 0;  // the type's count, or the file's length where shorter
    bool daily = false;  // today's pair rather than the type's current level
    bool pack = false;  // a level of the pack that plays (PackPlay)
    LocalDate date;  // the day whose pair this is
    bool explainFirst = false;  // a type's first level: its definition before the first trace
    std::string warning;  // a stored type outside the table, said once in the log
};

// What a solved level changed.
struct SolveOutcome {
    bool advanced = false;  // the type's current level moved on
    bool finishedList = false;  // the list's last level: the type is done for good
    std::int32_t coinsPaid = 0;
    bool interstitialDue = false;  // every third completed level
    // The daily pair's record after the solve, and its streak as it stands today.
    daily::Outcome daily;
    std::int32_t streak = 0;
};

class Progression {
public:
    Progression() = delete;

    // The type that opens: today's pair's when the player chose it, else the stored one
    // (0 for a stored value outside the table).
    static std::int32_t PlannedType(const GameTypeTable& types, bool daily, const LocalDate& today);
    // Today's pair when the player chose it, else the stored type's current level.
    // `fileLines` is the length of that type's level list once it could be read.
    static LevelPlan Plan(const GameTypeTable& types, std::optional<size_t> fileLines, bool daily,
                          const LocalDate& today);

    // A solve of `plan`'s level: the next level and its coins, or the list's end; the
    // daily pair's coins once a day and its streak; the count that brings interstitials.
    // A daily pair solved again on its day counts nowhere.
    static SolveOutcome Solve(const LevelPlan& plan);

    // Whether a board opens with the tracing lesson: a player who has never solved a level
    // (a store from before the lesson counts its solves).
    static bool LessonDue();
    // A level solved, of any list or pack: the player has the gesture, so the lesson is
    // not shown on its own again.
    static void LessonLearned();

    // Whether the coins cover a hint.
    static bool CanAffordHint();
    // A bought hint: one of the answer's unrevealed cells, drawn from `rnd`, paid for and
    // counted; none (and nothing paid) when every letter already shows.
    static std::optional<CellIndex> BuyHint(const Board& board, Random& rnd);
    // A rewarded video watched to the end: its coins, counted; returns the new balance.
    static std::int32_t PayReward();
};

}  // namespace pt
