/*
 * Plays the sound effects through one audio source. On waking, the player claims `instance`, fills
 * its empty clip fields from the clip registry and makes sure that it has a source. The play
 * methods check the sound setting and the clip before they touch that source, and since they share
 * its pitch, each one sets the pitch itself.
 */
#include "game/widgets/SoundManager.h"

#include <string_view>

#include "engine/audio/ClipRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/state/Globals.h"
#include "game/widgets/AudioSource.h"

namespace game {

namespace {

// Ties a registry name to a clip field, so that awake can fill the fields in a loop; a field
// without a row in the table is not filled.
struct ClipSlot {
    std::string_view name;
    SoundManager::ClipField field;
};

// The clip fields in declaration order with the names of their synthesised clips.
constexpr ClipSlot kClipSlots[] = {
    {"buttonClick", &SoundManager::buttonClick},
    {"letterTouch", &SoundManager::letterTouch},
    {"correct", &SoundManager::correct},
    {"wrong", &SoundManager::wrong},
    {"tick", &SoundManager::tick},
    {"end", &SoundManager::end},
    {"keyowrd", &SoundManager::keyowrd},
    {"winner", &SoundManager::winner},
    {"achievement", &SoundManager::achievement},
    {"alreadyFound", &SoundManager::alreadyFound},
    {"rotate", &SoundManager::rotate},
    {"starRain", &SoundManager::starRain},
    {"hint", &SoundManager::hint},
    {"coin", &SoundManager::coin},
    {"firework", &SoundManager::firework},
    {"rareWord", &SoundManager::rareWord},
    {"hintWin", &SoundManager::hintWin},
    {"gameComplete", &SoundManager::gameComplete},
    {"coinCollect", &SoundManager::coinCollect},
    {"boardHighScore", &SoundManager::boardHighScore},
    {"levelSuccess", &SoundManager::levelSuccess},
    {"levelFailed", &SoundManager::levelFailed},
};

bool soundOn() {
    return Globals.soundState != 0;
}

}  // namespace

void SoundManager::awake() {
    if (SoundManager* live = instance.get(); live && live != this) {
        // The first player serves every scene; this copy goes with its object.
        engine::destroy(&object());
        // Leaving here keeps the copy from replacing `instance` or loading clips.
        return;
    }
    instance = refAs<SoundManager>();
    object().dontDestroyOnLoad();
    currPitch = initialPitch;

    auto& registry = engine::audio::ClipRegistry::shared();
    // "buttonClick" stands for the whole set: once it is registered, the clips are not added
    // again.
    if (!registry.has("buttonClick")) registry.addSoundClips();
    // A clip assigned earlier is kept, and a name the registry lacks leaves its field empty, which
    // the play methods skip.
    for (const auto& slot : kClipSlots)
        if (!(this->*slot.field) && registry.has(slot.name))
            this->*slot.field = registry.find(slot.name);
    if (!efxSource) {
        auto* s = getComponent<AudioSource>();
        if (!s) s = object().addComponent<AudioSource>();
        efxSource = s->refAs<AudioSource>();
    }
}

void SoundManager::onDestroy() {
    // A copy turned away in awake is not the target of `instance`, so its end leaves the live
    // player in place.
    if (instance.sameTarget(refAs<SoundManager>())) instance.reset();
}

AudioSource* SoundManager::source() {
    AudioSource* s = efxSource.get();
    if (!s) engine::log::error("SoundManager: no audio source");
    return s;
}

void SoundManager::PlaySingle(const Clip& clip) {
    if (!soundOn() || !clip) return;
    if (auto* s = source()) {
        // Clears the pitch that PlayRandomPitch or PlaySequence may have left on the source.
        s->setPitch(1.0f);
        s->playOneShot(clip, 0.5f);
    }
}

void SoundManager::PlayRandomPitch(const Clip& clip) {
    if (!soundOn() || !clip) return;
    if (auto* s = source()) {
        s->setClip(clip);
        s->setPitch(engine::Random::shared().range(lowPitchRange, highPitchRange));
        s->play();
    }
}

void SoundManager::initializeSequence() {
    currPitch = initialPitch;
}

void SoundManager::PlaySequence(const Clip& clip) {
    if (!soundOn() || !clip) return;
    if (auto* s = source()) {
        s->setPitch(currPitch);
        s->setClip(clip);
        s->play();
    }
}

// Takes a member pointer because a caller without a player has no field to pass; the field is read
// only after the player is found.
void SoundManager::playIfPresent(ClipField clip) {
    if (SoundManager* sm = instance.get()) sm->PlaySingle(sm->*clip);
}

}  // namespace game
