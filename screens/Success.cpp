/*
 * Shows the panel at the end of a level, of the day's pair or of a pack, and chooses the scene
 * that follows. SetReward, SetDaily or SetSummary comes first, since ShowCanvas uses the flags
 * they leave to show either the reward line with NEXT or the statistics with share. With the
 * countdown on, ShowNextPair keeps its own label fresh. The ways out ask PackPlay whether a pack
 * is being played before they pick a scene.
 */
#include "screens/Success.h"

#include <cmath>

#include "core/Daily.h"
#include "core/Progress.h"
#include "core/StoreLink.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "puzzle/PackPlay.h"
#include "screens/AudioPlay.h"

namespace pt {

void Success::ShowCanvas(const std::string& typeName, const std::string& text, const std::string& meanings) {
    if (txtGType) txtGType->SetText(typeName);
    if (txtConent) txtConent->SetText(text);
    if (txtMeaning) txtMeaning->SetText(meanings);
    if (txtDaily) txtDaily->gameObject->SetActive(daily_);
    if (txtReward) txtReward->gameObject->SetActive(!daily_);
    if (txtNext) txtNext->gameObject->SetActive(countdown_);
    if (countdown_) ShowNextPair();
    if (btnShare) btnShare->gameObject->SetActive(daily_);
    if (btnNext) btnNext->gameObject->SetActive(!daily_);
    gameObject->SetActive(true);
    Engine::Get().FocusFirstIn(gameObject);
    Announce("WELL DONE! " + typeName + ". " + text);
    // The card rises into place.
    if (RectTransform* rt = card ? card->rect() : nullptr)
        Tween::Start(gameObject, "panel", Progress::MotionLength(kPanelMotion), [rt](float p) {
            // The card's offset is -220 where EaseOut gives 0, -110 at 0.5, and 0, its resting
            // place, at 1.
            rt->Move({0, -220 * (1 - EaseOut(p))}, {1, 1});
        });
}

void Success::SetSummary(const std::string& stats, const std::string& shareText) {
    SetDaily(stats, shareText);
    // SetDaily has just turned the countdown on, so this must come after it.
    countdown_ = false;
}

void Success::SetDaily(const std::string& stats, const std::string& shareText) {
    daily_ = true;
    countdown_ = true;
    shareText_ = shareText;
    if (txtDaily) txtDaily->SetText(stats);
}

void Success::SetReward(const std::string& line) {
    if (txtReward) txtReward->SetText(line);
}

// One call keeps the label going, as each run starts the task for the next. The text and the wait
// use the same reading of the time left, so they agree on the minute.
void Success::ShowNextPair() {
    if (!txtNext) return;
    Engine& e = Engine::Get();
    const double left = e.SecondsToMidnight();
    txtNext->SetText(daily::NextPairIn(left));
    // The shown minute changes just after the time left passes a whole minute.
    e.StartTask(gameObject, daily::UntilNextMinute(left), [this] { ShowNextPair(); });
}

void Success::Start() {
    if (btnNext) btnNext->AddListener([this] { OnNextButton(); });
    if (btnHome) btnHome->AddListener([this] { OnHomeButton(); });
    if (btnRate) btnRate->AddListener([this] { OnRateButton(); });
    if (btnShare) btnShare->AddListener([this] { OnShareButton(); });
}

void Success::Fields(FieldVisitor& v) {
    v.TextField("txtGType", txtGType);
    v.TextField("txtConent", txtConent);
    v.TextField("txtMeaning", txtMeaning);
    v.TextField("txtDaily", txtDaily);
    v.TextField("txtReward", txtReward);
    v.TextField("txtNext", txtNext);
    if (btnNext) v.Object("btnNext", btnNext->gameObject);
    if (btnHome) v.Object("btnHome", btnHome->gameObject);
    if (btnRate) v.Object("btnRate", btnRate->gameObject);
    if (btnShare) v.Object("btnShare", btnShare->gameObject);
}

void Success::OnNextButton() {
    ClickSound();
    // A pack goes on with its next level; a built-in type until it is finished.
    const OpenPack* pack = PackPlay::Playing();
    // A maker's preview goes back to the pack screen, draft and all.
    if (pack && pack->preview) return Engine::Get().LoadScene("PackScene");
    // An open pack is asked about its own levels, since the stored game type knows nothing of
    // them. An unfinished list loads GameScene again to play on.
    const bool done = pack ? PackPlay::Finished(*pack) : Progress::GetDoneAll(Progress::GameTypeIndex(typeCount));
    Engine::Get().LoadScene(done ? "HomeScene" : "GameScene");
}

void Success::OnHomeButton() {
    ClickSound();
    const OpenPack* pack = PackPlay::Playing();
    // Only a preview returns to the pack screen; a pack played normally goes home like a built-in
    // type.
    Engine::Get().LoadScene(pack && pack->preview ? "PackScene" : "HomeScene");
}

void Success::OnShareButton() {
    ClickSound();
    Platform& p = Engine::Get().platform();
    const bool sheet = p.ShareOpensSheet();
    // shareText_ is filled by the same call that sets daily_, and ShowCanvas shows the share
    // button only with that flag, so there is a text to send by then.
    p.ShareText(shareText_);
    // With a share sheet nothing has been copied by this button, so it must not say so.
    if (sheet) return;
    // Copied where there is no share sheet: the button says so.
    if (GameObject* label = btnShare ? btnShare->gameObject->FindChild("Label") : nullptr)
        if (Text* t = label->Get<Text>()) t->SetText("COPIED");
    Announce("Copied");
}

void Success::OnRateButton() {
    ClickSound();
    StoreLink::Rate();
}

}  // namespace pt
