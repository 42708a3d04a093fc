// Shared tables, constants and the progress accessors over the key-value store.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/types.h"

namespace pt {

enum GameType : std::int32_t { Anto = 0, Homo = 1, Syno = 2 };
enum RequestKind : std::int32_t { MoreCoin = 0, Hint = 1, DEF = 2 };

class Common {
public:
    Common() = delete;

    static const std::array<std::int32_t, 3> maxLevels;
    static const std::array<std::string, 3> gTypeNames;
    static const std::array<std::string, 3> gTypeNames_Short;
    static const std::array<std::string, 3> defs;
    static const std::string KEY_CURRENT_LEVEL;
    static const std::string KEY_TOTAL_COIN;
    static const std::string KEY_REQUEST;
    static const std::string KEY_COUNT_DONE;
    static const std::string KEY_G_TYPE;
    static const std::string STORE_HOST;
    static const std::string PACKAGE_ID;
    static const std::string androidURL;
    static constexpr std::int32_t COIN_PER_REWARD = 200;
    static constexpr std::int32_t COIN_PER_HINT = 100;
    static constexpr std::int32_t COIN_PER_LEVEL = 5;
    static constexpr Color normalTxtColor{255, 255, 255, 255};
    static constexpr Color hlTxtColor{0, 0, 0, 255};
    static const std::array<std::string, 26> alphaStrs;

    static std::int32_t GetInt(const std::string& key);
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetCurrLevel();
    static void SetCurrLevel(std::int32_t level);
    static std::int32_t GetDoneAll();
    static void SetDoneAll();
    static void Rate();

    // The stored game type as a table index: a value outside 0-2 (a damaged store) reads as 0.
    static std::int32_t GameTypeIndex();
    static bool StoredGameTypeValid();

    // Forwarders to the persistent click player and the ad holders.
    static void ClickSound();
    static void CallReward();
    static void CheckRewards();
    static void RewardSuccess();
    static void RewardFail();
    static void CreateAds();
    static void ShowAds();
    static void ShowBanner();
    static void HideBanner();

private:
    static std::string CurrentLevelKey();
    static std::string DoneAllKey();
};

}  // namespace pt
