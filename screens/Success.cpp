#include "screens/Success.h"

#include "core/Progress.h"
#include "core/StoreLink.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"

namespace pt {

void Success::ShowCanvas(const std::string& typeName, const std::string& text) {
    if (txtGType) txtGType->SetText(typeName);
    if (txtConent) txtConent->SetText(text);
    gameObject->SetActive(true);
    Announce("WELL DONE! " + typeName + ". " + text);
}

void Success::Start() {
    if (btnNext) btnNext->AddListener([this] { OnNextButton(); });
    if (btnHome) btnHome->AddListener([this] { OnHomeButton(); });
    if (btnRate) btnRate->AddListener([this] { OnRateButton(); });
}

void Success::Fields(FieldVisitor& v) {
    v.TextField("txtGType", txtGType);
    v.TextField("txtConent", txtConent);
    if (btnNext) v.Object("btnNext", btnNext->gameObject);
    if (btnHome) v.Object("btnHome", btnHome->gameObject);
    if (btnRate) v.Object("btnRate", btnRate->gameObject);
}

void Success::OnNextButton() {
    ClickSound();
    Engine::Get().LoadScene(Progress::GetDoneAll(Progress::GameTypeIndex(typeCount)) ? "HomeScene" : "GameScene");
}

void Success::OnHomeButton() {
    ClickSound();
    Engine::Get().LoadScene("HomeScene");
}

void Success::OnRateButton() {
    ClickSound();
    StoreLink::Rate();
}

}  // namespace pt
