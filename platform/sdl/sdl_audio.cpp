// The window's sound: the click, mixed on SDL's audio thread, on a device that opens after
// the first frame and sleeps when the game is quiet.
#include <SDL.h>

#include <string>

#include "platform/sdl/sdl_platform.h"

namespace pt {

namespace {

void AudioCallback(void* user, Uint8* stream, int len) {
    static_cast<ClickMixer*>(user)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

}  // namespace

// Opening a device takes from a few milliseconds (a sound server) to a hundred (ALSA
// probing, SDL's hot-plug thread), so it happens on a thread of its own once the first
// frame is up. Only this thread touches SDL's audio until it is done; the main thread then
// takes the device over in ServiceAudio.
void SdlPlatform::StartAudio() {
    audioStarted_ = true;
    if (!audioNote_.empty()) return;  // nothing to open
    // The mixer must exist before the device can call it; its clip follows the rate.
    mixer_ = std::make_unique<ClickMixer>(std::vector<float>{});
    audioThread_ = std::thread([this] {
        // A device still closing from an idle spell goes first.
        if (closer_.joinable()) closer_.join();
        OpenedAudio r;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            r.note = std::string("no sound: ") + SDL_GetError();
        } else {
            SDL_AudioSpec want{}, have{};
            want.freq = 44100;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            want.samples = 512;  // about 12 ms: a click must start at once
            want.callback = AudioCallback;
            want.userdata = mixer_.get();
            r.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (!r.device) {
                r.note = std::string("no sound: ") + SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                r.rate = have.freq;
                // The device is still paused, so the callback cannot be reading the mixer now.
                *mixer_ = ClickMixer(SynthesiseClick(r.rate));
            }
        }
        opened_ = std::move(r);
        audioDone_.store(true, std::memory_order_release);
        WakeFromOtherThread();
    });
}

void SdlPlatform::AdoptAudio() {
    if (audioAdopted_ || !audioDone_.load(std::memory_order_acquire)) return;
    audioThread_.join();
    audioAdopted_ = true;
    audio_ = opened_.device;
    sampleRate_ = opened_.rate;
    if (!audio_) {
        mixer_.reset();
        audioNote_ = opened_.note;
        if (log_ && !audioNote_.empty()) log_->Info(audioNote_);
    }
    // A click asked for while the device opened still sounds, if it is not stale by now.
    if (audio_ && clickWaiting_ && RealNow() - clickWaitingAt_ < 0.2) StartClick();
    clickWaiting_ = false;
}

void SdlPlatform::PlayClick() {
    ++clicks;
    AdoptAudio();
    if (!audio_) {
        // Closed while idle: it opens again, and this click sounds once it is open.
        if (!audioThread_.joinable() && audioAdopted_ && audioNote_.empty()) {
            audioAdopted_ = false;
            audioDone_.store(false, std::memory_order_relaxed);
            StartAudio();
        }
        if (audioThread_.joinable()) {
            clickWaiting_ = true;
            clickWaitingAt_ = RealNow();
        }
        return;
    }
    StartClick();
}

void SdlPlatform::StartClick() {
    SDL_LockAudioDevice(audio_);
    mixer_->Start();
    SDL_UnlockAudioDevice(audio_);
    if (!audioPlaying_) SDL_PauseAudioDevice(audio_, 0);
    audioPlaying_ = true;
    // Past the clip and the device's own buffering.
    audioIdleAt_ = RealNow() + mixer_->clipSeconds(sampleRate_) + 0.25;
}

void SdlPlatform::ServiceAudio() {
    AdoptAudio();
    CloseIdleAudio();
    if (!audioPlaying_ || RealNow() < audioIdleAt_) return;
    SDL_LockAudioDevice(audio_);
    const bool active = mixer_->Active();
    SDL_UnlockAudioDevice(audio_);
    if (active) {
        audioIdleAt_ = RealNow() + 0.05;
        return;
    }
    SDL_PauseAudioDevice(audio_, 1);
    audioPlaying_ = false;
    audioClosesAt_ = RealNow() + kAudioHoldSeconds;
}

void SdlPlatform::CloseIdleAudio() {
    // A paused SDL device still feeds silence to the sound server from a thread of its own
    // (about 1 % of a core): once no click has come for a while, it is closed instead.
    if (!audio_ || audioPlaying_ || audioClosesAt_ < 0 || RealNow() < audioClosesAt_) return;
    BeginAudioClose();
}

// Closing a device joins SDL's audio thread, which may sit in the sound server's poll for
// about two seconds (PulseAudio with an idle sink): the close runs on a thread of its own,
// so neither play nor the window's exit waits on the server.
void SdlPlatform::BeginAudioClose() {
    if (!audio_) return;
    // Once paused, SDL never calls the mixer again; the closing thread keeps it anyway.
    SDL_PauseAudioDevice(audio_, 1);
    if (closer_.joinable()) closer_.join();
    closerDone_ = std::make_shared<std::atomic<bool>>(false);
    closer_ = std::thread([dev = audio_, mixer = std::move(mixer_), done = closerDone_]() mutable {
        SDL_CloseAudioDevice(dev);
        mixer.reset();
        done->store(true, std::memory_order_release);
    });
    audio_ = 0;
    audioPlaying_ = false;
    audioClosesAt_ = -1;
}

bool SdlPlatform::FinishAudioClose(double waitSeconds) {
    if (!closer_.joinable()) return true;
    const double until = RealNow() + waitSeconds;
    while (!closerDone_->load(std::memory_order_acquire)) {
        if (RealNow() >= until) return false;
        SDL_Delay(2);
    }
    closer_.join();
    return true;
}

}  // namespace pt
