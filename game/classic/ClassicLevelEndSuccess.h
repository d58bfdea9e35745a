#pragma once
// The success screen "ClassicLevelEndSuccess" after a timed level won before the game's last
// level: the level's word and time points, the running total counting up, the round and the
// share of the game done; continue (or restart) plays the next level, continue-later stores
// the progress and goes home 6 s later. An interstitial advert follows level 3 only.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/classic/ClassicLevelEndScreen.h"

namespace game {

class ClassicLevelEndSuccess : public ClassicLevelEndCounting {
  public:
    static constexpr const char* kContinueLaterTxt = "Your next game will start from round ";

    // Scene references besides the three word lines and the total.
    engine::Ref<engine::ui::Text> prevPts;
    engine::Ref<engine::ui::Text> timePts;
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::Text> rounds;

    // Globals.initialize(), then the start-up steps: round and progress, the points lines, the
    // total (which becomes CLprevPoints), the star rain, the advert after level 3, the event, the
    // analytics report and the level counter.
    void start() override;

    // Both play the next level of the game; after its last level a new game is joined.
    void restartClicked();
    void continueClicked();
    // Stores the progress, says from which round the game goes on and goes home 6 s later.
    void continueLaterClicked();
};

}  // namespace game
