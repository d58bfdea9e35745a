#pragma once
// A sound clip: mono PCM samples in [-1, 1] at 44100 Hz under a name.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    double duration() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    // Unique for every clip created in this run; devices key their converted copies by it.
    std::uint64_t id() const { return id_; }

  private:
    std::string name_;
    std::vector<float> samples_;
    std::uint64_t id_;
};

}  // namespace engine::audio
