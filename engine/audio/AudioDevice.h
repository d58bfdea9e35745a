#pragma once
// Where sound goes. One device plays for the whole app; it has one "source" channel that
// holds the current clip (replaced by play()) and plays one-shots over whatever is playing.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

enum class PlayKind {
    OneShot,  // layered over what is playing
    Replace,  // became the source channel's clip, stopping the previous one
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Plays `clip` once at `volume` (0 to 1) over whatever is playing; overlapping calls
    // all sound.
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
    // Makes `clip` the source channel's clip and plays it from the start at `pitch` (1 is
    // the recorded speed; 2 an octave higher and twice as fast) and `volume`.
    virtual void play(const AudioClip& clip, float pitch, float volume = 1.0f) = 0;
    // Stops the source channel and every one-shot.
    virtual void stop() = 0;

    // The device the game plays through: a SilentAudioDevice until another is installed.
    static AudioDevice& current();
    // Installs `device` as the current one; null installs a fresh silent device.
    static void setCurrent(std::unique_ptr<AudioDevice> device);
};

// One play request as a device received it.
struct PlayRecord {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    PlayKind kind = PlayKind::OneShot;
    bool operator==(const PlayRecord&) const = default;
};

// Plays nothing and records every request: the device of headless runs and tests.
class SilentAudioDevice : public AudioDevice {
  public:
    void playOneShot(const AudioClip& clip, float volume) override;
    void play(const AudioClip& clip, float pitch, float volume = 1.0f) override;
    void stop() override { ++stops_; }

    const std::vector<PlayRecord>& plays() const { return plays_; }
    int stopCount() const { return stops_; }
    void clear() {
        plays_.clear();
        stops_ = 0;
    }

  private:
    std::vector<PlayRecord> plays_;
    int stops_ = 0;
};

}  // namespace engine::audio
