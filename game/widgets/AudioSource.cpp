/*
 * Bounds pitch and volume when they are set, so playback passes them on to the current audio
 * device as stored.
 */
#include "game/widgets/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"

namespace game {

void AudioSource::setPitch(float p) {
    pitch_ = (std::isnan(p) || p <= 0.0f) ? 1.0f : p;
}

void AudioSource::setVolume(float v) {
    // NaN is tested apart because std::clamp would return it unchanged.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::play() {
    if (!clip_) return;
    engine::audio::AudioDevice::current().play(*clip_, pitch_, volume_);
}

void AudioSource::playOneShot(const Clip& c, float volumeScale) {
    if (!c) return;
    const float v = std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    // A source at 0.5 with a scale of 0.5 plays at 0.25.
    engine::audio::AudioDevice::current().playOneShot(*c, volume_ * v);
}

}  // namespace game
