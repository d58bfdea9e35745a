#pragma once
// The end screen "ClassicLevelEndUntimed" after an untimed level won: the level's word points
// added to the game's total, counting up; continue plays the game's next level with a
// countdown, restart resumes a stored game or joins a new untimed one. An interstitial advert
// follows 2 s after the screen opens.
//
// After the game's last level continue and restart join a new game, played untimed as the
// player was playing: the game has no next level to continue with.
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/WebRequests.h"
#include "game/classic/ClassicLevelEndScreen.h"

namespace game {

class ClassicLevelEndUntimed : public ClassicLevelEndCounting {
  public:
    // Globals.initialize(), then the start-up steps: the points lines, the total (which becomes
    // CLprevPoints), the star rain and advert, the event, the analytics report and the level
    // counter.
    void start() override;

    // The next level in "ClassicGame" (timed).
    void continueClicked();
    void onPlayRestartBtnClickUntimed();
    // A stored game with progress resumes in "ClassicGame"; otherwise a new game is joined.
    void joinClassicUntimed();
    // The join answer: a new game from its first level in "ClassicGameUntimed".
    void onJoinClassicCompleteUntimed(engine::net::WebRequest& www);
};

}  // namespace game
