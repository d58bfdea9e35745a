#pragma once
// The words of the classic level just played, on the level end and game end screens: a
// "Words" button at the top of the screen opens a panel over it with "Found N of M", every
// word of the level in a scrolling list (marked found or missed, its kind, a "?" for its
// meaning) and a button that closes the panel.
#include "engine/core/Object.h"

namespace game::scenes {

// The "LevelWordsButton" of an end screen; its panel opens under `canvas`.
void levelWordsButton(engine::Object* canvas);
// Opens the panel ("LevelWordsPanel") under `canvas` with the level's words now; returns it.
engine::Object* openLevelWords(engine::Object* canvas);

}  // namespace game::scenes
