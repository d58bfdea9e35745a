/*
 * Plays a level without a clock, spending a hint after a cell was uncovered and leading to a
 * single end screen.
 */
#include "game/classic/ClassicGameSceneScriptUntimed.h"

#include <string>

#include "game/start/UIManagerScript.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

void ClassicGameSceneScriptUntimed::beforeLevelStart() {
    remainingHintCount = Globals.CLMAXHINTCOUNT;
    if (auto* t = remainingHintText.get()) t->setText(std::to_string(Globals.CLMAXHINTCOUNT));
}

void ClassicGameSceneScriptUntimed::HintClicked() {
    if (levelLeft()) return;
    SoundManager::playIfPresent(&SoundManager::hint);
    // The reveal comes before the bookkeeping, so a click that finds nothing to uncover costs no
    // hint. After a reveal the button is switched off: with 3 hints at the start the text then
    // shows 2.
    if (!revealFirstOfUnfoundTarget()) return;
    if (auto* b = HintButton.get()) b->setInteractable(false);
    remainingHintCount -= 1;
    if (auto* t = remainingHintText.get()) t->setText(std::to_string(remainingHintCount));
}

void ClassicGameSceneScriptUntimed::Success() {
    Globals.ClLevelSuccess = true;
    scheduleChangeScene();
}

void ClassicGameSceneScriptUntimed::changeScene() {
    UIManagerScript::loadScene("ClassicLevelEndUntimed");
}

}  // namespace game
