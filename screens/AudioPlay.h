// The persistent click-sound player.
#pragma once

#include <optional>
#include <string>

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

// The click of a button, through the one persistent player; silent when there is none
// or the player turned the sound off.
void ClickSound();
// The short "no" of a key that could not be used, unless the sound is off.
void NoSound();
// A buzz of `milliseconds`, unless the player turned vibration off.
void Buzz(int milliseconds);
// Tells a screen reader what changed on screen.
void Announce(const std::string& text);

}  // namespace pt
