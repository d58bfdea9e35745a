#pragma once
// The audio device of the app, on SDL2_mixer. Clips are converted once to the device's
// format and cached; a pitch other than 1 is made by resampling the clip. Channel 0 is the
// source channel; the others carry one-shots (the oldest gives way when all are busy).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine::audio {

class SdlMixerAudioDevice : public AudioDevice {
  public:
    // Opens the sound output. When that fails the device logs one error line and stays
    // silent. Only one device can be open at a time.
    SdlMixerAudioDevice();
    ~SdlMixerAudioDevice() override;
    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    // An open SdlMixerAudioDevice, or a SilentAudioDevice when the output cannot be opened.
    static std::unique_ptr<AudioDevice> openOrSilent();

    bool isOpen() const { return open_; }
    void playOneShot(const AudioClip& clip, float volume) override;
    void play(const AudioClip& clip, float pitch, float volume = 1.0f) override;
    void stop() override;

    // Channels playing right now (source channel included).
    int playingChannels() const;
    bool sourcePlaying() const;

    static constexpr int kOneShotChannels = 16;

  private:
    struct Chunk {
        std::vector<std::uint8_t> data;
        Mix_Chunk* chunk = nullptr;
        Chunk() = default;
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        ~Chunk();
    };
    std::unique_ptr<Chunk> convert(const AudioClip& clip, float pitch) const;

    bool open_ = false;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Chunk>> oneShots_;
    std::unique_ptr<Chunk> source_;
};

}  // namespace engine::audio
