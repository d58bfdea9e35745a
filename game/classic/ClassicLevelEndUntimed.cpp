/*
 * Books an untimed win into the game's running total as the screen opens, then offers the next
 * level, a stored game or a newly joined one.
 */
#include "game/classic/ClassicLevelEndUntimed.h"

#include "engine/core/Log.h"
#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

void ClassicLevelEndUntimed::start() {
    Globals.initialize();
    showWordLines();
    // Word points only, with no time points added; 200 before plus 90 now stores 290.
    totalPoints = classic::levelWordPoints() + Globals.CLprevPoints;
    setText(totalPts, std::to_string(totalPoints));
    Globals.CLprevPoints = totalPoints;
    SoundManager::playIfPresent(&SoundManager::starRain);
    showAdsLater(2.0);
    Globals.logEvent(Globals.classicLevelSuccessUntimed);
    classic::reportLevelCompleted(Globals.levelCount);
    Globals.IncreaseLevelCount();
}

void ClassicLevelEndUntimed::continueClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // The scene named here serves only a newly joined game; a next level opens in "ClassicGame"
    // instead.
    playNextLevelOrNewGame("ClassicGameUntimed");
}

void ClassicLevelEndUntimed::onPlayRestartBtnClickUntimed() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    joinClassicUntimed();
}

void ClassicLevelEndUntimed::joinClassicUntimed() {
    if (Globals.ClGetGame()) {
        engine::log::info("Recorded game exists ");
        UIManagerScript::loadScene("ClassicGame");
        return;
    }
    engine::log::info("Recorded game DOES  NOT exists ");
    joinNewGame("ClassicGameUntimed");
}

void ClassicLevelEndUntimed::onJoinClassicCompleteUntimed(engine::net::WebRequest& www) {
    // The result can be dropped, because on false completeJoin has left the screen as it was.
    completeJoin(www, "ClassicGameUntimed");
}

}  // namespace game
