/*
 * Gives the game static access to saved progress, the ads, the click sound and the store page.
 * Progress goes through the engine's key-value store; the level and the all-done mark sit under
 * keys that end in the current game type's index, so a change of type moves later reads and writes
 * to another key. The ad calls look up their holders through the Inst pointers at each call and
 * tolerate a null one, so a scene without ads can make them.
 */
#include "core/Common.h"

#include "ads/AdmobBanner.h"
#include "ads/AdmobRewardAds.h"
#include "ads/InterAdsDouble.h"
#include "ads/RewardAds.h"
#include "engine/engine.h"
#include "puzzle/GameScene.h"
#include "screens/AudioPlay.h"

namespace pt {

// This table and the three below share one index, the game type's value: 0 Anto, 1 Homo, 2 Syno.
// Keep their rows in the same order.
const std::array<std::int32_t, 3> Common::maxLevels{344, 465, 301};
const std::array<std::string, 3> Common::gTypeNames{"ANTONYMS", "HOMOPHONES", "SYNONYMS"};
const std::array<std::string, 3> Common::gTypeNames_Short{"ANTONYM", "HOMOPHONE", "SYNONYM"};
const std::array<std::string, 3> Common::defs{
    "A WORD OF OPPOSITE MEANING. EX: THE ANTONYM OF BAD IS GOOD.",
    "A WORD PRONOUNCED THE SAME AS ANOTHER BUT DIFFERING IN MEANING. EX: THE HOMOPHONE OF TWO IS TOO.",
    "A WORD THAT HAS THE SAME OR NEARLY THE SAME MEANING AS ANOTHER WORD. EX: THE SYNONYM OF LAST IS FINAL.",
};
const std::string Common::KEY_CURRENT_LEVEL = "CURRENT_LEVEL";
const std::string Common::KEY_TOTAL_COIN = "TOTAL_COIN";
const std::string Common::KEY_REQUEST = "REQUESTS";
const std::string Common::KEY_COUNT_DONE = "COUNT_DONE";
const std::string Common::KEY_G_TYPE = "GAME_TYPE";
const std::string Common::STORE_HOST = "play.google.com";
const std::string Common::PACKAGE_ID = "com.pairtrace.game";
// Must stay below STORE_HOST and PACKAGE_ID: statics of one source file are initialised in order
// of definition, and this one is built from both.
const std::string Common::androidURL = "https://" + STORE_HOST + "/store/apps/details?id=" + PACKAGE_ID;
const std::array<std::string, 26> Common::alphaStrs{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};

std::int32_t Common::GetInt(const std::string& key) { return Engine::Get().store().GetInt(key); }

// Saves at once, so a change does not wait for a later save. The result of Save is not passed on
// to the caller.
void Common::SetInt(const std::string& key, std::int32_t value) {
    Store& s = Engine::Get().store();
    s.SetInt(key, value);
    s.Save();
}

bool Common::StoredGameTypeValid() {
    const std::int32_t t = GetInt(KEY_G_TYPE);
    return t >= 0 && t <= 2;
}

// A stored 7 gives 0, so the progress keys and the tables are never asked for a row they don't
// have.
std::int32_t Common::GameTypeIndex() { return StoredGameTypeValid() ? GetInt(KEY_G_TYPE) : 0; }

// Type 1 gives CURRENT_LEVEL_1, so each type keeps its own place.
std::string Common::CurrentLevelKey() { return KEY_CURRENT_LEVEL + "_" + std::to_string(GameTypeIndex()); }
std::string Common::DoneAllKey() { return "DONE_ALL_" + std::to_string(GameTypeIndex()); }

std::int32_t Common::GetCurrLevel() { return GetInt(CurrentLevelKey()); }
void Common::SetCurrLevel(std::int32_t level) { SetInt(CurrentLevelKey(), level); }
std::int32_t Common::GetDoneAll() { return GetInt(DoneAllKey()); }
void Common::SetDoneAll() { SetInt(DoneAllKey(), 1); }

void Common::Rate() { Engine::Get().platform().OpenURL(androidURL); }

void Common::ClickSound() {
    // No player (a scene without one): silent.
    if (AudioPlay::Inst) AudioPlay::Inst->PlayClick();
}

// With both ad sources ready a random draw picks one; otherwise the ready one plays. With neither,
// the call only logs, and no reward follows from it.
void Common::CallReward() {
    RewardAds* second = RewardAds::Inst;
    AdmobRewardAds* first = AdmobRewardAds::Inst;
    auto firstReady = [&] { return first && first->rewardedAd && first->rewardedAd->IsLoaded(); };
    auto secondReady = [&] { return second && second->IsRewardAvailable(); };
    if (secondReady() && firstReady()) {
        if (Engine::Get().random().Range(0, 2) == 0)
            second->WatchReward();
        else
            first->WatchRewardAd();
    } else if (secondReady()) {
        second->WatchReward();
    } else if (firstReady()) {
        first->WatchRewardAd();
    } else {
        Engine::Get().log().Info("No RewardAds available.");
    }
}

// Asks for a new video only where none is ready, so a loaded one is not thrown away.
void Common::CheckRewards() {
    if (AdmobRewardAds* first = AdmobRewardAds::Inst) {
        if (!first->rewardedAd || !first->rewardedAd->IsLoaded()) first->CreateAndLoad();
    }
    if (RewardAds* second = RewardAds::Inst) {
        if (!second->IsRewardAvailable()) second->ReInit();
    }
}

// A live puzzle screen handles the reward itself, and the early return keeps the coins from being
// added a second time below.
void Common::RewardSuccess() {
    if (GameScene::Inst) {
        GameScene::Inst->RewardSuccess();
        return;
    }
    // The puzzle screen that asked is gone, but the video was watched: pay anyway.
    SetInt(KEY_TOTAL_COIN, GetInt(KEY_TOTAL_COIN) + COIN_PER_REWARD);
    Engine::Get().log().Info("reward credited after its screen closed");
}

void Common::RewardFail() { Engine::Get().log().Info("Reward Failed"); }

// Requests again only the interstitials that are not available; the ready ones stay as they are.
void Common::CreateAds() {
    InterAdsDouble* ads = InterAdsDouble::Inst;
    if (!ads) return;
    for (int n = 0; n < ads->GetTotalInterAds(); ++n)
        if (!ads->IsThisInterAvailable(n)) ads->ReRequest(n);
}

// Shows at most one ad, the available one with the lowest index. If none is available nothing is
// shown now, but all are requested for a later call.
void Common::ShowAds() {
    InterAdsDouble* ads = InterAdsDouble::Inst;
    if (!ads) return;
    for (int n = 0; n < ads->GetTotalInterAds(); ++n) {
        if (ads->IsThisInterAvailable(n)) {
            ads->ShowInterstitialAd(n);
            return;
        }
    }
    CreateAds();
}

// The holder can exist before its view does, so both pointers are tested.
void Common::ShowBanner() {
    if (AdmobBanner::Inst && AdmobBanner::Inst->bannerView) AdmobBanner::Inst->bannerView->Show();
}

void Common::HideBanner() {
    if (AdmobBanner::Inst && AdmobBanner::Inst->bannerView) AdmobBanner::Inst->bannerView->Hide();
}

}  // namespace pt
