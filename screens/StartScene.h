// The title screen: leads on to the game-type screen.
#pragma once

#include "engine/object.h"

namespace pt {

class StartScene final : public Behaviour {
public:
    // The play button the scene binds to BtnPlay (named here so scripts can tap it).
    Button* btnPlay = nullptr;

    void Start() override;
    void BtnPlay();
    const char* ClassName() const override { return "StartScene"; }
    void Fields(FieldVisitor& v) override;
};

// All three screens size the camera alike: 100 pixels per world unit.
void SetUpCamera();

}  // namespace pt
