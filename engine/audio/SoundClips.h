#pragma once
// The game's sound effects, synthesised in code: one short clip per clip field of the sound
// player, each with its own recipe suited to its use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// The clip names, in the order of the sound player's fields.
const std::vector<std::string>& soundClipNames();

// The clip of that name, synthesised when its samples are first used; null (with an error
// line) for an unknown name.
std::shared_ptr<const AudioClip> makeSoundClip(std::string_view name);

}  // namespace engine::audio
