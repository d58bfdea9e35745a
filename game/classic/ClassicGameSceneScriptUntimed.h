#pragma once
// The untimed classic level, scene "ClassicGameUntimed": the level of ClassicLevelScript
// without a countdown, with Globals.CLMAXHINTCOUNT hints per level of which one can be
// used. A won level leads to "ClassicLevelEndUntimed" 2 s later; the level cannot be lost.
#include "game/classic/ClassicLevelScript.h"

namespace game {

class ClassicGameSceneScriptUntimed : public ClassicLevelScript {
  public:
    // Hints left in this level.
    int remainingHintCount = 0;

    // Uncovers one cell of the first unfound target word that has a covered one; only then
    // is a hint spent and the button disabled.
    void HintClicked() override;
    void Success() override;
    void changeScene() override;

  protected:
    void beforeLevelStart() override;
};

}  // namespace game
