/*
 * Keeps the one current device in a function-local slot, which starts out silent and is never left
 * empty by setCurrent(), and records requests for the silent device.
 */
#include "engine/audio/AudioDevice.h"

namespace engine::audio {
namespace {
std::unique_ptr<AudioDevice>& currentSlot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& AudioDevice::current() {
    return *currentSlot();
}

// Destroys the previous device, so a reference kept from an earlier current() must not be used
// afterwards.
void AudioDevice::setCurrent(std::unique_ptr<AudioDevice> device) {
    auto& slot = currentSlot();
    slot.reset();  // the previous device closes before the next one opens
    slot = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

void SilentAudioDevice::playOneShot(const AudioClip& clip, float volume) {
    plays_.push_back({clip.name(), volume, 1.0f, PlayKind::OneShot});
}

void SilentAudioDevice::play(const AudioClip& clip, float pitch, float volume) {
    plays_.push_back({clip.name(), volume, pitch, PlayKind::Replace});
}

}  // namespace engine::audio
