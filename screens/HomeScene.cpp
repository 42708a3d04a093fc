#include "screens/HomeScene.h"

#include "core/Progress.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"
#include "screens/StartScene.h"

namespace pt {

void HomeScene::Awake() { SetUpCamera(); }

void HomeScene::Start() {
    for (size_t i = 0; i < typeButtons.size(); ++i)
        if (Button* b = typeButtons[i])
            b->AddListener([this, i] {
                ClickSound();
                SelectGameType(static_cast<std::int32_t>(i));
            });
}

void HomeScene::Fields(FieldVisitor& v) {
    for (size_t i = 0; i < typeButtons.size() && gameTypes && i < gameTypes->size(); ++i)
        if (typeButtons[i]) v.Object((*gameTypes)[i].button.c_str(), typeButtons[i]->gameObject);
}

void HomeScene::SelectGameType(std::int32_t type) {
    Progress::SetGameType(type);
    Engine::Get().LoadScene("GameScene");
}

}  // namespace pt
