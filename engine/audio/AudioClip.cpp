/*
 * Builds clips from ready samples, clamped in the constructor, or from a recipe that samples()
 * runs and clamps on first use.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine::audio {
namespace {
std::uint64_t nextClipId() {
    static std::uint64_t next = 1;
    return next++;
}

// Samples are kept in range so every device can convert them without overflow.
void clampSamples(std::vector<float>& samples) {
    for (float& s : samples) {
        // Tested first because NaN passes both comparisons below; infinity also becomes silence,
        // not full scale.
        if (!std::isfinite(s))
            s = 0.0f;
        else if (s > 1.0f)
            s = 1.0f;
        else if (s < -1.0f)
            s = -1.0f;
    }
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)), id_(nextClipId()) {
    clampSamples(samples_);
}

AudioClip::AudioClip(std::string name, std::function<std::vector<float>()> recipe)
    : name_(std::move(name)), recipe_(std::move(recipe)), id_(nextClipId()) {}

const std::vector<float>& AudioClip::samples() const {
    // If the recipe throws, the flag stays unset and the next call tries again.
    std::call_once(made_, [this] {
        if (!recipe_) return;
        samples_ = recipe_();
        // Frees whatever the recipe captured.
        recipe_ = nullptr;
        clampSamples(samples_);
    });
    return samples_;
}

}  // namespace engine::audio
