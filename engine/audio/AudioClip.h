#pragma once
// A sound clip: mono PCM samples in [-1, 1] at 44100 Hz under a name. A clip may be made from a
// recipe instead of samples: it is synthesised on first use, so a program that never plays it
// (a screenshot, a silent device) never pays for it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples);
    // Samples made by `recipe` when they are first asked for (from any thread).
    AudioClip(std::string name, std::function<std::vector<float>()> recipe);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const;
    double duration() const { return static_cast<double>(samples().size()) / kSampleRate; }
    // Unique for every clip created in this run; devices key their converted copies by it.
    std::uint64_t id() const { return id_; }

  private:
    std::string name_;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> recipe_;
    mutable std::once_flag made_;
    std::uint64_t id_;
};

}  // namespace engine::audio
