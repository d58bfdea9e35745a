/*
 * Maps names to shared clips; the shared registry fills itself with the synthesised clips during
 * its first use.
 */
#include "engine/audio/ClipRegistry.h"

#include "engine/audio/SoundClips.h"
#include "engine/core/Log.h"

namespace engine::audio {

ClipRegistry& ClipRegistry::shared() {
    static ClipRegistry registry = [] {
        ClipRegistry r;
        r.addSoundClips();
        return r;
    }();
    return registry;
}

void ClipRegistry::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    // Copied before the pointer is moved into the map, so the key does not depend on the clip.
    const std::string name = clip->name();
    clips_.insert_or_assign(name, std::move(clip));
}

void ClipRegistry::addSoundClips() {
    // Cheap at start: these clips hold recipes, and nothing is synthesised until their samples are
    // asked for.
    for (const auto& name : soundClipNames()) add(makeSoundClip(name));
}

std::shared_ptr<const AudioClip> ClipRegistry::find(std::string_view name) const {
    // The map's transparent comparator takes the string_view without building a string.
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    log::error("Unknown audio clip " + std::string(name));
    return nullptr;
}

bool ClipRegistry::has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

std::vector<std::string> ClipRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace engine::audio
