/*
 * Sizes the camera as the title scene starts and leads on to the home scene.
 */
#include "screens/StartScene.h"

#include "screens/AudioPlay.h"
#include "engine/engine.h"

namespace pt {

void SetUpCamera() {
    Engine& e = Engine::Get();
    // Half the screen's height in world units: 1920 pixels give 9.6.
    e.camera().orthographicSize = static_cast<float>(e.screen().height) / 100.f * 0.5f;
}

void StartScene::Start() { SetUpCamera(); }

void StartScene::BtnPlay() {
    ClickSound();
    Engine::Get().LoadScene("HomeScene");
}

void StartScene::Fields(FieldVisitor& v) {
    if (btnPlay) v.Object("btnPlay", btnPlay->gameObject);
}

}  // namespace pt
