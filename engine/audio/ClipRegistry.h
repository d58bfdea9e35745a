#pragma once
// Clips by name, so scene content and sound players can name the clip a field holds.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class ClipRegistry {
  public:
    // The registry the game uses; holds the synthesised sound clips from its first use on.
    static ClipRegistry& shared();

    // Adds `clip` under its name, replacing a clip of the same name. Null is ignored.
    void add(std::shared_ptr<const AudioClip> clip);
    // Adds every synthesised sound clip (see SoundClips.h).
    void addSoundClips();
    // The clip of that name; null with an error line when there is none.
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;  // sorted
    void clear() { clips_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine::audio
