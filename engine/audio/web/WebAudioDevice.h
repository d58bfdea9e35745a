#pragma once
// Sound in the browser through WebAudio. Each clip's samples go once into an audio buffer
// (keyed by the clip's id); a one-shot is a buffer source of its own, the source channel one
// source that play() replaces; pitch is the playback rate. Browsers let sound start only
// after the player's first tap or key, so the audio context is made on the first one
// (sounds asked for before then are dropped, as a muted phone would).
#include <cstdint>
#include <unordered_set>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class WebAudioDevice : public AudioDevice {
  public:
    WebAudioDevice();
    ~WebAudioDevice() override;

    void playOneShot(const AudioClip& clip, float volume) override;
    void play(const AudioClip& clip, float pitch, float volume = 1.0f) override;
    void stop() override;

  private:
    // Hands the clip's samples to the page once.
    void upload(const AudioClip& clip);
    std::unordered_set<std::uint64_t> uploaded_;
};

}  // namespace engine::audio
