#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine::audio {
namespace {
std::uint64_t nextClipId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)), id_(nextClipId()) {
    // Samples are kept in range so every device can convert them without overflow.
    for (float& s : samples_) {
        if (!std::isfinite(s))
            s = 0.0f;
        else if (s > 1.0f)
            s = 1.0f;
        else if (s < -1.0f)
            s = -1.0f;
    }
}

}  // namespace engine::audio
