#pragma once
// The scene content of the classic level, timed ("ClassicGame") and untimed
// ("ClassicGameUntimed"), in the 1265 x 2732 portrait layout, top to bottom: the top bar
// (back, round, points, countdown, coins with the store, settings), the info strip, the 8 x 6
// word grid, the letter slider, the guess row, the ring of six rack keys around the mix
// button, and clear, submit and hint.
//
// Objects the scripts look up: "timerGame", "backButton", "wordlist_bg" with the cells
// "Cell0".."Cell47" (tag "tg_clwlletter", ids 0-47), "GuessLetters", the keys
// "Key0".."Key5" (tag "tg_cltouchletter", ids 0-5), the counters tagged "tg_points" and
// "tg_coins". Further names for tests and scripted play: "InfoImage", "letterslider",
// "HintButton", "HintCount", "SubmitButton", "ClearButton", "MixButton", "StoreButton",
// "SettingsButton", "RoundText".
namespace game::scenes {

// Builds the timed level's scene into the current engine.
void buildClassicGame();
// Builds the untimed level's scene.
void buildClassicGameUntimed();

}  // namespace game::scenes
