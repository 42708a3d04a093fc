// The puzzle screen's HUD: settings and hint buttons, the title line, and the three panels.
#pragma once

#include "engine/object.h"

namespace pt {

class GameFace final : public Behaviour {
public:
    static GameFace* Inst;

    Button* btnSettings = nullptr;
    Button* btnHint = nullptr;
    Text* txtGType = nullptr;
    GameObject* canvasSettings = nullptr;
    GameObject* canvasRequests = nullptr;
    GameObject* canvasSuccess = nullptr;

    void MoreCoinRequest();
    void HowToPlayRequest();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "GameFace"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnSettingsButton();
    void OnHintButton();
    void ShowHintRequest();
};

}  // namespace pt
