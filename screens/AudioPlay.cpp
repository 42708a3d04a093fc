#include "screens/AudioPlay.h"

#include "engine/engine.h"

namespace pt {

AudioPlay* AudioPlay::Inst = nullptr;

void AudioSource::PlayOneShot(const AudioClip&, float) {
    ++plays_;
    Engine::Get().platform().PlayClick();
}

void AudioPlay::Awake() {
    if (Inst && Inst != this) {
        Engine::Get().Destroy(gameObject);
        return;
    }
    Inst = this;
    Engine::Get().DontDestroyOnLoad(gameObject);
}

void AudioPlay::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

void AudioPlay::Start() { myAudio = gameObject->Get<AudioSource>(); }

void AudioPlay::PlayClick() {
    if (!clickClip || !myAudio) return;
    myAudio->PlayOneShot(*clickClip, 1.0f);
}

}  // namespace pt
