// The player's progress: the store keys, their accessors and the coin amounts. Every
// write saves, as the game has always done.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/callback.h"

namespace pt {

// What the request dialog shows, stored so that its OK knows: the video offer, the hint
// offer, a type's definition, a message of the panels' own, a question they ask.
enum RequestKind : std::int32_t { MoreCoin = 0, Hint = 1, DEF = 2, PanelMessage = 3, PanelQuestion = 4 };

class Progress {
public:
    Progress() = delete;

    static const std::string KEY_CURRENT_LEVEL;  // + "_" + type index
    static const std::string KEY_TOTAL_COIN;
    static const std::string KEY_REQUEST;
    static const std::string KEY_COUNT_DONE;
    static const std::string KEY_G_TYPE;
    static const std::string KEY_DONE_ALL;  // + "_" + type index
    // Kept for the statistics and the daily pair; an old store has none and reads zeros.
    static const std::string KEY_SOLVED;  // + "_" + type index: levels solved of that type
    static const std::string KEY_HINTS_BOUGHT;
    static const std::string KEY_VIDEOS_WATCHED;
    static const std::string KEY_DAILY_STREAK;
    static const std::string KEY_DAILY_BEST;
    static const std::string KEY_DAILY_LAST;  // day number of the last daily solved
    static const std::string KEY_REDUCED_MOTION;
    // Set at a player's first solve: the tracing lesson is not shown on its own again.
    static const std::string KEY_LESSON_DONE;
    // Settings, stored as "off" so that a store without them reads as on.
    static const std::string KEY_SOUND_OFF;
    static const std::string KEY_VIBRATION_OFF;

    static constexpr std::int32_t COIN_PER_REWARD = 200;
    static constexpr std::int32_t COIN_PER_HINT = 100;
    static constexpr std::int32_t COIN_PER_LEVEL = 5;
    static constexpr std::int32_t COIN_PER_DAILY = 20;

    static std::int32_t GetInt(const std::string& key);
    static void SetInt(const std::string& key, std::int32_t value);

    // The stored game type as an index into a table of `typeCount` rows: a value outside
    // it (a damaged store) reads as 0.
    static bool StoredGameTypeValid(size_t typeCount);
    static std::int32_t GameTypeIndex(size_t typeCount);
    static void SetGameType(std::int32_t type);

    static std::int32_t GetCurrLevel(std::int32_t type);
    static void SetCurrLevel(std::int32_t type, std::int32_t level);
    static bool GetDoneAll(std::int32_t type);
    static void SetDoneAll(std::int32_t type);

    static std::int32_t Coins();
    static void SetCoins(std::int32_t coins);
    // Adds (or, negative, takes away) coins; the balance stops at the 32-bit limits.
    static void AddCoins(std::int32_t delta);
    static std::int32_t CountDone();
    // One more completed level; returns the new count, which stops at the 32-bit limit.
    static std::int32_t AddCountDone();

    // a + b, held at the 32-bit limits instead of wrapping.
    static std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
    static bool SoundOn() { return GetInt(KEY_SOUND_OFF) == 0; }
    static bool VibrationOn() { return GetInt(KEY_VIBRATION_OFF) == 0; }
    static RequestKind Request();
    static void SetRequest(RequestKind kind);

    // Adds one to a counter key.
    static void Count(const std::string& key);
    static std::int32_t Solved(std::int32_t type);
    static void CountSolved(std::int32_t type);
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    // A motion's length, or 0 when the player wants states to change without motion.
    static float MotionLength(float seconds);

    // Told of every write, so what shows a value (the coin balance) can follow it.
    using Listener = Callback<void(const std::string& key)>;
    static int AddListener(Listener l);
    static void RemoveListener(int id);
    // Tells the listeners of a write made past SetInt (a pasted code).
    static void Notify(const std::string& key);

private:
    static std::string TypeKey(const std::string& base, std::int32_t type);
};

}  // namespace pt
