// The persistent click-sound player.
#pragma once

#include <optional>

#include "engine/assets.h"
#include "engine/object.h"

namespace pt {

// Plays clips once through the front-end's sound player.
class AudioSource final : public Component {
public:
    void PlayOneShot(const AudioClip& clip, float volumeScale);
    unsigned plays() const { return plays_; }

private:
    unsigned plays_ = 0;
};

class AudioPlay final : public Behaviour {
public:
    static AudioPlay* Inst;

    std::optional<AudioClip> clickClip;
    AudioSource* myAudio = nullptr;

    void PlayClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "AudioPlay"; }
};

// The click of a button, through the one persistent player; silent when there is none.
void ClickSound();

}  // namespace pt
