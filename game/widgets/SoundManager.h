#pragma once
// The one sound player of the run. Every sound effect is one of its clip fields, played
// through PlaySingle. The first player created becomes `instance` and survives scene loads;
// copies placed in later scenes destroy their own object. Globals.soundState (1 on, 0 off)
// is read on every play call.
//
//   SoundManager::playIfPresent(&SoundManager::buttonClick);
//   if (auto* sm = SoundManager::instance.get()) sm->PlaySingle(sm->correct);
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::audio {
class AudioClip;
}

namespace game {

class AudioSource;

class SoundManager : public engine::Component {
  public:
    // A clip of the audio layer; empty plays nothing.
    using Clip = std::shared_ptr<const engine::audio::AudioClip>;
    // A clip field of the player, for playIfPresent.
    using ClipField = Clip SoundManager::*;

    // The live player; reads as missing before the first one is created and after it is gone.
    static inline engine::Ref<SoundManager> instance;

    // The source every effect plays through (on the player's own object unless set).
    engine::Ref<AudioSource> efxSource;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    static constexpr float initialPitch = 1.0f;
    float currPitch = initialPitch;

    // The clips, named by their use; filled with the synthesised clips of the same names
    // when the player wakes (a scene may assign others before).
    Clip buttonClick, letterTouch, correct, wrong, tick, end, keyowrd, winner, achievement,
        alreadyFound, rotate, starRain, hint, coin, firework, rareWord, hintWin, gameComplete,
        coinCollect, boardHighScore, levelSuccess, levelFailed;

    // Sound on: pitch 1, `clip` once over whatever plays, at volume 0.5.
    void PlaySingle(const Clip& clip);
    // Sound on: `clip` becomes the source's clip at a random pitch in
    // [lowPitchRange, highPitchRange], replacing what the source plays.
    void PlayRandomPitch(const Clip& clip);
    // currPitch = initialPitch (also with sound off).
    void initializeSequence();
    // Sound on: `clip` becomes the source's clip at currPitch.
    void PlaySequence(const Clip& clip);

    // PlaySingle of the live player's clip field, when a player exists.
    static void playIfPresent(ClipField clip);

    void awake() override;
    void onDestroy() override;

  private:
    AudioSource* source();
};

}  // namespace game
