/*
 * Shows what a lost level earned, drops the game's progress and offers a replay or a new game.
 * start() has to show the round and the points before clearProgress() zeroes the values they come
 * from. The cleared level number then makes continueClicked() begin at the first level of the game
 * still held in Globals.
 */
#include "game/classic/ClassicLevelEndFail.h"

#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

void ClassicLevelEndFail::start() {
    Globals.initialize();
    showRound(rounds, progress);
    showWordLines();
    setText(prevPts, std::to_string(Globals.CLprevPoints));
    // Time points are left out: 40 word points and 100 from before show 140.
    setText(totalPts, std::to_string(classic::levelWordPoints() + Globals.CLprevPoints));
    clearProgress();
    SoundManager::playIfPresent(&SoundManager::levelFailed);
    showAdsLater(1.0);
    Globals.CLremainingHintCount = 0;
    Globals.logEvent(Globals.classicLevelFail);
    // Reports levelCount, as CLcurrentLevel is already 0 here.
    classic::reportLevelFailed(Globals.levelCount);
}

void ClassicLevelEndFail::clearProgress() {
    Globals.CLcurrentLevel = 0;
    Globals.CLprevPoints = 0;
}

void ClassicLevelEndFail::continueClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    playNextLevelOrNewGame("ClassicGame");
}

void ClassicLevelEndFail::restartClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    joinNewGame("ClassicGame");
}

void ClassicLevelEndFail::onHomeClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    UIManagerScript::loadScene("StartNew");
}

void ClassicLevelEndFail::onJoinClassicComplete(engine::net::WebRequest& www) {
    completeJoin(www, "ClassicGame");
}

void ClassicLevelEndFail::onJoinError(engine::net::WebRequest& /*www*/) {}

}  // namespace game
