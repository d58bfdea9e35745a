#pragma once
// An audio source on a scene object: a current clip with a pitch and a volume, played through
// the app's audio device. play() makes the clip the device's source clip (replacing what it
// plays); playOneShot layers a clip over whatever plays.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class AudioSource : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::audio::AudioClip>;

    const Clip& clip() const { return clip_; }
    void setClip(Clip c) { clip_ = std::move(c); }
    float pitch() const { return pitch_; }
    // Pitch 1 is the recorded speed; values at or below 0 and NaN count as 1.
    void setPitch(float p);
    float volume() const { return volume_; }
    // Clamped to 0..1 (NaN counts as 0).
    void setVolume(float v);

    // Plays the current clip from its start (nothing without a clip).
    void play();
    // Plays `c` once at `volumeScale` times the source's volume over whatever plays.
    void playOneShot(const Clip& c, float volumeScale = 1.0f);

  private:
    Clip clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
};

}  // namespace game
