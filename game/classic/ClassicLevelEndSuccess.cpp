#include "game/classic/ClassicLevelEndSuccess.h"

#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

void ClassicLevelEndSuccess::start() {
    Globals.initialize();
    showRound(rounds, progress);
    showWordLines();
    setText(timePts, std::to_string(Globals.CLTIMEPTS) + "x" + std::to_string(Globals.CLremTime));
    setText(prevPts, std::to_string(Globals.CLprevPoints));
    // The old CLprevPoints has to be shown and added before it is overwritten: 200 before plus 150
    // now stores 350.
    totalPoints = classic::levelWordPoints() + classic::levelTimePoints() + Globals.CLprevPoints;
    setText(totalPts, std::to_string(totalPoints));
    Globals.CLprevPoints = totalPoints;
    SoundManager::playIfPresent(&SoundManager::starRain);
    if (Globals.CLcurrentLevel == 3) showAdsLater(1.0);
    Globals.logEvent(Globals.classicLevelSuccess);
    classic::reportLevelCompleted(Globals.levelCount);
    // Raised after the report, which carries the count of the level just finished.
    Globals.IncreaseLevelCount();
}

void ClassicLevelEndSuccess::restartClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    playNextLevelOrNewGame("ClassicGame");
}

void ClassicLevelEndSuccess::continueClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    playNextLevelOrNewGame("ClassicGame");
}

void ClassicLevelEndSuccess::continueLaterClicked() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    Globals.logEvent(Globals.classicContinueLater);
    Globals.ClUpdateProgress();
    showMessage(kContinueLaterTxt + std::to_string(Globals.CLcurrentLevel + 1));
    // A second press keeps the first return time.
    if (isInvoking("HomeScene")) return;
    // Named, so that a second press finds it waiting. A delayed call dies with its component,
    // so it needs no guard of its own.
    invoke("HomeScene", 6.0, [this] { HomeScene(); });
}

}  // namespace game
