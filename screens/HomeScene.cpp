#include "screens/HomeScene.h"

#include "core/Common.h"
#include "engine/engine.h"
#include "screens/StartScene.h"

namespace pt {

void HomeScene::Awake() { SetUpCamera(); }

void HomeScene::Start() {
    if (btnAnto) btnAnto->AddListener([this] { OnAntonymsButton(); });
    if (btnHomo) btnHomo->AddListener([this] { OnHomophonesButton(); });
    if (btnSyno) btnSyno->AddListener([this] { OnSynonymsButton(); });
}

void HomeScene::Fields(FieldVisitor& v) {
    if (btnAnto) v.Object("btnAnto", btnAnto->gameObject);
    if (btnHomo) v.Object("btnHomo", btnHomo->gameObject);
    if (btnSyno) v.Object("btnSyno", btnSyno->gameObject);
}

void HomeScene::OnAntonymsButton() {
    Common::ClickSound();
    SelectGameType(Anto);
}

void HomeScene::OnHomophonesButton() {
    Common::ClickSound();
    SelectGameType(Homo);
}

void HomeScene::OnSynonymsButton() {
    Common::ClickSound();
    SelectGameType(Syno);
}

void HomeScene::SelectGameType(std::int32_t type) {
    Common::SetInt(Common::KEY_G_TYPE, type);
    Engine::Get().LoadScene("GameScene");
}

}  // namespace pt
