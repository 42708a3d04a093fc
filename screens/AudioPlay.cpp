/*
 * Passes sounds, buzzes and announcements to the platform, the first two only when the player's
 * Progress settings allow them. A click goes from ClickSound through Inst and its AudioSource; the
 * rest call the platform directly.
 */
#include "screens/AudioPlay.h"

#include "core/Progress.h"
#include "core/SingleInstance.h"
#include "engine/engine.h"

namespace pt {

AudioPlay* AudioPlay::Inst = nullptr;

void AudioSource::PlayOneShot(const AudioClip&, float) {
    ++plays_;
    Engine::Get().platform().PlayClick();
}

void AudioPlay::Awake() { ClaimInstance(this, true); }

void AudioPlay::OnDestroy() { ReleaseInstance(this); }

void AudioPlay::Start() { myAudio = gameObject->Get<AudioSource>(); }

void AudioPlay::PlayClick() {
    // Start finds myAudio, so a click before then is silent.
    if (!clickClip || !myAudio) return;
    myAudio->PlayOneShot(*clickClip, 1.0f);
}

void ClickSound() {
    if (AudioPlay::Inst && Progress::SoundOn()) AudioPlay::Inst->PlayClick();
}

void NoSound() {
    if (Progress::SoundOn()) Engine::Get().platform().PlayNo();
}

void Buzz(int milliseconds) {
    if (Progress::VibrationOn()) Engine::Get().platform().Vibrate(milliseconds);
}

void Announce(const std::string& text) { Engine::Get().platform().Announce(text); }

}  // namespace pt
